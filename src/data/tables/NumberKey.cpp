// Number-key normalisation of the migration copiers.
#include "data/tables/NumberKey.h"

#include "common/xModule.h"

namespace data {

std::string normalizedNumberKey(std::string_view oldKey, size_t width) {
  std::string key = AlignRight(ZerosToSpaces(oldKey));
  if (key.size() < width) key.insert(0, width - key.size(), ' ');
  return key;
}

}  // namespace data

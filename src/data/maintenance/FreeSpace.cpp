// The file system's free space; see FreeSpace.h.
#include "data/maintenance/FreeSpace.h"

namespace data {

uint64_t fileSystemFreeSpace(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  return ec ? 0 : space.available;
}

}  // namespace data

// Amounts in messages; see AmountText.h.
#include "common/AmountText.h"

#include <string>

#include "common/xModuleText.h"

QString AmountText(int64_t value) {
  // The magnitude as unsigned: the smallest int64 has no positive twin.
  const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  const std::string grouped = GroupThousands(std::to_string(magnitude));
  return QString::fromLatin1(value < 0 ? "-" : "") + QString::fromStdString(grouped);
}

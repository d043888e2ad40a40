// Field width checks of whole numbers.
#include "data/units/FieldFit.h"

#include "common/AmountText.h"
#include "platform/table/Table.h"

// Works out the largest and smallest whole number a field's integer places can hold and refuses a
// value outside them, naming the range in the message.
xb::Status checkFits(const xb::Table& t, std::string_view field, const QString& label,
                     int64_t value) {
  const int index = t.fieldIndex(field);
  if (index < 0) {
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("필드가 없습니다: %1").arg(QLatin1String(field)));
  }
  const xb::FieldDef& def = t.layout()[size_t(index)];
  // A whole number written into N(8,1) is stored as "999999.0".
  const int places = def.decimals > 0 ? def.width - def.decimals - 1 : def.width;
  int64_t largest = 0;
  // Stops at 18 nines, which int64_t still holds, so wider fields get that limit too.
  for (int i = 0; i < places && i < 18; ++i) largest = largest * 10 + 9;
  // The minus sign costs one digit: 6 places allow 999999 down to -99999.
  const int64_t smallest = -(largest / 10);
  if (value <= largest && value >= smallest) return xb::Status::ok();
  return xb::Status::error(
      xb::StatusCode::InvalidArgument,
      QStringLiteral("%1 값 %2이(가) 자리수를 넘습니다. %3부터 %4까지 입력할 수 있습니다. (%5)")
          .arg(label, AmountText(value), AmountText(smallest), AmountText(largest))
          .arg(QLatin1String(field)));
}

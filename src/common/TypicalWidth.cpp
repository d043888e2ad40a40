// Widths from the widest typical value of a field; see TypicalWidth.h.
#include "common/TypicalWidth.h"

#include <QFontMetrics>
#include <algorithm>

#include "platform/table/Schema.h"

namespace {

using FormatFunction = QString (*)(std::string_view, const xb::Table&);

bool formatIs(const CellFormat& format, FormatFunction f) {
  const FormatFunction* target = format.target<FormatFunction>();
  return target && *target == f;
}

// "9,999,999" of `digits` nines.
QString groupedNines(int digits) {
  QString text;
  for (int i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) text += QLatin1Char(',');
    text += QLatin1Char('9');
  }
  return text;
}

}  // namespace

QString widestTypicalText(ValueKind kind, int chars, const QFontMetrics& metrics) {
  switch (kind) {
    case ValueKind::Date: return QStringLiteral("2024.09.01");
    case ValueKind::Phone: return QStringLiteral("010-9876-5432");
    case ValueKind::Amount: return groupedNines(std::clamp(chars, 1, 9));
    case ValueKind::Text: break;
  }
  if (chars <= 0) return {};
  // The widest digit stands for numbers, times and codes.
  QChar digit = QLatin1Char('0');
  for (char c = '1'; c <= '9'; ++c)
    if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(digit)) digit = QLatin1Char(c);
  const QString digits(chars, digit);
  const QString hangul(chars / 2, QChar(0xD55C));  // 한
  return metrics.horizontalAdvance(hangul) > metrics.horizontalAdvance(digits) ? hangul : digits;
}

int shownCharacters(const TableColumn& column, const xb::FieldDef* field) {
  const int declared = column.unit == WidthUnit::Characters ? column.width : 0;
  if (column.byItsStart) return -1;
  if (!field || (field->type != 'C' && field->type != 'N')) return declared;
  if (field->type == 'C' && field->width > kWholeColumnBytes) return -1;
  // A date or time kept in a wider field is still a date or time.
  if (valueKindOf(column) != ValueKind::Text && valueKindOf(column) != ValueKind::Amount) return declared;
  return std::max(declared, field->width);
}

ValueKind valueKindOf(const TableColumn& column) {
  if (formatIs(column.format, formatNumber)) return ValueKind::Amount;
  if (formatIs(column.format, formatDate)) return ValueKind::Date;
  if (formatIs(column.format, formatPhone)) return ValueKind::Phone;
  // Counts and sums a window formats itself stand on the right.
  if (column.alignment & Qt::AlignRight) return ValueKind::Amount;
  return ValueKind::Text;
}

int typicalEditWidth(ValueKind kind, int chars, const QFontMetrics& metrics) {
  // The frame, the text margins and the cursor.
  constexpr int kFrame = 2 * 2 + 2 * 2 + 2;
  return metrics.horizontalAdvance(widestTypicalText(kind, chars, metrics)) + kFrame;
}

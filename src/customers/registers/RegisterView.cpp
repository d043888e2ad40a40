// Ranges, position labels and print filters of the customer lists.
#include "customers/registers/RegisterView.h"

#include "customers/selection/SelectionMark.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Builds the labels and filter expressions of the customer lists and applies them to a table
// cursor owned by the caller. registerRange pairs a label with a filter, and that filter can serve
// as the scopeFilter of filterForPrint. filterForPrint and showSelection work by setting a filter,
// counting the rows that pass and then keeping or widening it. Both therefore leave the table with
// a changed filter and position.
QString text(std::string_view bytes) { return cp949::toQString(bytes); }

// Counts under the filter in force. A failed count gives 0, which the callers treat like a filter
// without rows.
uint32_t passing(xb::Table& t) {
  uint32_t n = 0;
  return t.countWhere(".T.", &n) ? n : 0;
}

}  // namespace

RegisterRange registerRange(RangeKind kind, std::string_view from, std::string_view to,
                            const QString& monthLabel) {
  // The values go into the expression as quoted literals. Day and Month use `from` alone; a month
  // must equal the first seven characters of SLM07, and a period includes both its ends.
  const std::string f = xb::quoteLiteral(from), t = xb::quoteLiteral(to);
  switch (kind) {
    case RangeKind::Day:
      return {QStringLiteral("일별: ") + text(from), "SLM07 = " + f};
    case RangeKind::Month:
      return {monthLabel + text(from), "substr(SLM07,1,7) = " + f};
    case RangeKind::Period:
      break;
  }
  return {QStringLiteral("기간별: ") + text(from) + QStringLiteral(" ~ ") + text(to),
          "SLM07 >= " + f + " .and. SLM07 <= " + t};
}

QString rangeLabel(const QString& text) {
  return text.isEmpty() ? QStringLiteral("( 범위설정을 하세요 )")
                        : QStringLiteral(" ( ") + text + QStringLiteral(" )");
}

QString positionLabel(int scopeCount, uint32_t position, int totalCount) {
  if (scopeCount > 0) return QString::number(scopeCount);
  return QStringLiteral("%1 / %2").arg(position).arg(totalCount);
}

xb::Status filterForPrint(xb::Table& drm, std::string_view token, const std::string& scopeFilter,
                          uint32_t rememberedRow) {
  // Marked rows outside the range do not count: with a range set, a row must carry the token and
  // lie in it.
  std::string marked = selectedFilter(token);
  if (!scopeFilter.empty()) marked += " .and. " + scopeFilter;
  if (xb::Status s = drm.setFilter(marked); !s) return s;
  // One marked row is enough to print the marked rows alone, from the top. Otherwise the range
  // filter replaces this one, and an empty range filter lets every row through.
  if (passing(drm) > 0) return drm.goTop();
  if (xb::Status s = drm.setFilter(scopeFilter); !s) return s;
  return drm.goTo(rememberedRow);
}

xb::Status showSelection(xb::Table& drm, std::string_view token,
                         const std::function<bool(const QString&)>& ask) {
  drm.setOrder(0);
  // The whole is the rows a list shows: deleted ones are not counted.
  if (xb::Status s = drm.setFilter(""); !s) return s;
  // Must be counted before the token filter is set, or the total would equal the selection.
  const uint32_t total = passing(drm);
  if (xb::Status s = drm.setFilter(selectedFilter(token)); !s) return s;
  const uint32_t selected = passing(drm);
  const QString question = QStringLiteral(
                               "전체 %1개중에\n%2개의 자료가 선택되었습니다.\n\n"
                               "선택된 자료만 보시겠습니까?")
                               .arg(total)
                               .arg(selected);
  // With nothing selected the question is skipped, and the filter is cleared as for a No.
  if (selected == 0 || !ask(question))
    if (xb::Status s = drm.setFilter(""); !s) return s;
  return drm.goBottom();
}

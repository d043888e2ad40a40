// What the customer lists show, without a window: the registration-date
// range, the position label, the rows a register print takes, and the
// opener's view of a fresh multi-criteria selection.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

enum class RangeKind { Day = 1, Month = 2, Period = 3 };

struct RegisterRange {
  QString text;        // "일별: F", "월별: F", "기간별: F ~ T"
  std::string filter;  // on SLM07, the typed values quoted
};
// `monthLabel` is the month's prefix: "월별: " in the register and the
// registrations list, "월별 : " in the top-customer list.
RegisterRange registerRange(RangeKind kind, std::string_view from, std::string_view to,
                            const QString& monthLabel = QStringLiteral("월별: "));
// The range label: " ( text )", or the prompt when no range is set.
QString rangeLabel(const QString& text);

// Without a range (scopeCount 0 or less) the position in the order and the
// total, "12 / 340"; with one, the range's count alone.
QString positionLabel(int scopeCount, uint32_t position, int totalCount);

// Filters `drm` for a register print: the rows carrying `token` (within
// `scopeFilter` when not empty), else the range, else every row; on the
// fallbacks the cursor goes back to `rememberedRow`. Fails with the
// engine's message when a filter is refused (the print must not run).
xb::Status filterForPrint(xb::Table& drm, std::string_view token, const std::string& scopeFilter,
                          uint32_t rememberedRow);

// The opener's step after a multi-criteria selection: `drm` in natural
// order, filtered on `token`; no row: the filter cleared; else `ask` gets
// "전체 N개중에\nM개의 자료가 선택되었습니다.\n\n선택된 자료만 보시겠습니까?"
// and No clears it. Ends on the last row.
xb::Status showSelection(xb::Table& drm, std::string_view token,
                         const std::function<bool(const QString&)>& ask);

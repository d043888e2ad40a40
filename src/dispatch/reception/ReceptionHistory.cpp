// The caller's closed trips.
#include "dispatch/reception/ReceptionHistory.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Picks one key for a caller's closed trips, the telephone before the customer number, and narrows
// the given cursor to it. showReceptionHistory applies the filter built here and reports through
// *shown whether the cursor stands on a trip; the column list then names the fields to show from
// those rows.
std::optional<std::string> receptionHistoryFilter(std::string_view customerNo,
                                                  std::string_view phone) {
  const std::string digits = DigitsOnly(phone);
  // The trailing blank ends the key: 010-1234-5678 gives "01012345678 ", which a longer number
  // that merely begins alike does not match.
  if (digits.size() >= 4) return "CID12 = " + xb::quoteLiteral(digits + " ");
  const std::string number = TrimStr(customerNo);
  if (number.empty()) return std::nullopt;
  return "DRH01 = " + xb::quoteLiteral(PadLeft(number, 10, ' '));
}

xb::Status showReceptionHistory(xb::Table& history, std::string_view customerNo,
                                std::string_view phone, bool* shown) {
  *shown = false;
  // The previous caller's filter goes first, so the return without a key leaves none behind.
  history.setOrder(0);
  (void)history.setFilter("");
  const std::optional<std::string> filter = receptionHistoryFilter(customerNo, phone);
  if (!filter) return xb::Status::ok();
  if (xb::Status s = history.setFilter(*filter); !s) return s;
  xb::Status s = history.goBottom();
  *shown = s && !history.eof() && !history.bof();
  // Also reached when goBottom fails; s still carries that failure to the caller.
  if (!*shown) (void)history.setFilter("");
  return s;
}

std::vector<TableColumn> receptionHistoryColumns() {
  return {textColumn("DRH41", "서비스", 4),
          textColumn("DRH04", "운행일자", 10),
          textColumn("DRH10", "드라이버", 8),
          textColumn("DRH06", "출발지", 10),
          textColumn("DRM01", "출발지상세", 16),
          textColumn("DRH08", "도착지", 10),
          amountColumn("DRH11", QStringLiteral("운행요금"), 9),
          amountColumn("DRH24", QStringLiteral("추가/대기"), 8),
          textColumn("DRH07", "예약", 5),
          textColumn("DRH03", "차량정보", 12),
          textColumn("DRH12", "휴대폰번호", 13),
          amountColumn("DRH14", QStringLiteral("   입금액"), 9),
          textColumn("DRH16", "입금일자", 10),
          textColumn("DRH13", "업소명", 12),
          amountColumn("DRH23", QStringLiteral("업소지급"), 8)};
}

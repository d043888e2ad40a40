// The deposit rules.
#include "dispatch/drivers/DepositRules.h"

#include <QDate>
#include <optional>

#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/table/RowEdit.h"

// Works out, checks and stores the deposits of trip rows. The list side turns a date and a span
// into filter text; the entry side proposes an amount from the fare and saves it with a date.
// saveDeposit and stampDeposit both go through lockSameTrip, which compares the locked row with
// the DepositRow before either writes. The fare table is read and written in record order, so both
// directions mean the same ten rows.
const char* const kBadDepositDateMessage =
    "입금일자가 올바르지 않습니다.\r확인 후 다시 입력바랍니다.";

namespace {

// Returns an invalid QDate for a wrong length, misplaced dots or a day the calendar lacks, such as
// 30 February. Callers must test isValid().
QDate parseDepositDate(std::string_view text) {
  const std::string t = TrimStr(text);
  if (t.size() != 10 || t[4] != '.' || t[7] != '.') return {};
  return QDate::fromString(QString::fromLatin1(t.data(), 10), QStringLiteral("yyyy.MM.dd"));
}

std::string depositDateText(const QDate& d) {
  return d.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

}  // namespace

std::string dateRangeFilter(std::string_view date, int span, bool months) {
  const QDate to = parseDepositDate(date);
  if (!to.isValid()) return {};
  // 31 March moved back one month gives the last day of February.
  const QDate from = months ? to.addMonths(-span) : to.addDays(-span);
  // Comparing as text gives date order because year, month and day are zero-padded and stand in
  // that order.
  return "(DRH04 >= \"" + depositDateText(from) + "\" .and. DRH04 <= \"" + depositDateText(to) +
         "\")";
}

std::vector<FareDeposit> fareDepositTable(xb::Table& slwith) {
  std::vector<FareDeposit> rows;
  // Order 0 is record order, the same one saveFareDepositTable writes in.
  slwith.setOrder(0);
  for (xb::Status s = slwith.goTop(); s && !slwith.eof() && rows.size() < 10; s = slwith.skip())
    rows.emplace_back(StrToInt64Loose(slwith.getString("SLCOM12")),
                      StrToInt64Loose(slwith.getString("SLCOM13")));
  return rows;
}

// With type "2", 10 percent and a fare of 50000 the proposal is 5000. A type other than "1" to "4"
// proposes nothing.
std::optional<int64_t> proposeDeposit(const DepositTerms& terms, int64_t fare) {
  if (fare <= 0) return std::nullopt;
  const std::string type = TrimStr(terms.type);
  if (type == "1") return fare;
  if (type == "2")
    return terms.percent > 0 ? std::optional<int64_t>(percentOf(fare, terms.percent))
                             : std::nullopt;
  if (type == "3") {
    // The fare must match exactly, with no nearest row; if a fare occurs twice, the earlier row
    // wins.
    for (const FareDeposit& row : terms.fareTable)
      if (row.first == fare) return row.second;
    return std::nullopt;
  }
  if (type == "4" && terms.driverPercent) return percentOf(fare, *terms.driverPercent);
  return std::nullopt;
}

xb::Status depositDateToStore(std::string_view text, std::string* stored) {
  // Tested before parsing, since a blank date would fail the parse and be refused, though it is
  // how a deposit date is cleared.
  if (IsBlankDate(text)) {
    stored->clear();
    return xb::Status::ok();
  }
  const QDate d = parseDepositDate(text);
  if (!d.isValid())
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QString::fromUtf8(kBadDepositDateMessage));
  *stored = depositDateText(d);
  return xb::Status::ok();
}

const char* const kDepositTooLargeMessage = "입금액이 너무 큽니다. 확인 후 다시 입력바랍니다.";
const char* const kDepositTripGoneMessage =
    "다른 PC에서 삭제되었거나 바뀐 운행자료입니다.\r확인 후 다시 작업바랍니다.";

namespace {

xb::Status depositRefusal(const char* message) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(message));
}

// Locks the trip `row` and checks it is still that trip.
bool lockSameTrip(xb::Table& drh, const DepositRow& row, std::optional<xb::RowEdit>* edit) {
  // The number and date are compared after the lock is taken, so another user cannot change them
  // between the check and the write. The edit stays with the caller, which keeps the lock for its
  // own writes.
  if (!drh.goTo(row.recNo).isOk() || drh.eof()) return false;
  edit->emplace(drh);
  return (*edit)->ok() && drh.getString("DRH30") == row.number &&
         drh.getString("DRH04") == row.date;
}

// A deposit of 0 counts as open even when it carries a date; an amount above 0 is open until it is
// dated.
bool openDeposit(const xb::Table& drh) {
  return TrimStr(drh.getString("DRH20")).empty() &&
         (drh.getInt("DRH14") == 0 || TrimStr(drh.getString("DRH16")).empty());
}

}  // namespace

std::string depositBaseFilter(std::string_view date, int span, bool months) {
  return dateRangeFilter(date, span, months) + " .and. (DRH20 = \" \")";
}

std::string depositListFilter(std::string_view baseFilter, std::string_view driver) {
  std::string filter = std::string(baseFilter) + " .and. !Empty(DRH10)";
  // quoteLiteral keeps a quote inside the name from ending the filter's string early.
  if (!driver.empty()) filter += " .and. DRH10 = " + xb::quoteLiteral(driver);
  return filter;
}

DepositRow depositRowOf(const xb::Table& drh) {
  return {drh.recNo(), drh.getString("DRH30"), drh.getString("DRH04")};
}

xb::Status saveDeposit(xb::Table& drh, const DepositRow& row, int64_t amount,
                       std::string_view dateText) {
  std::string date;
  // Date and amount are checked before the row is locked, so bad input never holds up other users.
  // An amount of 0 is accepted.
  if (xb::Status s = depositDateToStore(dateText, &date); !s) return s;
  if (amount < 0 || amount > 9999999) return depositRefusal(kDepositTooLargeMessage);
  std::optional<xb::RowEdit> edit;
  if (!lockSameTrip(drh, row, &edit)) return depositRefusal(kDepositTripGoneMessage);
  if (TrimStr(drh.getString("DRH04")).empty()) return xb::Status::ok();
  if (xb::Status s = drh.setInt("DRH14", amount); !s) return s;
  if (xb::Status s = drh.setString("DRH16", date); !s) return s;
  return edit->commit();
}

xb::Status stampDeposit(xb::Table& drh, const DepositRow& row, std::string_view date,
                        bool* stamped) {
  *stamped = false;
  std::optional<xb::RowEdit> edit;
  if (!lockSameTrip(drh, row, &edit)) return depositRefusal(kDepositTripGoneMessage);
  // Judged on the locked row rather than on what the list showed, so a deposit dated meanwhile on
  // another PC keeps its date.
  if (drh.getInt("DRH14") <= 0 || !TrimStr(drh.getString("DRH16")).empty()) return xb::Status::ok();
  // The date is stored as given, without depositDateToStore, so the caller must pass it in the
  // stored form.
  if (xb::Status s = drh.setString("DRH16", date); !s) return s;
  if (xb::Status s = edit->commit(); !s) return s;
  *stamped = true;
  return xb::Status::ok();
}

bool nextOpenDeposit(xb::Table& drh) {
  const uint32_t from = drh.recNo();
  // Skips before the first test, so the current row is never the answer. The search does not wrap
  // round to the top.
  for (xb::Status s = drh.skip(); s && !drh.eof(); s = drh.skip())
    if (openDeposit(drh)) return true;
  (void)drh.goTo(from);
  return false;
}

void depositTotals(xb::Table& drh, int64_t* count, int64_t* sum) {
  *count = *sum = 0;
  // Moves the cursor, so a caller that needs its row must remember it first.
  for (xb::Status s = drh.goTop(); s && !drh.eof(); s = drh.skip()) {
    ++*count;
    *sum += drh.getInt("DRH14");
  }
}

xb::Status ensureFareDepositRows(xb::Table& slwith) {
  // A table of 7 records gets three more; one that already has 10 is left alone.
  while (slwith.recCount() < 10) {
    xb::RowEdit row = xb::RowEdit::append(slwith);
    if (!row.ok()) return row.status();
    if (xb::Status s = row.commit(); !s) return s;
  }
  return xb::Status::ok();
}

xb::Status saveFareDepositTable(xb::Table& slwith, const std::vector<FareDepositText>& rows) {
  slwith.setOrder(0);
  xb::Status s = slwith.goTop();
  // Stops at the shortest of the table, the texts and ten rows.
  for (size_t i = 0; s && !slwith.eof() && i < rows.size() && i < 10; ++i, s = slwith.skip()) {
    xb::RowEdit row(slwith);
    if (!row.ok()) return row.status();
    // Grouping marks drop out, so "50,000" is stored as "50000".
    if (xb::Status w = slwith.setString("SLCOM12", DigitsOnly(rows[i].first)); !w) return w;
    if (xb::Status w = slwith.setString("SLCOM13", DigitsOnly(rows[i].second)); !w) return w;
    // Each row is committed by itself: an error on the fourth leaves the first three saved.
    if (xb::Status w = row.commit(); !w) return w;
  }
  return s;
}

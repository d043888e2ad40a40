// The deposit rules.
#include "dispatch/DepositRules.h"

#include <QDate>

#include "common/xModuleText.h"
#include "dispatch/ReceptionRules.h"

// Turns typed dates and fares into a list filter, a proposed deposit and a date to store. Both
// date paths share one strict parser and one formatter, so text that fails to parse reaches
// neither the filter nor the stored field. Reading the fare table is kept apart from the proposal,
// which works only on the terms handed to it.
const char* const kBadDepositDateMessage =
    "입금일자가 올바르지 않습니다.\r확인 후 다시 입력바랍니다.";

namespace {

QDate parseDate(std::string_view text) {
  const std::string t = TrimStr(text);
  // The length test comes first, so the indexing here and the fixed count of 10 below stay inside
  // the string.
  if (t.size() != 10 || t[4] != '.' || t[7] != '.') return {};
  return QDate::fromString(QString::fromLatin1(t.data(), 10), QStringLiteral("yyyy.MM.dd"));
}

std::string dateText(const QDate& d) {
  return d.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

}  // namespace

std::string dateRangeFilter(std::string_view date, int span, bool months) {
  const QDate to = parseDate(date);
  if (!to.isValid()) return {};
  // For "2026.03.31" and a span of 1, months give "2026.02.28" and days give "2026.03.30".
  const QDate from = months ? to.addMonths(-span) : to.addDays(-span);
  return "(DRH04 >= \"" + dateText(from) + "\" .and. DRH04 <= \"" + dateText(to) + "\")";
}

std::vector<FareDeposit> fareDepositTable(xb::Table& slwith) {
  std::vector<FareDeposit> rows;
  slwith.setOrder(0);
  for (xb::Status s = slwith.goTop(); s && !slwith.eof() && rows.size() < 10; s = slwith.skip())
    rows.emplace_back(StrToIntLoose(slwith.getString("SLCOM12")),
                      StrToIntLoose(slwith.getString("SLCOM13")));
  return rows;
}

std::optional<int64_t> proposeDeposit(const DepositTerms& terms, int64_t fare) {
  if (fare <= 0) return std::nullopt;
  const std::string type = TrimStr(terms.type);
  if (type == "1") return fare;
  if (type == "2")
    return terms.percent > 0 ? std::optional<int64_t>(percentOf(fare, terms.percent))
                             : std::nullopt;
  if (type == "3") {
    for (const FareDeposit& row : terms.fareTable)
      if (row.first == fare) return row.second;
    // A fare without its own row gets no proposal; the nearest row is not used instead.
    return std::nullopt;
  }
  if (type == "4" && terms.driverPercent) return percentOf(fare, *terms.driverPercent);
  return std::nullopt;
}

xb::Status depositDateToStore(std::string_view text, std::string* stored) {
  // Blank is tested before parsing because parseDate answers an invalid date for it too, and it
  // would be refused.
  if (IsBlankDate(text)) {
    stored->clear();
    return xb::Status::ok();
  }
  const QDate d = parseDate(text);
  if (!d.isValid())
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QString::fromUtf8(kBadDepositDateMessage));
  *stored = dateText(d);
  return xb::Status::ok();
}

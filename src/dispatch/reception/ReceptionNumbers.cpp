// The day's reception numbers.
#include "dispatch/reception/ReceptionNumbers.h"

#include <QDate>

#include <cctype>
#include <optional>
#include <set>

#include "common/xModuleText.h"
#include "data/units/NumberAllocator.h"
#include "platform/table/Table.h"

namespace {

const size_t kNumberWidth = 10;

data::CodeSource openOfDay(ReceptionTables& t) { return {&t.drd, "DRD04", "DRD04", "DRD30"}; }
data::CodeSource openAnyDay(ReceptionTables& t) { return {&t.drd, "DRD30", "", "DRD30"}; }
data::CodeSource closedOfDay(ReceptionTables& t) { return {&t.drh, "DRH04", "DRH04", "DRH30"}; }

// Rounds of claims over the days in turn before giving up: each round moves
// the number on, so a free one is found long before.
constexpr int kMostRounds = 1000;

// The day a number of the desk's two forms was made on, "YYYY.MM.DD":
// "2612120001" -> "2026.12.12"; the restored form "12-A120001" names no year
// and is taken as the latest 12.12 not after `date`. Empty for other texts.
std::string dayNamedBy(const std::string& number, std::string_view date) {
  if (number.size() != kNumberWidth) return {};
  int year = 0, month = 0, day = 0;
  const std::string digits = DigitsOnly(number);
  if (digits.size() == kNumberWidth) {
    year = 2000 + std::stoi(number.substr(0, 2));
    month = std::stoi(number.substr(2, 2));
    day = std::stoi(number.substr(4, 2));
  } else if (number.substr(2, 2) == "-A" && digits.size() == kNumberWidth - 2) {
    const QDate today = QDate::fromString(QString::fromLatin1(date.data(), qsizetype(date.size())),
                                          QStringLiteral("yyyy.MM.dd"));
    month = std::stoi(number.substr(0, 2));
    day = std::stoi(number.substr(4, 2));
    year = today.year();
    if (QDate(year, month, day).isValid() && QDate(year, month, day) > today) --year;
  }
  const QDate named(year, month, day);
  return named.isValid() ? named.toString(QStringLiteral("yyyy.MM.dd")).toStdString() : std::string();
}

// The part of `number` its next numbers keep as a rule: all but its last
// four trailing digits (fewer when it has fewer), never empty.
std::string seriesOf(const std::string& number) {
  size_t digits = 0;
  while (digits < 4 && digits + 1 < number.size() &&
         std::isdigit(static_cast<unsigned char>(number[number.size() - 1 - digits])))
    ++digits;
  return number.substr(0, number.size() - digits);
}

// The numbers (trimmed) of the closed trips of every day that begin with
// `series`. No tag of the closed trips is keyed on the number, so every
// row is read (in large chunks, only the number compared): the price of a
// number that does not name the claim's own day, paid once for the numbers
// that follow it. The cursor's order is kept; it is left without a filter.
xb::Status closedNumbersOf(xb::Table& drh, const std::string& series,
                           std::set<std::string>* numbers) {
  numbers->clear();
  const int order = drh.order();
  drh.setOrder(0);
  xb::Status s = drh.setFilter("DRH30 = " + xb::quoteLiteral(series));
  for (s = s ? drh.goTop() : s; s && !drh.eof(); s = drh.skip())
    numbers->insert(TrimStr(drh.getString("DRH30")));
  const xb::Status cleared = drh.setFilter("");
  drh.setOrder(order);
  return s ? cleared : s;
}

}  // namespace

std::string firstReceptionNumber(std::string_view date) {
  return SubStr(date, 3, 2) + SubStr(date, 6, 2) + SubStr(date, 9, 2) + "0001";
}

std::string firstRestoredNumber(std::string_view date) {
  return SubStr(date, 6, 2) + "-A" + SubStr(date, 9, 2) + "0001";
}

xb::Status proposeReceptionNumber(ReceptionTables& t, std::string_view date, bool restored,
                                  std::string* number) {
  std::string highest;
  if (xb::Status s = data::highestCodeInScope({openOfDay(t), closedOfDay(t)}, date, &highest); !s)
    return s;
  if (!TrimStr(highest).empty())
    *number = NextCode(TrimStr(highest), 1);
  else
    *number = restored ? firstRestoredNumber(date) : firstReceptionNumber(date);
  return xb::Status::ok();
}

xb::Status claimReceptionNumber(ReceptionTables& t, std::string_view date, std::string_view wanted,
                                std::string* number, std::string_view rowDate) {
  std::string candidate = TrimStr(wanted);
  if (candidate.empty()) {
    if (xb::Status s = proposeReceptionNumber(t, date, false, &candidate); !s) return s;
  }
  const auto next = [](const std::string& code) { return NextCode(code, 1); };
  const QString what = QStringLiteral("접수번호");
  // Besides the claim's own day, the closed trips of the row's day are a
  // further scope. A number naming another day, or none, may have been
  // typed on any day and closed with it: the closed trips of every day are
  // looked at for it. A claim holds only when every one of them is free of it.
  std::optional<std::string> series;  // whose closed numbers `closed` holds
  std::set<std::string> closed;
  for (int round = 0; round < kMostRounds; ++round) {
    std::string claimed = candidate;
    if (dayNamedBy(claimed, date) != date) {
      if (series != seriesOf(claimed)) {
        series = seriesOf(claimed);
        if (xb::Status s = closedNumbersOf(t.drh, *series, &closed); !s) return s;
      }
      while (closed.count(claimed) && claimed.size() <= kNumberWidth)
        claimed = TrimStr(next(claimed));
    }
    if (!rowDate.empty() && rowDate != date) {
      if (xb::Status s = data::claimCodeInScope({closedOfDay(t)}, rowDate, claimed, kNumberWidth,
                                                next, what, &claimed);
          !s)
        return s;
    }
    if (xb::Status s = data::claimCodeInScope({openAnyDay(t), closedOfDay(t)}, date, claimed,
                                              kNumberWidth, next, what, &claimed);
        !s)
      return s;
    if (claimed == candidate) {
      *number = candidate;
      return xb::Status::ok();
    }
    candidate = claimed;
  }
  return xb::Status::error(xb::StatusCode::InvalidArgument,
                           QStringLiteral("더 이상 사용할 수 있는 %1이(가) 없습니다.").arg(what));
}

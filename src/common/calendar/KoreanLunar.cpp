// Korean lunar dates through ICU's dangi calendar, one calendar object and one
// memory of the months already asked for per thread.
#include "common/calendar/KoreanLunar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/utypes.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>

namespace calendar {
namespace {

// ICU numbers Korean years from 2333 BC; we number a lunar year like the
// Gregorian year it begins in.
constexpr int64_t kDangiYearOffset = 2333;
constexpr double kMillisPerDay = 86400000.0;
// Enough for every month the calendar window reaches; beyond it the memory
// starts afresh rather than grow without bound.
constexpr size_t kMonthsKept = 16384;

struct Month {
  int year = 0;
  int number = 0;  // 1..12
  bool leap = false;
  int64_t firstDay = 0;
  int length = 0;  // 29 or 30
};

// ICU spends tens of microseconds on each question, so the months it has
// named are kept and days inside them are answered without it.
class ThreadCalendar {
 public:
  ThreadCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    // On universal time a day and its instant map one to one; the lunar
    // reckoning inside ICU keeps Korean time whatever the zone.
    icu_.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(),
                                             icu::Locale("ko_KR@calendar=dangi"), status));
    // Without its data ICU may fall back to the Gregorian calendar.
    if (U_FAILURE(status) || !icu_ || std::strcmp(icu_->getType(), "dangi") != 0) icu_.reset();
  }

  std::optional<Month> monthOf(int64_t day) {
    auto after = byFirstDay_.upper_bound(day);
    if (after != byFirstDay_.begin()) {
      const Month& month = std::prev(after)->second;
      if (day < month.firstDay + month.length) return month;
    }
    const std::optional<Month> month = askMonthOf(day);
    if (month) remember(*month);
    return month;
  }

  std::optional<int64_t> monthStart(int year, int number, bool leap) {
    const auto known = firstDays_.find({year, number, leap});
    if (known != firstDays_.end()) return known->second;
    return askMonthStart(year, number, leap);
  }

 private:
  std::optional<Month> askMonthOf(int64_t day) {
    if (!icu_) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    Month month;
    setDay(day, status);
    month.year = static_cast<int>(icu_->get(UCAL_EXTENDED_YEAR, status) - kDangiYearOffset);
    month.number = icu_->get(UCAL_MONTH, status) + 1;
    month.leap = icu_->get(UCAL_IS_LEAP_MONTH, status) != 0;
    month.firstDay = day - icu_->get(UCAL_DATE, status) + 1;
    // A month is long when its 30th day exists: cheaper to ask than ICU's
    // actual maximum, which works on a copy of the calendar.
    setDay(month.firstDay + 29, status);
    month.length = icu_->get(UCAL_DATE, status) == 30 ? 30 : 29;
    if (U_FAILURE(status)) return std::nullopt;
    return month;
  }

  std::optional<int64_t> askMonthStart(int year, int number, bool leap) {
    if (!icu_ || number < 1 || number > 12) return std::nullopt;
    const int64_t extendedYear = year + kDangiYearOffset;
    if (extendedYear < icu_->getMinimum(UCAL_EXTENDED_YEAR) ||
        extendedYear > icu_->getMaximum(UCAL_EXTENDED_YEAR)) {
      return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu_->clear();
    icu_->set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(extendedYear));
    icu_->set(UCAL_MONTH, number - 1);
    icu_->set(UCAL_IS_LEAP_MONTH, leap ? 1 : 0);
    icu_->set(UCAL_DATE, 1);
    const UDate start = icu_->getTime(status);
    // ICU is lenient: a leap month the year lacks runs on into the next month.
    // Reading the fields back tells whether the month asked for exists.
    const bool asked = icu_->get(UCAL_EXTENDED_YEAR, status) == extendedYear &&
                       icu_->get(UCAL_MONTH, status) == number - 1 &&
                       (icu_->get(UCAL_IS_LEAP_MONTH, status) != 0) == leap;
    if (U_FAILURE(status) || !asked) return std::nullopt;
    const auto firstDay = static_cast<int64_t>(std::floor(start / kMillisPerDay));
    makeRoom();
    firstDays_[{year, number, leap}] = firstDay;
    return firstDay;
  }

  // Noon keeps the instant inside the day however ICU rounds.
  void setDay(int64_t day, UErrorCode& status) {
    icu_->setTime(static_cast<double>(day) * kMillisPerDay + kMillisPerDay / 2, status);
  }

  void makeRoom() {
    if (byFirstDay_.size() >= kMonthsKept || firstDays_.size() >= kMonthsKept) {
      byFirstDay_.clear();
      firstDays_.clear();
    }
  }

  void remember(const Month& month) {
    makeRoom();
    byFirstDay_[month.firstDay] = month;
    firstDays_[{month.year, month.number, month.leap}] = month.firstDay;
  }

  std::unique_ptr<icu::Calendar> icu_;  // null when ICU cannot build it
  std::map<int64_t, Month> byFirstDay_;
  std::map<std::tuple<int, int, bool>, int64_t> firstDays_;
};

ThreadCalendar& threadCalendar() {
  thread_local ThreadCalendar calendar;
  return calendar;
}

}  // namespace

std::optional<LunarDate> KoreanLunarDate(int64_t epochDay) {
  const std::optional<Month> month = threadCalendar().monthOf(epochDay);
  if (!month) return std::nullopt;
  return LunarDate{month->year, month->number, static_cast<int>(epochDay - month->firstDay) + 1,
                   month->leap, month->length == 30};
}

std::optional<int64_t> KoreanLunarMonthStart(int year, int month, bool leap) {
  return threadCalendar().monthStart(year, month, leap);
}

}  // namespace calendar

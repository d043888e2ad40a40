// The calendar window's month grid, its moves and the day's information text.
#include "common/calendar/CalendarMonth.h"

#include <QStringList>

#include "common/calendar/calendar_unit.h"

// Keeps one selected day together with the year and month shown for it, and builds the text that
// describes a day. Every change computes a valid date first and then passes through select, so the
// shown year and month can't drift from the selected day. The grid is derived from that day on
// demand and nothing of it is stored. DayInfoText stands apart from the class and works from its
// date argument.
CalendarMonth::CalendarMonth(QDate day) { select(day); }

void CalendarMonth::select(QDate day) {
  selected_ = day;
  year_ = day.year();
  month_ = day.month();
}

// The offset is the cell that holds day 1. With the first on a Wednesday, weekday is 4, so cell 4
// is day 1 and cell 1 the Sunday three days before. With the first on a Sunday, day 1 sits in cell
// 8, and a 31-day month still ends at cell 38 of 42.
QDate CalendarMonth::cellDate(int cell) const {
  const QDate first(selected_.year(), selected_.month(), 1);
  const int weekday = first.dayOfWeek() % 7 + 1;  // 1 = Sunday .. 7 = Saturday
  const int offset = weekday == 1 ? 8 : weekday;
  return first.addDays(cell - offset);
}

// Comparing the month alone is enough: 42 days in a row never reach the same month of another
// year.
bool CalendarMonth::cellEnabled(int cell) const { return cellDate(cell).month() == month_; }

void CalendarMonth::changeYear(int year) {
  const int day = std::min(selected_.day(), QDate(year, selected_.month(), 1).daysInMonth());
  select(QDate(year, selected_.month(), day));
}

void CalendarMonth::changeMonth(int month) {
  // The day is clamped before the date is built, since 31 February would give an invalid QDate.
  // The old day isn't remembered: 31 January becomes 28 February in a common year, and going on to
  // March gives the 28th.
  const int day = std::min(selected_.day(), QDate(selected_.year(), month, 1).daysInMonth());
  select(QDate(selected_.year(), month, day));
}

bool CalendarMonth::clickCell(int cell) {
  if (cell < 1 || cell > kCells || !cellEnabled(cell)) return false;
  select(cellDate(cell));
  return true;
}

void CalendarMonth::moveWithinMonth(int days) {
  const int last = selected_.daysInMonth();
  int day = selected_.day() + days;
  // A step past the edge isn't carried over: in a 30-day month, day 3 less 7 gives the 30th, and
  // day 28 plus 7 gives the 1st.
  if (day <= 0) day = last;
  if (day > last) day = 1;
  select(QDate(selected_.year(), selected_.month(), day));
}

namespace {

QString solarText(const calendar::Moment& m) {
  return QStringLiteral("%1년 %2월 %3일 %4시 %5분")
      .arg(m.year)
      .arg(m.month)
      .arg(m.day)
      .arg(m.hour)
      .arg(m.minute);
}

QString termLine(const char* label, const calendar::SolarTerm& term) {
  return QString::fromUtf8(label) + QString::fromUtf8(calendar::SolarTermName(term.index)) +
         QStringLiteral(" 양력") + solarText(term.moment);
}

QString moonLine(const char* label, const calendar::Moment& m) {
  return QString::fromUtf8(label) + solarText(m) + QStringLiteral(" ");
}

QString name(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString DayInfoText(QDate day) {
  const calendar::Moment date{day.year(), day.month(), day.day()};
  // The pillars and solar terms are asked for at 23:25, so a term that falls earlier on this day
  // is already past.
  const calendar::Moment evening{day.year(), day.month(), day.day(), 23, 25};
  const calendar::LunarDate lunar = calendar::SolarToLunar(date);
  const calendar::Sexagenary pillars = calendar::SexagenaryOfMoment(evening);
  const calendar::MonthTerms terms = calendar::SolarTermsOfMonth(evening);
  const calendar::Moons moons = calendar::NewAndFullMoons(date);

  QStringList lines;
  lines << QStringLiteral("양력 %1년 %2월 %3일 ").arg(day.year()).arg(day.month()).arg(day.day()) +
               name(calendar::WeekdayName(calendar::WeekdayIndex(date))) + QStringLiteral(" ") +
               name(calendar::MansionName(calendar::MansionIndex(date)));
  lines << QStringLiteral("음력 %1년 %2월 %3일").arg(lunar.year).arg(lunar.month).arg(lunar.day) +
               (lunar.longMonth ? QStringLiteral(" 대월") : QStringLiteral(" 소월")) +
               (lunar.leap ? QStringLiteral(" 윤달") : QStringLiteral(" 평달"));
  lines << name(calendar::SexagenaryName(pillars.year)) + QStringLiteral("년 ") +
               name(calendar::SexagenaryName(pillars.month)) + QStringLiteral("월 ") +
               name(calendar::SexagenaryName(pillars.day)) + QStringLiteral("일");
  lines << termLine("이번달 절입: ", terms.first);
  lines << termLine("이번달 중기: ", terms.middle);
  lines << termLine("다음달 절입: ", terms.next);
  lines << moonLine("이번달 합삭일시: 양력 ", moons.newMoon);
  lines << moonLine("이번달   망일시: 양력 ", moons.fullMoon);
  lines << moonLine("다음달 합삭일시: 양력 ", moons.nextNewMoon);
  // The window splits the text at this same newline to measure its widest line.
  return lines.join(QLatin1Char('\n'));
}

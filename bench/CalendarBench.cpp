// Lunar dates and the calendar window's day text: a day in a month already
// asked of ICU, a day in a new month, a lunar month's first day, and the nine
// lines the window shows for a day.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>

#include "common/calendar/CalendarMonth.h"
#include "common/calendar/calendar_unit.h"

namespace {

using calendar::Moment;

// Every call lands in the month the first call asked ICU about.
void BM_SolarToLunarKnownMonth(benchmark::State& state) {
  const Moment day{2024, 2, 15};
  for (auto _ : state) benchmark::DoNotOptimize(calendar::SolarToLunar(day));
}
BENCHMARK(BM_SolarToLunarKnownMonth);

// Every call lands in a month not asked about yet: ICU answers, two questions a month.
void BM_SolarToLunarNewMonth(benchmark::State& state) {
  int64_t step = 0;
  for (auto _ : state) {
    // 40 000 months later the memory has started afresh and the months are new again.
    benchmark::DoNotOptimize(calendar::SolarToLunar(calendar::AddDays({1900, 1, 1}, 30 * step)));
    step = (step + 1) % 40000;
  }
}
BENCHMARK(BM_SolarToLunarNewMonth);

void BM_LunarToSolarLeapMonth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(calendar::LunarToSolar(2033, 11, 15, true));
}
BENCHMARK(BM_LunarToSolarLeapMonth);

// Mostly the moon searches of the series.
void BM_DayInfoText(benchmark::State& state) {
  const QDate day(2024, 2, 15);
  for (auto _ : state) benchmark::DoNotOptimize(DayInfoText(day));
}
BENCHMARK(BM_DayInfoText);

}  // namespace

BENCHMARK_MAIN();

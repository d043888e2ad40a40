// The refresh of the cards' counts and amounts before the performance
// orders: values from the statistics, 0 without them, and a value too wide
// for the card refused before any write.
#include <gtest/gtest.h>

#include "CardFixture.h"
#include "customers/card/PerformanceRefresh.h"

using namespace cardtest;

namespace {

TEST(PerformanceRefresh, CountsAndAmountsComeFromTheStatistics) {
  CardFolder f;
  addCustomer(f.tables.drm, 1, cp("가"));
  addCustomer(f.tables.drm, 2, cp("나"));  // no statistics row
  addRow(f.tables.drm, {{"SLM05", key(3)}, {"DRM03", int64_t(7)}, {"DRM04", int64_t(70)}});
  addRow(f.tables.drs, {{"SLM05", key(1)}, {"DRS07", int64_t(12)}, {"DRS08", int64_t(34000)}});
  int steps = 0;
  XB_ASSERT_OK(
      refreshPerformance(f.tables.drm, f.tables.drs, Performance::Count, [&] { ++steps; }));
  XB_ASSERT_OK(refreshPerformance(f.tables.drm, f.tables.drs, Performance::Amount, {}));
  EXPECT_EQ(steps, 3);
  const std::pair<int64_t, int64_t> expected[] = {{12, 34000}, {0, 0}, {0, 0}};
  for (uint32_t rec = 1; rec <= 3; ++rec) {
    XB_ASSERT_OK(f.tables.drm.goTo(rec));
    EXPECT_EQ(f.tables.drm.getInt("DRM03"), expected[rec - 1].first) << rec;
    EXPECT_EQ(f.tables.drm.getInt("DRM04"), expected[rec - 1].second) << rec;
  }
}

TEST(PerformanceRefresh, ACountTooWideForTheCardWritesNothing) {
  CardFolder f;
  addCustomer(f.tables.drm, 1, cp("가"));
  addCustomer(f.tables.drm, 2, cp("나"));
  addStats(f.tables.drs, 1, 5);
  addStats(f.tables.drs, 2, 12345);  // DRM03 holds four places
  const xb::Status s = refreshPerformance(f.tables.drm, f.tables.drs, Performance::Count, {});
  EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
  EXPECT_TRUE(s.message().contains(QStringLiteral("DRM03")));
  XB_ASSERT_OK(f.tables.drm.goTo(1));
  EXPECT_EQ(f.tables.drm.getInt("DRM03"), 0);
}

}  // namespace

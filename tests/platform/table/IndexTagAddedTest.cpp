// A tag added to a table's index is keyed alone: the tags the index holds
// keep their pages byte for byte, grown as the writes left them, and every
// order still shows the rows as their keys sort them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "StatusAssertions.h"
#include "TableFixture.h"
#include "TempDir.h"
#include "platform/table/FileHandle.h"

namespace {

namespace fs = std::filesystem;

// The rows of `trips` passing `keep`, by (key, row).
std::vector<uint32_t> expectedOrder(const std::vector<tabletest::Trip>& trips,
                                    std::string (*key)(const tabletest::Trip&),
                                    bool (*keep)(const tabletest::Trip&)) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (uint32_t r = 1; r <= trips.size(); ++r) {
    if (keep(trips[r - 1])) entries.push_back({key(trips[r - 1]), r});
  }
  std::sort(entries.begin(), entries.end());
  std::vector<uint32_t> out;
  for (const auto& e : entries) out.push_back(e.second);
  return out;
}

TEST(IndexTagAdded, KeepsThePagesOfTheTagsTheIndexHeld) {
  TempDir dir;
  const fs::path dbf = dir / "TRIPS.DBF";
  std::mt19937 gen(3);
  std::vector<tabletest::Trip> trips;
  for (int i = 1; i <= 2500; ++i) {
    trips.push_back({tabletest::tripNumber(int(gen() % 5000)), "2024.05." + std::to_string(10 + gen() % 20),
                     std::to_string(10 + gen() % 14) + ":00", gen() % 3 ? "D" + std::to_string(gen() % 90) : "",
                     int64_t(gen() % 50000), ""});
  }
  // Rows written after the tags: their trees grown by inserts and splits,
  // not as a build would pack them.
  tabletest::makeTrips(dbf, {{"NO", "NO", "", false, false}, {"DAYTM", "DAY+TM", "", false, false}},
                       trips);
  const fs::path nsx = xb::siblingFile(dbf, "NSX");
  const std::string before = readFile(nsx);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
    XB_ASSERT_OK(t.indexTag({"DRV", "DRV", "!EMPTY(DRV)", false, false}));
  }
  const std::string after = readFile(nsx);
  ASSERT_GT(after.size(), before.size());
  EXPECT_TRUE(after.compare(1024, before.size() - 1024, before, 1024) == 0);

  auto every = [](const tabletest::Trip&) { return true; };
  struct Order {
    const char* tag;
    std::string (*key)(const tabletest::Trip&);
    bool (*keep)(const tabletest::Trip&);
  };
  const Order orders[] = {
      {"NO", [](const tabletest::Trip& x) { return x.no; }, every},
      {"DAYTM", [](const tabletest::Trip& x) { return x.day + x.tm; }, every},
      {"DRV", [](const tabletest::Trip& x) { return x.drv + std::string(10 - x.drv.size(), ' '); },
       [](const tabletest::Trip& x) { return !x.drv.empty(); }},
  };
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  for (const Order& o : orders) {
    SCOPED_TRACE(o.tag);
    ASSERT_TRUE(t.setOrder(std::string_view(o.tag)));
    EXPECT_EQ(tabletest::walk(t), expectedOrder(trips, o.key, o.keep));
  }
}

}  // namespace

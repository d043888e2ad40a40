// The index's tag list changed by another program under a PC that has the
// table open: a list this engine cannot read is told of and mended with the
// tags it knew, never by dropping them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "platform/table/index/nsx/NsxHeader.h"

namespace indextaglist {

namespace fs = std::filesystem;
using tabletest::Trip;

std::vector<xb::TagDef> tripTags() {
  return {{"T1", "NO", "", false, false},
          {"T2", "DAY+TM", "", false, false},
          {"T3", "DRV", "!EMPTY(DRV)", false, false}};
}

std::vector<Trip> someTrips() {
  std::vector<Trip> trips;
  for (int i = 1; i <= 40; ++i) {
    trips.push_back({tabletest::tripNumber(41 - i), "2024.03." + std::to_string(10 + i % 20),
                     "1" + std::to_string(i % 10) + ":00", i % 3 ? "D" + std::to_string(i % 7) : "",
                     1000 * i, ""});
  }
  return trips;
}

// Another program renames the last tag and gives it a key this engine has
// no function for, moving the file's update counter as every writer does.
void replaceLastTagWithOneNotKeyable(const fs::path& nsx) {
  const int fd = ::open(nsx.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  std::string page(xb::nsx::kPageSize, '\0');
  ASSERT_EQ(::pread(fd, page.data(), page.size(), 0), ssize_t(page.size()));
  xb::nsx::FileHeader h;
  XB_ASSERT_OK(xb::nsx::decodeFileHeader(page, &h));
  ASSERT_FALSE(h.tags.empty());
  xb::nsx::TagSlot& last = h.tags.back();
  const off_t at = h.large ? off_t(last.header) * xb::nsx::kPageSize : off_t(last.header);
  std::string tagPage(xb::nsx::kPageSize, '\0');
  ASSERT_EQ(::pread(fd, tagPage.data(), tagPage.size(), at), ssize_t(tagPage.size()));
  xb::nsx::TagHeader th;
  XB_ASSERT_OK(xb::nsx::decodeTagHeader(tagPage, &th));
  th.key = "NOSUCHFN(DRV)";
  xb::nsx::encodeTagHeader(th, tagPage.data());
  ASSERT_EQ(::pwrite(fd, tagPage.data(), tagPage.size(), at), ssize_t(tagPage.size()));
  last.name = "T9";
  xb::nsx::moveCounterOn(&h);
  xb::nsx::encodeFileHeader(h, page.data());
  ASSERT_EQ(::pwrite(fd, page.data(), page.size(), 0), ssize_t(page.size()));
  ::close(fd);
}

TEST(IndexTagList, OneThisEngineCannotReadIsMendedWithTheTagsItKnew) {
  TempDir dir;
  const fs::path dbf = dir.path() / "TRIP.DBF";
  const std::vector<Trip> trips = someTrips();
  tabletest::makeTrips(dbf, tripTags(), trips);
  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });

  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  ASSERT_TRUE(t.setOrder("T1"));
  const std::vector<uint32_t> byNumber = tabletest::walk(t);
  ASSERT_EQ(byNumber.size(), trips.size());

  replaceLastTagWithOneNotKeyable(dir.path() / "TRIP.NSX");

  // The next call finds the list changed, cannot read it, and rebuilds the
  // index from the rows with the three tags it knew.
  EXPECT_EQ(tabletest::walk(t), byNumber);
  EXPECT_EQ(notices.size(), 1u);
  xb::setDamageNotice(nullptr);
  ASSERT_TRUE(t.setOrder("T3"));
  size_t drivers = 0;
  for (const Trip& trip : trips) drivers += !trip.drv.empty();
  EXPECT_EQ(tabletest::walk(t).size(), drivers);

  // Another PC opening it now finds the same three tags, each whole.
  const int code = tabletest::inChild([&] {
    xb::Table other;
    if (!other.open(dbf) || other.tagCount() != 3) return 1;
    if (!other.setOrder("T2") || other.keyCount() != trips.size()) return 2;
    if (!other.setOrder("T3") || other.keyCount() != drivers) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace indextaglist

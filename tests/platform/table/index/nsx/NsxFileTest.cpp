// Two handles on one NSX file, as two PCs on the office folder: a change
// committed by one moves the update counter, the other's refresh sees it
// and reads the changed pages again instead of its cached ones; the lock
// byte keeps a reader out while a writer holds it.
#include <gtest/gtest.h>

#include "NsxFixtures.h"
#include "StatusAssertions.h"

using namespace nsxtest;
using namespace std::chrono_literals;

namespace {

std::vector<uint32_t> recordsOf(const Tree& tree) {
  std::vector<uint32_t> out;
  Cursor c(&tree);
  for (xb::Status s = c.first(); s && c.valid(); s = c.next()) out.push_back(c.recNo());
  return out;
}

std::string keyOf(uint32_t r) {
  char text[16];
  std::snprintf(text, sizeof text, "K%07u", r);
  return text;
}

TEST(NsxFileTest, AChangeCommittedByOneHandleIsReadByTheOtherAfterItsRefresh) {
  TempDir dir;
  NsxFile a, b;
  XB_ASSERT_OK(NsxFile::create(dir / "T.NSX", {{"K", textTag()}}, &a));
  XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &b));
  {
    Tree ta = treeOf(&a);
    for (uint32_t r = 1; r <= 3; ++r) XB_ASSERT_OK(ta.insert(keyOf(r), r));
    XB_ASSERT_OK(a.commit());
  }
  bool moved = false;
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_TRUE(moved);
  EXPECT_EQ(recordsOf(treeOf(&b)), (std::vector<uint32_t>{1, 2, 3}));  // b's cache now holds the pages

  // Enough rows from a to split the root leaf: pages b has cached change.
  {
    Tree ta = treeOf(&a);
    for (uint32_t r = 4; r <= 400; ++r) XB_ASSERT_OK(ta.insert(keyOf(r), r));
    XB_ASSERT_OK(ta.erase(keyOf(2), 2));
    XB_ASSERT_OK(a.commit());
  }
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_TRUE(moved);
  std::vector<uint32_t> expected{1};
  for (uint32_t r = 3; r <= 400; ++r) expected.push_back(r);
  EXPECT_EQ(recordsOf(treeOf(&b)), expected);

  // Nothing committed since: the refresh keeps what it has.
  XB_ASSERT_OK(b.refresh(&moved));
  EXPECT_FALSE(moved);
  EXPECT_EQ(pageProblems(b, dir / "T.NSX"), "");
}

TEST(NsxFileTest, TheLockByteKeepsReadersAndWritersApart) {
  TempDir dir;
  NsxFile a, b;
  XB_ASSERT_OK(NsxFile::create(dir / "T.NSX", {{"K", textTag()}}, &a));
  XB_ASSERT_OK(NsxFile::open(dir / "T.NSX", &b));
  XB_ASSERT_OK(a.lock(true, 0ms));
  EXPECT_EQ(b.lock(false, 0ms).code(), xb::StatusCode::LockBusy);
  a.unlock();
  XB_ASSERT_OK(b.lock(false, 0ms));
  XB_ASSERT_OK(a.lock(false, 0ms));  // readers share
  b.unlock();
  a.unlock();
  XB_EXPECT_OK(b.lock(true, 0ms));
}

}  // namespace

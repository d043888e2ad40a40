// Renumbering a partner shop: its ledger, details, employees, trips, sales
// and pictures move with it, or nothing does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ShopFixture.h"
#include "customers/shops/ShopRenumber.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"

using namespace shoptest;

namespace {

// The four sales tables share one layout and are keyed by PL02. placesOf() appends their counts in
// this order, after the six DBF counts and before the pictures, so the expected vectors depend on
// it.
const char* const kSalesTables[] = {"PLMM.DBF", "PLYQ.DBF", "PLYH.DBF", "PLYY.DBF"};

// Shop 12 (and shop 3) with two ledger rows, a details row, two employees,
// a closed and an open trip, a sales row in every statistics table and both
// pictures; customer 12 has a ledger row of his own.
struct ShopRenumber : ::testing::Test {
  ShopFolder f;
  // Taken from f, so it has to stay declared after f: members are initialised in declaration
  // order.
  std::filesystem::path folder = f.dir.path();
  // Record number of shop 12's row in SLC. renumberShop() is given it together with the old
  // number, and the two must name the same shop.
  uint32_t shop12 = 0;

  void SetUp() override {
    XB_ASSERT_OK(SLLSTTableCreate(folder / "SLLST.DBF"));
    XB_ASSERT_OK(SLCOMTableCreate(folder / "SLCOM.DBF"));
    XB_ASSERT_OK(SLCMEMTableCreate(folder / "SLCMEM.DBF"));
    XB_ASSERT_OK(DRHTableCreate(folder / "DRH.DBF"));
    XB_ASSERT_OK(DRDTableCreate(folder / "DRD.DBF"));
    for (const char* t : kSalesTables) XB_ASSERT_OK(PLTableCreate(folder / t));
    addShop(f.tables.slc, sampleShop(3, cp("가")));
    addShop(f.tables.slc, sampleShop(12, cp("나")));
    shop12 = f.tables.slc.recNo();
    // An owner is the shop key, right-aligned in ten characters, plus a letter. "        12C" is
    // shop 12 and "        12M" is customer 12, so only the last letter keeps the customer's row
    // from moving with the shop.
    for (const char* owner : {"        12C", "        12C", "        12M", "         3C"})
      addRow(folder / "SLLST.DBF", {{"SLLST01", std::string(owner)}});
    {
      // The braces end this handle before a test body runs; renumberShop() and count() both need
      // SLCOM free.
      xb::Table slcom;  // opens exclusively: one row at a time
      XB_ASSERT_OK(SLCOMTableOpen(slcom, folder));
      addRow(slcom, {{"SLCOM01", std::string("        12C")}});
    }
    for (int i = 0; i < 2; ++i) addRow(folder / "SLCMEM.DBF", {{"SLCMEM06", shopKey(12)}});
    addRow(folder / "DRH.DBF", {{"DRH13C", shopKey(12)}});
    addRow(folder / "DRD.DBF", {{"DRD13C", shopKey(12)}});
    // Shop 3 gets a row beside shop 12's in each sales table. If a renumber moved rows without
    // looking at PL02, shop 15 would count 2 where 1 is expected.
    for (const char* t : kSalesTables) {
      addRow(folder / t, {{"PL01", std::string("202405")}, {"PL02", shopKey(12)}});
      addRow(folder / t, {{"PL01", std::string("202405")}, {"PL02", shopKey(3)}});
    }
    std::filesystem::create_directories(folder / "IMAGE");
    std::ofstream(folder / "IMAGE" / "MC12.OLE") << "ole";
    std::ofstream(folder / "IMAGE" / "C12.JPG") << "jpg";
  }

  xb::Status renumber(int from, int to) {
    // Both directions go through the row remembered in shop12. The way back, 15 to 12, works
    // because renumbering changes the number inside the row and leaves the row where it is.
    const std::string oldNo = shopKey(from), newNo = shopKey(to);
    return renumberShop(folder, {oldNo, newNo, shop12}, kShopClock);
  }

  uint32_t count(const char* dbf, const std::string& condition) {
    // Opens a handle of its own for each count, so the result comes from the file and not from the
    // fixture's cursor or filter. EXPECT is used because gtest's ASSERT macros cannot return from
    // a function that has a result.
    xb::Table t;
    EXPECT_TRUE(t.open(folder / dbf).isOk());
    uint32_t n = 0;
    EXPECT_TRUE(t.countWhere(condition, &n).isOk());
    return n;
  }

  // Every place that names shop `number`, as counts.
  std::vector<uint32_t> placesOf(int number) {
    // For shop 12, q is the bare key in quotes and c is the key with its C, also quoted. SLLST and
    // SLCOM are compared with c, the other tables with q.
    const std::string n = shopKey(number), q = "\"" + n + "\"", c = "\"" + n + "C\"";
    std::vector<uint32_t> places = {
        count("SLC.DBF", "SLM05 == " + q),     count("SLLST.DBF", "SLLST01 == " + c),
        count("SLCOM.DBF", "SLCOM01 == " + c), count("SLCMEM.DBF", "SLCMEM06 == " + q),
        count("DRH.DBF", "DRH13C == " + q),    count("DRD.DBF", "DRD13C == " + q)};
    for (const char* t : kSalesTables) places.push_back(count(t, "PL02 == " + q));
    // A picture counts as 1 or 0. Its file name carries the number without padding: MC12.OLE and
    // C12.JPG.
    places.push_back(
        std::filesystem::exists(folder / "IMAGE" / ("MC" + std::to_string(number) + ".OLE")));
    places.push_back(
        std::filesystem::exists(folder / "IMAGE" / ("C" + std::to_string(number) + ".JPG")));
    return places;
  }
};

// In placesOf() order: SLC 1, SLLST 2, SLCOM 1, SLCMEM 2, DRH 1, DRD 1, the four sales tables 1
// each, then the two pictures. A new place in placesOf() needs a new entry here and a larger count
// in kNowhere.
const std::vector<uint32_t> kShop12Places = {1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
const std::vector<uint32_t> kNowhere(12, 0);

TEST_F(ShopRenumber, TwelveBecomesFifteenEverywhereAndBack) {
  f.tables.slc.close();
  f.tables.slevent.close();
  XB_ASSERT_OK(renumber(12, 15));
  EXPECT_EQ(placesOf(15), kShop12Places);
  EXPECT_EQ(placesOf(12), kNowhere);
  EXPECT_EQ(count("SLLST.DBF", "SLLST01 == \"        12M\""), 1u);  // the customer's stays
  EXPECT_EQ(count("SLLST.DBF", "SLLST01 == \"         3C\""), 1u);
  // The condition .T. holds for any row, so this is the size of the change log: one row for the
  // whole move, not one for each table.
  EXPECT_EQ(count("SLEVENT.DBF", ".T."), 1u);

  XB_ASSERT_OK(renumber(15, 12));
  EXPECT_EQ(placesOf(12), kShop12Places);
  EXPECT_EQ(placesOf(15), kNowhere);
}

TEST_F(ShopRenumber, SlcomHeldOpenElsewhereChangesNothing) {
  f.tables.slc.close();
  f.tables.slevent.close();
  // One pipe for each direction: the child reports that it holds SLCOM, and the parent later tells
  // it to let go. Without this handshake the renumbering could run before the child has opened the
  // table.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t pid = fork();
  // The child leaves through _exit, so the fixture's destructors and the test runner's own ending
  // run in the parent alone.
  if (pid == 0) {  // another PC with the shop's details sheet open
    xb::Table slcom;
    const bool opened = SLCOMTableOpen(slcom, folder).isOk();
    char c = opened ? 'o' : 'n';
    (void)!write(fromChild[1], &c, 1);
    (void)!read(toChild[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(fromChild[0], &c, 1), 1);
  ASSERT_EQ(c, 'o');
  const xb::Status s = renumber(12, 15);
  (void)!write(toChild[1], "x", 1);
  // The child must be gone before the checks below, because placesOf() opens SLCOM itself and
  // would meet the same exclusive hold.
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(s.isOk());
  EXPECT_TRUE(s.message().contains(QStringLiteral("아무것도 바뀌지 않았습니다")))
      << s.message().toStdString();
  EXPECT_EQ(placesOf(12), kShop12Places);
  EXPECT_EQ(placesOf(15), kNowhere);
  EXPECT_EQ(count("SLEVENT.DBF", ".T."), 0u);
}

TEST_F(ShopRenumber, RefusedWithoutAnyChange) {
  // A deleted shop 20 left sales rows; shop 3 is live.
  addRow(folder / "PLYY.DBF", {{"PL01", std::string("2023")}, {"PL02", shopKey(20)}});
  // Three reasons to refuse: number 20 has no shop but still has a sales row, number 3 belongs to
  // a live shop, and record 1 holds shop 3, so it does not match old number 12. A recNo of 0
  // stands for the right row, shop12.
  const struct {
    int to;
    uint32_t recNo;
    const char* says;
  } cases[] = {{20, 0, "매출자료"}, {3, 0, "등록되었습니다"}, {15, 1, "삭제했거나"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string oldNo = shopKey(12), newNo = shopKey(c.to);
    const xb::Status s =
        renumberShop(folder, {oldNo, newNo, c.recNo ? c.recNo : shop12}, kShopClock);
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.says))) << s.message().toStdString();
    // Checked after each case, so a half-done move is reported under the number that caused it.
    EXPECT_EQ(placesOf(12), kShop12Places);
  }
  EXPECT_EQ(count("SLEVENT.DBF", ".T."), 0u);
}

}  // namespace

// The code lists without a window: captions, free slots, where an add
// writes, the locked save between processes, search, the collection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/CodeList.h"
#include "data/tables/CodeTables.h"
#include "platform/table/Table.h"

namespace {

// Checks the code lists, which live side by side as columns of the same SLWITH rows, so a row free
// in one list may be in use by another. An add has two steps: beginAdd picks a record and save
// writes it, looking again at whether the slot is still free. Tests that need a rival writer run
// it in a child process or hold a lock through a second table. The fixture's cell reads through a
// newly opened table, which shows the file's content and not what the cursor under test remembers.
struct CodeListTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path dbf = dir / "SLWITH.DBF";
  xb::Table table;

  // One row per value of `field`.
  void create(const std::vector<std::string>& values, const char* field = "SLM04") {
    XB_ASSERT_OK(SLWITHTableCreate(dbf));
    for (const std::string& v : values) addRow(dbf, {{field, v}});
    XB_ASSERT_OK(SLWITHTableOpen(table, dir.path()));
  }
  std::string cell(uint32_t recNo, const char* field = "SLM04") {
    xb::Table t;
    XB_EXPECT_OK(t.open(dbf));
    XB_EXPECT_OK(t.goTo(recNo));
    return t.getTrimmed(field);
  }
};

TEST(CodeListCaption, ByFieldAndDefault) {
  EXPECT_EQ(codeListCaption("SLM04"), QStringLiteral("분류"));
  EXPECT_EQ(codeListCaption("SLB021"), QStringLiteral("금전적요"));
  EXPECT_EQ(codeListCaption("SLLST03"), QStringLiteral("거래내용"));
  EXPECT_EQ(codeListCaption("ASM13"), QStringLiteral("고장원인(수입원)"));
  // A field without a caption of its own gets the general one.
  EXPECT_EQ(codeListCaption("SLM092"), QStringLiteral("분류"));
  // SLB021 stands for a pair of columns, the first named by adding a 1; its neighbour SLB022 is a
  // single column.
  EXPECT_TRUE(codeListColumns("SLB021").twoColumns());
  EXPECT_EQ(codeListColumns("SLB021").first, "SLB0211");
  EXPECT_FALSE(codeListColumns("SLB022").twoColumns());
}

// A slot is free when its trimmed text takes at most two bytes. In CP949 a Hangul syllable takes
// two, so 갑 is free at 2 while VIP is taken at 3 and 현금 at 4.
TEST(CodeListFreeSlot, CountsBytesNotCharacters) {
  EXPECT_TRUE(isFreeSlot(""));
  EXPECT_TRUE(isFreeSlot("ab"));
  EXPECT_TRUE(isFreeSlot(cp("갑")));  // one syllable, two bytes
  EXPECT_TRUE(isFreeSlot("  a       "));
  EXPECT_FALSE(isFreeSlot(cp("현금")));  // two syllables: a real entry
  EXPECT_FALSE(isFreeSlot("VIP"));
}

TEST_F(CodeListTest, AddTakesTheFirstFreeSlotAfterTheCurrentRowElseAppends) {
  // current is the record the add starts from and slot the record it must get, both counted from
  // 1. In the first case 현금 is current, VIP is taken and "ab" is free, so the slot is 3.
  struct Case {
    std::vector<const char*> rows;
    uint32_t current;
    uint32_t slot;
  };
  const Case cases[] = {
      {{"현금", "VIP", "ab", "택시"}, 1, 3},
      {{"현금", "갑", "택시"}, 1, 2},
      {{"현금", "VIP", "택시"}, 1, 4},  // every later row taken: appended
      {{"", "현금", "VIP"}, 1, 4},      // a free row before the current one is not looked at
      {{"현금", "ab"}, 2, 3},           // nor the current row itself
      {{}, 0, 1},                       // an empty list
  };
  for (const Case& c : cases) {
    // The file is replaced for every case, and Windows does not delete a file that is still open.
    table.close();
    std::filesystem::remove(dbf);
    std::vector<std::string> rows;
    for (const char* r : c.rows) rows.push_back(cp(r));
    create(rows);
    CodeList list(table, "SLM04");
    uint32_t recNo = 0;
    XB_ASSERT_OK(list.beginAdd(c.current, &recNo));
    EXPECT_EQ(recNo, c.slot) << c.rows.size() << " rows, from " << c.current;
    // With an append the new row exists before save is called: three taken rows give slot 4 and
    // already four records.
    EXPECT_EQ(table.recCount(), std::max<uint32_t>(c.rows.size(), c.slot));
    uint32_t written = 0;
    // The true marks an add; a change to an existing entry passes false.
    XB_ASSERT_OK(list.save(recNo, cp("신규"), "", true, &written));
    EXPECT_EQ(written, c.slot);
    EXPECT_EQ(cell(c.slot), cp("신규"));
  }
}

TEST_F(CodeListTest, TwoColumnListAnswersBothColumnsTrimmedAndSavesBoth) {
  XB_ASSERT_OK(SLWITHTableCreate(dbf));
  addRow(dbf, {{"SLB0211", cp("식대")}, {"SLB0212", cp("지출")}});
  // One byte in the first column and nothing in the second still make a free row, so the add takes
  // record 2.
  addRow(dbf, {{"SLB0211", "a"}, {"SLB0212", ""}});
  XB_ASSERT_OK(SLWITHTableOpen(table, dir.path()));
  CodeList list(table, "SLB021");
  XB_ASSERT_OK(table.goTo(1));
  EXPECT_EQ(list.value(), cp("식대"));
  EXPECT_EQ(list.value2(), cp("지출"));
  uint32_t recNo = 0, written = 0;
  XB_ASSERT_OK(list.beginAdd(1, &recNo));
  XB_ASSERT_OK(list.save(recNo, cp("이자"), cp("수입"), true, &written));
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(cell(2, "SLB0211"), cp("이자"));
  EXPECT_EQ(cell(2, "SLB0212"), cp("수입"));
}

// A slash and a number go to that record; 0 means nowhere to go, as for a bare slash, letters, or
// a number past the end. Other text is searched with case respected, so VIP finds row 2 and vip
// row 5. 동 has the same two bytes as the end of 천 and the start of 오, so a plain byte search would
// wrongly stop at row 4.
TEST_F(CodeListTest, SearchJumpsByNumberOrFindsTheFirstRowContainingTheText) {
  create({cp("현금"), cp("VIP고객"), cp("법인"), cp("천오백"), "vip"});
  CodeList list(table, "SLM04");
  struct Case {
    const char* text;
    uint32_t target;
  };
  const Case cases[] = {
      {"", 0},       {"/", 0},   {"/3", 3},  {"/0", 0}, {"/abc", 0},
      {"/99999", 0}, {"VIP", 2}, {"vip", 5}, {"법", 3}, {"동", 5},  // never inside 천오백
      {"없음", 5},                                                  // no row: the last row
  };
  for (const Case& c : cases) EXPECT_EQ(list.searchTarget(cp(c.text)), c.target) << c.text;
}

TEST_F(CodeListTest, AnAddWhoseSlotAnotherProcessFilledMeanwhileAppendsInstead) {
  create({cp("현금"), "", cp("법인")});
  CodeList list(table, "SLM04");
  uint32_t slot = 0;
  // Picking the slot reserves nothing: the child below is given record 2 as well.
  XB_ASSERT_OK(list.beginAdd(1, &slot));
  ASSERT_EQ(slot, 2u);
  // The child's exit code names the step that failed; 0 means its entry was saved.
  const int code = inChild([&] {
    xb::Table other;
    if (!SLWITHTableOpen(other, dir.path())) return 1;
    CodeList theirs(other, "SLM04");
    uint32_t theirSlot = 0, written = 0;
    if (!theirs.beginAdd(1, &theirSlot) || theirSlot != 2) return 2;
    return theirs.save(theirSlot, cp("카드"), "", true, &written) ? 0 : 3;
  });
  ASSERT_EQ(code, 0);
  uint32_t written = 0;
  // Record 2 now holds 카드, four bytes and no longer free, so the save moves on to a new record 4
  // instead of overwriting it.
  XB_ASSERT_OK(list.save(slot, cp("외상"), "", true, &written));
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(cell(2), cp("카드"));
  EXPECT_EQ(cell(4), cp("외상"));
}

TEST_F(CodeListTest, AChangeKeepsAnotherProcessEntryInAnotherColumnOfTheRow) {
  create({cp("현금"), cp("법인")});
  XB_ASSERT_OK(table.goTo(1));
  CodeList list(table, "SLM04");
  // Reading first matters: the cursor now holds a copy of row 1 without the child's SLC14. Writing
  // that old copy back whole would wipe out 도소매.
  ASSERT_EQ(list.value(), cp("현금"));  // this cursor has read row 1
  const int code = inChild([&] {
    xb::Table other;
    if (!SLWITHTableOpen(other, dir.path()) || !other.goTo(1) || !other.lock()) return 1;
    if (!other.setString("SLC14", cp("도소매")) || !other.commit()) return 2;
    return other.unlock() ? 0 : 3;
  });
  ASSERT_EQ(code, 0);
  uint32_t written = 0;
  XB_ASSERT_OK(list.save(1, cp("개인"), "", false, &written));
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(cell(1), cp("개인"));
  EXPECT_EQ(cell(1, "SLC14"), cp("도소매"));
}

TEST_F(CodeListTest, ASaveOnARowLockedElsewhereFailsAndWritesNothing) {
  create({cp("현금")});
  // Shortens the wait for the lock that is bound to fail. The longer limit is set again before the
  // checks, so a failing one cannot leave the short limit to later tests.
  xb::setLockTimeout(std::chrono::milliseconds(200));
  xb::Table holder;
  XB_ASSERT_OK(holder.open(dbf));
  XB_ASSERT_OK(holder.goTo(1));
  XB_ASSERT_OK(holder.lock());
  CodeList list(table, "SLM04");
  // Starts at 9 so that the 0 expected below proves that a failed save resets it.
  uint32_t written = 9;
  const xb::Status s = list.save(1, cp("개인"), "", false, &written);
  xb::setLockTimeout(std::chrono::seconds(60));
  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy);
  EXPECT_EQ(written, 0u);
  XB_ASSERT_OK(holder.unlock());
  EXPECT_EQ(cell(1), cp("현금"));
}

TEST(CodeCollection, SpaceAddsOrRemovesAndKeepsTheValuesSorted) {
  CodeCollection c;
  EXPECT_TRUE(c.empty());
  // 가 comes twice, so the second removes it, and the blank text is ignored: 나 and 다 remain. Later
  // "가 " is trimmed, added again and sorted to the front.
  for (const char* v : {"나", "다", "가", "  ", "가"}) c.toggle(cp(v));
  EXPECT_EQ(c.joined(), cp("나,다"));
  c.toggle(cp("가 "));
  EXPECT_EQ(c.joined(), cp("가,나,다"));
}

}  // namespace

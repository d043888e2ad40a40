// Row decisions of the caller-ID log window that need no window.
#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "data/tables/ShopSalesTables.h"
#include "dispatch/callerid/CidLogRow.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

namespace {

TEST(CidLogRow, OnlyAreaCodes02To06AskTheDirectory) {
  const std::pair<const char*, bool> cases[] = {
      {"0212345678", true},  {"0311112222", true}, {"0649998888", true}, {"01012345678", false},
      {"0701234567", false}, {"1588", false},      {"0", false},         {"", false},
  };
  // The second digit decides: 064 passes because of its 6, while 010 and 070 do not. A lone 0 is
  // too short.
  for (auto [tel, asked] : cases) EXPECT_EQ(isDirectoryLandline(tel), asked) << tel;
}

TEST(CidLogRow, NameColumnComesFromTheCardsFirstLine) {
  CidLogRow customer;
  customer.code = "         7";
  customer.memo = cp("고객성명 : 홍길동    \r차량정보 : x");
  // The text between the label and the carriage return is taken as it is, including the four
  // blanks of padding.
  EXPECT_EQ(cidLogNameColumn(customer), cp("홍길동    "));
  CidLogRow shop;
  shop.code = "        12";
  shop.memo = cp("관리번호 : 12\r업 소 명 : 가나");
  // For a shop the first line holds its number, so the column shows 12 and not the name on the
  // second line.
  EXPECT_EQ(cidLogNameColumn(shop), "12");
  CidLogRow unknown;
  // An all-blank code means that the caller was not found, and a question mark is shown.
  unknown.code = "          ";
  EXPECT_EQ(cidLogNameColumn(unknown), cp("？"));
}

TEST(CidLogRow, ReceptionKeyMatchesTheWholeNumber) {
  // The number is brought to 13 characters: 0311 gets nine blanks, and the 14 digits below lose
  // their last one.
  EXPECT_EQ(receptionKey("2024.05.06", "0311  "), "2024.05.060311         ");
  EXPECT_EQ(receptionKey("2024.05.06", "01012345678901"), "2024.05.060101234567890");
}

TEST(CidLogRow, MobileUnknownCallerNeverStartsALookUp) {
  DirectoryCache cache;
  CidLogRow row;
  row.tel = "01012345678   ";
  CidLogRowState mobile = cidLogRowState(row, cache, false, false);
  EXPECT_FALSE(mobile.lookUp);
  EXPECT_TRUE(mobile.card.empty());
  row.tel = "0311112222    ";
  EXPECT_TRUE(cidLogRowState(row, cache, false, false).lookUp);
  // Stored without padding, yet found below for the padded number in the row, so blanks at the end
  // must not count.
  cache.store("0311112222", {"N", "A", "C"});
  CidLogRowState cached = cidLogRowState(row, cache, false, false);
  EXPECT_FALSE(cached.lookUp);
  EXPECT_EQ(cached.card, directoryCardText({"N", "A", "C"}));
}

// The stamp goes through the row guard: written and released, or, on a row
// another PC deleted since the grid showed it, told and not written.
TEST(CidLogRowStamp, WritesALiveRowAndRefusesOneDeletedMeanwhile) {
  TempDir dir;
  XB_ASSERT_OK(CIDLOGTableCreate(dir / "CIDLOG.DBF"));
  xb::Table log, other;
  XB_ASSERT_OK(CIDLOGTableOpen(log, dir.path()));
  // The second table object plays the other PC: it deletes row 2 after log has already been
  // opened.
  XB_ASSERT_OK(CIDLOGTableOpen(other, dir.path()));
  addRow(log, {{"DATE", "2024.05.06"}, {"TEL", "0311234567"}});
  addRow(log, {{"DATE", "2024.05.06"}, {"TEL", "0519998888"}});
  XB_ASSERT_OK(other.goTo(2));
  XB_ASSERT_OK(xb::RowEdit(other).remove());

  XB_EXPECT_OK(stampCidLogRow(log, 1, cp("고객접수"), cp("김접수")));
  xb::Status refused = stampCidLogRow(log, 2, cp("고객접수"), cp("김접수"));
  EXPECT_FALSE(refused.isOk());
  EXPECT_TRUE(refused.message().contains(QStringLiteral("다른 사용자가 삭제한 자료입니다")));

  // With no waiting time a lock left behind fails at once. The setting is not tied to one table,
  // so it is put back to 60 seconds afterwards.
  xb::setLockTimeout(std::chrono::milliseconds(0));  // nothing may be left locked
  for (uint32_t recNo : {1u, 2u}) {
    XB_EXPECT_OK(other.goTo(recNo));
    XB_EXPECT_OK(other.lock()) << recNo;
    XB_EXPECT_OK(other.unlock());
  }
  xb::setLockTimeout(std::chrono::seconds(60));
  XB_ASSERT_OK(other.goTo(1));
  EXPECT_EQ(other.getTrimmed("STAT"), cp("고객접수"));
  EXPECT_EQ(other.getTrimmed("OPNAME"), cp("김접수"));
  XB_ASSERT_OK(other.goTo(2));
  // The refused stamp must not have touched the deleted row, so its status is still empty.
  EXPECT_EQ(other.getTrimmed("STAT"), "");
}

}  // namespace

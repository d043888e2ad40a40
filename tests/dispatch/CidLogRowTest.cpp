// Row decisions of the caller-ID log window that need no window.
#include <gtest/gtest.h>

#include "dispatch/CidLogRow.h"
#include "TestText.h"
#include "platform/CodePage.h"

namespace {

// Checks pure decisions about a row of the log: whether a number goes to the directory, what the
// name column shows, which key finds a reception, and when a look-up starts. Rows are built by
// hand and the directory cache is filled directly, so no window takes part.
TEST(CidLogRow, OnlyAreaCodes02To06AskTheDirectory) {
  const std::pair<const char*, bool> cases[] = {
      {"0212345678", true},  {"0311112222", true}, {"0649998888", true}, {"01012345678", false},
      {"0701234567", false}, {"1588", false},      {"0", false},         {"", false},
  };
  for (auto [tel, asked] : cases) EXPECT_EQ(isDirectoryLandline(tel), asked) << tel;
}

TEST(CidLogRow, NameColumnComesFromTheCardsFirstLine) {
  CidLogRow customer;
  customer.code = "         7";
  customer.memo = cp("고객성명 : 홍길동    \r차량정보 : x");
  EXPECT_EQ(cidLogNameColumn(customer), cp("홍길동    "));
  CidLogRow shop;
  shop.code = "        12";
  shop.memo = cp("관리번호 : 12\r업 소 명 : 가나");
  EXPECT_EQ(cidLogNameColumn(shop), "12");
  CidLogRow unknown;
  unknown.code = "          ";
  EXPECT_EQ(cidLogNameColumn(unknown), cp("？"));
}

TEST(CidLogRow, ReceptionKeyMatchesTheWholeNumber) {
  // The telephone part is fixed at 13 characters: 4 digits get 9 blanks, and the 14-digit number
  // loses its last digit.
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
  // Stored without the blanks that row.tel carries, so a hit also shows that the padding does not
  // get in the way of the match.
  cache.store("0311112222", {"N", "A", "C"});
  CidLogRowState cached = cidLogRowState(row, cache, false, false);
  EXPECT_FALSE(cached.lookUp);
  EXPECT_EQ(cached.card, directoryCardText({"N", "A", "C"}));
}

}  // namespace

// The partner-shop quick search, as a table of item, text and what it
// finds: whole digit keys, last-four keys, names, the upper-cased address
// key, the number, a hostile quote and a shop deleted by another process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShopFixture.h"
#include "customers/shops/ShopSave.h"
#include "customers/shops/ShopSearch.h"

using namespace shoptest;

namespace {

struct SearchCase {
  ShopSearchItem item;
  const char* text;  // UTF-8
  ShopSearchResult::Kind kind;
  uint32_t count;
  const char* label;  // UTF-8; empty for a chosen shop
  int number;         // the chosen shop, 0 for none
};

}  // namespace

TEST(ShopSearch, EachItemFindsWhatItsRuleSays) {
  ShopFolder f;
  ShopEntry a = sampleShop(25, cp("가나식당"), "02-123-4567");
  a.branchLine1 = cp("서울 중구");
  a.branchLine2 = cp("sk빌딩 3층");
  ShopEntry b = sampleShop(26, cp("다라식당"), "031-555-8888");
  b.mobile = "010-1234-5678";
  ShopEntry c = sampleShop(27, cp("마바\"상회"), "051-777-9999");
  ShopEntry gone = sampleShop(28, cp("사아식당"), "02-999-0000");
  for (const ShopEntry& e : {a, b, c, gone}) addShop(f.tables.slc, e);
  const pid_t pid = fork();  // another PC deletes shop 28
  if (pid == 0) {
    ShopTables t;
    _exit(t.open(f.dir.path()).isOk() && t.slc.goTo(4).isOk() &&
                  deleteShop(t, 4, shopKey(28), kShopClock).isOk()
              ? 0
              : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const char* kNone = "해당자료가 없습니다. 찾을 자료를 다시 입력하세요";
  const SearchCase cases[] = {
      {ShopSearchItem::Names, "4567", ShopSearchResult::Chosen, 1, "", 25},
      {ShopSearchItem::Names, "12345", ShopSearchResult::Told, 0, kNone, 0},  // a name
      {ShopSearchItem::Names, "031-555-8888", ShopSearchResult::Chosen, 1, "", 26},
      {ShopSearchItem::Names, "01012345678", ShopSearchResult::Chosen, 1, "", 26},
      {ShopSearchItem::Names, "02123456789", ShopSearchResult::Told, 0, kNone, 0},
      {ShopSearchItem::Names, "021234", ShopSearchResult::Told, 0, kNone, 0},  // a prefix
      {ShopSearchItem::Names, "식당", ShopSearchResult::List, 2, "해당자료가 2개 존재합니다.", 0},
      {ShopSearchItem::Names, "가\"나", ShopSearchResult::Told, 0, kNone, 0},
      {ShopSearchItem::Names, "마바\"", ShopSearchResult::Chosen, 1, "", 27},
      {ShopSearchItem::Names, "사아식당", ShopSearchResult::Told, 0, kNone, 0},
      {ShopSearchItem::Names, "0000", ShopSearchResult::Told, 0, kNone, 0},
      {ShopSearchItem::Address, "sk 빌딩", ShopSearchResult::Chosen, 1, "", 25},
      {ShopSearchItem::Address, "SK빌딩3", ShopSearchResult::Chosen, 1, "", 25},
      {ShopSearchItem::Number, "25", ShopSearchResult::Chosen, 1, "", 25},
      {ShopSearchItem::Number, "2", ShopSearchResult::Told, 0,
       "관리번호가 없습니다. 찾을 자료를 다시 입력하세요", 0},
      {ShopSearchItem::Number, "28", ShopSearchResult::Told, 0,
       "관리번호가 없습니다. 찾을 자료를 다시 입력하세요", 0},
      {ShopSearchItem::Address, "  ", ShopSearchResult::Told, 0,
       "찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요", 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.text);
    ShopSearchResult r;
    XB_ASSERT_OK(runShopSearch(f.tables.slc, c.item, cp(c.text), &r));
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.label, QString::fromUtf8(c.label));
    if (c.kind != ShopSearchResult::Told) {
      EXPECT_EQ(r.count, c.count);
    }
    if (c.number != 0) {
      EXPECT_EQ(r.number, shopKey(c.number));
      EXPECT_EQ(f.tables.slc.getString("SLM05"), shopKey(c.number));
    }
    // Only a list leaves its filter for the grid.
    EXPECT_EQ(f.tables.slc.filter().empty(), c.kind != ShopSearchResult::List);
  }
}

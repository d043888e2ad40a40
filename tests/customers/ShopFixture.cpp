// The shop tests' tables.
#include "ShopFixture.h"

#include "customers/shops/ShopKeys.h"
#include "data/units/ChangeLog.h"
#include "data/tables/ShopTables.h"
#include "data/units/UnitOfWork.h"

namespace shoptest {

// Builds the shop tables on disk and fills them through the same change records a save uses.
// makeShopFolder must run before the tables are opened for a test, and its own handles go out of
// scope on return, which leaves the tables free for ShopFolder to open.
void makeShopFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  XB_ASSERT_OK(SLCTableCreate(folder / "SLC.DBF"));
  XB_ASSERT_OK(SLEVENTTableCreate(folder / "SLEVENT.DBF"));
  // The first open builds the indexes, which needs the tables to itself.
  ShopTables t;
  XB_ASSERT_OK(t.open(folder));
}

// The number may have at most ten characters, since the padding is 10 minus its length: 7 becomes
// nine blanks and "7".
std::string shopKey(int number) {
  std::string n = std::to_string(number);
  return std::string(10 - n.size(), ' ') + n;
}

void addShop(xb::Table& slc, const ShopEntry& e) {
  data::UnitOfWork unit(std::filesystem::path(slc.path()).parent_path());
  // The table is named to the unit before begin(), and the row counts as written only after
  // commit().
  unit.lockTable(slc);
  XB_ASSERT_OK(unit.begin());
  XB_ASSERT_OK(unit.append(slc, shopChange(e, true)));
  XB_ASSERT_OK(unit.commit());
}

ShopEntry sampleShop(int number, const std::string& name, const std::string& phone) {
  ShopEntry e;
  e.number = shopKey(number);
  e.name = name;
  e.branchTel1 = phone;
  e.regDate = "2024.05.01";
  e.rate = 10;
  return e;
}

ShopFolder::ShopFolder() {
  makeShopFolder(dir.path());
  XB_EXPECT_OK(tables.open(dir.path()));
}

}  // namespace shoptest

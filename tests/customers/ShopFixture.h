// A data folder holding the partner-shop card's tables, with the program
// folder pointed into it, and the shops the shop tests put in it.
#pragma once

#include <QDateTime>
#include <string>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "customers/shops/ShopEntry.h"
#include "customers/shops/ShopTables.h"

namespace shoptest {

// The clock of every save in these tests.
inline const QDateTime kShopClock{QDate(2024, 6, 1), QTime(9, 30)};

// Creates SLC and SLEVENT in `folder`, with their indexes.
void makeShopFolder(const std::filesystem::path& folder);

// A number key as stored: right-aligned in ten places.
std::string shopKey(int number);

// A shop as a save writes it (keys derived), appended straight to `slc`.
void addShop(xb::Table& slc, const ShopEntry& e);
// A shop with a number, a name and a branch telephone.
ShopEntry sampleShop(int number, const std::string& name = cp("가나식당"),
                     const std::string& phone = "02-123-4567");

// The test's folder with the tables opened in it; the program folder (the
// settings files) lies in it too.
struct ShopFolder {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ShopTables tables;
  ShopFolder();
  // The program's LOG folder, for the settings a save leaves.
  std::filesystem::path programLog() const { return dir.path() / "LOG"; }
};

}  // namespace shoptest

// A data folder holding only the customer card's four tables, and the rows
// the card's tests put in it.
#pragma once

#include <QDateTime>
#include <filesystem>
#include <string>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerEntry.h"

namespace cardtest {

// The clock of every save in these tests.
inline const QDateTime kNow{QDate(2024, 6, 1), QTime(9, 30)};

// Creates DRM, DRS, DRH and SLEVENT in `folder`, with their indexes.
void makeCardFolder(const std::filesystem::path& folder);

// A number key as stored: right-aligned in ten places.
std::string key(int number);

// A customer with name, mobile and telephone (derived keys filled as the
// card writes them); a statistics row with the trip count and referrer.
void addCustomer(xb::Table& drm, int number, const std::string& name,
                 const std::string& mobile = "", const std::string& phone = "");
void addStats(xb::Table& drs, int number, int64_t trips, int referrer = 0);
// A closed trip of customer `number` (0: none) on `day`, with the caller's
// digits in CID12.
void addTrip(xb::Table& drh, int number, const std::string& day, const std::string& digits = "");

// A full entry as the card's fields would hold it for a new customer.
CustomerEntry sampleEntry(const std::string& number);

// The test's folder with the four tables opened in it.
struct CardFolder {
  TempDir dir;
  CardTables tables;
  CardFolder();
};

}  // namespace cardtest

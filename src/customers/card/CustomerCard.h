// What the customer card decides without its window: which customer is
// current, what is drawn for it (card, statistics, trips, referrals,
// position), browsing and seeking, the proposed number of a new customer
// and the hand correction of the trip count. Works on the card's own
// cursors (CardTables), which it borrows.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/CardPlace.h"
#include "customers/card/CustomerEntry.h"
#include "platform/table/Status.h"

struct CardTables;

// One drawing of the card.
struct CardView : CardPlace {
  CustomerEntry entry;
  CustomerStats stats;  // blanks and 0 when the customer has no DRS row
  bool hasStats = false;
  std::vector<uint32_t> trips;      // DRH rows, oldest first
  std::vector<uint32_t> referrals;  // DRS rows of the customers it referred
  int64_t referralTrips = 0;        // their DRS07 summed
};

// The names of the DRM browse orders 1..11 ("고객성명순" ...); empty for
// another order.
QString customerOrderName(int order);

class CustomerCard {
 public:
  explicit CustomerCard(CardTables& tables) : t_(tables) {}

  // Reads the current DRM row and everything drawn beside it.
  xb::Status draw(CardView* view);

  // Moves to the customer `number` (stored or typed form) in the current
  // order. A number that is not found leaves the row and order as they
  // were and answers false.
  bool seekCustomerNumber(const std::string& number);
  // PgUp/PgDn: one row back or forward in the current order, staying on
  // the first or last row.
  xb::Status step(long rows);

  // The highest customer number ("         0" for none) and the next one,
  // read under DRM's table lock; the current row and order are kept.
  xb::Status proposeNumber(std::string* highest, std::string* next);

  // Adds `delta` to the trip count DRS07 of the customer `number` under
  // the row's lock (a count changed on another PC meanwhile is kept). A
  // blank number or a customer without statistics row changes nothing.
  xb::Status bumpTripCount(const std::string& number, int delta);

 private:
  CardTables& t_;
};

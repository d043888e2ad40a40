// Where a customer or shop card stands in its table: the live current row,
// its position in the current order and the rows of that order; and the
// captions of the card's orders.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace xb {
class Table;
}

struct CardPlace {
  bool hasRow = false;  // a live current row
  uint32_t recNo = 0;
  uint32_t position = 0;  // in the current order; 0 without a row
  uint32_t count = 0;     // rows of the current order
};

// True on a live current row: not past either end, not deleted.
bool onLiveCard(const xb::Table& cards);

// The place of the current row of `cards`.
CardPlace placeOf(xb::Table& cards);

// The caption of order `order` (from 1) among `names` (UTF-8); empty for
// another order.
QString orderCaption(std::span<const char* const> names, int order);

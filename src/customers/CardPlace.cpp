// The place of a card in its table.
#include "customers/CardPlace.h"

#include "common/xModuleDataset.h"
#include "platform/table/Table.h"

// Reports where a cursor stands in a card table and names its order; without a live row, placeOf
// fills in only the count.
bool onLiveCard(const xb::Table& cards) { return !cards.eof() && !cards.bof() && !cards.deleted(); }

CardPlace placeOf(xb::Table& cards) {
  CardPlace place;
  place.count = RecordCount(cards, true);
  if (!onLiveCard(cards)) return place;
  place.hasRow = true;
  place.recNo = cards.recNo();
  place.position = cards.keyPosition();
  return place;
}

QString orderCaption(std::span<const char* const> names, int order) {
  // Orders count from 1, so order 2 reads names[1]; 0 or a number past the list gives an empty
  // caption.
  if (order < 1 || order > int(names.size())) return {};
  return QString::fromUtf8(names[size_t(order - 1)]);
}

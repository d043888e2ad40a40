// Drawing, browsing and seeking on the customer card.
#include "customers/card/CustomerCard.h"

#include "common/grids/NextRow.h"
#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/ProposedNumber.h"
#include "customers/card/CardTables.h"
#include "customers/card/CustomerTrips.h"
#include "platform/table/RowEdit.h"

// Gathers what one customer's card shows and moves between customers on the borrowed cursors.
// draw() starts from the current drm row and uses its number and telephones to find statistics,
// trips and referrals. seekCustomerNumber and step only move the cursor, so a new draw() is needed
// to show the row they reach.
QString customerOrderName(int order) {
  static const char* const kNames[] = {"고객성명순", "차량번호순", "고객분류순", "고객번호순",
                                       "등록일자순", "우편번호순", "실적횟수순", "실적금액순",
                                       "회원번호순", "출발지순",   "도착지순"};
  return orderCaption(kNames, order);
}

xb::Status CustomerCard::draw(CardView* view) {
  *view = CardView();
  // Assigning through the base fills only the position part; the rest keeps its blank defaults.
  static_cast<CardPlace&>(*view) = placeOf(t_.drm);
  if (!view->hasRow) return xb::Status::ok();
  view->entry = readCustomer(t_.drm);
  const std::string& number = view->entry.number;
  // A failed seek counts like a missing row here: the card is drawn without statistics.
  if (!TrimStr(number).empty() && seekStats(t_.drs, number).isOk() && t_.drs.found()) {
    view->stats = readStats(t_.drs);
    view->hasStats = true;
  }
  if (xb::Status s =
          collectTrips(t_.drh, number, view->entry.mobile, view->entry.phone, &view->trips);
      !s)
    return s;
  // Uses the same drs cursor as the statistics, which therefore have to be copied into the view
  // first.
  return collectReferrals(t_.drs, number, &view->referrals, &view->referralTrips);
}

bool CustomerCard::seekCustomerNumber(const std::string& number) {
  // A typed "123" becomes seven blanks and "123"; the stored form comes out unchanged.
  const std::string key = PadLeft(TrimStr(number), 10, ' ');
  if (TrimStr(key).empty()) return false;
  if (SeekRecNo(t_.drm, "SLM05", key, true) == 0) return false;
  if (!t_.drm.deleted()) return true;
  return false;
}

xb::Status CustomerCard::step(long rows) { return stepWithinTable(t_.drm, rows); }

xb::Status CustomerCard::proposeNumber(std::string* highest, std::string* next) {
  return proposeCardNumber(t_.drm, highest, next);
}

xb::Status CustomerCard::bumpTripCount(const std::string& number, int delta) {
  if (TrimStr(number).empty()) return xb::Status::ok();
  // One return for two cases: a failed seek gives its error, a customer without statistics gives
  // ok.
  if (xb::Status s = seekStats(t_.drs, number); !s || !t_.drs.found()) return s;
  xb::RowEdit edit(t_.drs);  // re-reads the count under the lock
  if (!edit.ok()) return edit.status();
  if (xb::Status s = t_.drs.setInt("DRS07", t_.drs.getInt("DRS07") + delta); !s) return s;
  return edit.commit();
}

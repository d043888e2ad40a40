// The number a new card proposes.
#include "customers/ProposedNumber.h"

#include "common/xModuleText.h"
#include "data/units/NumberAllocator.h"

// Reads the next free number under the table lock, then unlocks and puts order and row back before
// looking at the status, so a failure takes the same way out. Nothing reserves the number once the
// lock is gone.
xb::Status proposeCardNumber(xb::Table& cards, std::string* highest, std::string* next) {
  const int order = cards.order();
  const uint32_t recNo = cards.recNo();
  xb::Status s = cards.lockTable();
  if (s) s = data::nextNumber(cards, "SLM05", next);
  (void)cards.unlock();
  cards.setOrder(order);
  (void)cards.goTo(recNo);
  if (!s) return s;
  *highest = PadLeft(std::to_string(std::stoll(TrimStr(*next)) - 1), 10, ' ');
  return s;
}

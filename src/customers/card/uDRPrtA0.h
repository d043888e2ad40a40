// TDRPrtA0, the customer card print: one customer per page from the
// template DRPRT#A0, the current customer or, where the opener offers the
// range, all customers in the order of the card's cursor. The lines come
// from CardPrint.
#pragma once

#include <QString>

struct CardTables;

class TDRPrtA0 {
 public:
  // `tables` are the opener's open cursors; DRM stands on the customer to
  // print and its order is the order of a multi-card print.
  explicit TDRPrtA0(CardTables& tables) : tables_(tables) {}

  // false: the current customer only; true: the operator chooses the range.
  bool RangeChoice = false;

  // Loads the template (a missing one is told and nothing is printed) and
  // runs the print dialog and the print.
  void PrintCustomerCard(const QString& title);

 private:
  CardTables& tables_;
};

// One condition of the multi-criteria selections of customers and shops:
// the value the dialog stores, and the dialog's row that edits it (the
// tick and one or two bound fields).
#pragma once

#include <string>

class QCheckBox;
class TxEdit;

struct ScopeCondition {
  bool ticked = false;
  std::string from;  // CP949, or the only value of a one-value condition
  std::string to;    // range conditions only
};

struct ConditionRow {
  QCheckBox* tick = nullptr;
  TxEdit* from = nullptr;
  TxEdit* to = nullptr;  // range conditions only

  // The condition the row holds as typed.
  ScopeCondition read() const;
};

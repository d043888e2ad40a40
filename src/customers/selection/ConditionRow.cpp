// Reading a selection dialog's condition row.
#include "customers/selection/ConditionRow.h"

#include <QCheckBox>

#include "common/edit/xEdit.h"

ScopeCondition ConditionRow::read() const {
  return {tick->isChecked(), from->Text(), to ? to->Text() : std::string()};
}

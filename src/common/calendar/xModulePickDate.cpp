// Calendar for blank date fields; see xModulePickDate.h.
#include "common/calendar/xModulePickDate.h"

#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"

// Chains a null and blank check, a local picker and the write-back; a null edit or a cancel
// changes nothing.
bool PickDateIfBlank(TxEdit* edit) {
  if (!edit || !IsBlankDate(edit->Text())) return false;
  TxCalendar calendar;
  if (!calendar.Execute(edit->window())) return false;
  edit->SetText(calendar.sDate);
  return true;
}

// A save key or save button applies the leave rules of the field being
// typed in first, exactly as if the focus had left it: a fare typed as "10"
// becomes 10,000, a telephone gets its dashes, a mask field is validated.
//
// One application-wide filter sees F12 and a press of a button captioned
// with "F12" before any window does. It takes the focus off the text field
// that has it (its window's leave handlers, focus-out filters and the
// field's own formatting run) and gives the focus back; when a leave rule
// refuses (it keeps the focus in the field and tells the operator), the key
// or the press is swallowed and nothing is saved.
#pragma once

class QWidget;

// Installs the filter once for the application; later calls do nothing.
void installLeaveBeforeSave();

// Runs the leave rules of the text field that has the focus in `window`,
// if any, and puts the focus back into it. False when a rule kept the focus
// (the field refused to be left): the save must not run.
bool leaveFocusedField(QWidget* window);

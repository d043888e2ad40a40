// Opens the calendar for a date field that is still blank.
#pragma once

class TxEdit;

// When the edit's text is a blank date, shows the calendar picker and on OK
// writes the picked "YYYY.MM.DD" into the edit. Answers true when a date was
// written; a filled field is left alone.
bool PickDateIfBlank(TxEdit* edit);

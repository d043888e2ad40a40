// The date a print carries in its heading.
#pragma once

#include <QDate>

// Today, unless a fixed day was set: the README's pictures of a print are
// drawn as on their sample day, whatever day they are drawn on.
QDate printDate();
// Fixes the print date; an invalid date returns to today.
void setPrintDate(const QDate& day);

// The date a print carries; see PrintDate.h.
#include "print/PrintDate.h"

namespace {

QDate& fixedDay() {
  static QDate day;
  return day;
}

}  // namespace

QDate printDate() { return fixedDay().isValid() ? fixedDay() : QDate::currentDate(); }

void setPrintDate(const QDate& day) { fixedDay() = day; }

// The month the cash book shows, and the texts made from it: its table
// name, its first and last day for the period print, and the title of the
// totals by summary.
#pragma once

#include <string>

namespace books {

struct CashMonth {
  int year = 2000;
  int month = 1;  // 1..12

  CashMonth prior() const;       // January goes back to December of the year before
  CashMonth next() const;        // December goes on to January of the year after
  std::string yyyymm() const;    // "202405": the table COIN\DB202405.DBF
  std::string firstDay() const;  // "2024.05.01"
  std::string lastDay() const;   // "2024.02.29" in a leap year
  // "해당년월: 2024년 5월" (UTF-8).
  std::string summaryTitle() const;
};

}  // namespace books

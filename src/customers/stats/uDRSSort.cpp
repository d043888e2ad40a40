// The statistics order dialog.
#include "customers/stats/uDRSSort.h"

// Hands the base dialog the caller's cursor, nine captions and a key rule: "1" gives index 0, "9"
// gives index 8, other keys give -1.
TFormDRSSort::TFormDRSSort(xb::Table& statsTable, QWidget* parent)
    : OrderDialog(
          statsTable,
          {"FormDRSSort",
           "DRSSort",
           290,
           360,
           {"1.고객성명순", "2.고객정보순", "3.고객분류순", "4.고객번호순", "5.추천번호순",
            "6.전체실적순", "7.최근거래순", "8.거래횟수순", "9.거래금액순"},
           5,
           false,
           false,
           // Only "1".."9": the letters pick nothing here.
           [](int key) { return key >= Qt::Key_1 && key <= Qt::Key_9 ? key - Qt::Key_1 : -1; }},
          parent) {}

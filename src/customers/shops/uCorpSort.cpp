// The partner-shop sort order dialog.
#include "customers/shops/uCorpSort.h"

// Configures OrderDialog with eight order captions for the opener's cursor. The 8 passed to
// orderItemOfKey must stay equal to the number of captions, or keys would select wrong entries.
TFormCorpSort::TFormCorpSort(xb::Table& shopTable, QWidget* parent)
    : OrderDialog(shopTable,
                  {"FormCorpSort",
                   "SLCorpSort",
                   320,
                   370,
                   {"1.업체명순", "2.고객분류순", "3.관리번호순", "4.구분코드순", "5.구분일자순",
                    "6.D.M 우편순", "7.사업부주소순", "8.본사주소순"},
                   4,
                   true,
                   false,
                   [](int key) { return orderItemOfKey(key, 8); }},
                  parent) {}

// The driver order dialog.
#include "dispatch/drivers/uDRDriverSort.h"

// Passes the driver cursor and the dialog's texts to the shared OrderDialog, with a key mapping
// limited to three positions; no behaviour is added here.
TFormDRDriverSort::TFormDRDriverSort(xb::Table& drivers, QWidget* parent)
    : OrderDialog(drivers,
                  {"FormDRDriverSort",
                   "DRDriverSort",
                   300,
                   460,
                   {"1.관리번호순", "2.등록일자순", "3.성명순"},
                   3,
                   true,
                   true,
                   [](int key) { return orderItemOfKey(key, 3); }},
                  parent) {}

// TFormDRbufferSort, the archive's order dialog "마감자료 정렬순서": the
// desk's order dialog over the archive's list, choices 1..5 selecting the
// closed-trip tags DRH04, DRH10, DRH13C, DRH20, DRH06.
#pragma once

#include "dispatch/desk/uDRDaySort.h"

class TFormDRbufferSort : public TFormDRDaySort {
  Q_OBJECT
 public:
  // `closedTrips` (the archive's list cursor) outlives the dialog.
  explicit TFormDRbufferSort(xb::Table& closedTrips, QWidget* parent = nullptr);
};

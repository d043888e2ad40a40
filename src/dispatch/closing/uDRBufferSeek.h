// TFormDRBufferSeek, the archive's search "빠른검색": the desk's search
// dialog over the archive's second closed-trip cursor, with the archive's
// six items (ClosedTripSearch.h). The opener reads FoundRecNo after an
// accepted dialog.
#pragma once

#include "dispatch/desk/uDRDaySeek.h"

class TFormDRBufferSeek : public TFormDRDaySeek {
  Q_OBJECT
 public:
  // `closedTrips` (not the list's cursor) and `context` outlive the dialog.
  TFormDRBufferSeek(xb::Table& closedTrips, const AppContext& context, QWidget* parent = nullptr);
};

// TFormDRBufferView, the archive's detail window "상세 정보": the current
// closed trip's number, times, customer, route, amounts and remarks, with a
// cancel button only.
#pragma once

#include "customers/PlacedDialog.h"

class QLabel;

namespace xb {
class Table;
}

class TFormDRBufferView : public PlacedDialog {
  Q_OBJECT
 public:
  // Shows the current row of `closedTrips` (the archive's list cursor).
  explicit TFormDRBufferView(const xb::Table& closedTrips, QWidget* parent = nullptr);

  // The value label of caption `caption` ("운행요금", ...); null when none.
  QLabel* value(const QString& caption) const;

 protected:
};

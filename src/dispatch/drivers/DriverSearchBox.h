// The "찾을 자료는[F8]" box both driver lists search by: one text box for a
// number or a name, and the hint under it.
#pragma once

class QGroupBox;
class TxEdit;

// The box, with its text box (object name "EditSearch") put in *edit.
QGroupBox* driverSearchBox(TxEdit** edit);

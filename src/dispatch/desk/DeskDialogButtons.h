// The OK [F12] / cancel [Esc] button row of the desk's dialogs.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

struct DeskDialogButtons {
  QHBoxLayout* row;  // owned by whoever the caller adds it to
  QPushButton* ok;   // clicked: the caller connects its OK handler
  QPushButton* cancel;
};

// Buttons "확인[F12]" and "취소[Esc]" (the latter rejects `dialog`), right
// aligned, neither a default button.
DeskDialogButtons deskDialogButtons(QDialog* dialog);

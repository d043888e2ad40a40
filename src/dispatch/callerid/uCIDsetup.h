// TFormCIDsetup, the caller-ID setup window: which box hangs on which
// serial port and how its lines are labelled. Its results: 1 (OK, saved:
// the program ends for a restart), 6 (run the test call), 0 (closed).
#pragma once

#include <QDialog>
#include <array>

#include "dispatch/callerid/CidSetup.h"

class QComboBox;
class QLineEdit;

class TFormCIDsetup : public QDialog {
  Q_OBJECT
 public:
  static constexpr int TestResult = 6;

  explicit TFormCIDsetup(QWidget* parent = nullptr);

  // Moves the settings into (write false) or out of (write true) the window.
  void LoadCidSetup(bool write);
  // "설정완료[F12]": refuses two ports with one name, else saves and closes.
  void BitBtnOKClick();

  QComboBox* portBox(int port) const { return ports_[port - 1]; }
  QComboBox* deviceBox(int port) const { return devices_[port - 1]; }
  QLineEdit* labelEdit(int port, int channel) const { return labels_[port - 1][channel - 1]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CidSetupValues values() const;

  QString baseCaption_;
  bool listed_ = false;
  std::array<QComboBox*, kCidPortCount> ports_;
  std::array<QComboBox*, kCidPortCount> devices_;
  std::array<std::array<QLineEdit*, 4>, kCidPortCount> labels_;
};

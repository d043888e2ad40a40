// TFormDRDaySet, the reception settings window "환경설정(운행접수)": shows
// the reception keys of DRTYPE.INI [SET] and writes them on OK (F12).
// Result OK (1) when the settings were written, else cancel.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "customers/PlacedDialog.h"
#include "dispatch/desk/DaySetValues.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class TFormDRDaySet : public PlacedDialog {
  Q_OBJECT
 public:
  // `iniFile` is DRTYPE.INI in the program's LOG folder. `openFareTable`
  // runs the button "입금액 테이블" (the fare-to-deposit table); unset, the
  // button is disabled.
  explicit TFormDRDaySet(std::filesystem::path iniFile, QWidget* parent = nullptr,
                         std::function<void(QWidget* owner)> openFareTable = {});

  // The control of a setting, for the opener's tests.
  QCheckBox* check(bool DaySetValues::*flag) const;
  QLineEdit* edit(std::string DaySetValues::*text) const;
  QButtonGroup* pointRadios() const { return points_; }
  QButtonGroup* depositRadios() const { return deposits_; }
  QButtonGroup* smsRadios() const { return sms_; }

 public slots:
  void BitBtnOKClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::filesystem::path ini_;
  std::vector<std::pair<bool DaySetValues::*, QCheckBox*>> checks_;
  std::vector<std::pair<std::string DaySetValues::*, QLineEdit*>> edits_;
  QButtonGroup* points_;
  QButtonGroup* deposits_;
  QButtonGroup* sms_;
};

// The desk's entry panel "접수정보": the controls of a reception bound to
// the entry model. The panel moves texts between its controls and the
// model and runs the model's field steps on Enter and on leaving a field;
// the desk opens, saves and closes it.
#pragma once

#include <QGroupBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReceptionEntryModel;
struct ReceptionEntry;
class TxEdit;

class DeskEntryPanel : public QGroupBox {
  Q_OBJECT
 public:
  // What the panel asks of the desk; each may stay unset (nothing happens).
  struct Links {
    std::function<void(const QString& message)> inform;
    // The shop search on a name not found: the chosen SLC record, or none.
    std::function<std::optional<uint32_t>(const std::string& name)> searchShop;
    // The customer quick search: the chosen customer's number, or none.
    std::function<std::optional<std::string>()> searchCustomer;
  };

  // `model` outlives the panel.
  DeskEntryPanel(ReceptionEntryModel& model, Links links, QWidget* parent = nullptr);

  // The model's entry into the controls.
  void showEntry();
  // The controls' texts into the model's entry.
  void readEntry();
  // Enter in `target`: the field's step, then the next control (a refused
  // field keeps the focus). False when `target` is not one of the panel's
  // controls.
  bool enterPressed(QObject* target);
  // The field that gets the focus when the panel opens: the number.
  void focusNumber();
  void focusDeparture();
  void focusMemberNo();

  QLineEdit* edit(const char* objectName) const;
  QPushButton* continueButton() const { return continue_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  // "붙여넣기" and "주소적용", enabled only while the history shows.
  QPushButton* pasteButton() const { return paste_; }
  QPushButton* addressButton() const { return address_; }
  void setHistoryShown(bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* addEdit(const char* name, int maxLength);
  // An amount as the closed trip holds it (7 digits, up to 9,999,999; the
  // reception's own field is wider): a digit beyond is refused as it is
  // typed, the value shown right-aligned with its separators, whether the
  // field has the focus or not.
  QLineEdit* addAmountEdit(const char* name);
  // A time of day "HH:NN" in the shared masked field: entered by Tab it
  // selects the whole time, so typing replaces it.
  TxEdit* addTimeEdit(const char* name);
  // Names `e` and runs its leaving step when its editing finishes.
  QLineEdit* bindEdit(QLineEdit* e, const char* name);
  // The field's leaving step; false when it refused the value (the field
  // keeps the focus).
  bool left(QLineEdit* edit);
  void showTotal();
  void moveOn(QWidget* from);

  // The plain text and amount edits with the entry fields they show and
  // take back, so that no field shown is left unread.
  struct TextEdit {
    QLineEdit* DeskEntryPanel::*edit;
    std::string ReceptionEntry::*field;
  };
  struct AmountEdit {
    QLineEdit* DeskEntryPanel::*edit;
    int64_t ReceptionEntry::*field;
  };
  static const TextEdit kTextEdits[8];
  static const AmountEdit kAmountEdits[5];

  ReceptionEntryModel& model_;
  Links links_;
  QLineEdit *number_, *memberNo_, *name_, *vehicle_;
  TxEdit* phone_;
  QLineEdit *departure_, *departureDetail_, *destination_, *destinationDetail_;
  QLineEdit *fare_, *deposit_, *extraFare_, *remarks_;
  TxEdit *receptionTime_, *reservation_;
  QLineEdit *shopName_, *shopPay_, *points_;
  QComboBox *minutes_, *via_;
  QCheckBox *freeService_, *noSms_;
  QLabel *shopNo_, *total_;
  QLabel *lastTrip_, *referrals_, *trips_, *sum_;
  QPushButton *continue_, *save_, *cancel_, *paste_, *address_;
};

// TFormSuperPass: the system administrator's access code that guards linking
// with the home page in the server-folder window.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The access code the maker gives to offices that agreed to the link.
inline constexpr char kSystemAccessCode[] = "2580";

class TFormSuperPass : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSuperPass(QWidget* parent = nullptr);

  QLineEdit* EditPassWord = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnClose = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

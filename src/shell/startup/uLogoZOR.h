// The about box TFormLogoZOR: the product's name and what it is for.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// The product name the about box shows for the running executable: the
// design name when the executable is PELMOR (file name without extension,
// compared upper-cased; "PELMOR.EXE" on the office's PCs), else "Pentavo".
QString aboutProductName(const QString& executablePath);

class TFormLogoZOR : public QDialog {
  Q_OBJECT
 public:
  explicit TFormLogoZOR(QWidget* parent = nullptr);

  QLabel* LabelAPP = nullptr;
};

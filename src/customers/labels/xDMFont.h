// TFormDMFont "폰트(Font)지정": the font name and size of one print line of
// a label layout. The opener sets the line's title and its current font,
// and after OK reads the two texts.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QSpinBox;

class TFormDMFont : public QDialog {
  Q_OBJECT
 public:
  // `lineTitle`, `fontName` and `fontSize` are CP949, as the layout keeps
  // them. The font list is this PC's (Linux cannot list a printer's own).
  TFormDMFont(const std::string& lineTitle, const std::string& fontName,
              const std::string& fontSize, QWidget* parent = nullptr);

  // The chosen name and size as the layout keeps them (CP949 text).
  std::string fontName() const;
  std::string fontSize() const;

  QComboBox* ComboBoxFont;
  QSpinBox* SpinEditSize;
  QLabel* LabelSample;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showSample();
};

// The label line font dialog.
#include "customers/labels/xDMFont.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "print/PrinterFont.h"

// Shows a name box and a size box with a sample below that follows each change. The boxes are
// filled before their signals are connected, so the sample is drawn once, by the explicit call at
// the end. The opener's strings are not touched: it reads fontName() and fontSize() after OK.
TFormDMFont::TFormDMFont(const std::string& lineTitle, const std::string& fontName,
                         const std::string& fontSize, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("FormDMFont"));
  setWindowTitle(QStringLiteral("폰트(Font)지정 : ") + cp949::toQString(lineTitle));
  ComboBoxFont = new QComboBox;
  // Editable so that a font this PC does not have can still be shown and kept.
  ComboBoxFont->setEditable(true);
  ComboBoxFont->addItems(QFontDatabase::families());
  // Must follow addItems, which makes the first family the current text of a box that was empty.
  ComboBoxFont->setEditText(cp949::toQString(fontName).trimmed());
  SpinEditSize = new QSpinBox;
  SpinEditSize->setRange(1, 72);
  // The spin box clamps to its range: a stored size of 0 becomes 1 and one of 100 becomes 72.
  SpinEditSize->setValue(StrToIntLoose(fontSize));
  LabelSample = new QLabel;
  LabelSample->setMinimumHeight(80);
  auto* row = new QHBoxLayout;
  row->addWidget(ComboBoxFont, 1);
  row->addWidget(SpinEditSize);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addWidget(LabelSample);
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  connect(ComboBoxFont, &QComboBox::editTextChanged, this, [this] { showSample(); });
  connect(SpinEditSize, &QSpinBox::valueChanged, this, [this] { showSample(); });
  showSample();
}

std::string TFormDMFont::fontName() const {
  return cp949::fromQStringLossy(ComboBoxFont->currentText());
}

std::string TFormDMFont::fontSize() const { return std::to_string(SpinEditSize->value()); }

void TFormDMFont::showSample() {
  LabelSample->setFont(PrinterFont(fontName(), SpinEditSize->value()));
  LabelSample->setText(ComboBoxFont->currentText());
}

// F12 is a second OK. Other keys must reach QDialog, which handles Esc and Enter.
void TFormDMFont::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

// The print dialog window.
#include "print/xPageSetUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/ScreenCentre.h"
#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/PageGrid.h"
#include "print/PageSetupModel.h"
#include "print/PrinterCatalog.h"
#include "print/PrinterFont.h"
#include "print/xTemplateEdit.h"

namespace {

// Builds the print dialog and moves values between its controls and the page setup model. The
// constructor makes the controls, fills them from the model's settings and shows the page figures
// of the chosen printer. Buttons and function keys lead to the same click methods, which record
// the chosen output in the model and close the window. Closing goes through done, which copies the
// controls back into the settings. Orientation is the exception: its check box writes to the model
// at once.
QLineEdit* readOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

// Only the length is limited here, so letters can be typed too; takeControls turns the text into a
// number through loose.
QLineEdit* numberEdit(QWidget* parent, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  return edit;
}

// The list only suggests values, as the operator may type another one of up to maxLength
// characters. setEditable must come first, because a combo box has no line edit before it.
QComboBox* listBox(QWidget* parent, const QStringList& items, int maxLength) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->addItems(items);
  box->lineEdit()->setMaxLength(maxLength);
  return box;
}

// Switching autoDefault off keeps the dialog from taking one of these as its default button, so
// Enter in an edit field does not start a print.
QPushButton* button(QWidget* parent, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

// Converts through inches, with dpi not 0. 7016 pixels at 600 dpi are 11.693 inches, which gives
// 297 mm; without the cast the division would drop the fraction and give 279.
int millimetres(int pixels, int dpi) {
  return RoundHalfEven(static_cast<double>(pixels) / dpi * 25.4);
}

int loose(const QString& text) { return StrToIntLoose(cp949::fromQStringLossy(text)); }

// Greys a control whose value the report fixes.
void fix(QWidget* control) {
  // A disabled control keeps its text, so takeControls still reads the fixed value back into the
  // settings.
  control->setEnabled(false);
  control->setStyleSheet(QStringLiteral("color: gray"));
}

}  // namespace

// The order matters: fillControls and showPage write to controls that exist only after
// buildControls. The model is held by reference and read at once, so it must be ready before the
// window is made.
TFormPageSetUp::TFormPageSetUp(PageSetupModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormPageSetUp"));
  setWindowTitle(QStringLiteral("인쇄작업"));
  centreOnScreen(this);
  buildControls();
  fillControls();
  showPage();
  BitBtnPrtAll->setFocus();
}

// Each control gets a parent widget, which deletes it with the window, so the class keeps plain
// pointers and frees nothing. The pointers are not set before this method runs.
void TFormPageSetUp::buildControls() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);

  auto* dpi = new QGroupBox(QStringLiteral("프린트 해상도(DPI)"), this);
  auto* dpiGrid = new QGridLayout(dpi);
  EditV = readOnlyEdit(dpi);
  EditH = readOnlyEdit(dpi);
  EditPixelY = readOnlyEdit(dpi);
  EditPixelX = readOnlyEdit(dpi);
  EditBoxMMY = readOnlyEdit(dpi);
  EditBoxMMX = readOnlyEdit(dpi);
  EditInchY = readOnlyEdit(dpi);
  EditInchX = readOnlyEdit(dpi);
  const QStringList rowNames = {QStringLiteral("DPI"), QStringLiteral("Pixel"),
                                QStringLiteral("mm"), QStringLiteral("Inch")};
  // Rows match rowNames by index. Each pair holds the vertical value first and the horizontal one
  // second, and showPage fills them in that sense.
  QLineEdit* pairs[4][2] = {
      {EditV, EditH}, {EditPixelY, EditPixelX}, {EditBoxMMY, EditBoxMMX}, {EditInchY, EditInchX}};
  for (int r = 0; r < 4; ++r) {
    dpiGrid->addWidget(new QLabel(rowNames[r], dpi), r, 0);
    dpiGrid->addWidget(pairs[r][0], r, 1);
    dpiGrid->addWidget(pairs[r][1], r, 2);
  }
  top->addWidget(dpi);

  GroupBoxFont = new QGroupBox(QStringLiteral("폰트지정"), this);
  auto* fontGrid = new QGridLayout(GroupBoxFont);
  ComboBoxFName = new QComboBox(GroupBoxFont);
  ComboBoxFName->setEditable(true);
  // The list holds the font families of this system, but the box is editable, so a saved name that
  // is not installed can still be shown and kept.
  QStringList families = QFontDatabase::families();
  families.sort();
  ComboBoxFName->addItems(families);
  EditFSize = numberEdit(GroupBoxFont, 2);
  fontGrid->addWidget(ComboBoxFName, 0, 0);
  fontGrid->addWidget(EditFSize, 0, 1);
  auto* method = new QGroupBox(QStringLiteral("인쇄방식"), this);
  auto* methodGrid = new QGridLayout(method);
  ComboBoxLPI = listBox(method, {"6", "8", "7", "9", "10", "11"}, 2);
  ComboBoxCPI = listBox(method, {"12", "15"}, 2);
  EditMaxLine = readOnlyEdit(method);
  EditMaxChar = readOnlyEdit(method);
  methodGrid->addWidget(new QLabel(QStringLiteral("LPI"), method), 0, 0);
  methodGrid->addWidget(ComboBoxLPI, 0, 1);
  methodGrid->addWidget(EditMaxLine, 0, 2);
  methodGrid->addWidget(new QLabel(QStringLiteral("CPI"), method), 1, 0);
  methodGrid->addWidget(ComboBoxCPI, 1, 1);
  methodGrid->addWidget(EditMaxChar, 1, 2);
  auto* fontColumn = new QVBoxLayout();
  fontColumn->addWidget(GroupBoxFont);
  fontColumn->addWidget(method);
  top->addLayout(fontColumn);

  auto* middle = new QHBoxLayout();
  root->addLayout(middle);
  auto* printerBox = new QGroupBox(QStringLiteral("프린터"), this);
  auto* printerLayout = new QVBoxLayout(printerBox);
  EditName = readOnlyEdit(printerBox);
  printerLayout->addWidget(EditName);
  auto* titleBox = new QGroupBox(QStringLiteral("문서번호"), this);
  auto* titleLayout = new QVBoxLayout(titleBox);
  LabelTitle = new QLabel(QStringLiteral("문서번호 지정안됨"), titleBox);
  titleLayout->addWidget(LabelTitle);
  middle->addWidget(printerBox, 2);
  middle->addWidget(titleBox, 1);

  auto* margins = new QGroupBox(QStringLiteral("인쇄매수/여백(라인단위)조정"), this);
  auto* marginGrid = new QGridLayout(margins);
  EditLeft = numberEdit(margins, 3);
  EditTop = numberEdit(margins, 3);
  EditBottom = numberEdit(margins, 3);
  EditDupe = numberEdit(margins, 3);
  EditTopMise = numberEdit(margins, 3);
  EditLeftMise = numberEdit(margins, 3);
  const QStringList marginNames = {QStringLiteral("좌측여백(&L)"),
                                   QStringLiteral("상단여백(&T)"),
                                   QStringLiteral("하단여백(&B)"),
                                   QStringLiteral("인쇄매수"),
                                   QStringLiteral("상단여백 미세조정( DOT )"),
                                   QStringLiteral("좌측여백 미세조정( DOT )")};
  // Must stay in the order of marginNames, since the loop pairs label and edit by index.
  QLineEdit* marginEdits[6] = {EditLeft, EditTop, EditBottom, EditDupe, EditTopMise, EditLeftMise};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(marginNames[i], margins);
    // The buddy makes the "&" in a caption work as a shortcut, so Alt+L moves to the left margin.
    // Without it the label would show the "&" itself.
    label->setBuddy(marginEdits[i]);
    // Fills two blocks of three rows. Index 4 goes to row 1, with its label in column 2 and its
    // edit in column 3.
    marginGrid->addWidget(label, i % 3, (i / 3) * 2);
    marginGrid->addWidget(marginEdits[i], i % 3, (i / 3) * 2 + 1);
  }
  root->addWidget(margins);

  auto* options = new QHBoxLayout();
  root->addLayout(options);
  CheckBoxLoopMenu = new QCheckBox(QStringLiteral("반복표시"), this);
  CheckBoxLoopMenu->setToolTip(QStringLiteral("인쇄작업메뉴가 반복해서 나타납니다."));
  CheckBoxLandScape = new QCheckBox(QStringLiteral("넓은방향"), this);
  CheckBoxLandScape->setToolTip(QStringLiteral("역방향(Landscape)으로 인쇄합니다."));
  CheckBoxTextOnly = new QCheckBox(QStringLiteral("문자전용"), this);
  CheckBoxTextOnly->setToolTip(QStringLiteral("이미지가 지원안되는 프린터입니다."));
  ComboBoxTarget = new QComboBox(this);
  ComboBoxTarget->setEditable(true);
  ComboBoxTarget->lineEdit()->setMaxLength(8);
  // The ranges are read once, here, so the model must have been given them before the dialog is
  // made.
  for (const std::string& item : model_.rangeItems()) {
    ComboBoxTarget->addItem(cp949::toQString(item));
  }
  options->addWidget(CheckBoxLoopMenu);
  options->addWidget(CheckBoxLandScape);
  options->addWidget(CheckBoxTextOnly);
  options->addWidget(ComboBoxTarget);

  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  // The key names in these captions are plain text. The keys work through the table in
  // keyReleaseEvent, so a change of key has to be made in both places.
  BitBtnPrtSetting = button(this, QStringLiteral("F3 프린터설정"),
                            QStringLiteral("프린터종류를 선택하거나 설정값을 변경합니다."));
  BitBtnPrtAll =
      button(this, QStringLiteral("F5 인쇄"), QStringLiteral("프린터로 인쇄를 시작합니다."));
  BitBtnScr = button(this, QStringLiteral("F6 미리보기"),
                     QStringLiteral("화면상으로 출력상태를 미리 확인합니다."));
  BitBtnDoc =
      button(this, QStringLiteral("F7 화일저장"),
             QStringLiteral("편집기나 워드프로세서에서 불러올수 있게 외부화일로 저장합니다."));
  BitBtnForm = button(this, QStringLiteral("F8 양식편집"),
                      QStringLiteral("인쇄물의 양식을 변경합니다. (화면하단에 아이콘생성)"));
  BitBtnCancel =
      button(this, QStringLiteral("Esc 취소"), QStringLiteral("인쇄작업을 하지않고 복귀합니다."));
  for (QPushButton* b :
       {BitBtnPrtSetting, BitBtnPrtAll, BitBtnScr, BitBtnDoc, BitBtnForm, BitBtnCancel}) {
    buttons->addWidget(b);
  }

  connectClicks<TFormPageSetUp>(this, {{BitBtnPrtSetting, &TFormPageSetUp::BitBtnPrtSettingClick},
                                       {BitBtnPrtAll, &TFormPageSetUp::BitBtnPrtAllClick},
                                       {BitBtnScr, &TFormPageSetUp::BitBtnScrClick},
                                       {BitBtnDoc, &TFormPageSetUp::BitBtnDocClick},
                                       {BitBtnForm, &TFormPageSetUp::BitBtnFormClick},
                                       {BitBtnCancel, &QDialog::reject}});
  // Uses clicked, which only the operator's action raises, so the setChecked call in showPage does
  // not write back to the model. A tick stores 0 and no tick stores 1.
  connect(CheckBoxLandScape, &QCheckBox::clicked, this,
          [this](bool ticked) { model_.settings.orientation = ticked ? 0 : 1; });
}

// Runs once, from the constructor. A later printer change refreshes only what showPage covers, so
// margins, copies and range keep what the operator typed.
void TFormPageSetUp::fillControls() {
  const PrintSettings& s = model_.settings;
  ComboBoxLPI->setCurrentText(QString::number(s.lpi));
  ComboBoxCPI->setCurrentText(QString::number(s.cpi));
  EditFSize->setText(QString::number(s.fontSize));
  ComboBoxFName->setCurrentText(cp949::toQString(s.fontName));
  EditDupe->setText(QString::number(s.copies));
  EditLeft->setText(QString::number(s.leftMargin));
  EditLeftMise->setText(QString::number(s.leftMise));
  EditTop->setText(QString::number(s.topMargin));
  EditTopMise->setText(QString::number(s.topMise));
  EditBottom->setText(QString::number(s.bottomMargin));
  ComboBoxTarget->setCurrentText(cp949::toQString(s.targetMode));
  CheckBoxLoopMenu->setChecked(s.loopMenu);
  CheckBoxTextOnly->setChecked(s.textOnly);
  // A fixed value counts only above 0; at 0 the report leaves the choice open and the control
  // stays enabled.
  if (model_.fixedLpi > 0) fix(ComboBoxLPI);
  if (model_.fixedCpi > 0) fix(ComboBoxCPI);
  if (model_.fixedFontSize > 0) fix(EditFSize);
  if (model_.fixedLandscape) CheckBoxLandScape->setEnabled(false);
  if (model_.fixedTextOnly) CheckBoxTextOnly->setEnabled(false);
  if (model_.rangeFixed()) fix(ComboBoxTarget);
  BitBtnForm->setEnabled(model_.templateExists());
}

// Shows what depends on the printer and the orientation. It runs at the start and again after a
// printer change, and both resolutions must be nonzero because they divide the pixel counts.
void TFormPageSetUp::showPage() {
  const PageMetrics& p = model_.page();
  EditV->setText(QString::number(p.dpiY));
  EditH->setText(QString::number(p.dpiX));
  EditPixelY->setText(QString::number(p.pixelsY));
  EditPixelX->setText(QString::number(p.pixelsX));
  // Each axis uses its own resolution, since a printer's vertical and horizontal dpi can differ.
  EditBoxMMY->setText(QString::number(millimetres(p.pixelsY, p.dpiY)));
  EditBoxMMX->setText(QString::number(millimetres(p.pixelsX, p.dpiX)));
  // The division is done in double to keep the fraction: 7016 pixels at 600 dpi show as 11.6933.
  EditInchY->setText(QString::number(static_cast<double>(p.pixelsY) / p.dpiY));
  EditInchX->setText(QString::number(static_cast<double>(p.pixelsX) / p.dpiX));
  // Rounds to a whole number and pads it to four places, so 66 lines show with two leading spaces.
  EditMaxLine->setText(QString::asprintf("%4.0f", p.linesPerPage));
  EditMaxChar->setText(QString::asprintf("%4.0f", p.charsPerLine));
  LabelTitle->setText(cp949::toQString(cp949::upperAscii(model_.formId())));
  EditName->setText(model_.printerName());
  CheckBoxLandScape->setChecked(model_.settings.landscape());
  if (model_.printerUsable()) {
    // The controls inside the group box inherit this font, so the font name and size serve as
    // their own sample. It follows the model's settings, so a newly typed name shows only after
    // takeControls and another showPage.
    GroupBoxFont->setFont(PrinterFont(model_.settings.fontName, model_.settings.fontSize));
  }
}

// Copies the controls as they stand, with no range check here. Orientation is left out because the
// check box has already stored it. Besides done, the printer and text file buttons call this when
// they need the typed values before the window closes.
void TFormPageSetUp::takeControls() {
  PrintSettings& s = model_.settings;
  s.fontName = cp949::fromQStringLossy(ComboBoxFName->currentText().trimmed());
  s.fontSize = loose(EditFSize->text());
  s.lpi = loose(ComboBoxLPI->currentText());
  s.cpi = loose(ComboBoxCPI->currentText());
  s.leftMargin = loose(EditLeft->text());
  s.leftMise = loose(EditLeftMise->text());
  s.topMargin = loose(EditTop->text());
  s.topMise = loose(EditTopMise->text());
  s.bottomMargin = loose(EditBottom->text());
  s.copies = loose(EditDupe->text());
  s.targetMode = cp949::fromQStringLossy(ComboBoxTarget->currentText());
  s.loopMenu = CheckBoxLoopMenu->isChecked();
  s.textOnly = CheckBoxTextOnly->isChecked();
}

// accept, reject, Esc and the window's close button all end here, so a cancelled dialog hands its
// values back too. They are read before the base class closes the window.
void TFormPageSetUp::done(int result) {
  takeControls();
  QDialog::done(result);
}

void TFormPageSetUp::keyReleaseEvent(QKeyEvent* event) {
  // Esc is not in the table, as QDialog itself turns it into reject. The other five keys call the
  // same methods as their buttons.
  static const std::pair<int, void (TFormPageSetUp::*)()> kKeys[] = {
      {Qt::Key_F3, &TFormPageSetUp::BitBtnPrtSettingClick},
      {Qt::Key_F5, &TFormPageSetUp::BitBtnPrtAllClick},
      {Qt::Key_F6, &TFormPageSetUp::BitBtnScrClick},
      {Qt::Key_F7, &TFormPageSetUp::BitBtnDocClick},
      {Qt::Key_F8, &TFormPageSetUp::BitBtnFormClick}};
  for (const auto& [key, click] : kKeys) {
    if (event->key() == key) {
      (this->*click)();
      event->accept();
      return;
    }
  }
  QDialog::keyReleaseEvent(event);
}

// Runs the system's printer dialog on a temporary printer and takes over only the printer name and
// the orientation. Copies or page ranges set in that dialog are not read. With no printer, or
// after a cancel, the model stays as it was.
void TFormPageSetUp::BitBtnPrtSettingClick() {
  if (!model_.printerUsable()) {
    ShowInfo(PageSetupModel::noPrinterMessage());
    return;
  }
  const PrinterCatalog& catalog = printerCatalog();
  std::unique_ptr<QPrinter> printer =
      catalog.createPrinter(catalog.defaultPrinterName(), model_.settings.landscape());
  if (!printer) {
    ShowInfo(PageSetupModel::noPrinterMessage());
    return;
  }
  QPrintDialog dialog(printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Stores the typed values first, so that showPage below draws the font sample with the name and
  // size now in the controls. applyPrinterSetup comes after it and sets the printer's part.
  takeControls();
  model_.applyPrinterSetup(printer->printerName(),
                           printer->pageLayout().orientation() == QPageLayout::Landscape);
  showPage();
}

void TFormPageSetUp::BitBtnPrtAllClick() {
  // The output is recorded before accept, which then brings in the control values through done.
  model_.choosePrint();
  accept();
}

void TFormPageSetUp::BitBtnScrClick() {
  model_.choosePreview();
  accept();
}

void TFormPageSetUp::BitBtnDocClick() {
  // chooseTextFile runs before accept, so the settings are brought up to date here for it to see
  // the typed values.
  takeControls();
  QFileDialog dialog(this, windowTitle());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the model asks in Korean
  dialog.setNameFilters({QStringLiteral("텍스트화일(*.txt)"), QStringLiteral("노트패드화일(*.txt)"),
                         QStringLiteral("워드패드화일(*.doc)"),
                         QStringLiteral("한글워드프로세서(*.hwp)")});
  // Added when the operator types a name without an extension, so LIST becomes LIST.txt.
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(cp949::toQString(model_.formId()) + QStringLiteral(".txt"));
  std::filesystem::path chosen;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    chosen = dialog.selectedFiles().first().toStdString();
  }
  // After a cancelled file dialog the path is empty; it is still passed on, and the window closes
  // as accepted.
  model_.chooseTextFile(chosen);
  accept();
}

void TFormPageSetUp::BitBtnFormClick() {
  // Checked again because F8 calls this method even while the button is disabled.
  if (model_.templateExists()) {
    // Made without a parent, so the editor stays open when this dialog closes. If loading fails it
    // was never shown and is deleted at once.
    auto* editor = new TFormTemplateEdit(model_.templatePath());
    if (editor->load()) {
      editor->showMinimized();
    } else {
      delete editor;
    }
  }
  // Leaves without choosing an output, whether or not an editor was opened. The control values
  // still reach the model through done.
  reject();
}

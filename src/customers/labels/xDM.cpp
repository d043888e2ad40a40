// The label and envelope printer window.
#include "customers/labels/xDM.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "customers/labels/LabelPrinter.h"
#include "customers/labels/xDMFont.h"
#include "customers/labels/xDMPageSetUp.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "print/xPrtStat.h"

namespace {

// The eight print lines: their sample texts on the miniature and their
// font fields.
struct PrintLine {
  // UTF-8 text; it is converted to CP949 before it goes to the font dialog as a title.
  const char* sample;
  // Pointers to members rather than copies, so this one table serves every layout: the same entry
  // picks the field out of whichever PaperData it is applied to.
  std::string PaperData::*name;
  std::string PaperData::*size;
};
// The order is fixed. Index 0..3 are the T lines and 4..7 the F lines, and both the miniature and
// the font editing test `line >= 4` to tell them apart, so moving an entry would attach a sample
// to the wrong rule.
const PrintLine kPrintLines[8] = {
    {"서울시 강남구 역삼동", &PaperData::FONTNAMET1, &PaperData::FONTSIZET1},
    {"123-45번지 한국빌딩 3층", &PaperData::FONTNAMET2, &PaperData::FONTSIZET2},
    {"홍길동  귀하", &PaperData::FONTNAMET3, &PaperData::FONTSIZET3},
    {"1 2 3 - 4 5 6", &PaperData::FONTNAMET4, &PaperData::FONTSIZET4},
    {"보내는곳 주소(1)", &PaperData::FONTNAMEF1, &PaperData::FONTSIZEF1},
    {"보내는곳 주소(2)", &PaperData::FONTNAMEF2, &PaperData::FONTSIZEF2},
    {"보내는곳 주소(3)", &PaperData::FONTNAMEF3, &PaperData::FONTSIZEF3},
    {"전화 : 000-0000", &PaperData::FONTNAMEF4, &PaperData::FONTSIZEF4},
};

QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

QString pageStatus(int page) { return QStringLiteral("현재 인쇄중인 페이지 : %1").arg(page); }

}  // namespace

// Reads the stored state before building anything, because the miniatures are drawn from papers_.
// Then shows the last layout used and hooks up the list and the keys. Every way out ends in
// done(), which saves.
TFormDM::TFormDM(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormDM"));
  setWindowTitle(QStringLiteral("D.M'출력"));
  paperNo_ = ReadPaperNo(context_.programLogFolder());
  papers_ = LoadPaperTable(context_.programLogFolder());
  buildControls();
  showLayout(paperNo_);
  ComboBoxSelPaper->setCurrentIndex(paperNo_ - 1);
  // `activated` fires only when the operator picks an entry, not on setCurrentIndex. ChooseLayout
  // can therefore set the list itself without being called again.
  connect(ComboBoxSelPaper, &QComboBox::activated, this,
          [this](int index) { ChooseLayout(index + 1); });
  installKeyActions(this, {{Qt::Key_F7, [this] { PrintCurrent(); }},
                           {Qt::Key_F8, [this] { PrintAll(); }},
                           {Qt::Key_F9, [this] { PrintSelected(); }},
                           {Qt::Key_Escape, [this] { accept(); }}});
}

TFormDM::~TFormDM() = default;

// Creates the controls and lays them out, leaving the edits and check boxes without values;
// showLayout fills them afterwards.
void TFormDM::buildControls() {
  ComboBoxSelPaper = new QComboBox;
  PageControl = new QStackedWidget;
  // The list and the page stack are filled in step, so layout n sits at index n - 1 in both.
  // showLayout and ChooseLayout rely on that when they turn a layout number into an index.
  for (int n = 1; n <= kPaperCount; ++n) {
    ComboBoxSelPaper->addItem(cp949::toQString(paperListText(n)));
    PageControl->addWidget(miniature(n));
  }
  auto* hint =
      new QLabel(QStringLiteral("주소, 우편번호등에서 마우스의 오른쪽 버튼을 클릭하면\n"
                                "글자체 및 글자크기등을 변경."));

  auto* margins = new QGroupBox(QStringLiteral("기본여백 + 추가여백(mm)"));
  auto* marginForm = new QFormLayout(margins);
  // Every margin and honorific edit is made here as a TxEdit. The members are declared as
  // QLineEdit, and the static_cast in showLayout is valid only because of this.
  auto edit = [](QFormLayout* form, const QString& label, int maxBytes) {
    auto* e = new TxEdit;
    e->SetMaxLength(maxBytes);
    form->addRow(label, e);
    return e;
  };
  xEditTopMargin = edit(marginForm, QStringLiteral("상단여백"), 5);
  xEditLeftMargin = edit(marginForm, QStringLiteral("좌측여백"), 5);
  xEditCRowMargin = edit(marginForm, QStringLiteral("글자간의 상하여백"), 5);
  xEditRowMargin = edit(marginForm, QStringLiteral("라벨간의 상하여백"), 5);
  xEditColMargin = edit(marginForm, QStringLiteral("라벨간의 좌우여백"), 5);
  xEditNameColMargin = edit(marginForm, QStringLiteral("고객성명 좌측여백"), 5);
  xEditPostColMargin = edit(marginForm, QStringLiteral("우편번호 좌측여백"), 5);
  xEditPColMargin = edit(marginForm, QStringLiteral("용지간의 좌우여백"), 5);
  auto* honorifics = new QGroupBox(QStringLiteral("호칭"));
  auto* honorificForm = new QFormLayout(honorifics);
  xEditToIS = edit(honorificForm, QStringLiteral("수 신 자"), 30);
  xEditFromIS = edit(honorificForm, QStringLiteral("발 신 자"), 30);
  auto* options = new QGroupBox(QStringLiteral("선택사양"));
  auto* optionBox = new QVBoxLayout(options);
  CheckBoxSeqOK = new QCheckBox(QStringLiteral("관리번호(고객번호)를 출력"));
  CheckBoxSendOK = new QCheckBox(QStringLiteral("보내는곳(발 신 자)을 출력"));
  CheckBoxCompOK = new QCheckBox(QStringLiteral("직장주소인 경우 직장상호,\n부서명등을 출력."));
  for (QCheckBox* c : {CheckBoxSeqOK, CheckBoxSendOK, CheckBoxCompOK}) optionBox->addWidget(c);

  BitBtnCurrent = new QPushButton(QStringLiteral("현재자료 인쇄[F7]"));
  BitBtnAll = new QPushButton(QStringLiteral("전체자료 인쇄[F8]"));
  BitBtnSelected = new QPushButton(QStringLiteral("선택자료 인쇄[F9]"));
  BitBtnClose = new QPushButton(QStringLiteral("닫기[Esc]"));
  connect(BitBtnCurrent, &QPushButton::clicked, this, &TFormDM::PrintCurrent);
  connect(BitBtnAll, &QPushButton::clicked, this, &TFormDM::PrintAll);
  connect(BitBtnSelected, &QPushButton::clicked, this, &TFormDM::PrintSelected);
  // Closing is an accept, as is Esc. The adjusted layout is kept either way, and there is no path
  // that discards the changes.
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* left = new QVBoxLayout;
  left->addWidget(ComboBoxSelPaper);
  left->addWidget(PageControl, 1);
  left->addWidget(hint);
  auto* right = new QVBoxLayout;
  right->addWidget(margins);
  right->addWidget(honorifics);
  right->addWidget(options);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtnCurrent, BitBtnAll, BitBtnSelected, BitBtnClose})
    buttons->addWidget(b);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  // Passing `this` installs the layout on the dialog. The widgets were created without a parent
  // and become the dialog's children, and so are freed with it, once their layouts are joined to
  // this one.
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
}

// Builds the page of one layout. It reads rows, columns and the direct-print flag from papers_
// once, at construction, so later edits of margins or fonts do not redraw it.
QWidget* TFormDM::miniature(int paperNo) {
  // The sheet in small: one frame per label; the first carries the sample
  // lines, whose right click opens their font.
  const PaperData& p = papers_[paperNo - 1];
  auto* sheet = new QFrame;
  sheet->setFrameShape(QFrame::Box);
  auto* grid = new QGridLayout(sheet);
  // Row 0 of the grid holds the layout's caption across all columns, which is why the label frames
  // below start at row i + 1.
  grid->addWidget(new QLabel(cp949::toQString(paperKindText(paperNo))), 0, 0, 1, p.cols());
  for (int i = 0; i < p.rows(); ++i) {
    for (int j = 0; j < p.cols(); ++j) {
      auto* cell = new QFrame;
      cell->setFrameShape(QFrame::StyledPanel);
      auto* lines = new QVBoxLayout(cell);
      if (i == 0 && j == 0) {
        const int first = p.directPrint() ? 4 : 0;
        for (int k = 0; k < 8; ++k) {
          const int line = (first + k) % 8;
          if (line >= 4 && !p.directPrint()) continue;
          auto* sample = new QLabel(QString::fromUtf8(kPrintLines[line].sample));
          // Numbered by the index in kPrintLines, not by the position on the sheet, so "Sample4"
          // is the first sample shown on a direct-print layout.
          sample->setObjectName(QStringLiteral("Sample%1").arg(line));
          sample->setContextMenuPolicy(Qt::CustomContextMenu);
          // `line` is captured by value because the loop variable is gone by the time the operator
          // clicks. The layout is not captured: EditLineFont works on the current one, which is
          // the page being shown.
          connect(sample, &QLabel::customContextMenuRequested, this,
                  [this, line] { EditLineFont(line); });
          lines->addWidget(sample);
        }
      }
      grid->addWidget(cell, i + 1, j);
    }
  }
  return sheet;
}

// The single pairing of edits and fields, used by showLayout to fill the edits and by storeLayout
// to read them back. A new edit added here is handled in both directions. The pointers refer into
// `p`, so the result must not outlive it.
std::array<std::pair<QLineEdit*, std::string*>, 10> TFormDM::textEdits(PaperData& p) const {
  return {{{xEditTopMargin, &p.TOPMARGIN},
           {xEditLeftMargin, &p.LEFTMARGIN},
           {xEditCRowMargin, &p.CROWMARGIN},
           {xEditRowMargin, &p.ROWMARGIN},
           {xEditColMargin, &p.COLMARGIN},
           {xEditNameColMargin, &p.NAMECOLMARGIN},
           {xEditPostColMargin, &p.POSTCOLMARGIN},
           {xEditPColMargin, &p.PCOLMARGIN},
           {xEditToIS, &p.TOIS},
           {xEditFromIS, &p.FROMIS}}};
}

// Makes `paperNo` the current layout and overwrites all edits and check boxes with its values.
// Anything typed for the previous layout has to be stored first, as ChooseLayout does.
void TFormDM::showLayout(int paperNo) {
  // Has to come first: paper() looks the layout up by paperNo_, so the lines below would otherwise
  // fill the edits from the previous layout.
  paperNo_ = paperNo;
  PageControl->setCurrentIndex(paperNo - 1);
  const PaperData& p = paper();
  for (const auto& [edit, value] : textEdits(paper())) static_cast<TxEdit*>(edit)->SetText(*value);
  // Only an exact "Y" counts as ticked. Any other stored text shows as unticked, and the next
  // storeLayout turns it into "N".
  CheckBoxSeqOK->setChecked(p.SEQOK == "Y");
  CheckBoxSendOK->setChecked(p.SENDOK == "Y");
  CheckBoxCompOK->setChecked(p.COMPOK == "Y");
  // Only a sheet printed directly carries a sender; only sheets side by
  // side have a gap between sheets.
  xEditFromIS->setEnabled(p.directPrint());
  CheckBoxSendOK->setEnabled(p.directPrint());
  xEditPColMargin->setEnabled(p.sheetsAcross());
}

// Copies the controls into the current layout in memory; the file is written only in done().
// Disabled controls are copied too, which does no harm because showLayout filled them from the
// same layout.
void TFormDM::storeLayout() {
  PaperData& p = paper();
  for (const auto& [edit, value] : textEdits(p)) *value = cp949::fromQStringLossy(edit->text());
  p.SEQOK = yesNo(CheckBoxSeqOK->isChecked()).toStdString();
  p.SENDOK = yesNo(CheckBoxSendOK->isChecked()).toStdString();
  p.COMPOK = yesNo(CheckBoxCompOK->isChecked()).toStdString();
}

// Switches layouts in a fixed order: store while paperNo_ still names the old layout, then show
// the new one. The other way round, the old layout's edits would be overwritten before they were
// kept.
void TFormDM::ChooseLayout(int paperNo) {
  // paper() subtracts 1 and indexes the table directly, so a number outside 1..kPaperCount has to
  // be turned away here, before paperNo_ changes.
  if (paperNo < 1 || paperNo > kPaperCount) return;
  storeLayout();
  showLayout(paperNo);
  // Needed when the call did not come from the list; after a pick by the operator the list is
  // already there.
  ComboBoxSelPaper->setCurrentIndex(paperNo - 1);
}

// Lets the operator change the font of one line of the current layout. The new values go straight
// into papers_ and reach the file in done().
void TFormDM::EditLineFont(int line) {
  if (line < 0 || line >= 8 || (line >= 4 && !paper().directPrint())) return;
  const PrintLine& l = kPrintLines[line];
  PaperData& p = paper();
  // `p.*l.name` reads as p.*(l.name): the table entry supplies the member pointer and the current
  // layout the object.
  TFormDMFont dialog(cp949::fromUtf8Lossy(l.sample), p.*l.name, p.*l.size, this);
  // A cancelled dialog leaves both fields as they were; name and size are only ever replaced
  // together.
  if (dialog.exec() != QDialog::Accepted) return;
  p.*l.name = dialog.fontName();
  p.*l.size = dialog.fontSize();
}

// The order of the tests matters: the pointer is checked before it is used, and the table must be
// open before its position is asked. A row marked as deleted does not count as a row to print.
bool TFormDM::hasCurrentRow() const {
  return LabelTable && LabelTable->isOpen() && !LabelTable->eof() && !LabelTable->deleted();
}

std::optional<LabelPageSetup> TFormDM::pageSetUp() {
  TFormDMPageSetUp dialog(context_.programLogFolder(), this);
  dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" ( ") +
                        QString::fromStdString(paper().Code) + QStringLiteral(" )"));
  // The answer is kept rather than acted on at once, because the sender lines are read before a
  // cancelled dialog returns.
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The office's sender lines, read afresh for every print.
  const IniFile user(context_.dataLogFolder() / "SLUSER.INI");
  const char* keys[] = {"USERADDR1", "USERADDR2", "USERADDR3", "USERCALL"};
  // sender_[0..2] take the three address lines and sender_[3] takes USERCALL, in the order of
  // `keys`.
  for (int i = 0; i < 4; ++i) sender_[i] = user.readString("SET", keys[i], "");
  if (!ok) return std::nullopt;
  // Returns a copy of the set-up, since the dialog that owns it is destroyed on return.
  return dialog.setup();
}

// Shared by all three print commands, which differ only in `body`. It runs begin(), `body` and
// end() in that order, and `body` is not called when there is no printer or begin() fails.
void TFormDM::print(const LabelPageSetup& setup,
                    const std::function<void(LabelPrinter&, TFormPrtStat&)>& body) {
  // An unusable set-up and a printer that cannot be created both end as a null pointer, so one
  // message covers both. The printer is declared before `labels`, which works on it, and is
  // therefore destroyed after it.
  std::unique_ptr<QPrinter> printer = setup.usable() ? setup.createPrinter() : nullptr;
  if (!printer) {
    ShowInfo(LabelPageSetup::noPrinterMessage());
    return;
  }
  LabelPrinter labels(*printer, paper(), setup.page(), sender_);
  QString error;
  if (!labels.begin(&error)) {
    ShowError(error);
    return;
  }
  TFormPrtStat progress(QStringLiteral("D.M 인쇄"), this);
  progress.show();
  body(labels, progress);
  progress.close();
  // Runs after `body` even when the operator cancelled or a row failed, so a document that was
  // begun is also ended.
  if (!labels.end())
    ShowError(QStringLiteral("라벨 인쇄가 끝나지 못했습니다. %1쪽까지 프린터로 보냈습니다.")
                  .arg(labels.pageCount()));
}

// Prints one page for the row the list stands on. The layout is stored first because the printing
// reads paper(), not the edits.
void TFormDM::PrintCurrent() {
  storeLayout();
  // With no row there is nothing to set up, so the window just closes. accept() still goes through
  // done() and saves the layout.
  if (!hasCurrentRow()) return accept();
  if (std::optional<LabelPageSetup> setup = pageSetUp()) {
    print(*setup, [this](LabelPrinter& printer, TFormPrtStat& progress) {
      const PaperData& p = paper();
      // The choice field is read only when the list has one; otherwise its name is not used at
      // all.
      const std::string choice =
          Fields.useAddressChoice ? LabelTable->getString(Fields.addressChoiceField) : "";
      // pageCount() is the number of pages printed so far, so the page about to be printed is one
      // more: 0 + 1 shows page 1.
      progress.SetStatus(pageStatus(printer.pageCount() + 1));
      // The row's label is built in both variants, and currentRowPage decides from the layout and
      // the choice what goes on the page. The last argument is false because this is the
      // document's only page.
      printer.printPage(currentRowPage(p, Fields.useAddressChoice, choice,
                                       rowLabel(p, Fields, *LabelTable, false),
                                       rowLabel(p, Fields, *LabelTable, true)),
                        false);
    });
  }
  accept();
}

// Prints from the table's present position, so the caller places the table first: PrintAll leaves
// it on the current row, PrintSelected moves it to the first selected one. addRowLabels feeds
// labels to `sheet`, and `sheet` calls back with the cells of each page.
void TFormDM::printRows(LabelPrinter& printer, TFormPrtStat& progress) {
  LabelSheet sheet(paper(), [&printer, &progress](const LabelCells& cells, bool newPage) {
    progress.SetStatus(pageStatus(printer.pageCount() + 1));
    printer.printPage(cells, newPage);
  });
  // The callback is the cancel check. The work blocks the window's own event loop, so pending
  // events are handled here; without that a click on the progress window could not set Cancelled.
  const xb::Status s = addRowLabels(*LabelTable, paper(), Fields, sheet, [&progress] {
    QCoreApplication::processEvents();
    return progress.Cancelled;
  });
  // Called before the status is looked at, so it also runs when the walk over the rows stopped
  // with an error. The page number in the message below is taken after it.
  sheet.finish();
  if (!s)
    ShowError(s.message() +
              QStringLiteral("\n%1쪽까지 인쇄하고 멈추었습니다.").arg(printer.pageCount()));
}

// Unlike PrintSelected it sets no filter and does not move the table first, so it prints in the
// list's own order and filter.
void TFormDM::PrintAll() {
  storeLayout();
  if (!hasCurrentRow()) return accept();
  if (std::optional<LabelPageSetup> setup = pageSetUp())
    print(*setup,
          [this](LabelPrinter& printer, TFormPrtStat& progress) { printRows(printer, progress); });
  accept();
}

// Prints the rows that match SelectFilter by filtering the list's own table for the duration of
// the print, then puts the table back on its record.
void TFormDM::PrintSelected() {
  storeLayout();
  // The current row does not matter here, so only an open table is asked for; the list may stand
  // past its last row.
  if (!LabelTable || !LabelTable->isOpen()) return accept();
  if (std::optional<LabelPageSetup> setup = pageSetUp()) {
    // Taken before the filter is set, because setFilter and goTop move the table. A cancelled
    // set-up never gets here and leaves filter and position alone.
    const uint32_t remembered = LabelTable->recNo();
    xb::Status s = LabelTable->setFilter(SelectFilter);
    // Runs only if the filter was accepted, so `s` holds the first failure. An error, an empty
    // selection and a print are then the three outcomes, and the clean-up below follows each of
    // them.
    if (s) s = LabelTable->goTop();
    if (!s) {
      ShowError(s.message());
    } else if (LabelTable->eof()) {
      ShowInfo(
          QStringLiteral("인쇄로 선택된 자료가 하나도 없으므로\n라벨을 인쇄할 수 없습니다.\n\n"
                         "확인후 다시 작업하십시요.!\n\n"));
    } else {
      print(*setup, [this](LabelPrinter& printer, TFormPrtStat& progress) {
        printRows(printer, progress);
      });
    }
    // This also clears a filter the list had set.
    (void)LabelTable->setFilter("");
    (void)LabelTable->goTo(remembered);
  }
  accept();
}

// accept() and reject() both come through here, so this is the one place where the settings are
// written.
void TFormDM::done(int result) {
  storeLayout();
  // The layout number is written only after the table was saved. A failure is reported but does
  // not keep the window open.
  if (!SavePaperTable(context_.programLogFolder(), papers_) ||
      !WritePaperNo(context_.programLogFolder(), paperNo_))
    ShowError(QStringLiteral("라벨 설정(SLDM.INI)을 저장하지 못했습니다."));
  QDialog::done(result);
}

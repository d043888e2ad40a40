// The invoice settings window.
#include "books/invoices/uSGSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "platform/MessageBoxes.h"

namespace {

// Names the kept window position only; the invoice settings themselves go through
// LoadInvoiceSettings and SaveInvoiceSettings.
constexpr const char* kSGSetKey = "SGSet";

// One row ties a control to the InvoiceParty member it edits. Through the member pointer the same
// table serves to build the edits, fill them and read them back.
struct SupplierEdit {
  const char* name;
  const char* label;  // empty: the second line of the field above
  int maxLength;
  std::string InvoiceParty::*member;
};
// supplier_[i] belongs to row i of this table. A new supplier field needs just a row here, since
// the three loops follow the table.
const SupplierEdit kSupplierEdits[] = {
    {"EditFrNo", "등록번호", 12, &InvoiceParty::registration},
    {"EditFrComp", "상    호", 24, &InvoiceParty::company},
    {"EditFrName", "대표자명", 18, &InvoiceParty::representative},
    {"EditFrAddr1", "사 업 장주    소", 32, &InvoiceParty::address1},
    {"EditFrAddr2", "", 32, &InvoiceParty::address2},
    {"EditFrUp1", "업    태", 16, &InvoiceParty::type1},
    {"EditFrUp2", "", 16, &InvoiceParty::type2},
    {"EditFrJong1", "종    목", 16, &InvoiceParty::kind1},
    {"EditFrJong2", "", 16, &InvoiceParty::kind2}};

QCheckBox* settingBox(const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption));
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QComboBox* formChoice(const char* name, std::initializer_list<const char*> items) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  for (const char* item : items) combo->addItem(QString::fromUtf8(item));
  return combo;
}

TxEdit* settingEdit(const char* name, int maxLength) {
  auto* e = new TxEdit;
  e->setObjectName(QString::fromLatin1(name));
  // A length of 0 leaves the edit's own limit as it is; the two footer texts are made that way.
  if (maxLength > 0) e->SetMaxLength(maxLength);
  return e;
}

}  // namespace

// The controls are built first and filled from the settings file near the end. Nothing is written
// before Save, so leaving by Esc needs no undoing.
TFormSGSet::TFormSGSet(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Tool), context_(context) {
  setObjectName(QStringLiteral("FormSGSet"));
  setWindowTitle(QStringLiteral("세금계산서"));
  CheckHan13 = settingBox("CheckHan13", "1.품목입력을 한글로 합니다.");
  CheckHan14 = settingBox("CheckHan14", "2.규격입력을 한글로 합니다.");
  CheckZeroHide =
      settingBox("CheckZeroHide", "3.세금계산서 출력시에 수량이나 금액이 0이면 공백으로 합니다.");
  CheckDanOk = settingBox("CheckDanOk", "4.세금계산서 출력시에 단위위치에 규격을 인쇄합니다.");
  CheckGDate = settingBox("CheckGDate", "5.거래명세표 인쇄시에 거래일자를 추가로 인쇄합니다.");
  // The order of the items is part of the setting: TaxFormValue turns the chosen index, not the
  // caption, into the stored value. The same holds for ComboGForm and StatementFormValue.
  ComboSForm =
      formChoice("ComboSForm", {"양식지 낱장용지(A4)", "양식지 연속용지(2P)", "기타(낱장, A4)"});
  ComboGForm = formChoice("ComboGForm", {"낱장용지(A4)", "연속용지(2P)"});

  auto* options = new QGroupBox(QStringLiteral("환경설정"));
  auto* optionRows = new QVBoxLayout(options);
  for (QCheckBox* box : {CheckHan13, CheckHan14, CheckZeroHide, CheckDanOk, CheckGDate}) {
    optionRows->addWidget(box);
  }
  optionRows->addWidget(new QLabel(QStringLiteral("6.세금계산서에 사용할 양식을 선택하세요.")));
  optionRows->addWidget(ComboSForm);
  optionRows->addWidget(new QLabel(QStringLiteral("7.거래명세서에 사용할 양식을 선택하세요.")));
  optionRows->addWidget(ComboGForm);
  optionRows->addLayout(tickToApplyNote());

  auto* supplier = new QGroupBox(QStringLiteral("8.세금계산서에 인쇄할 공급자정보를 입력하세요."));
  auto* supplierRows = new QGridLayout(supplier);
  int row = 0;
  for (const SupplierEdit& f : kSupplierEdits) {
    TxEdit* e = settingEdit(f.name, f.maxLength);
    // Filled in table order, which showSettings and settings() rely on when they pair the edits
    // with their members by index.
    supplier_.push_back(e);
    // The registration number is never blank (the office's default is
    // "000-00-00000") and fills its field: entered, it is selected whole, so
    // the number typed replaces it instead of being refused.
    if (f.member == &InvoiceParty::registration)
      connect(qApp, &QApplication::focusChanged, e, [e](QWidget*, QWidget* now) {
        // The signal reports each focus change in the program, so the others are sorted out here.
        // The selection is queued because a mouse click gives the focus first and then places the
        // text cursor, which would clear a selection made at once.
        if (now == e) QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
      });
    if (*f.label) supplierRows->addWidget(new QLabel(QString::fromUtf8(f.label)), row, 0);
    // The label above uses `row` before it is counted on here, so a label and its edit share a
    // row, and an unlabelled second line gets the next one.
    supplierRows->addWidget(e, row++, 1);
  }

  CheckTaxBot = settingBox("CheckTaxBot", "세금계산서 하단 부분에 다음과 같은 내용을 인쇄합니다.");
  EditTaxBot = settingEdit("EditTaxBot", 0);
  CheckTraBot = settingBox("CheckTraBot", "거래명세서 하단 부분에 다음과 같은 내용을 인쇄합니다.");
  EditTraBot = settingEdit("EditTraBot", 0);
  auto* footers = new QVBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{CheckTaxBot, EditTaxBot, CheckTraBot, EditTraBot}) {
    footers->addWidget(w);
  }

  BitBtnSeal = new QPushButton(QStringLiteral("도장그림 등록"));
  BitBtnSeal->setObjectName(QStringLiteral("BitBtnSeal"));
  // Takes no focus, so a click leaves the keyboard in the field being edited.
  BitBtnSeal->setFocusPolicy(Qt::NoFocus);
  connect(BitBtnSeal, &QPushButton::clicked, this, [this] {
    // Tested at the click, since the link is set by the opener only after this constructor has
    // run; calling an empty one must be avoided.
    if (OpenSealPicture) OpenSealPicture(this);
  });
  auto* buttons = okCancelButtons(this, [this] { Save(); });
  // Position 0 puts the seal button in front of the buttons that okCancelButtons has already
  // placed.
  buttons->insertWidget(0, BitBtnSeal);

  // The choices and the supplier side by side: one above the other they
  // stand taller than the office's screen.
  auto* groups = new QHBoxLayout;
  groups->addWidget(options);
  groups->addWidget(supplier);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(footers);
  layout->addLayout(buttons);
  installKeyActions(this,
                    {{Qt::Key_F12, [this] { Save(); }}, {Qt::Key_Escape, [this] { reject(); }}});
  // Must follow the making of all the controls, because showSettings writes to each of them. The
  // file is read this once; a later change to it does not reach the open window.
  showSettings(LoadInvoiceSettings(context_.programLogFolder()));
  keepFormPosition(this, kSGSetKey, 190, 100);
}

void TFormSGSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Decided at showing and not in the constructor, where the link is still empty and the button
  // would stay disabled for good.
  BitBtnSeal->setEnabled(static_cast<bool>(OpenSealPicture));
}

// The counterpart of settings(): a setting shown here must be read back there too, or a save would
// lose it.
void TFormSGSet::showSettings(const InvoiceSettings& s) {
  CheckHan13->setChecked(s.hangulItem);
  CheckHan14->setChecked(s.hangulSpec);
  CheckZeroHide->setChecked(s.zeroHide);
  CheckDanOk->setChecked(s.specInUnit);
  CheckGDate->setChecked(s.tradeDate);
  // The stored value is turned into an item index, with the number of the combo's items given as
  // well; settings() goes the other way with TaxFormValue.
  ComboSForm->setCurrentIndex(FormComboIndex(s.taxForm, kTaxFormItems));
  ComboGForm->setCurrentIndex(FormComboIndex(s.statementForm, kStatementFormItems));
  for (size_t i = 0; i < supplier_.size(); ++i) {
    supplier_[i]->SetText(s.supplier.*kSupplierEdits[i].member);
  }
  CheckTaxBot->setChecked(s.taxFooterOn);
  EditTaxBot->SetText(s.taxFooter);
  CheckTraBot->setChecked(s.statementFooterOn);
  EditTraBot->SetText(s.statementFooter);
}

InvoiceSettings TFormSGSet::settings() const {
  // Starts from a fresh InvoiceSettings, not from the loaded one. A member without a control would
  // therefore be saved with its default, replacing what the file held.
  InvoiceSettings s;
  s.hangulItem = CheckHan13->isChecked();
  s.hangulSpec = CheckHan14->isChecked();
  s.zeroHide = CheckZeroHide->isChecked();
  s.specInUnit = CheckDanOk->isChecked();
  s.tradeDate = CheckGDate->isChecked();
  s.taxForm = TaxFormValue(ComboSForm->currentIndex());
  s.statementForm = StatementFormValue(ComboGForm->currentIndex());
  for (size_t i = 0; i < supplier_.size(); ++i) {
    s.supplier.*kSupplierEdits[i].member = supplier_[i]->Text();
  }
  s.taxFooterOn = CheckTaxBot->isChecked();
  s.taxFooter = EditTaxBot->Text();
  s.statementFooterOn = CheckTraBot->isChecked();
  s.statementFooter = EditTraBot->Text();
  return s;
}

void TFormSGSet::Save() {
  // The controls are read at this moment and handed over as one whole. When the write fails, the
  // return skips accept(), so the typed values stay for another try.
  if (!SaveInvoiceSettings(context_.programLogFolder(), settings())) {
    ShowError(QStringLiteral("설정 파일을 저장하지 못했습니다. (SLTYPE.INI)"));
    return;
  }
  // Reached only after a successful write, so an opener that gets Accepted can load the new
  // settings from the file.
  accept();
}

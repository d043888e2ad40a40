// The document dialog of the invoice prints.
#include "books/invoiceforms/xSLScope41.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "platform/CodePage.h"

namespace {

// Asks for a document's number, date and receipt kind in a modal dialog. Execute builds the form
// with the preset number, runs it, and copies the answers into its own members only after
// acceptance. The form's getters read the controls directly and keep no copy, so they answer
// whatever the controls hold at the time of the call.
constexpr const char* kScope41Key = "SLScope41";

}  // namespace

TFormSLScope41::TFormSLScope41(AppContext& context, const std::string& docNo, QWidget* parent)
    : QDialog(parent, Qt::Dialog) {
  setObjectName(QStringLiteral("FormSLScope41"));
  setWindowTitle(QStringLiteral("범위설정"));
  // Made without a parent: the layouts hand the controls to the dialog, which then deletes them.
  EditDocNo = new TxEdit;
  EditDocNo->setObjectName(QStringLiteral("EditDocNo"));
  EditDocNo->SetMaxLength(10);
  EditDocNo->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferUppercase);
  SetUpperCaseInput(EditDocNo);
  EditDocNo->SetText(docNo);
  EditDocDate = new TxEdit;
  EditDocDate->setObjectName(QStringLiteral("EditDocDate"));
  EditDocDate->SetTextFormat("9999.99.99");
  EditDocDate->SetText(DateToDateStr(context.now().date()));
  ComboDocKind = new QComboBox;
  ComboDocKind->setObjectName(QStringLiteral("ComboDocKind"));
  ComboDocKind->addItems({QStringLiteral("영수"), QStringLiteral("청구")});
  ComboDocKind->setCurrentIndex(0);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("문서번호"), EditDocNo);
  fields->addRow(QStringLiteral("작성일자"), EditDocDate);
  fields->addRow(QStringLiteral("영수구분"), ComboDocKind);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(okCancelButtons(this, [this] { accept(); }));
  installKeyActions(this,
                    {{Qt::Key_F12, [this] { accept(); }}, {Qt::Key_Escape, [this] { reject(); }}});
  keepFormPosition(this, kScope41Key, 330, 360);
  EditDocNo->setFocus();
}

std::string TFormSLScope41::docNo() const { return EditDocNo->Text(); }
std::string TFormSLScope41::docDate() const { return EditDocDate->Text(); }
// The label shown is itself the answer, so rewording a list entry changes what the callers
// receive.
std::string TFormSLScope41::docKind() const {
  return cp949::fromQStringLossy(ComboDocKind->currentText());
}

bool TxSLScope41::Execute(QWidget* owner) {
  TFormSLScope41 dialog(context_, DocNo, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  // exec() returns with the dialog only hidden, so its controls can still be read here.
  DocNo = dialog.docNo();
  DocDate = dialog.docDate();
  DocKind = dialog.docKind();
  return true;
}

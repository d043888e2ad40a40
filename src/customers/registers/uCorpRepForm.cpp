// The partner-shop register's layout choice window.
#include "customers/registers/uCorpRepForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"
#include "customers/registers/ShopRegisterPrint.h"
#include "platform/Paths.h"
#include "print/xTemplateEdit.h"

namespace {
// Lets the operator choose one of two register layouts and open its template in an editor. The
// constructor ticks the button that matches the saved code; saveChoice writes the tick back when a
// radio button loses focus or the dialog is accepted. EditTemplate works from the saved template
// name and falls back on the tick when there is none.
constexpr const char* kRepFormPosition = "SLCorpRepForm";
}

TFormCorpRepForm::TFormCorpRepForm(AppContext& context, QWidget* parent)
    : PlacedDialog(kRepFormPosition, parent), context_(context) {
  setObjectName(QStringLiteral("FormCorpRepForm"));
  setWindowTitle(QStringLiteral("양식지정"));
  RadioButtonList = new QRadioButton(QStringLiteral("업체명부#1      ( SLPRT#C0.TXT )"));
  RadioButtonCards = new QRadioButton(QStringLiteral("업체명부#2      ( SLPRT#C1.TXT )"));
  const std::string form = ReadShopForm(context_.programLogFolder());
  // A saved code other than "0" or "1" leaves both buttons unticked, and saveChoice then keeps the
  // file as it is.
  RadioButtonList->setChecked(form == "0");
  RadioButtonCards->setChecked(form == "1");
  // Installed after the ticks are set; the filter is what turns a loss of focus into a save.
  for (QRadioButton* b : {RadioButtonList, RadioButtonCards}) b->installEventFilter(this);
  auto* edit = new QPushButton(QStringLiteral("편집[F3]"));
  auto* ok = new QPushButton(QStringLiteral("확인"));
  connect(edit, &QPushButton::clicked, this, &TFormCorpRepForm::EditTemplate);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addWidget(new QLabel(QStringLiteral("업체자료 관리대장 양식지정")));
  all->addWidget(new QLabel(QStringLiteral("관리대장에 사용할 양식을 선택하세요.")));
  all->addWidget(RadioButtonList);
  all->addWidget(RadioButtonCards);
  all->addWidget(new QLabel(QStringLiteral("간단한 양식변경은 편집버튼을 클릭하면 됩니다.")));
  all->addWidget(edit);
  all->addWidget(ok);
  loadPosition(220, 300);
}

void TFormCorpRepForm::saveChoice() {
  if (RadioButtonList->isChecked() || RadioButtonCards->isChecked())
    writeShopRegisterForm(context_.programLogFolder(), RadioButtonCards->isChecked());
}

void TFormCorpRepForm::EditTemplate() {
  std::string name = readShopRegisterForm(context_.programLogFolder()).name;
  if (name.empty()) name = RadioButtonCards->isChecked() ? "SLPRT#C1.TXT" : "SLPRT#C0.TXT";
  // A window of its own, as the editor always is: this one stays open.
  auto* editor = new TFormTemplateEdit(paths::resolve(context_.dataFolder(), "sys/" + name));
  // The editor has no parent, so one whose template fails to load must be deleted here.
  if (editor->load())
    editor->show();
  else
    delete editor;
}

bool TFormCorpRepForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == RadioButtonList || watched == RadioButtonCards))
    saveChoice();
  // Saving does not consume the event: the button still gets its focus change.
  return QDialog::eventFilter(watched, event);
}

void TFormCorpRepForm::keyPressEvent(QKeyEvent* event) {
  // Keys other than F3 go on to QDialog, which keeps Esc and Enter working.
  if (!runKeyAction({{Qt::Key_F3, [this] { EditTemplate(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

// Both accept() and reject() end here, so the result decides whether the tick is written.
void TFormCorpRepForm::done(int result) {
  if (result == QDialog::Accepted) saveChoice();
  PlacedDialog::done(result);
}

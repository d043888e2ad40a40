// The books' range dialogs.
#include "books/books/uSLScope.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/books/BookFilters.h"
#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "data/tables/CodeTables.h"

namespace {

// Asks for the range of a book print with one dialog class that takes four shapes. lookOf gives
// the fixed data of a shape, and the constructor builds only the edits that shape needs. The
// others stay null, so later methods test the pointers instead of the form. TxSLScope::Execute
// creates the dialog from its Range, runs it modally and takes the new range back on OK.
struct ScopeLook {
  const char* title;
  const char* positionKey;
  const char* codeList;  // the summary list; empty without a summary
  int top, left;         // the default position
};

// Scope92 leaves the switch and shares the last return, so the function has a result for every
// path.
ScopeLook lookOf(ScopeForm form) {
  switch (form) {
    case ScopeForm::Scope93:
      return {"금전관리 범위설정", "SLScope93", "SLB021", 330, 360};
    case ScopeForm::Scope91:
      return {"예금관리 범위설정", "SLScope91", "SLB022", 330, 360};
    case ScopeForm::Scope02:
      return {"범위설정", "SLScope02", "", 240, 110};
    case ScopeForm::Scope92:
      break;
  }
  return {"범위설정", "SLScope92", "", 330, 360};
}

TxEdit* scopeEdit(const char* name, const char* format) {
  auto* e = new TxEdit;
  e->setObjectName(QString::fromLatin1(name));
  // An empty format leaves the edit as free text. The pointer itself must not be null, since its
  // first character is read.
  if (*format) e->SetTextFormat(format);
  return e;
}

}  // namespace

TFormSLScope::TFormSLScope(AppContext& context, ScopeForm form, const books::PrintRange& range,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog), context_(context), form_(form) {
  const ScopeLook look = lookOf(form);
  setObjectName(QStringLiteral("FormSLScope"));
  setWindowTitle(QString::fromUtf8(look.title));
  const QDate today = context_.now().date();
  const std::string todayText = DateToDateStr(today);
  EditFrom = scopeEdit("EditFrom", "9999.99.99");
  EditTo = scopeEdit("EditTo", "9999.99.99");
  auto* layout = new QVBoxLayout(this);
  // This shape gets no kind buttons, day edit or month edit. kinds_ stays null, which kind()
  // reports as a period.
  if (form == ScopeForm::Scope93) {
    auto* box = new QGroupBox(QStringLiteral("범위지정"));
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(QStringLiteral("해당일자")));
    row->addWidget(EditFrom);
    row->addWidget(new QLabel(QStringLiteral("~")));
    row->addWidget(EditTo);
    EditFrom->SetText(range.from);
    EditTo->SetText(range.to);
    layout->addWidget(box);
  } else {
    EditDay = scopeEdit("EditDay", "9999.99.99");
    EditMonth = scopeEdit("EditMonth", "9999.99");
    EditDay->SetText(todayText);
    // The cuts rely on the YYYY.MM.DD layout: 2024.03.15 gives the month 2024.03 and a period from
    // 2024.03.01 to 2024.03.15.
    EditMonth->SetText(todayText.substr(0, 7));
    EditFrom->SetText(todayText.substr(0, 8) + "01");
    EditTo->SetText(todayText);
    auto* box = new QGroupBox(QStringLiteral("해당일자 범위지정"));
    auto* grid = new QGridLayout(box);
    kinds_ = new QButtonGroup(this);
    const char* const names[] = {"일  별", "월  별", "기간별"};
    for (int i = 0; i < 3; ++i) {
      auto* b = new QRadioButton(QString::fromUtf8(names[i]));
      b->setFocusPolicy(Qt::NoFocus);
      // The ids 1 to 3 are what ChooseKind compares and what range() casts to RangeKind, so the
      // button order and the enum must stay in step.
      kinds_->addButton(b, i + 1);
      grid->addWidget(b, i, 0);
    }
    grid->addWidget(EditDay, 0, 1);
    grid->addWidget(EditMonth, 1, 1);
    grid->addWidget(EditFrom, 2, 1);
    grid->addWidget(EditTo, 2, 2);
    // idClicked comes from a click, not from setChecked, so ChooseKind does not trigger itself.
    connect(kinds_, &QButtonGroup::idClicked, this, &TFormSLScope::ChooseKind);
    layout->addWidget(box);
  }
  if (*look.codeList) {
    EditSummary = scopeEdit("EditSummary", "");
    EditSummary->SetMaxLength(12);
    auto* aid = new QPushButton(QStringLiteral("*적  요"));
    aid->setFlat(true);
    aid->setFocusPolicy(Qt::NoFocus);
    connect(aid, &QPushButton::clicked, this, &TFormSLScope::PickSummary);
    auto* row = new QHBoxLayout;
    row->addWidget(aid);
    row->addWidget(EditSummary, 1);
    layout->addLayout(row);
    layout->addWidget(
        new QLabel(QStringLiteral("적요를 공백으로 하면 전체적요를\n대상으로 합니다.")));
  }
  if (form == ScopeForm::Scope02) {
    EditCorp = scopeEdit("EditCorp", "");
    EditCorp->SetMaxLength(24);  // ASDOC03
    auto* box = new QGroupBox(QStringLiteral("상호"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(EditCorp);
    column->addWidget(new QLabel(QStringLiteral("상호가 공백이면 전체 업체를 대상으로")));
    column->addWidget(new QLabel(QStringLiteral("보고서가 작성됩니다.")));
    layout->addWidget(box);
  }
  auto* buttons = okCancelButtons(this, [this] { accept(); });
  // Takes the second item from the end of the button row as OK. Another item added behind it would
  // make ok_ point to the wrong widget.
  ok_ = buttons->itemAt(buttons->count() - 2)->widget();
  layout->addLayout(buttons);
  installKeyPreview(
      this, [this](QObject* target, QKeyEvent* key) { return handleKey(target, key->key()); });
  keepFormPosition(this, look.positionKey, look.top, look.left);
  // Comes last because it needs all the edits. It hides those of the other two kinds, which would
  // otherwise all be visible.
  if (kinds_) ChooseKind(1);
}

int TFormSLScope::kind() const {
  return kinds_ ? kinds_->checkedId() : int(books::RangeKind::Period);
}

void TFormSLScope::ChooseKind(int kind) {
  // A kind without a button, such as 0 or 4, changes nothing. Scope93 always returns here.
  if (!kinds_ || !kinds_->button(kind)) return;
  kinds_->button(kind)->setChecked(true);
  EditDay->setVisible(kind == 1);
  EditMonth->setVisible(kind == 2);
  EditFrom->setVisible(kind == 3);
  EditTo->setVisible(kind == 3);
  TxEdit* first = kind == 1 ? EditDay : (kind == 2 ? EditMonth : EditFrom);
  first->setFocus();
}

// Copies only the edits of the chosen kind. A day or a month fills from and leaves to at its
// default. The summary is passed on as typed, while the company is trimmed.
books::PrintRange TFormSLScope::range() const {
  books::PrintRange r;
  r.kind = books::RangeKind(kind());
  if (r.kind == books::RangeKind::Day) r.from = EditDay->Text();
  if (r.kind == books::RangeKind::Month) r.from = EditMonth->Text();
  if (r.kind == books::RangeKind::Period) {
    r.from = EditFrom->Text();
    r.to = EditTo->Text();
  }
  if (EditSummary) r.summary = EditSummary->Text();
  if (EditCorp) r.company = TrimStr(EditCorp->Text());
  return r;
}

void TFormSLScope::PickSummary() {
  if (!EditSummary) return;
  TxTable picker(context_, SLWITHTableOpen);
  // When the picker is cancelled the edit keeps its text.
  if (picker.Execute(lookOf(form_).codeList, this)) EditSummary->SetText(picker.Value);
}

// Returns true for a key it has acted on. F12 and Escape work from any field. Enter in the From
// and To edits is not handled here and returns false.
bool TFormSLScope::handleKey(QObject* target, int key) {
  if (key == Qt::Key_F12) {
    accept();
    return true;
  }
  if (key == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (target == ok_) {
    accept();
    return true;
  }
  if (EditSummary && target == EditSummary) {
    // The focus moves to OK even if nothing was picked, so the summary can stay blank, which
    // stands for all summaries.
    if (books::isBlank(EditSummary->Text())) PickSummary();
    ok_->setFocus();
    return true;
  }
  if (EditCorp && target == EditCorp) {
    ok_->setFocus();
    return true;
  }
  if (target == EditDay || target == EditMonth) {
    // Scope91 goes on to the summary, Scope02 to the company, and Scope92, having neither, to OK.
    QWidget* next = EditSummary ? EditSummary : EditCorp;
    (next ? next : ok_)->setFocus();
    return true;
  }
  return false;
}

bool TxSLScope::Execute(QWidget* owner) {
  TFormSLScope dialog(context_, form_, Range, owner);
  // On cancel Range keeps the values it had before the call.
  if (dialog.exec() != QDialog::Accepted) return false;
  Range = dialog.range();
  return true;
}

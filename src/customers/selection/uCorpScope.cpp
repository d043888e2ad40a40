// The multi-condition partner-shop selection dialog.
#include "customers/selection/uCorpScope.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "common/xTable.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/ShopMarks.h"
#include "data/tables/CodeTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Shows the eight shop conditions as rows of a tick and one or two edits, and marks the shops that
// meet all the ticked ones. The constructor fills the rows from the stored settings; OK and Cancel
// both end in done(), which pads the numbers, reads the controls back, stores them and leaves the
// filter in ConditionFilter. SelectShopsByConditions runs the dialog and, after OK, draws a token
// and hands it to markShopsPassing with that filter. The dialog itself is never given the shop
// table.
constexpr const char* kScopePosition = "SLCorpScope";

// Rows pair with ShopScopeKey by position. The range flag must agree with the one in the settings
// table, or a second bound would be shown that is neither loaded nor stored.
struct ScopeRowText {
  const char* caption;
  int maxBytes;
  bool range;
  const char* mask;  // for the date edits
};
constexpr ScopeRowText kScopeRows[kShopScopeKeyCount] = {
    {"관리번호", 10, true, nullptr},      {"업체명%", 30, false, nullptr},
    {"고객분류*", 10, false, nullptr},    {"구분코드", 2, false, nullptr},
    {"구분일자", 10, true, "####.##.##"}, {"사업부주소%", 34, false, nullptr},
    {"본사주소%", 22, false, nullptr},    {"참고사항%", 22, false, nullptr}};

}  // namespace

TFormCorpScope::TFormCorpScope(AppContext& context, QWidget* parent)
    : PlacedDialog(kScopePosition, parent), context_(context) {
  setObjectName(QStringLiteral("FormCorpScope"));
  setWindowTitle(QStringLiteral("다중선택 조건 ( ...이면서 ...인 )"));
  const ShopScopeSettings settings = loadShopScope(context_.programLogFolder());
  auto* grid = new QGridLayout;
  for (int i = 0; i < kShopScopeKeyCount; ++i) {
    const ScopeRowText& t = kScopeRows[i];
    ConditionRow& row = rows_[i];
    row.tick = new QCheckBox(QString::fromUtf8(t.caption));
    row.tick->setChecked(settings.conditions[i].ticked);
    grid->addWidget(row.tick, i, 0);
    auto edit = [&t](const std::string& value) {
      auto* e = new TxEdit;
      e->SetMaxLength(t.maxBytes);
      if (t.mask) e->SetTextFormat(t.mask);
      e->SetText(value);
      return e;
    };
    row.from = edit(settings.conditions[i].from);
    grid->addWidget(row.from, i, 1);
    if (t.range) {
      row.to = edit(settings.conditions[i].to);
      grid->addWidget(row.to, i, 2);
    }
  }
  for (TxEdit* e : {fromField(ShopScopeKey::SLM05), toField(ShopScopeKey::SLM05)})
    connect(e, &QLineEdit::editingFinished, this, &TFormCorpScope::padNumbers);
  fromField(ShopScopeKey::SLM04)->installEventFilter(this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addWidget(
      new QLabel(QStringLiteral("검색항목에 별(*)표가 있는것은 공백상태에서\n"
                                "엔터(Enter)를 치면 테이블이 나타납니다.")));
  all->addWidget(
      new QLabel(QStringLiteral("검색항목에 퍼센트(%)표시가 있는것은 문자열\n"
                                "의 일부분만 입력하여도 검색이 가능합니다.")));
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  loadPosition(220, 300);
}

// The bounds are compared as text, which follows number order only at equal width: "9" sorts after
// "10", but nine blanks and "9" sort before eight blanks and "10".
void TFormCorpScope::padNumbers() {
  for (TxEdit* e : {fromField(ShopScopeKey::SLM05), toField(ShopScopeKey::SLM05)})
    e->SetText(padShopNumber(e->Text()));
}

ShopScopeSettings TFormCorpScope::fromControls() const {
  ShopScopeSettings s;
  for (int i = 0; i < kShopScopeKeyCount; ++i) s.conditions[i] = rows_[i].read();
  return s;
}

// Enter in a blank class edit opens the code table, and a pick fills the edit; a dismissed picker
// leaves it blank. A class already typed is not replaced, and the event goes on to the base class
// in either case.
bool TFormCorpScope::eventFilter(QObject* watched, QEvent* event) {
  TxEdit* classEdit = fromField(ShopScopeKey::SLM04);
  if (watched == classEdit && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        classEdit->Text().find_first_not_of(' ') == std::string::npos) {
      TxTable picker(context_, SLWITHTableOpen);
      if (picker.Execute("SLM04", this)) classEdit->SetText(picker.Value);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// F12 ends in done() just as the OK button does. Other keys reach QDialog, whose Escape rejects
// and so stores the conditions too.
void TFormCorpScope::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { accept(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

void TFormCorpScope::done(int result) {
  // F12 can close the dialog while a number edit still has the focus, before editingFinished has
  // padded it, so the padding is repeated before the controls are read.
  padNumbers();
  const ShopScopeSettings settings = fromControls();
  saveShopScope(context_.programLogFolder(), settings);
  ConditionFilter = shopConditionFilter(settings);
  PlacedDialog::done(result);
}

bool SelectShopsByConditions(AppContext& context, xb::Table& slc, std::string* token,
                             QWidget* owner) {
  TFormCorpScope scope(context, owner);
  if (scope.exec() != QDialog::Accepted) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status s = drawSelectionToken(slc, kShopTokenDigits, token);
  // Starts at zero so that a token that could not be drawn, which skips the marking, is reported
  // with none marked.
  int count = 0;
  if (s) s = markShopsPassing(slc, scope.ConditionFilter, *token, &count);
  // The wait cursor goes before either message box opens, on failure as well as success.
  QApplication::restoreOverrideCursor();
  if (!s)
    ShowError(s.message() + QStringLiteral("\n%1개를 선택하고 멈추었습니다.").arg(count));
  else
    ShowPlain(QStringLiteral("전체 %1개중에\n\n%2개의 자료가 선택되었습니다.\n")
                  .arg(RecordCount(slc, true))
                  .arg(count));
  // Tells only that OK was given; a marking that failed also ends here, after its message.
  return true;
}

// The multi-criteria customer selection dialog and its openers' protocol.
#include "customers/selection/uDRGuestScope.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "customers/registers/RegisterView.h"
#include "customers/selection/GuestScopeRun.h"
#include "customers/selection/SelectionMark.h"
#include "data/tables/CodeTables.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// Lets the operator set conditions on customers and does the marking while the dialog is still
// open, so a refused condition can be corrected on the spot. The opener sets the tables, the token
// and the text-message flag before exec(); Ok() turns the controls into condition texts, passes
// them to runGuestScope and keeps the token that comes back. done() stores the conditions on
// either way of closing. SelectCustomersByConditions wraps this: it draws the token first, adopts
// the dialog's result token if there is one, and has showSelection apply it.
constexpr const char* kGuestScopePosition = "DRGuestScope";

// A row uses either a format or a byte length, not both: the date and number rows carry length 0,
// which skips SetMaxLength, and the plain rows skip SetTextFormat.
struct ConditionLayout {
  const char* caption;
  const char* note;
  const char* format;  // TxEdit's format; "" plain
  int length;          // plain fields' length in bytes
  bool hasTo;
};
// In ScopeKey's order.
constexpr ConditionLayout kConditionLayout[kScopeKeyCount] = {
    {"고객번호", "", "", 10, true},
    {"등록일자", "(지정기간에 신규가입한 고객)", "9999.99.99", 0, true},
    {"최근거래", "(지정기간에 이용한 고객)", "9999.99.99", 0, true},
    {"휴면고객", "(지정기간에 거래가 없는 고객)", "9999.99.99", 0, true},
    {"출 발 지", "", "", 12, false},
    {"도 착 지", "", "", 12, false},
    {"드라이버", "(최근 운행 드라이버)", "", 12, false},
    {"기념일123", "", "9999.99.99", 0, true},
    {"고객주소%", "(시간소요)", "", 30, false},
    {"고객성명", "", "", 10, false},
    {"*고객분류", "", "", 10, false},
    {"회원번호", "", "", 10, true},
    {"거래횟수", "", "999,999", 0, true},
    {"거래금액", "", "99,999,999", 0, true},
};

QString conditionText(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TFormDRGuestScope::TFormDRGuestScope(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("FormDRGuestScope"));
  setWindowTitle(QStringLiteral("다중선택 조건 ( ...이면서 ...인 )"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < kScopeKeyCount; ++i) {
    const ConditionLayout& l = kConditionLayout[i];
    ConditionRow& r = rows_[size_t(i)];
    r.tick = new QCheckBox(conditionText(l.caption));
    // Makes one edit from the row's layout. Both bounds of a range come from it, so they share
    // format and length.
    auto field = [&] {
      auto* e = new TxEdit;
      if (*l.format) e->SetTextFormat(l.format);
      if (l.length) e->SetMaxLength(l.length);
      return e;
    };
    r.from = field();
    // Rows without a second bound keep a null `to`, which is why the layout and loading code below
    // tests it before use.
    if (l.hasTo) r.to = field();
    // The count and amount bounds read "... 부터 ... 까지", each word after its field.
    const bool worded = i == int(ScopeKey::DRS07) || i == int(ScopeKey::DRS08);
    auto cell = [&](TxEdit* e, const char* word, int column) {
      if (!worded) {
        grid->addWidget(e, i, column);
        return;
      }
      auto* row = new QHBoxLayout;
      row->addWidget(e);
      row->addWidget(new QLabel(QString::fromUtf8(word)));
      grid->addLayout(row, i, column);
    };
    grid->addWidget(r.tick, i, 0);
    cell(r.from, "부터", 1);
    if (r.to) cell(r.to, "까지", 2);
    if (*l.note) grid->addWidget(new QLabel(conditionText(l.note)), i, 3);
  }
  // Last trip and dormancy are opposites: ticking one unticks the other.
  QCheckBox* recent = tickBox(ScopeKey::DRS06);
  QCheckBox* dormant = tickBox(ScopeKey::DRS06X);
  // Unticking the other box fires its own toggled(false), which the `on` test ignores, so the two
  // handlers do not chase each other. Both boxes may be off at once.
  connect(recent, &QCheckBox::toggled, dormant, [dormant](bool on) {
    if (on) dormant->setChecked(false);
  });
  connect(dormant, &QCheckBox::toggled, recent, [recent](bool on) {
    if (on) recent->setChecked(false);
  });
  // Customer numbers are compared as stored: right-aligned to 10.
  for (TxEdit* e : {fromField(ScopeKey::SLM05), toField(ScopeKey::SLM05)})
    connect(e, &QLineEdit::editingFinished, e,
            [e] { e->SetText(PadLeft(TrimStr(e->Text()), 10, ' ')); });
  fromField(ScopeKey::SLM04)->installEventFilter(this);

  Gauge = new QProgressBar;
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->setValue(0);
  auto* help = new QGroupBox(QStringLiteral(" 도움말 "));
  auto* helpLines = new QVBoxLayout(help);
  helpLines->addWidget(new QLabel(QStringLiteral(
      "다중 조건에 해당되는 자료가 많은 경우, 처리시간이 소요되므로 기다리시면 됩니다.")));
  helpLines->addWidget(new QLabel(
      QStringLiteral("네트워크 사용자의 경우 서버에서 단독으로 실행하는것이 안전하고 빠릅니다.")));
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addWidget(
      new QLabel(QStringLiteral("검색항목에 별(*)표가 있는것은 테이블에서 선택하시면 됩니다.")));
  all->addWidget(new QLabel(QStringLiteral(
      "검색항목의 퍼센트(%)표시 항목은 문자열의 일부분만 입력해도 검색이 가능합니다.")));
  all->addWidget(Gauge);
  all->addLayout(okCancelButtons(this, [this] { Ok(); }));
  all->addWidget(help);

  const GuestScopeSettings s =
      loadGuestScope(guestScopeIni(context.programLogFolder()), context.now().date());
  for (int i = 0; i < kScopeKeyCount; ++i) {
    ConditionRow& r = rows_[size_t(i)];
    r.from->SetText(s.conditions[size_t(i)].from);
    if (r.to) r.to->SetText(s.conditions[size_t(i)].to);
  }
  // Dormancy first: when the file ticks both, dormancy wins.
  for (int i = kScopeKeyCount - 1; i >= 0; --i)
    if (s.conditions[size_t(i)].ticked) rows_[size_t(i)].tick->setChecked(true);
  installKeyPreview(
      this,
      [this](QObject*, QKeyEvent* key) {
        if (key->key() != Qt::Key_F12) return false;
        Ok();
        return true;
      },
      KeyEdge::Release);
  FormPositionLoad(this, kGuestScopePosition, 100, 200);
}

// Ok() and done() both read the controls through here, so the conditions that are run and those
// that are stored have had the same normalizing.
GuestScopeSettings TFormDRGuestScope::fromControls() const {
  GuestScopeSettings s;
  for (int i = 0; i < kScopeKeyCount; ++i) s.conditions[size_t(i)] = rows_[size_t(i)].read();
  return normalizeGuestScope(std::move(s));
}

// The texts are built before any table is touched, so a condition that cannot be put into words
// for the engine is told with the dialog still open and nothing marked.
void TFormDRGuestScope::Ok() {
  const GuestScopeSettings s = fromControls();
  ScopeTexts texts;
  if (xb::Status st = buildScopeTexts(s, &texts); !st) {
    ShowError(st.message());
    return;
  }
  // The run takes its tables and token from the public members, which the opener must have set by
  // now; both table pointers start as null.
  GuestScopeRun run;
  run.customers = CustomerTable;
  run.statistics = StatsTable;
  run.selectionToken = SelectionToken;
  run.smsOnly = SmsOnly;
  // The marking runs in the window's own thread, so the bar repaints only if events are processed
  // between steps. The range is set at each call because the total comes with the call.
  run.progress = [this](int done, int total) {
    Gauge->setRange(0, total);
    Gauge->setValue(done);
    QCoreApplication::processEvents();
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status st = runGuestScope(run, texts);
  // Restored before the status is looked at, so that the error box does not open under the wait
  // cursor.
  QApplication::restoreOverrideCursor();
  // Copied before the outcome is tested, because the token is handed out whether the run finished
  // or stopped.
  ResultToken = run.resultToken;
  if (st) return accept();
  ShowError(st.message());
  // A refused condition marked nothing: the operator may correct it.
  if (run.markedByStatistics == 0 && run.markedByCustomers == 0 && run.resultToken.empty()) return;
  // The run stopped after it had marked rows or produced a result token, so it is not offered for
  // correction. The opener sees a Cancel and does not adopt ResultToken.
  reject();
}

// Only a completed pick changes the class edit; leaving the picker without one keeps the text as
// it was.
void TFormDRGuestScope::pickClass() {
  TxTable picker(context_, SLWITHTableOpen);
  if (picker.Execute("SLM04", this)) fromField(ScopeKey::SLM04)->SetText(picker.Value);
}

// Enter opens the picker only while the class edit is blank, so a typed class is not overwritten.
// The key release is still passed on to the base class.
bool TFormDRGuestScope::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fromField(ScopeKey::SLM04) && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        TrimStr(fromField(ScopeKey::SLM04)->Text()).empty())
      pickClass();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormDRGuestScope::done(int result) {
  // The conditions are stored on Cancel as well.
  saveGuestScope(guestScopeIni(context_.programLogFolder()), fromControls());
  // The position is handed over as top, then left, and is read before the base class hides the
  // window.
  if (result == QDialog::Accepted) FormPositionSave(this, kGuestScopePosition, y(), x());
  QDialog::done(result);
}

bool SelectCustomersByConditions(AppContext& context, xb::Table& customers, xb::Table& statistics,
                                 std::string* token, bool smsOnly, QWidget* owner) {
  // The token must exist before the dialog is shown, because Ok() marks with it while the dialog
  // is open. If none can be drawn, the dialog does not appear.
  if (xb::Status s = drawSelectionToken(customers, kCustomerTokenDigits, token); !s) {
    ShowError(s.message());
    return false;
  }
  TFormDRGuestScope dialog(context, owner);
  // These members have to be filled between construction and exec(): the constructor does not use
  // them, but Ok() does.
  dialog.CustomerTable = &customers;
  dialog.StatsTable = &statistics;
  dialog.SelectionToken = *token;
  dialog.SmsOnly = smsOnly;
  if (dialog.exec() != QDialog::Accepted) return false;
  // An empty result must not replace the drawn token, since showSelection would then be given an
  // empty one. With a result token present, that one identifies the final selection.
  if (!dialog.ResultToken.empty()) *token = dialog.ResultToken;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors stack, so the callback takes the wait cursor off for the question and puts it
  // back afterwards. Pushes and pops stay paired, and the restore after the call removes the last
  // one.
  const xb::Status s = showSelection(customers, *token, [](const QString& q) {
    QApplication::restoreOverrideCursor();
    const bool yes = AskYesNo(q);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
  });
  QApplication::restoreOverrideCursor();
  if (!s) ShowError(s.message());
  // The answer reflects the OK alone: the customers are already marked, even if showing the
  // selection failed.
  return true;
}

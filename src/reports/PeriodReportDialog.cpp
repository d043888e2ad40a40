// The period report dialogs' frame.
#include "reports/PeriodReportDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

PeriodReportDialog::PeriodReportDialog(AppContext& context, const QString& caption,
                                       const QString& objectName, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(objectName);
  setWindowTitle(caption);
  // The scope gets the same pressOk as the OK button and the F12 key, so the three ways to confirm
  // do the same thing.
  scope_ = new PeriodScope(context.now().date(), [this] { pressOk(); });
  conditions_ = new QFormLayout;
  auto* all = new QVBoxLayout(this);
  all->addWidget(scope_);
  all->addLayout(conditions_);
  all->addLayout(okCancelButtons(this, [this] { pressOk(); }));
  installKeyPreview(this, [this](QObject*, QKeyEvent* key) {
    if (key->key() != Qt::Key_F12) return false;
    // Both press and release of F12 are answered with true, but only the release starts the
    // report, so one stroke does not start it twice.
    if (key->type() == QEvent::KeyRelease) pressOk();
    return true;
  });
}

void PeriodReportDialog::pressOk() { print(); }

void PeriodReportDialog::addCondition(const QString& label, QWidget* field) {
  conditions_->addRow(label, field);
}

// Returns the read-only field so the caller can show the chosen value in it. clear is connected
// without a check, so it must be a real function, while pick may be empty.
QLineEdit* PeriodReportDialog::addChoice(const QString& label, const QString& objectName,
                                         std::function<void()> pick, std::function<void()> clear) {
  auto* shown = new QLineEdit;
  shown->setObjectName(objectName);
  shown->setReadOnly(true);
  auto* table = new QPushButton(QStringLiteral("테이블"));
  auto* blank = new QPushButton(QStringLiteral("공 백"));
  for (QPushButton* b : {table, blank}) {
    // Without this, Enter in the dialog could press one of these buttons instead of OK.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  // Without a pick function the button stays visible but disabled. The test must come before the
  // next line, which moves pick away.
  table->setEnabled(static_cast<bool>(pick));
  if (pick) connect(table, &QPushButton::clicked, this, std::move(pick));
  connect(blank, &QPushButton::clicked, this, std::move(clear));
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(shown);
  line->addWidget(table);
  line->addWidget(blank);
  addCondition(label, row);
  return shown;
}

// The earlier filter is taken off before the new one is set. On failure the user sees the reason
// and the caller gets false, so that it can stop before printing.
bool PeriodReportDialog::applyFilter(xb::Table& table, const std::string& filter) {
  table.setFilter({});
  const xb::Status status = table.setFilter(filter);
  if (status) return true;
  ShowError(QStringLiteral("조건을 적용할 수 없어 출력하지 않았습니다.\n%1").arg(status.message()));
  return false;
}

// The period report dialogs' frame.
#include "reports/periods/PeriodReportDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "customers/shops/uCorpSeek.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "reports/charts/DailySales.h"
#include "reports/charts/TeeBasic.h"

// Builds the frame of a period report dialog and the table steps its derived dialogs share. The
// constructor stacks the scope box, an empty form for conditions and the buttons; derived dialogs
// fill the form through the add... methods. OK and F12 both end in pressOk(), which calls the
// derived print(). For tables, ensureOpen() and applyFilter() show their own errors and answer
// false, so a caller only has to stop.
PeriodReportDialog::PeriodReportDialog(AppContext& context, const QString& caption,
                                       const QString& objectName, QWidget* parent)
    : QDialog(parent), context_(context) {
  passKeyReleasesToWindow(this);
  setObjectName(objectName);
  setWindowTitle(caption);
  // Enter past the dates goes to OK and stops there: printing takes F12
  // or a click.
  scope_ = new PeriodScope(context.now().date(), [this] {
    // The button is looked up after the scope box is built, so it is still null if this runs
    // during construction.
    if (okButton_) okButton_->setFocus(Qt::TabFocusReason);
  });
  conditions_ = new QFormLayout;
  auto* all = new QVBoxLayout(this);
  all->addWidget(scope_);
  all->addLayout(conditions_);
  QHBoxLayout* buttons = okCancelButtons(this, [this] { pressOk(); });
  all->addLayout(buttons);
  // Found by its object name: under another name the pointer stays null and Enter past the dates
  // moves nowhere.
  okButton_ = findChild<QPushButton*>(QStringLiteral("BitBtnOK"));
}

void PeriodReportDialog::keyReleaseEvent(QKeyEvent* event) {
  // Releases in the fields reach here through passKeyReleasesToWindow.
  if (event->key() == Qt::Key_F12) {
    pressOk();
    // F12 is used up here and does not reach the base class.
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void PeriodReportDialog::pressOk() { print(); }

void PeriodReportDialog::addCondition(const QString& label, QWidget* field) {
  conditions_->addRow(label, field);
}

QLineEdit* PeriodReportDialog::addChoice(const QString& label, const QString& objectName,
                                         std::function<void()> pick, std::function<void()> clear) {
  auto* shown = new QLineEdit;
  shown->setObjectName(objectName);
  shown->setReadOnly(true);
  auto* table = new QPushButton(QStringLiteral("테이블"));
  auto* blank = new QPushButton(QStringLiteral("공 백"));
  for (QPushButton* b : {table, blank}) {
    // Otherwise a QDialog may let Enter press one of these buttons; without focus they also stay
    // out of the Tab order.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  // An unset `pick` is never connected, since calling an empty std::function throws.
  table->setEnabled(static_cast<bool>(pick));
  if (pick) connect(table, &QPushButton::clicked, this, std::move(pick));
  connect(blank, &QPushButton::clicked, this, std::move(clear));
  addCondition(label, inRow({shown, table, blank}));
  return shown;
}

QWidget* PeriodReportDialog::inRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) line->addWidget(w);
  return row;
}

QLineEdit* PeriodReportDialog::addShopChoice(
    std::function<void(const std::string&, const std::string&)> choose) {
  return addChoice(
      QStringLiteral("업  소"), QStringLiteral("xEditCorp"),
      [this, choose] {
        // Blanked before the search opens, so a cancelled search leaves no shop chosen rather than
        // the former one.
        choose({}, {});
        TFormCorpSeek search(context_, this);
        if (search.exec() == QDialog::Accepted) choose(search.ResultNumber, search.ResultName);
      },
      [choose] { choose({}, {}); });
}

QRadioButton* PeriodReportDialog::addSourceChoice() {
  auto* box = new QGroupBox(QStringLiteral("자료 선택"));
  auto* receptions = new QRadioButton(QStringLiteral("접수자료"));
  auto* closed = new QRadioButton(QStringLiteral("마감자료"));
  receptions->setObjectName(QStringLiteral("RadioButtonDRD"));
  closed->setObjectName(QStringLiteral("RadioButtonDRH"));
  receptions->setChecked(true);
  auto* row = new QHBoxLayout(box);
  row->addWidget(receptions);
  row->addWidget(closed);
  conditions_->addRow(box);
  // The two buttons share the box as parent and so exclude each other; this one unchecked means
  // the receptions are chosen.
  return closed;
}

void PeriodReportDialog::orderByDateInScope(xb::Table& table, const std::string& dateTag) {
  // The tag comes before the bounds, which are keys of that date order.
  table.setOrder(dateTag);
  const auto [low, high] = reports::scopeBounds(scope_->scope(), scope_->dates());
  table.setScope(low, high);
}

void PeriodReportDialog::showDailyChart(xb::Table& table, const std::string& prefix,
                                        const std::string& filter, const std::string& title,
                                        const std::string& driver, const std::string& restoreTag) {
  reports::DailySales sales;
  bool built = false;
  // A refused filter or a failed read leaves `built` false but still passes through the clean-up
  // below, so the table gets its order back on each path.
  if (applyFilter(table, filter)) {
    orderByDateInScope(table, prefix + "04");
    const xb::Status status = reports::dailySales(table, prefix, &sales);
    if (status)
      built = true;
    else
      ShowError(status.message());
  }
  (void)table.setFilter({});  // clearing cannot be refused
  table.setOrder(restoreTag);
  // The error has already been shown by now. From here the chart uses only the sums in `sales`, so
  // the table can be restored before the window opens.
  if (!built) return;
  TDemoForm chart(this);
  chart.setWindowTitle(driver.empty() ? windowTitle()
                                      : windowTitle() + " - " + cp949::toQString(driver));
  chart.ShowAllPoints = true;
  for (const reports::ChartPoint& day : sales.days) {
    // Label and value are added in pairs, so the same index in both lists means the same day.
    chart.Labels.push_back(day.label);
    chart.Values.push_back(day.value);
  }
  chart.CategoryCaption = cp949::fromUtf8Lossy("운행일자");
  chart.ChartTitle = reports::dailySalesTitle(title, sales);
  chart.exec();
}

bool PeriodReportDialog::ensureOpen(xb::Table& table, TableOpen open) {
  if (table.isOpen()) return true;
  const xb::Status status = open(table, context_.dataFolder());
  if (status) return true;
  ShowError(status.message());
  return false;
}

bool PeriodReportDialog::applyFilter(xb::Table& table, const std::string& filter) {
  (void)table.setFilter({});  // clearing cannot be refused
  // The old filter is gone by now, so after a refusal the table no longer holds the caller's
  // condition; going on regardless could print rows outside it.
  const xb::Status status = table.setFilter(filter);
  if (status) return true;
  ShowError(QStringLiteral("조건을 적용할 수 없어 출력하지 않았습니다.\n%1").arg(status.message()));
  return false;
}

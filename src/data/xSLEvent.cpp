// The change-log viewer window.
#include "data/xSLEvent.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "data/ChangeLog.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Shows the change log in a read-only grid. The constructor only builds the widgets; showEvent()
// opens the table, copies its rows into the model and selects the last one, and done() closes the
// table again. Between those two the grid draws from the copied strings, not from the table, so
// later log entries appear only when the window is closed and shown again.
constexpr int kColumns = 6;
// The position here is the grid column: load() stores field c at place c, so kTitles has to keep
// the same order.
const char* const kFields[kColumns] = {"SLEVENT01", "SLEVENT02", "SLEVENT03",
                                       "SLEVENT04", "SLEVENT05", "SLEVENT06"};
const char* const kTitles[kColumns] = {"eDate", "eTime", "eDB", "eJob", "eBefore", "eAfter"};
}  // namespace

// The log's rows as read when the window opened (the viewer never edits).
class TFormSLEvent::Model : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void load(xb::Table& log) {
    beginResetModel();
    rows_.clear();
    // A failing goTop() or skip() ends the loop just as the end of the table does, and the rows
    // read so far stay.
    for (xb::Status s = log.goTop(); s && !log.eof(); s = log.skip(1)) {
      std::array<QString, kColumns> row;
      for (int c = 0; c < kColumns; ++c) row[c] = cp949::toQString(log.getTrimmed(kFields[c]));
      rows_.push_back(std::move(row));
    }
    endResetModel();
  }

  // A valid parent is a cell, and cells have no children; this keeps the model a flat table.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return rows_[index.row()][index.column()];
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return QString::fromLatin1(kTitles[section]);
    // Row headings count from 1, so section 0 shows 1.
    return section + 1;
  }

 private:
  std::vector<std::array<QString, kColumns>> rows_;
};

TFormSLEvent::TFormSLEvent(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent),
      dataFolder_(std::move(dataFolder)),
      log_(std::make_unique<xb::Table>()),
      model_(new Model(this)),
      DBGrid(new QTableView(this)),
      BitBtnExit(new QPushButton(QStringLiteral("닫기"), this)) {
  setWindowTitle(QStringLiteral("이벤트관리자"));
  DBGrid->setObjectName(QStringLiteral("DBGrid"));
  BitBtnExit->setObjectName(QStringLiteral("BitBtnExit"));
  DBGrid->setModel(model_);
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid->horizontalHeader()->setStretchLastSection(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnExit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DBGrid);
  layout->addLayout(buttons);
  resize(640, 480);

  connect(BitBtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSLEvent::~TFormSLEvent() = default;

void TFormSLEvent::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The open table marks the load as done: a window hidden and shown again without done() keeps
  // its rows and selection.
  if (log_->isOpen()) return;
  if (xb::Status s = SLEVENTTableOpen(*log_, dataFolder_); !s) {
    ShowError(s.message());
    return;
  }
  model_->load(*log_);
  // With 3 rows the current line becomes index 2; an empty log has no line to select.
  if (int rows = model_->rowCount(); rows > 0) {
    const QModelIndex last = model_->index(rows - 1, 0);
    DBGrid->setCurrentIndex(last);
    DBGrid->scrollTo(last);
  }
}

// QDialog brings both the button's reject() and the closing of the window here, so the next
// showEvent() finds the table closed and loads afresh.
void TFormSLEvent::done(int result) {
  log_->close();
  QDialog::done(result);
}

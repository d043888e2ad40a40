// The route fares grid's model.
#include "dispatch/reception/RouteFareModel.h"

#include <QColor>

#include "dispatch/reception/RouteFares.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {
// In the window's order; fields of the number columns right-aligned.
const char* const kFields[] = {"DRC12", "DRC22", "DRC05", "DRC03", "DRC04", "DRC06"};
// Has to match the number of entries in kFields: setData() turns away columns from this number on
// before it uses the column as an index.
const int kColumns = 6;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The entries keep the order of kFields, because post() and setData() take a cell's column number
// as the index there. Moving a column here alone would send its text to another field.
std::vector<TableColumn> fareColumns() {
  return {{kFields[0], QStringLiteral("출발지명"), 12},
          {kFields[1], QStringLiteral("도착지명"), 12},
          {kFields[2], QStringLiteral("요금(원)"), 9, WidthUnit::Characters, kRight, formatNumber},
          {kFields[3], QStringLiteral("거리(Km)"), 7, WidthUnit::Characters, kRight, formatNumber},
          {kFields[4], QStringLiteral("시간(분)"), 7, WidthUnit::Characters, kRight, formatNumber},
          {kFields[5], QStringLiteral("구분"), 5, WidthUnit::Characters, kLeft, formatTrimmed}};
}

// Moves the cursor to the record. One that cannot be reached counts as gone, as a deleted one
// does.
bool rowGone(xb::Table& drc, uint32_t recNo) { return !drc.goTo(recNo).isOk() || drc.deleted(); }
}  // namespace

RouteFareModel::RouteFareModel(xb::Table& drc, QObject* parent)
    : TableModel(drc, fareColumns(), parent), drc_(drc) {}

void RouteFareModel::setFirstColumnMarked(bool marked) { marked_ = marked; }

// A new row has no record yet and sits just behind the table's rows: with 5 of them it is row 5.
// An existing row is found by its record number, so the answer holds after the rows were read
// again in another order.
int RouteFareModel::draftRow() const {
  if (!draft_.active) return -1;
  return draft_.recNo == 0 ? TableModel::rowCount() : rowOf(draft_.recNo);
}

QModelIndex RouteFareModel::refusedCell() const {
  for (const auto& [column, cell] : draft_.cells)
    if (!cell.refusal.isEmpty()) return index(draftRow(), column);
  return {};
}

int RouteFareModel::insertDraft() {
  // The base class's count, taken before the draft exists; the override adds the new row as soon
  // as draft_ is set, which therefore happens between beginInsertRows() and endInsertRows().
  const int row = TableModel::rowCount();
  beginInsertRows({}, row, row);
  draft_ = Draft{true, 0, {}};
  endInsertRows();
  return row;
}

xb::Status RouteFareModel::post(uint32_t* written) {
  *written = 0;
  // Stops before the table is touched and leaves the draft as it was, so the other cells typed are
  // kept as well.
  if (const QModelIndex refused = refusedCell(); refused.isValid())
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             draft_.cells.at(refused.column()).refusal);
  std::vector<RouteCell> cells;
  for (const auto& [column, cell] : draft_.cells) {
    std::string text;
    cp949::fromQString(cell.text, &text);  // encodable: refused at setData otherwise
    cells.push_back({kFields[column], text});
  }
  xb::Status s;
  if (draft_.active && !cells.empty()) {
    s = postRouteRow(drc_, draft_.recNo, cells);
    if (s.isOk()) *written = drc_.recNo();
  }
  // After a failure the draft stays for another try, unless its record is gone and there is
  // nothing left to write to. A new row has record number 0 and skips that lookup.
  if (s.isOk() || (draft_.recNo != 0 && rowGone(drc_, draft_.recNo))) forget();
  refresh();
  return s;
}

void RouteFareModel::cancel() {
  forget();
  refresh();
}

void RouteFareModel::forget() { draft_ = Draft{}; }

int RouteFareModel::rowCount(const QModelIndex& parent) const {
  const bool newRow = draft_.active && draft_.recNo == 0;
  return TableModel::rowCount(parent) + (newRow && !parent.isValid() ? 1 : 0);
}

Qt::ItemFlags RouteFareModel::flags(const QModelIndex& index) const {
  return TableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant RouteFareModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && index.column() == 0)
    return QColor(marked_ ? Qt::yellow : Qt::white);
  // The editor starts from the text shown, the same text setData() compares with to tell an
  // unchanged cell.
  if (role == Qt::EditRole) role = Qt::DisplayRole;
  // Cells typed but not yet posted cover the table's values; the row's other cells, and roles not
  // answered here, fall through to the base class.
  if (draft_.active && index.row() == draftRow()) {
    const auto cell = draft_.cells.find(index.column());
    if (cell != draft_.cells.end()) {
      if (role == Qt::DisplayRole) return cell->second.text;
      if (role == Qt::ForegroundRole && !cell->second.refusal.isEmpty()) return QColor(Qt::red);
      if (role == Qt::ToolTipRole) return cell->second.refusal;
    }
  }
  return TableModel::data(index, role);
}

bool RouteFareModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() >= kColumns) return false;
  const QString text = value.toString();
  // The first changed cell of a row starts its draft; later cells of that row join it.
  if (!draft_.active || index.row() != draftRow()) {
    if (text == data(index, role).toString()) return false;  // the editor closed unchanged
    // The window posts a row before the operator changes another.
    if (draft_.active || recNo(index.row()) == 0) return false;
    draft_ = Draft{true, recNo(index.row()), {}};
  } else if (const auto kept = draft_.cells.find(index.column());
             kept != draft_.cells.end() && kept->second.text == text) {
    return true;  // handed in again as it was: told once is enough
  }
  std::string bytes;
  xb::Status check = cp949::fromQString(text, &bytes)
                         ? checkRouteCell(kFields[index.column()], bytes)
                         : xb::Status::error(xb::StatusCode::InvalidArgument,
                                             cp949::unencodableMessage());
  // A refused text is stored with its reason, so the grid goes on showing it and post() stops at
  // it. A later accepted text replaces both and clears the refusal.
  draft_.cells[index.column()] = Cell{text, check.isOk() ? QString() : check.message()};
  emit dataChanged(index, index);
  if (!check.isOk()) emit cellRefused(index, check.message());
  return true;
}

// The attendance grid's model.
#include "dispatch/attendance/AttendanceModel.h"

#include <QColor>

#include "dispatch/attendance/AttendanceMonth.h"
#include "dispatch/EditedCell.h"

namespace {
// Lays a month table out as a name column, 31 day columns and two count columns. A day's column
// number equals the day itself, and the field names, the Sunday test and the editing rule all rest
// on that. Display goes through TableModel with colours added on top, while an edit leaves through
// writeEditedCell for a single field of a single record.
const Qt::Alignment kCountAlign = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kDayAlign = Qt::AlignCenter;

std::vector<TableColumn> attendanceColumns() {
  std::vector<TableColumn> columns{{"DRMON02", QStringLiteral("드라이버"), 10}};
  // The push order fixes the column numbers: the name is 0 and the days fill 1 to 31, which puts
  // DRMON03 at kLateColumn (32) and DRMON04 at kAbsentColumn (33).
  for (int day = 1; day <= 31; ++day)
    columns.push_back({attendance::dayField(day), QString::asprintf("%02d", day), 3,
                       WidthUnit::Characters, kDayAlign, formatTrimmed});
  columns.push_back({"DRMON03", QStringLiteral("지각"), 4, WidthUnit::Characters, kCountAlign});
  columns.push_back({"DRMON04", QStringLiteral("결근"), 4, WidthUnit::Characters, kCountAlign});
  return columns;
}
}  // namespace

AttendanceModel::AttendanceModel(xb::Table& month, QObject* parent)
    : TableModel(month, attendanceColumns(), parent), month_(month) {}

void AttendanceModel::setSundays(const std::set<int>& days) {
  sundays_ = days;
  emit headerDataChanged(Qt::Horizontal, kFirstDay, kLateColumn - 1);
  // An empty model has no last row to name, so the cell signal is left out and only the header is
  // told.
  if (rowCount() > 0) emit dataChanged(index(0, kFirstDay), index(rowCount() - 1, kLateColumn - 1));
}

std::string AttendanceModel::fieldOf(int column) {
  if (column == 0) return "DRMON02";
  if (column == kLateColumn) return "DRMON03";
  if (column == kAbsentColumn) return "DRMON04";
  return isDayColumn(column) ? attendance::dayField(column) : std::string();
}

bool AttendanceModel::isSunday(int column) const {
  return isDayColumn(column) && sundays_.count(column) != 0;
}

Qt::ItemFlags AttendanceModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = TableModel::flags(index);
  return isDayColumn(index.column()) ? base | Qt::ItemIsEditable : base;
}

QVariant AttendanceModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && !isDayColumn(index.column())) return QColor(Qt::yellow);
  if (role == Qt::ForegroundRole && isSunday(index.column())) return QColor(Qt::red);
  // The editor opens with the same text the cell displays.
  if (role == Qt::EditRole) role = Qt::DisplayRole;
  return TableModel::data(index, role);
}

QVariant AttendanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && isSunday(section))
    return QColor(Qt::red);
  return TableModel::headerData(section, orientation, role);
}

bool AttendanceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Checked here as well as in flags(), because setData can be called without an editor.
  if (role != Qt::EditRole || !isDayColumn(index.column())) return false;
  const std::string field = fieldOf(index.column());
  // Stores the text as typed, so a "1" stays "1" until normalizeAndRecount turns it into the late
  // mark.
  return writeEditedCell(*this, index.row(), value, [&](uint32_t recNo, const std::string& text) {
    return attendance::setField(month_, recNo, field, text);
  });
}

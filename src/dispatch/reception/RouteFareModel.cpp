// The route fares grid's model.
#include "dispatch/reception/RouteFareModel.h"

#include <QColor>

#include "dispatch/EditedCell.h"
#include "dispatch/reception/RouteFares.h"

namespace {
// In the window's order; fields of the number columns right-aligned.
const char* const kFields[] = {"DRC12", "DRC22", "DRC05", "DRC03", "DRC04", "DRC06"};
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

std::vector<TableColumn> fareColumns() {
  return {{kFields[0], QStringLiteral("출발지명"), 12},
          {kFields[1], QStringLiteral("도착지명"), 12},
          {kFields[2], QStringLiteral("요금(원)"), 9, WidthUnit::Characters, kRight, formatNumber},
          {kFields[3], QStringLiteral("거리(Km)"), 7, WidthUnit::Characters, kRight, formatNumber},
          {kFields[4], QStringLiteral("시간(분)"), 7, WidthUnit::Characters, kRight, formatNumber},
          {kFields[5], QStringLiteral("구분"), 5, WidthUnit::Characters, kLeft, formatTrimmed}};
}
}  // namespace

RouteFareModel::RouteFareModel(xb::Table& drc, QObject* parent)
    : TableModel(drc, fareColumns(), parent), drc_(drc) {}

void RouteFareModel::setFirstColumnMarked(bool marked) { marked_ = marked; }

Qt::ItemFlags RouteFareModel::flags(const QModelIndex& index) const {
  return TableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant RouteFareModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && index.column() == 0)
    return QColor(marked_ ? Qt::yellow : Qt::white);
  if (role == Qt::EditRole) role = Qt::DisplayRole;
  return TableModel::data(index, role);
}

bool RouteFareModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() < 0 || index.column() >= 6) return false;
  const char* field = kFields[index.column()];
  return writeEditedCell(*this, index.row(), value, [&](uint32_t recNo, const std::string& text) {
    return setRouteCell(drc_, recNo, field, text);
  });
}

// The desk's list columns and colours.
#include "dispatch/desk/DeskListModel.h"

#include <QColor>

#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Supplies the reception grid's columns and its one colour rule; texts and the other roles come
// from TableModel. The constant below is the zero-based place of DRD07 in deskColumns() (DRD04 0,
// DRD15 1, DRD02 2, DRD12 3, DRD07 4), and kVehicleColumn, 5, counts the same way, so inserting or
// moving a column ahead of them means changing both numbers. data() reads the reservation's text
// back through the base class to pick the colour.
constexpr int kReservationColumn = 4;

std::vector<TableColumn> deskColumns() {
  return {
      textColumn("DRD04", "접수일자", 10),
      textColumn("DRD15", "접수", 5),
      textColumn("DRD02", "고객성명", 10),
      textColumn("DRD12", "휴대폰번호", 13),
      // As stored: the leading blank of a time without a reservation decides
      // the colour.
      {"DRD07", QStringLiteral("예약"), 5, WidthUnit::Characters, Qt::AlignLeft | Qt::AlignVCenter,
       formatRaw},
      textColumn("DRD03", "차량번호", 12),
      amountColumn("DRD44", QStringLiteral("소요"), 4),
      textColumn("DRD10", "드라이버", 8),
      textColumn("DRD32", "지시", 4),
      textColumn("DRD34", "확인", 4),
      textColumn("DRD06", "출발지", 10),
      // The fare and destination stay in sight on the desk's screen.
      shownByItsStart(textColumn("DRM01", "출발 위치", 16)),
      textColumn("DRD08", "도착지", 10),
      amountColumn("DRD11", QStringLiteral("운행요금"), 9),
      textColumn("DRD41", "서비스", 4),
      textColumn("DRD33", "접수담당", 8),
      amountColumn("DRD24", QStringLiteral("추가/대기"), 8),
      amountColumn("DRD14", QStringLiteral("   입금액"), 9),
      textColumn("DRD16", "입금일자", 10),
      textColumn("DRD13", "업소명", 12),
      amountColumn("DRD23", QStringLiteral("업소지급"), 8),
      {"", QStringLiteral("비고(취소시 사유)"), 15, WidthUnit::Characters,
       Qt::AlignLeft | Qt::AlignVCenter,
       [](std::string_view, const xb::Table& row) {
         return cp949::toQString(row.getMemo("DRD21")).trimmed();
       }},
      {"", QStringLiteral("취소"), 4, WidthUnit::Characters, Qt::AlignLeft | Qt::AlignVCenter,
       [](std::string_view, const xb::Table& row) {
         // Compares with exactly "Y"; another value leaves the cell empty.
         return row.getTrimmed("DRD20") == "Y" ? QStringLiteral("취소") : QString();
       }},
  };
}

}  // namespace

DeskListModel::DeskListModel(xb::Table& list, QObject* parent)
    : TableModel(list, deskColumns(), parent) {}

QVariant DeskListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::ForegroundRole || !index.isValid()) return TableModel::data(index, role);
  // Takes the reservation cell of the same row whichever column is being painted, so the whole row
  // changes colour. "14:30" gives red, while " 4:30" or an empty cell falls through to the default
  // colour below.
  const QString reservation =
      TableModel::data(this->index(index.row(), kReservationColumn), Qt::DisplayRole).toString();
  if (!reservation.isEmpty() && !reservation.startsWith(QLatin1Char(' '))) return QColor(Qt::red);
  return {};
}

// Grid columns of the caller-ID log.
#include "dispatch/callerid/CidLogModel.h"

#include <QString>
#include <string_view>

#include "dispatch/callerid/CidLogRow.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// The texts are shown as stored, trailing blanks included.
TableColumn stored(const char* field, const QString& caption) {
  return {field, caption, 0, WidthUnit::Characters, Qt::AlignLeft | Qt::AlignVCenter, formatRaw};
}

// A calculated column is as wide as the bytes it shows: narrower, its text
// would wrap to a second line the row has no room for.
TableColumn computed(const QString& caption, int bytes, CellFormat format) {
  return {"",
          caption,
          bytes,
          WidthUnit::Characters,
          Qt::AlignLeft | Qt::AlignVCenter,
          std::move(format)};
}

constexpr int kDepartureBytes = 30;

QString departure(std::string_view, const xb::Table& log) {
  return cp949::toQString(cp949::leftBytes(log.getMemo("MEMO2"), kDepartureBytes));
}

QString callerName(std::string_view, const xb::Table& log) {
  CidLogRow row;
  row.code = log.getString("CODE");
  if (!row.code.empty() && row.code.find_first_not_of(' ') != std::string::npos)
    row.memo = log.getMemo("MEMO");  // only a known caller's card holds a name
  return cp949::toQString(cidLogNameColumn(row));
}

}  // namespace

std::vector<TableColumn> cidLogColumns() {
  return {stored("DATE", QStringLiteral("년월일")),
          stored("TIME", QStringLiteral("발신시간")),
          stored("COM", QStringLiteral("채널")),
          stored("TEL", QStringLiteral("발신번호")),
          computed(QStringLiteral("출발지 정보"), kDepartureBytes, departure),
          computed(QStringLiteral("고객성명"), kCidLogNameBytes, callerName),
          stored("STAT", QStringLiteral("처리상태")),
          stored("OPNAME", QStringLiteral("처리담당"))};
}

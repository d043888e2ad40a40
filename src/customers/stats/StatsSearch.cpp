// The statistics lists' quick search.
#include "customers/stats/StatsSearch.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

// Indexed by the value of StatsSearchItem, so the order must stay Name, Vehicle, Class, Number.
const char* const kItemFields[] = {"SLM01", "SLM02", "SLM04", "SLM05"};

QString notFound() { return QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"); }

}  // namespace

xb::Status searchStatistics(xb::Table& drs, const std::string& scopeFilter, StatsSearchItem item,
                            std::string_view text, StatsSearchResult* result) {
  *result = {};
  const std::string field = kItemFields[int(item)];
  std::string value = TrimStr(text);
  drs.setOrder(field);
  if (xb::Status s = drs.setFilter(scopeFilter); !s) return s;
  if (item == StatsSearchItem::Number) {
    // The key must have the width of the stored number: 1234 is sought as six blanks and 1234.
    if (xb::Status s = drs.seek(PadLeft(value, 10, ' '), false); !s) return s;
    if (!drs.found() || drs.deleted()) {
      result->message = QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요");
      return xb::Status::ok();
    }
    result->recNo = drs.recNo();
    result->hits = 1;
    return xb::Status::ok();
  }
  // Done before the empty test, so a class typed as blanks only is refused there too.
  if (item == StatsSearchItem::Class) value = RemoveChar(value, ' ');
  if (value.empty()) {
    result->message = QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    return xb::Status::ok();
  }
  // The $ operator finds the text anywhere in the field. The list's filter goes in parentheses so
  // that its own operators cannot regroup with the conditions before it.
  std::string filter = xb::quoteLiteral(value) + " $ " + field + " .and. .NOT. DELETED()";
  if (!scopeFilter.empty()) filter += " .and. (" + scopeFilter + ")";
  if (xb::Status s = drs.setFilter(filter); !s) return s;
  uint32_t hits = 0;
  if (xb::Status s = drs.countWhere(".T.", &hits); !s) return s;
  result->hits = int(hits);
  if (hits == 1) {
    if (xb::Status s = drs.goTop(); !s) return s;
    result->recNo = drs.recNo();
  }
  // Several hits return here with the narrow filter still on. None or one goes on to restore the
  // list's filter, and the record number already stored stays valid under it.
  if (hits != 1 && hits != 0) {
    result->message = QStringLiteral("해당자료가 %1개 존재합니다.").arg(hits);
    return drs.goTop();
  }
  if (hits == 0) result->message = notFound();
  return drs.setFilter(scopeFilter);
}

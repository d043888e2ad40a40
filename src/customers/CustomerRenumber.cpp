// The renumbering unit of work.
#include "customers/CustomerRenumber.h"

#include <string>
#include <vector>

#include "common/NumberChange.h"
#include "customers/PictureFile.h"
#include "data/ChangeLog.h"
#include "data/CustomerTables.h"
#include "data/TripTables.h"
#include "data/UnitOfWork.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Moves a customer from one number to another in the card and in the three tables whose rows carry
// the number. The rows are gathered before the locks, locked by record number, and then gathered
// and compared again once the locks are held. Only after these checks do the updates and the log
// entry go into one unit of work, which a single commit completes. The picture file follows after
// the commit.
xb::Status refuse(const QString& text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, text);
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// One table whose rows keyed by the customer number are carried.
struct Carried {
  xb::Table table;
  const char* tag;    // the tag whose key begins with the number
  const char* field;  // the number's field
  // Filled before the locks are taken and compared with a second gathering once they are held.
  std::vector<uint32_t> rows;
};

// The live rows of `c` whose number field holds `number`, by the tag.
xb::Status gather(Carried& c, std::string_view number, std::vector<uint32_t>* rows) {
  rows->clear();
  // seek and skip follow the current order, so the tag has to be set before either runs.
  if (!c.table.setOrder(c.tag)) return refuse(QStringLiteral("%1 태그가 없습니다.").arg(c.tag));
  if (xb::Status s = c.table.seek(number); !s) return s;
  // Rows with the same number stand together in the tag's order, so the walk can stop at the first
  // row that holds another one.
  while (!c.table.eof() && c.table.getString(c.field) == number) {
    if (!c.table.deleted()) rows->push_back(c.table.recNo());
    if (xb::Status s = c.table.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace

xb::Status renumberCustomer(const std::filesystem::path& folder, const RenumberRequest& request,
                            const QDateTime& now) {
  const std::string oldNo(request.oldNumber);
  const std::string newNo(request.newNumber);
  // Rows without a number all share the blank value, so carrying them would mix the rows of
  // different customers.
  if (blank(oldNo))
    return refuse(QStringLiteral("고객번호가 비어 있는 고객은 번호를 변경할 수 없습니다."));
  if (blank(newNo)) return refuse(QStringLiteral("새 고객번호가 비어 있습니다."));

  xb::Table drm, log;
  Carried drs{{}, "SLM05", "SLM05", {}}, drh{{}, "DRH01", "DRH01", {}},
      drd{{}, "DRD01", "DRD01", {}};
  if (xb::Status s = DRMTableOpen(drm, folder); !s) return s;
  if (xb::Status s = DRSTableOpen(drs.table, folder); !s) return s;
  if (xb::Status s = DRHTableOpen(drh.table, folder); !s) return s;
  if (xb::Status s = DRDTableOpen(drd.table, folder); !s) return s;
  if (xb::Status s = SLEVENTTableOpen(log, folder); !s) return s;

  Carried* carried[] = {&drs, &drh, &drd};
  data::UnitOfWork unit(folder);
  // A card save appends under DRM's table lock: holding it keeps the new
  // number free from the check to the write.
  unit.lockTable(drm);
  unit.lockTable(log);
  for (Carried* c : carried) {
    // The rows to lock must be named before begin, and only this first look, made without locks,
    // can tell which they are.
    if (xb::Status s = gather(*c, oldNo, &c->rows); !s) return s;
    for (uint32_t row : c->rows) unit.lockRow(c->table, row);
  }
  if (xb::Status s = unit.begin(); !s)
    return xb::Status::error(
        s.code(), QStringLiteral("다른 곳에서 사용 중인 자료가 있어 번호를 변경하지 못했습니다. "
                                 "아무것도 바뀌지 않았습니다.\n%1")
                      .arg(s.message()));

  // Under the locks: the card, the new number and the gathered rows again.
  if (xb::Status s = drm.goTo(request.cardRecNo);
      !s || drm.deleted() || drm.getString("SLM05") != oldNo)
    return refuse(
        QStringLiteral("다른 사용자가 이 고객을 삭제했거나 번호를 바꾸었습니다. "
                       "아무것도 바뀌지 않았습니다."));
  if (numberInUse(drm, "SLM05", newNo))
    return refuse(QStringLiteral("고객번호 %1은(는) 그사이 다른 곳에서 등록되었습니다. "
                                 "아무것도 바뀌지 않았습니다.")
                      .arg(QString::fromStdString(trimmed(newNo))));
  for (Carried* c : carried) {
    std::vector<uint32_t> again;
    if (xb::Status s = gather(*c, oldNo, &again); !s) return s;
    // Both lists come in the tag's order, so a row added or removed in between makes them differ:
    // {12, 40} against {12, 40, 57} refuses. Without this check the added row would keep the old
    // number.
    if (again != c->rows)
      return refuse(
          QStringLiteral("그사이 이 고객의 거래가 추가되었습니다. 다시 시도하세요. "
                         "아무것도 바뀌지 않았습니다."));
  }

  // update is given no record number, so the cursor is put back on the card after the number
  // check.
  if (xb::Status s = drm.goTo(request.cardRecNo); !s) return s;
  if (xb::Status s =
          unit.update(drm, data::RowChange().expectText("SLM05", oldNo).setText("SLM05", newNo));
      !s)
    return s;
  for (Carried* c : carried) {
    // Goes by the gathered record numbers and not along the tag: writing the new number changes
    // the row's key, which would upset a walk in that order.
    for (uint32_t row : c->rows) {
      if (xb::Status s = c->table.goTo(row); !s) return s;
      const data::RowChange change =
          data::RowChange().expectText(c->field, oldNo).setText(c->field, newNo);
      if (xb::Status s = unit.update(c->table, change); !s) return s;
    }
  }
  if (xb::Status s = unit.append(
          log, data::changeLogRow("DRM", cp949::fromUtf8Lossy("변경"), oldNo, newNo, now));
      !s)
    return s;
  if (xb::Status s = unit.commit(); !s) return s;

  // The new number already stands in the tables, so a failed rename, as for a customer without a
  // picture, does not turn the result into an error. The padded number "        12" belongs to the
  // name "M12".
  std::error_code ignored;
  std::filesystem::rename(picturePath(folder, "M" + trimmed(oldNo), ".OLE"),
                          picturePath(folder, "M" + trimmed(newNo), ".OLE"), ignored);
  return xb::Status::ok();
}

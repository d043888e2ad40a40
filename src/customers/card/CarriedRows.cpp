// Gathering and carrying the rows of a renumbered card.
#include "customers/card/CarriedRows.h"

#include <QString>

#include "data/units/ChangeLog.h"
#include "platform/CodePage.h"

// Moves a card's number and the rows that carry it in two halves around one unit of work.
// beginRenumbering gathers record numbers into each CarriedRows and declares the locks before
// begin(); writeRenumbering then rewrites the card, those rows and the log, and commits.
// checkRowsUnchanged belongs between the two, because the rows are gathered before their locks are
// held.
xb::Status gatherRows(CarriedRows& c, std::string_view number, std::vector<uint32_t>* rows) {
  rows->clear();
  const std::string key = std::string(number) + c.suffix;
  if (c.tag) {
    if (!c.table.setOrder(c.tag))
      return xb::Status::error(xb::StatusCode::InvalidArgument,
                               QStringLiteral("%1 태그가 없습니다.").arg(c.tag));
    // A miss needs no test of its own: the loop stops at eof or at the first row whose field
    // differs.
    if (xb::Status s = c.table.seek(key); !s) return s;
  } else {
    // Without a tag, matching rows may lie anywhere, so the walk starts at the top and reads to
    // eof.
    c.table.setOrder(0);
    if (xb::Status s = c.table.goTop(); !s) return s;
  }
  while (!c.table.eof()) {
    const bool holds = c.table.getString(c.field) == key;
    // Under the tag equal numbers lie together, so the first other one ends the search; the plain
    // walk must go on.
    if (c.tag && !holds) break;
    // A deleted row is left out but does not end the run, as live rows may follow it.
    if (holds && !c.table.deleted()) rows->push_back(c.table.recNo());
    if (xb::Status s = c.table.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

void lockRows(data::UnitOfWork& unit, CarriedRows& c) {
  for (uint32_t row : c.rows) unit.lockRow(c.table, row);
}

xb::Status checkRowsUnchanged(CarriedRows& c, std::string_view number) {
  std::vector<uint32_t> again;
  if (xb::Status s = gatherRows(c, number, &again); !s) return s;
  // Compares record numbers in order, which works because both gatherings take the same path: {4,
  // 9} against {4, 9, 12} fails.
  if (again != c.rows)
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("그사이 다른 곳에서 관련 자료가 바뀌었습니다. "
                                            "다시 시도하세요. 아무것도 바뀌지 않았습니다."));
  return xb::Status::ok();
}

xb::Status carryRows(data::UnitOfWork& unit, CarriedRows& c, std::string_view oldNumber,
                     std::string_view newNumber) {
  const std::string oldKey = std::string(oldNumber) + c.suffix;
  const std::string newKey = std::string(newNumber) + c.suffix;
  for (uint32_t row : c.rows) {
    // Going by record number keeps the loop independent of the tag, whose key changes with each
    // update.
    if (xb::Status s = c.table.goTo(row); !s) return s;
    const data::RowChange change =
        data::RowChange().expectText(c.field, oldKey).setText(c.field, newKey);
    if (xb::Status s = unit.update(c.table, change); !s) return s;
  }
  return xb::Status::ok();
}

xb::Status beginRenumbering(data::UnitOfWork& unit, xb::Table& cards, xb::Table& log,
                            const std::vector<CarriedRows*>& carried, std::string_view oldNumber) {
  unit.lockTable(cards);
  unit.lockTable(log);
  for (CarriedRows* c : carried) {
    // The rows must be known before begin(), since each one is locked by its record number.
    if (xb::Status s = gatherRows(*c, oldNumber, &c->rows); !s) return s;
    lockRows(unit, *c);
  }
  if (xb::Status s = unit.begin(); !s)
    return xb::Status::error(
        s.code(), QStringLiteral("다른 곳에서 사용 중인 자료가 있어 번호를 변경하지 못했습니다. "
                                 "아무것도 바뀌지 않았습니다.\n%1")
                      .arg(s.message()));
  return xb::Status::ok();
}

xb::Status writeRenumbering(data::UnitOfWork& unit, xb::Table& cards, uint32_t recNo,
                            const std::vector<CarriedRows*>& carried, xb::Table& log,
                            std::string_view tableName, std::string_view oldNumber,
                            std::string_view newNumber, const QDateTime& now) {
  if (xb::Status s = cards.goTo(recNo); !s) return s;
  const data::RowChange card =
      data::RowChange().expectText("SLM05", oldNumber).setText("SLM05", newNumber);
  if (xb::Status s = unit.update(cards, card); !s) return s;
  for (CarriedRows* c : carried)
    if (xb::Status s = carryRows(unit, *c, oldNumber, newNumber); !s) return s;
  const data::RowChange logRow =
      data::changeLogRow(tableName, cp949::fromUtf8Lossy("변경"), oldNumber, newNumber, now);
  if (xb::Status s = unit.append(log, logRow); !s) return s;
  return unit.commit();
}

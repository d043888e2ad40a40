// The change log SLEVENT.DBF: one row per saved, deleted, added or
// renumbered customer or partner-shop card, and one per delete-all. No memo,
// no index: rows stay in the order written.
#pragma once

#include <QDateTime>
#include <filesystem>
#include <string_view>

#include "data/units/RowChange.h"
#include "data/tables/TableDef.h"

namespace data {
const TableDef& sleventTable();

// The same row as AppendChangeLog writes, for a unit of work that appends it
// with the rest of its writes (UnitOfWork::append on the open log).
RowChange changeLogRow(std::string_view table, std::string_view job, std::string_view before,
                       std::string_view after, const QDateTime& now);
}  // namespace data

// SLEVENTTableOpen opens the log of `folder` shared, in natural order.
DATA_TABLE_PROCEDURES(SLEVENT);

// Appends one row: the date "YYYY.MM.DD" and time "HH:MM" of `now`, then the
// table ("DRM", "SLC", "ALL"), job ("입력", "수정", "삭제", "추가", "변경",
// "정리"), before and after texts (CP949; cut to their fields' widths).
// REQUIRES: `log` open (SLEVENTTableOpen). Fails with the engine's error
// (LockBusy when the new row cannot be locked); nothing is then written.
xb::Status AppendChangeLog(std::string_view table, std::string_view job, std::string_view before,
                           std::string_view after, xb::Table& log,
                           const QDateTime& now = QDateTime::currentDateTime());

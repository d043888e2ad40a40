// Closing records too long for their closed trip's DRH31, kept whole in a
// table of their own beside the closed trips: CLOSEREC.DBF in the data
// folder, made by the first closing that needs it. A row holds the trip it
// belongs to (its date and reception number) and the record; rows are only
// appended, never changed or removed, so the record number DRH31 names
// stays the row's. A row that no longer belongs to its trip (the table
// packed or replaced by another program) reads as no record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "data/units/RowChange.h"
#include "dispatch/closing/ClosingRecord.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// Opens the side table of `folder` into `side`, making it when missing.
xb::Status openClosingSideRecords(xb::Table& side, const std::filesystem::path& folder);

// The row recording `p` for the trip dated `date` numbered `number`.
data::RowChange closingSideRow(std::string_view date, std::string_view number,
                               const ClosingPosting& p);

// The posting that row `recNo` of the side table of `folder` records for
// the trip dated `date` numbered `number`; none when the table or the row
// is missing, deleted or another trip's.
std::optional<ClosingPosting> closingSideRecord(const std::filesystem::path& folder,
                                                uint32_t recNo, std::string_view date,
                                                std::string_view number);

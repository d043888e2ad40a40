// The desk's small row edits: the instruction and customer-confirmed marks
// (F9, F10) and the notice times recomputed after the settings changed.
#pragma once

#include <string_view>

#include "dispatch/reception/ReceptionSave.h"
#include "platform/table/Status.h"
#include "platform/table/Table.h"

// Sets (`on`) or clears the mark `field` ("DRD32" or "DRD34") of `loaded`.
// Fails, writing nothing, when the reception was closed, renumbered or
// deleted meanwhile (kReceptionGoneMessage).
xb::Status setReceptionMark(xb::Table& drd, const LoadedReception& loaded, const char* field,
                            bool on);

// DRD09 := the notice time of each reception of `date` with a reservation,
// `minutes` before it. The rows are collected first: DRD09 is part of the
// tag DRD0409 they are found by. Bad reservation times are skipped.
// *changed counts the rows written. REQUIRES: `drd` without a filter.
xb::Status recomputeNoticeTimes(xb::Table& drd, std::string_view date, int minutes, int* changed);

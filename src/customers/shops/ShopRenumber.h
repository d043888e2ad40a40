// Giving a partner shop a new number, all or nothing: its card, cash-ledger
// rows, details, employees, trips (open and closed) and sales statistics
// move to the number in one unit of work with one change-log row; then its
// pictures follow.
#pragma once

#include <QDateTime>
#include <filesystem>

#include "customers/RenumberRequest.h"
#include "platform/table/Status.h"

// Opens its own handles of SLC, SLEVENT, SLLST, SLCOM (exclusively, as the
// details sheet does), SLCMEM, DRH, DRD, PLMM, PLYQ, PLYH and PLYY in
// `dataFolder`; then, under SLC's table lock (a card save appends under it)
// and a lock on every row to be carried: checks the shop row is still live
// and still holds the old number, that the new number is still free and has
// no sales rows, and that no row of the old number appeared meanwhile; then
// writes every row and the log row, and commits. Keys moved: SLM05, SLLST01
// and SLCOM01 (number + "C"), SLCMEM06, DRH13C, DRD13C and PL02.
// Afterwards IMAGE/MC<old>.OLE (passed over when missing) and
// IMAGE/C<old>.JPG are renamed to the new number.
//
// Fails, changing nothing, with a Korean message: a blank number, a shop
// gone or renumbered meanwhile, a taken new number, a new number that still
// has sales rows (a deleted shop's: closing looks sales up by PL02, so two
// rows for one shop and period must not arise), a table that does not open
// (another PC has SLCOM open), a row another PC holds. A JPEG picture that
// exists but cannot be renamed is told after the commit (Ok code with a
// message: the numbers moved, the picture did not).
xb::Status renumberShop(const std::filesystem::path& dataFolder, const RenumberRequest& request,
                        const QDateTime& now = QDateTime::currentDateTime());

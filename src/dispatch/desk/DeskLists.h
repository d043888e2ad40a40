// The desk's four reception lists (waiting, driving, cancelled, all): their
// filters on DRD and window captions, and the count labels' texts.
#pragma once

#include <QString>
#include <string>

#include "dispatch/desk/DayCounters.h"
#include "dispatch/desk/ReceptionSettings.h"

enum class DeskList { Waiting, Driving, Cancelled, All };

// The xBase filter of `list`; empty (no filter: cancelled rows show too)
// for the all list when the settings ask for it.
std::string deskListFilter(DeskList list, const ReceptionSettings& s);

// "운행일보 접수처리 - 대기자료", with " - " and the office's name when set.
QString deskListCaption(DeskList list, const QString& officeName);

// The four count labels (waiting, driving, cancelled, total): "대기 3" ...,
// or "대기 -" ... when the settings hide the counts.
struct DeskCountTexts {
  QString waiting, driving, cancelled, total;
};
DeskCountTexts deskCountTexts(const DayCounts& c, const ReceptionSettings& s);

// The desk's lists and count labels.
#include "dispatch/desk/DeskLists.h"

// Turns a DeskList value and the settings into the filter, caption and count texts the window
// shows. The first three lists each return a fixed filter; the all list leaves the switch and
// depends on allListShowsCancels. A blank DRD20 means not cancelled, and DRD10 then separates
// waiting from driving.
std::string deskListFilter(DeskList list, const ReceptionSettings& s) {
  switch (list) {
    case DeskList::Waiting:
      return "!Deleted() .and. DRD10 = \" \" .and. DRD20 = \" \"";
    case DeskList::Driving:
      return "!Deleted() .and. .NOT. (DRD10 = \" \") .and. DRD20 = \" \"";
    case DeskList::Cancelled:
      return "!Deleted() .and. .NOT. (DRD20 = \" \")";
    case DeskList::All:
      break;
  }
  return s.allListShowsCancels ? std::string() : "!Deleted() .and. DRD20 = \" \"";
}

QString deskListCaption(DeskList list, const QString& officeName) {
  // Indexed by the enum's value, so the names must stay in the order DeskList declares them.
  static const char* const kNames[] = {"대기자료", "운행자료", "취소자료", "전체자료"};
  QString caption =
      QStringLiteral("운행일보 접수처리 - ") + QString::fromUtf8(kNames[static_cast<int>(list)]);
  if (!officeName.isEmpty()) caption += QStringLiteral(" - ") + officeName;
  return caption;
}

DeskCountTexts deskCountTexts(const DayCounts& c, const ReceptionSettings& s) {
  auto text = [&](const char* label, int64_t n) {
    return QString::fromUtf8(label) +
           (s.hideCounts ? QStringLiteral(" -") : QStringLiteral(" %1").arg(n));
  };
  return {text("대기", c.waiting), text("운행", c.driving), text("취소", c.cancelled),
          text("전체", c.total())};
}

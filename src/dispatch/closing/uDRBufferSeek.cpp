// The archive's search dialog.
#include "dispatch/closing/uDRBufferSeek.h"

#include "dispatch/closing/ClosedTripSearch.h"

namespace {

// Sets up the shared search dialog for closed trips: hint, six search items, result columns and a
// function that turns the operator's choice, text and date range into a filter.
SearchDialogSpec closedTripSpec() {
  return {
      "FormDRbufferSeek",
      QStringLiteral("(#) 부분문자, ($) 중간문자 검색이 가능합니다."),
      {QStringLiteral("1.출발지($)"), QStringLiteral("2.전화번호"), QStringLiteral("3.차량정보($)"),
       QStringLiteral("4.업소명"), QStringLiteral("5.고객명"), QStringLiteral("6.드라이버")},
      {{"DRH04", QStringLiteral("접수일자"), 10},
       {"DRH15", QStringLiteral("시간"), 5},
       {"DRH02", QStringLiteral("고객성명"), 10},
       {"DRH12", QStringLiteral("휴대폰번호"), 14},
       {"DRH03", QStringLiteral("차량번호"), 12},
       {"DRH06", QStringLiteral("출발지"), 12},
       {"DRH08", QStringLiteral("도착지"), 12},
       {"DRH10", QStringLiteral("드라이버"), 10},
       {"DRH13", QStringLiteral("업소명"), 16}},
      [](int item, const std::string& text, const std::string& from, const std::string& to) {
        // The item number becomes the enum value unchecked, so the captions above must stay in
        // step with ClosedTripSearchItem.
        return closedTripSearchFilter(
            ClosedTripQuery{static_cast<ClosedTripSearchItem>(item), text, from, to});
      }};
}

}  // namespace

// Adds no behaviour of its own; searching and FoundRecNo come from the base class, driven by the
// spec.
TFormDRBufferSeek::TFormDRBufferSeek(xb::Table& closedTrips, const AppContext& context,
                                     QWidget* parent)
    : TFormDRDaySeek(closedTrips, context, closedTripSpec(), parent) {}

// The archive's order dialog.
#include "dispatch/closing/uDRbufferSort.h"

// Hands TFormDRDaySort the archive's caption and its five choices along with the closed-trip
// cursor, and adds no behaviour of its own.
TFormDRbufferSort::TFormDRbufferSort(xb::Table& closedTrips, QWidget* parent)
    : TFormDRDaySort(
          closedTrips, QStringLiteral("마감자료 정렬순서"),
          {QStringLiteral(" 1.접수일자+시간순"), QStringLiteral(" 2.드라이버+접수일자+시간순"),
           QStringLiteral(" 3.업체번호순"), QStringLiteral(" 4.취소여부순"),
           QStringLiteral(" 5.출발지순")},
          2, "DRbufferSort", parent) {}

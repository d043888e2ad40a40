// The customer list columns.
#include "customers/card/CustomerColumns.h"

// Builds the column list in display order, each entry with field, title and width: 10 columns, or
// 13 with the postcode and notes.
std::vector<TableColumn> customerListColumns(bool withPostcodeAndNotes) {
  std::vector<TableColumn> columns = {
      {"SLM05", QStringLiteral("고객번호"), 8},  {"SLM01", QStringLiteral("고객성명"), 10},
      {"SLM02", QStringLiteral("차량정보"), 12}, {"SLM04", QStringLiteral("고객분류"), 8},
      {"SLM07", QStringLiteral("등록일자"), 10}, {"DRM05", QStringLiteral("회원번호"), 10},
      {"SLM27", QStringLiteral("전화번호"), 13}, {"SLM12", QStringLiteral("휴대폰번호"), 13}};
  // Tested apart from the notes because the postcode has to be pushed before the address lines.
  if (withPostcodeAndNotes) columns.push_back({"SLM21", QStringLiteral("우편번호"), 7});
  columns.push_back({"SLM22", QStringLiteral("고객주소(시,구,동)"), 20});
  columns.push_back({"SLM23", QStringLiteral("고객주소(번지,호)"), 20});
  if (withPostcodeAndNotes) {
    // Both notes carry the same title, so only the field name tells them apart.
    columns.push_back({"DRM01", QStringLiteral("기타사항"), 20});
    columns.push_back({"DRM02", QStringLiteral("기타사항"), 20});
  }
  return columns;
}

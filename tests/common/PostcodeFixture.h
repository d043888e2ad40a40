// A small postcode directory for the look-up and directory window tests.
#pragma once

#include <filesystem>
#include <string>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TestText.h"
#include "data/tables/CodeTables.h"

// Rows in natural order (ETC as the rebuild writes it; DDD as noted):
//  1 135-080 서울 강남구 역삼동 "02 "       2 712-010 경북 경산시 중방동  "000"
//  3 790-100 경북 포항시 죽도동  "054"       4 612-020 부산 해운대구 우동  "051"
//  5 999-001 북한 (no district) 개성 "099"   6 135-090 서울 강남구 "큰"길  "02 "
inline void buildPostcodeFixture(const std::filesystem::path& folder) {
  const auto dbf = folder / "POSTCODE.DBF";
  XB_ASSERT_OK(POSTCODETableCreate(dbf));
  struct Row {
    const char *zip, *sido, *gugun, *dong, *bunji, *ddd;
  };
  const Row rows[] = {
      {"135-080", "서울", "강남구", "역삼동", "1-5", "02 "},
      {"712-010", "경북", "경산시", "중방동", "", "000"},
      {"790-100", "경북", "포항시", "죽도동", "", "054"},
      {"612-020", "부산", "해운대구", "우동", "", "051"},
      {"999-001", "북한", "", "개성", "", "099"},
      {"135-090", "서울", "강남구", "\"큰\"길", "", "02 "},
  };
  for (const Row& r : rows) {
    std::string etc = cp(r.sido) + " " + cp(r.gugun) + " " + cp(r.dong) + " " + cp(r.bunji);
    addRow(dbf, {{"ZIPCODE", r.zip},
                 {"SIDO", cp(r.sido)},
                 {"GUGUN", cp(r.gugun)},
                 {"DONG", cp(r.dong)},
                 {"BUNJI", cp(r.bunji)},
                 {"DDD", r.ddd},
                 {"ETC", etc}});
  }
}

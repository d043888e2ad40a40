// Sample data folder for tests.
#include "DataFolderFixture.h"

#include <initializer_list>

#include "TableRows.h"
#include "data/CustomerTables.h"
#include "data/DefaultDataFolder.h"
#include "data/DriverTables.h"
#include "data/ShopTables.h"
#include "data/TripTables.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace fixture {

namespace {

using Opener = xb::Status (*)(xb::Table&, const std::filesystem::path&);

xb::Status fill(const std::filesystem::path& folder, Opener open,
                std::initializer_list<FieldValues> rows) {
  xb::Table t;
  if (xb::Status s = open(t, folder); !s) return s;
  for (const auto& row : rows) {
    if (xb::Status s = tryAddRow(t, row); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace

xb::Status buildSampleDataFolder(const std::filesystem::path& folder) {
  if (xb::Status s = data::makeDefaultDataFolder(folder); !s) return s;
  const std::string one = "         1", two = "         2", three = "         3";
  xb::Status s = fill(
      folder, DRMTableOpen,
      {{{"SLM01", cp("김철수")}, {"SLM02", cp("12가3456")}, {"SLM03", "3456"},
        {"SLM04", cp("우수")}, {"SLM05", one}, {"SLM07", "2024.01.02"},
        {"SLM12", "010-1234-5678"}, {"CID12", "01012345678"}, {"SLM12N", "5678"}},
       {{"SLM01", cp("이영희")}, {"SLM04", cp("일반")}, {"SLM05", two}, {"SLM07", "2024.02.03"},
        {"SLM27", " 02-555-1234"}, {"CID27", "025551234"}, {"SLM27N", "1234"}},
       {{"SLM01", cp("박민수")}, {"SLM04", cp("일반")}, {"SLM05", three},
        {"SLM07", "2024.03.04"}}});
  if (s) {
    s = fill(folder, DRSTableOpen,
             {{{"SLM01", cp("김철수")}, {"SLM05", one}, {"DRS06", "2024.05.10"}, {"DRS07", "2"},
               {"DRS08", "30000"}, {"DRH10", one}},
              {{"SLM01", cp("이영희")}, {"SLM05", two}},
              {{"SLM01", cp("박민수")}, {"SLM05", three}, {"DRS06", "2024.05.12"},
               {"DRS07", "1"}, {"DRS08", "25000"}, {"DRH10", two}}});
  }
  if (s) {
    s = fill(folder, SLCTableOpen,
             {{{"SLM01", cp("한빛호텔")}, {"SLM05", one}, {"SLM27", "031-123-4567"},
               {"CID27", "0311234567"}, {"SLM27N", "4567"}, {"SLM54", "1"}, {"SLM55", "10"}},
              {{"SLM01", cp("별빛주점")}, {"SLM05", two}, {"SLM12", "010-9876-5432"},
               {"CID12", "01098765432"}, {"SLM12N", "5432"}, {"SLM54", "2"},
               {"SLM53", "3000"}}});
  }
  if (s) {
    s = fill(folder, DRNTableOpen,
             {{{"DRN01", one}, {"DRN03", cp("최기사")}, {"DRN06", "010-1111-2222"},
               {"DRN65", "1" + cp("최기사")}},
              {{"DRN01", two}, {"DRN03", cp("정기사")}, {"DRN65", "2" + cp("정기사")}},
              {{"DRN01", three}, {"DRN03", cp("강기사")}, {"DRN65", "3" + cp("강기사")}}});
  }
  if (s) {
    s = fill(folder, DRDTableOpen,
             {{{"DRD01", one}, {"DRD02", cp("김철수")}, {"DRD04", "2024.05.15"},
               {"DRD05", "09:30"}, {"DRD06", cp("역전")}, {"DRD08", cp("시청")},
               {"DRD10", one}, {"DRD11", "15000"}, {"DRD12", "010-1234-5678"},
               {"DRD15", "09:10"}, {"DRD30", "1"}, {"CID12", "01012345678"}},
              {{"DRD01", two}, {"DRD02", cp("이영희")}, {"DRD04", "2024.05.15"},
               {"DRD06", cp("시청")}, {"DRD08", cp("공항")}, {"DRD11", "20000"},
               {"DRD15", "10:05"}, {"DRD30", "2"}}});
  }
  if (s) {
    s = fill(folder, DRHTableOpen,
             {{{"DRH01", one}, {"DRH02", cp("김철수")}, {"DRH04", "2024.05.01"},
               {"DRH10", one}, {"DRH11", "10000"}, {"DRH14", "10000"}, {"DRH15", "08:00"}},
              {{"DRH01", one}, {"DRH02", cp("김철수")}, {"DRH04", "2024.05.10"},
               {"DRH10", one}, {"DRH11", "20000"}, {"DRH14", "20000"}, {"DRH15", "21:30"}},
              {{"DRH01", three}, {"DRH02", cp("박민수")}, {"DRH04", "2024.05.12"},
               {"DRH10", two}, {"DRH11", "25000"}, {"DRH13C", one}, {"DRH13", cp("한빛호텔")},
               {"DRH15", "23:00"}}});
  }
  return s;
}

}  // namespace fixture

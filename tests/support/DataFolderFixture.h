// A data folder filled with a few customers, partner shops, drivers and
// trips, for tests of the windows and reports that read them.
#pragma once

#include <filesystem>
#include <string>

#include "TestText.h"
#include "platform/table/Status.h"

namespace fixture {

// What buildSampleDataFolder writes (texts in CP949 where stored):
// - customers DRM/DRS: "         1" 김철수 (010-1234-5678), "         2" 이영희
//   (02-555-1234), "         3" 박민수 (no telephone; class 일반);
// - partner shops SLC: "         1" 한빛호텔 (031-123-4567), "         2" 별빛주점
//   (010-9876-5432);
// - drivers DRN: "         1" 최기사, "         2" 정기사, "         3" 강기사;
// - open receptions DRD on 2024.05.15: reception "1" for customer 1 with driver 1
//   (fare 15000), reception "2" for customer 2 waiting for a driver (fare 20000);
// - closed trips DRH: customer 1 on 2024.05.01 and 2024.05.10 (driver 1), customer 3
//   on 2024.05.12 ordered by shop 1 (driver 2).
// Tables are made as a first start makes them (makeDefaultDataFolder) and
// filled through their open procedures.
xb::Status buildSampleDataFolder(const std::filesystem::path& folder);

// Korean literals as stored (CP949).
using ::cp;

}  // namespace fixture

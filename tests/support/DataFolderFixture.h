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

// The sample folder with one more row in each kind of table holding the
// widest values an office's data typically has: member numbers of ten
// digits, Hangul names as wide as their field, telephone numbers with
// dashes, dates, times, amounts up to 999,999,999 (where the field holds
// them), code-list entries, and deposit-book rows. For tests of what a
// window shows of its values.
// - customer "1234567890" 남궁민수정 (010-9876-5432), also in DRS;
// - partner shop "1234567890"; driver "1234567890" 제갈기사님;
// - an open reception of 2024.05.15 at 23:59 for that customer and driver,
//   fare 999,999,999; a closed trip of 2024.05.14;
// - code-list entries; a deposit-book row of 2024.09.01;
// - a caller-ID log row of that customer's call on 2024.05.15 at 23:59:59,
//   its departure 30 bytes long.
xb::Status buildWideSampleDataFolder(const std::filesystem::path& folder);

// Korean literals as stored (CP949).
using ::cp;

}  // namespace fixture

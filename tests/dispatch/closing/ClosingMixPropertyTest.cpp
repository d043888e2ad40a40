// Random mixes of new receptions, closings, cancels, restores and
// un-closings: every trip not cancelled ends in the archive exactly once.
#include <QDate>
#include <map>
#include <random>

#include "ClosingFixture.h"
#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "dispatch/closing/TripArchive.h"

namespace {

constexpr int kMixCases = 200;
constexpr int kStepsPerCase = 16;
constexpr uint32_t kMixFirstSeed = 30001;

// Callers of the mix: a known card by digits, a caller without a card, a
// caller with too few digits and one without any number (both found by the
// reception's customer number only).
struct Caller {
  const char* phone;
  const char* customerNo;
};
const Caller kCallers[] = {{"010-1234-5678", "         7"},
                           {"010-2222-3333", ""},
                           {"12", ""},
                           {"", ""}};

}  // namespace

class ClosingMixProperty : public ClosingFixture {
 protected:
  // The live rows of `table` whose memo `field` names a trip of the mix,
  // by trip id.
  std::map<std::string, std::vector<uint32_t>> rowsById(xb::Table& table, const char* field) {
    std::map<std::string, std::vector<uint32_t>> out;
    table.clearScope();
    table.setOrder(0);
    for (xb::Status s = table.goTop(); s && !table.eof(); s = table.skip())
      out[table.getMemo(field)].push_back(table.recNo());
    return out;
  }
};

TEST_F(ClosingMixProperty, EveryPaidTripEndsInTheArchiveExactlyOnce) {
  std::map<std::string, bool> cancelled;  // every trip of the mix: cancelled at the end?
  for (int c = 0; c < kMixCases; ++c) {
    const uint32_t seed = kMixFirstSeed + uint32_t(c);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rnd(seed);
    auto pick = [&](int n) { return int(rnd() % uint32_t(n)); };
    const QDate first = QDate(2027, 1, 1).addDays(2 * c);
    const std::string days[] = {first.toString("yyyy.MM.dd").toStdString(),
                                first.addDays(1).toString("yyyy.MM.dd").toStdString()};
    ReceptionSettings settings = pointSettings();
    settings.autoDrive = pick(2) == 0;

    std::string steps;
    for (int step = 0; step < kStepsPerCase; ++step) {
      const std::string& day = days[pick(2)];
      const auto open = rowsById(t.drd, "DRD25");
      const int op = pick(10);
      if (op < 4 || open.empty()) {  // a new reception
        const Caller& who = kCallers[pick(4)];
        ReceptionEntry e = entry();
        e.phone = who.phone;
        e.fare = 1000 * (1 + pick(30));
        const std::string id = "T" + std::to_string(seed) + "-" + std::to_string(step);
        e.via = id;  // a cancel writes its reason over the remarks
        const int numbering = pick(3);
        if (numbering == 0) {
          ASSERT_TRUE(proposeReceptionNumber(t, day, false, &e.number).isOk());
        }
        if (numbering == 1) e.number = firstReceptionNumber(day);  // typed over
        ReceptionPanel panel{who.customerNo, "", 0, false};
        std::string number;
        XB_ASSERT_OK(saveNewReception(t, settings, day, e, panel, &number));
        cancelled[id] = false;
        steps += " new " + id + "#" + number;
        continue;
      }
      auto it = open.begin();
      std::advance(it, pick(int(open.size())));
      const std::string id = it->first;
      const uint32_t rec = it->second.front();
      ASSERT_TRUE(t.drd.goTo(rec).isOk());
      const LoadedReception loaded{rec, t.drd.getString("DRD04"), t.drd.getString("DRD30")};
      const bool isCancelled = TrimStr(t.drd.getString("DRD20")) == "Y";
      steps += " op" + std::to_string(op) + ":" + id;
      if (op < 7) {
        CloseOutcome out;
        XB_ASSERT_OK(closing->closeReception(rec, &out));
        steps += "=" + std::to_string(int(out.result));
      } else if (op < 9 && !isCancelled) {
        XB_ASSERT_OK(cancelReception(t, loaded, cp("취소사유")));
        cancelled[id] = true;
      } else if (op < 9) {
        std::string number;
        XB_ASSERT_OK(restoreReception(t, loaded, day, "10:00", &number));
        cancelled[id] = false;
      } else {
        const auto archived = rowsById(t.drh, "DRH25");
        if (archived.empty()) continue;
        auto trip = archived.begin();
        std::advance(trip, pick(int(archived.size())));
        std::vector<QString> notices;
        XB_ASSERT_OK(
            uncloseTrip(t, closing->ledgers(), settings, trip->second.front(), &notices));
      }
    }
    const CloseAllReport report = closing->closeAll("0000.00.00");
    ASSERT_EQ(report.failed(), 0);
    ASSERT_EQ(liveCount(t.drd), 0);

    const auto archived = rowsById(t.drh, "DRH25");
    for (const auto& [id, wasCancelled] : cancelled) {
      const auto found = archived.find(id);
      const size_t times = found == archived.end() ? 0 : found->second.size();
      ASSERT_EQ(times, wasCancelled ? 0u : 1u) << "trip " << id << " steps:" << steps;
    }
  }
}

// The closing tests' data folder.
#include "ClosingFixture.h"

// Prepares data for the trip closing and reads the results back for comparison. SetUp extends the
// reception data and opens the closing last; the helpers then add receptions and return
// statistics, table rows and ledgers. ledgerRecountDifferences checks the ledgers independently,
// by adding up the closed trips again. The scanning helpers clear the scope, change the order and
// move the very cursor they are given, so a caller has to place it again before using its current
// row.
ReceptionSettings randomPointSettings(std::mt19937& rnd) {
  // pick(n) gives 0 to n - 1, so the ratio below runs from 0 to 10. The fixed order of the calls
  // lets the same seed reproduce the same settings.
  auto pick = [&](int n) { return int(rnd() % uint32_t(n)); };
  ReceptionSettings s;
  s.pointType = std::string(1, "1239"[pick(4)]);
  s.countPoints = pick(4);
  s.ratioPoints = pick(11);
  s.wonPerPoint = (int[]){0, 100, 1000}[pick(3)];
  s.referrerPoints = pick(2) == 0;
  s.referrerWonPerPoint = (int[]){0, 500, 1000}[pick(3)];
  s.roundFare = pick(2) == 0;
  s.noShopPoints = pick(2) == 0;
  return s;
}

std::vector<std::string> ledgerRecountDifferences(ShopLedgers& l, xb::Table& drh) {
  std::vector<std::string> out;
  using PeriodFn = std::string (*)(std::string_view);
  const std::pair<xb::Table*, PeriodFn> books[] = {
      {&l.plmm, monthPeriod}, {&l.plyq, quarterPeriod}, {&l.plyh, halfPeriod}};
  for (auto [book, periodOf] : books) {
    std::map<std::string, int64_t> want;
    drh.clearScope();
    drh.setOrder(0);
    for (xb::Status s = drh.goTop(); s && !drh.eof(); s = drh.skip()) {
      const int64_t sales = shopSalesOf(drh.getString("DRH13C"), drh.getString("DRH20"),
                                        drh.getInt("DRH11"), drh.getInt("DRH24"));
      // Trips without shop sales make no entry, so a ledger row for a shop and period with none is
      // reported. The key keeps the fields' padding to match PL02 and PL01 as stored.
      if (sales > 0) want[drh.getString("DRH13C") + periodOf(drh.getString("DRH04"))] += sales;
    }
    std::string shop;
    int64_t before = 0;
    book->clearScope();
    book->setOrder("PL02");
    for (xb::Status s = book->goTop(); s && !book->eof(); s = book->skip()) {
      // Each shop's chain starts at 0. Sales of 100 and then 250 must be stored as 0/100/100 and
      // 100/250/150.
      if (book->getString("PL02") != shop) before = 0;
      shop = book->getString("PL02");
      const std::string key = shop + book->getString("PL01");
      const int64_t pl04 = book->getInt("PL04"), pl05 = book->getInt("PL05"),
                    pl06 = book->getInt("PL06");
      const auto it = want.find(key);
      const int64_t sales = it == want.end() ? 0 : it->second;
      if (it == want.end() || pl05 != sales || pl04 != before || pl06 != pl05 - before)
        out.push_back("ledger " + key + ": " + std::to_string(pl04) + "/" + std::to_string(pl05) +
                      "/" + std::to_string(pl06) + ", recount " + std::to_string(before) + "/" +
                      std::to_string(sales) + (it == want.end() ? " (no such row)" : ""));
      // What is left in want after the walk is a missing ledger row. A second row with the same
      // key no longer finds its entry and is reported as well.
      if (it != want.end()) want.erase(it);
      // The stored value is carried on, not the recount, so a wrong PL05 does not make a correctly
      // chained next row look wrong too.
      before = pl05;
    }
    for (const auto& [key, sales] : want)
      out.push_back("ledger " + key + " has no row for " + std::to_string(sales));
  }
  return out;
}

ReceptionSettings ClosingFixture::pointSettings() {
  ReceptionSettings s;
  s.pointType = "2";
  s.ratioPoints = 5;
  s.referrerPoints = true;
  s.referrerWonPerPoint = 1000;
  return s;
}

void ClosingFixture::SetUp() {
  ReceptionFixture::SetUp();
  ASSERT_TRUE(seekNumberRow(t.drm, customerNo()));
  XB_ASSERT_OK(t.drm.lock());
  XB_ASSERT_OK(t.drm.setString("SLM27", "02-555-0007"));
  XB_ASSERT_OK(t.drm.setString("CID27", "025550007"));
  XB_ASSERT_OK(t.drm.commit());
  XB_ASSERT_OK(t.drm.unlock());
  addRow(t.drm, {{"SLM05", std::string(referrerNo())}, {"SLM01", cp("이영희")}});
  addRow(t.drs, {{"SLM05", std::string(referrerNo())},
                 {"SLM01", cp("이영희")},
                 {"DRS04", int64_t(50)},
                 {"DRS05", int64_t(50)}});
  // The clock handed in is the fixture's now(), a fixed moment, so results do not depend on the
  // day the tests run.
  closing = std::make_unique<TripClosing>(t, pointSettings(), [this] { return now(); });
  XB_ASSERT_OK(closing->open());
}

uint32_t ClosingFixture::addReception(const FieldValues& fields) {
  FieldValues all = {{"DRD04", std::string(kDate)},
                     {"DRD30", std::string("2612100001")},
                     {"DRD15", std::string("09:15")},
                     {"DRD10", cp("박기사")},
                     {"DRD11", int64_t(25000)},
                     {"DRD06", cp("역전앞광장")},
                     {"DRD08", cp("시청")}};
  // A given field replaces the default of the same name and others are added at the end, so no
  // field reaches addRow twice.
  for (const auto& f : fields) {
    auto it =
        std::find_if(all.begin(), all.end(), [&](const auto& a) { return a.first == f.first; });
    if (it != all.end()) {
      it->second = f.second;
    } else {
      all.push_back(f);
    }
  }
  addRow(t.drd, all);
  return t.drd.recNo();
}

ClosingFixture::Stats ClosingFixture::stats(const std::string& number) {
  // -1 in each place tells a missing row from one whose figures are 0.
  if (!seekNumberRow(t.drs, number)) return {-1, -1, -1, -1, -1};
  return {t.drs.getInt("DRS03"), t.drs.getInt("DRS04"), t.drs.getInt("DRS05"),
          t.drs.getInt("DRS07"), t.drs.getInt("DRS08")};
}

std::vector<std::string> ClosingFixture::rows(xb::Table& table,
                                              const std::vector<std::string>& fields) {
  std::vector<std::string> out;
  table.clearScope();
  table.setOrder(0);
  for (xb::Status s = table.goTop(); s && !table.eof(); s = table.skip()) {
    std::string row;
    for (const std::string& f : fields) {
      const char type = table.fieldType(f);
      row += f + "=" +
             (type == 'M'   ? table.getMemo(f)
              : type == 'N' ? std::to_string(table.getInt(f))
                            : table.getTrimmed(f)) +
             "|";
    }
    out.push_back(row);
  }
  return out;
}

std::map<std::string, std::vector<int64_t>> ClosingFixture::ledger(xb::Table& table) {
  std::map<std::string, std::vector<int64_t>> out;
  table.clearScope();
  table.setOrder(0);
  for (xb::Status s = table.goTop(); s && !table.eof(); s = table.skip()) {
    out[table.getString("PL02") + table.getString("PL01")] = {
        table.getInt("PL04"), table.getInt("PL05"), table.getInt("PL06")};
  }
  return out;
}

int ClosingFixture::liveCount(xb::Table& table) {
  uint32_t n = 0;
  table.clearScope();
  EXPECT_TRUE(table.countWhere(".T.", &n).isOk());
  return int(n);
}

void ClosingFixture::holdAnotherShopsRows(ShopLedgers& other) {
  const std::string otherShop = "         4";
  ShopLedgers& mine = closing->ledgers();
  for (xb::Table* l : {&mine.plmm, &mine.plyq, &mine.plyh})
    addRow(*l, {{"PL02", otherShop}, {"PL01", std::string("202612")}, {"PL05", int64_t(100)}});
  // The locks are taken through a separate set of cursors, so the closing meets them as someone
  // else's. They belong to other, which the caller has to keep open while the rows should stay
  // held.
  ASSERT_TRUE(other.open(dir.path()).isOk());
  for (xb::Table* l : {&other.plmm, &other.plyq, &other.plyh}) {
    l->setOrder("PL02");
    ASSERT_TRUE(l->seek(otherShop, true).isOk() && l->found());
    ASSERT_TRUE(l->lock().isOk());
  }
}

// The cash ledger's balances: sales and payments, the first entries, an
// entry dated earlier than the others, a middle deletion, another owner's
// entries, and amounts too wide for their fields.
#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/xModuleText.h"
#include "customers/ledger/CashLedger.h"
#include "data/tables/LedgerTables.h"
#include "platform/table/Table.h"

namespace {

const std::string kOwner = "         7M";

struct Ledger : ::testing::Test {
  TempDir dir;
  xb::Table t;
  void SetUp() override {
    XB_ASSERT_OK(SLLSTTableCreate(dir / "SLLST.DBF"));
    XB_ASSERT_OK(SLLSTTableOpen(t, dir.path()));
  }
  uint32_t save(const char* date, int64_t price, int64_t payment, int64_t onAccount,
                const std::string& owner = kOwner) {
    LedgerEntry e{date, "x", "", price, onAccount, payment};
    const xb::Status s = saveLedgerEntry(t, owner, 0, e);
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    return t.recNo();
  }
  // Date and balance of the owner's entries in ledger order.
  std::vector<std::pair<std::string, int64_t>> balances(const std::string& owner = kOwner) {
    showOwner(t, owner);
    std::vector<std::pair<std::string, int64_t>> out;
    for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1))
      out.push_back({t.getString("SLLST02"), t.getInt("SLLST07")});
    return out;
  }
};

using Rows = std::vector<std::pair<std::string, int64_t>>;

TEST_F(Ledger, SalesAddWhatIsOwedAndPaymentsTakeItOff) {
  save("2024.05.01", 10000, 10000, 0);
  save("2024.05.02", 20000, 5000, 15000);
  save("2024.05.03", 0, 7000, 0);
  EXPECT_EQ(balances(), (Rows{{"2024.05.01", 0}, {"2024.05.02", 15000}, {"2024.05.03", 8000}}));
}

TEST_F(Ledger, TheFirstPaymentOwesNothingTheSecondGoesBelowZero) {
  save("2024.05.01", 0, 5000, 0);
  save("2024.05.02", 0, 5000, 0);
  EXPECT_EQ(balances(), (Rows{{"2024.05.01", 0}, {"2024.05.02", -5000}}));
}

// A balance of 0 is written as 0, not left blank (a blank field is no
// balance to the other engine's readers and the prints).
TEST_F(Ledger, ABalanceOfZeroIsWrittenNotLeftBlank) {
  save("2024.05.01", 10000, 10000, 0);
  save("2024.05.02", 20000, 5000, 15000);
  save("2024.05.03", 0, 15000, 0);
  showOwner(t, kOwner);
  std::vector<std::string> stored;
  for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1))
    stored.push_back(TrimStr(t.getString("SLLST07")));
  EXPECT_EQ(stored, (std::vector<std::string>{"0", "15000", "0"}));
}

TEST_F(Ledger, AnEarlierDatedEntryAndAMiddleDeletionRecalculateTheRest) {
  save("2024.05.02", 20000, 5000, 15000);
  const uint32_t middle = save("2024.05.03", 10000, 0, 10000);
  save("2024.05.04", 0, 7000, 0);
  save("2024.05.04", 0, 1000, 0, "         8M");  // another owner
  save("2024.05.01", 3000, 0, 3000);              // dated before the rest
  EXPECT_EQ(balances(), (Rows{{"2024.05.01", 3000},
                              {"2024.05.02", 18000},
                              {"2024.05.03", 28000},
                              {"2024.05.04", 21000}}));
  XB_ASSERT_OK(deleteLedgerEntry(t, kOwner, middle));
  EXPECT_EQ(balances(), (Rows{{"2024.05.01", 3000}, {"2024.05.02", 18000}, {"2024.05.04", 11000}}));
  EXPECT_EQ(balances("         8M"), (Rows{{"2024.05.04", 0}}));
}

TEST_F(Ledger, AnAmountTooWideIsRefusedBeforeAnyRowIsAppended) {
  LedgerEntry e{"2024.05.01", "x", "", 999999999, 0, 0};  // SLLST04 holds eight places
  const xb::Status s = saveLedgerEntry(t, kOwner, 0, e);
  EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
  EXPECT_TRUE(s.message().contains(QStringLiteral("SLLST04")));
  EXPECT_EQ(t.recCount(), 0u);
}

TEST_F(Ledger, ChangingAnEntryOfAnotherOwnerIsRefused) {
  const uint32_t other = save("2024.05.01", 0, 100, 0, "         8M");
  LedgerEntry e{"2024.05.01", "y", "", 1, 1, 0};
  EXPECT_EQ(saveLedgerEntry(t, kOwner, other, e).code(), xb::StatusCode::NotFound);
  XB_ASSERT_OK(t.goTo(other));
  EXPECT_EQ(t.getInt("SLLST06"), 100);
}

}  // namespace

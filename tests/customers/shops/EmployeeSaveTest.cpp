// Saving a shop's employee: the mirror row in SLM, the refusals, the mirror
// dropped by the stored number when the field is emptied, and a row another
// user deleted meanwhile.
#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "TestText.h"
#include "customers/shops/EmployeeSave.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopTables.h"

// Saves employees of one shop through saveEmployee and checks both tables it writes: the
// employee's own row in SLCMEM and a mirror row in SLM under the same number. Each test starts
// with two newly created, empty tables in a temporary folder. save() passes record 0 for a new
// employee and the SLCMEM record number for a change, so a test that changes a row first notes
// slcmem.recNo() after the first save. The numbers are stored right-aligned in ten characters, and
// seeks and counts in SLM must use that form.
struct EmployeeSaveTest : ::testing::Test {
  TempDir dir;
  xb::Table slm, slcmem;
  EmployeeShop shop{"         5",   cp("가나식당"), "123-456",    cp("서울 중구"),
                    cp("1-2 빌딩"), "02-123-4567",  "02-123-4568"};

  void SetUp() override {
    XB_ASSERT_OK(SLMTableCreate(dir.path() / "SLM.DBF"));
    XB_ASSERT_OK(SLCMEMTableCreate(dir.path() / "SLCMEM.DBF"));
    XB_ASSERT_OK(SLMTableOpen(slm, dir.path()));
    XB_ASSERT_OK(SLCMEMTableOpen(slcmem, dir.path()));
    // The seeks by number below need this order to be the active one.
    slm.setOrder("SLM05");
  }
  void addCustomer(const std::string& number, bool deleted = false) {
    XB_ASSERT_OK(slm.appendBlank());
    XB_ASSERT_OK(slm.lock());
    XB_ASSERT_OK(slm.setString("SLM05", number));
    XB_ASSERT_OK(slm.setString("SLM01", "keep"));
    // The row is deleted while its lock is still held, and the commit comes before the unlock, so
    // others see the finished row.
    if (deleted) {
      XB_ASSERT_OK(slm.deleteRecord());
    }
    XB_ASSERT_OK(slm.commit());
    XB_ASSERT_OK(slm.unlock());
  }
  xb::Status save(const EmployeeEntry& e, uint32_t recNo = 0) {
    return saveEmployee(dir.path(), slm, slcmem, shop, e, recNo, "2024.06.01");
  }
  // Counts SLM rows by number alone, so an ordinary customer with that number counts too; deleted
  // rows do not.
  uint32_t liveMirrors(const std::string& number) {
    uint32_t n = 0;
    EXPECT_TRUE(slm.countWhere("SLM05 = " + xb::quoteLiteral(number), &n).isOk());
    return n;
  }
};

TEST_F(EmployeeSaveTest, ARegisteredEmployeeGetsAMirrorRowWithItsKeys) {
  XB_ASSERT_OK(save({"12", cp("영업부"), cp("과장"), cp("홍길동"), true}));
  ASSERT_EQ(slcmem.recCount(), 1u);
  XB_ASSERT_OK(slcmem.goTo(1));
  EXPECT_EQ(slcmem.getString("SLCMEM01"), "        12");
  EXPECT_EQ(slcmem.getTrimmed("SLCMEM05"), cp("등록"));
  EXPECT_EQ(slcmem.getString("SLCMEM06"), shop.number);
  XB_ASSERT_OK(slm.seek("        12", false));
  ASSERT_TRUE(slm.found());
  EXPECT_EQ(slm.getTrimmed("SLM07"), "2024.06.01");
  EXPECT_EQ(slm.getTrimmed("SLM24"), cp("가나식당"));
  EXPECT_EQ(slm.getTrimmed("SLM39"), "1");
  // The search keys are joined from several fields. This one is the name, the shop and the phone,
  // with "02-123-4567" reduced to its digits; the address key below drops the blanks but keeps the
  // hyphen of "1-2".
  EXPECT_EQ(slm.getTrimmed("SLM65"), cp("홍길동가나식당021234567"));
  EXPECT_EQ(slm.getTrimmed("SLM66"), cp("서울중구1-2빌딩"));
}

TEST_F(EmployeeSaveTest, ABlankOrTakenNumberIsRefusedWithNothingWritten) {
  addCustomer("        20");
  addCustomer("        21", true);  // a deleted customer does not hold its number
  struct Case {
    const char* number;
    // A null refusal stands for a number that is accepted.
    const char* refusal;
  } cases[] = {{"  ", kEmployeeNumberBlank}, {"20", kEmployeeNumberTaken}, {"21", nullptr}};
  for (const Case& c : cases) {
    const xb::Status s = save({c.number, "", "", "x", true});
    if (c.refusal) {
      EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal)) << c.number;
    } else {
      XB_EXPECT_OK(s);
    }
  }
  // Of the three saves only the one for 21 appended a row.
  EXPECT_EQ(slcmem.recCount(), 1u);
  // An employee of another shop holds its number too, with its mirror gone.
  XB_ASSERT_OK(slm.seek("        21", false));
  XB_ASSERT_OK(slm.lock());
  XB_ASSERT_OK(slm.deleteRecord());
  XB_ASSERT_OK(slm.commit());
  XB_ASSERT_OK(slm.unlock());
  // With the mirror deleted and the shop changed, only the SLCMEM row of shop 5 still holds 21,
  // and that is enough for a refusal.
  shop.number = "         6";
  EXPECT_EQ(save({"21", "", "", "y", true}).message(), QString::fromUtf8(kEmployeeNumberTaken));
}

TEST_F(EmployeeSaveTest, UnregisteringDropsTheMirrorOfTheStoredNumberOnly) {
  addCustomer("          ");  // a customer without a number must never be hit
  XB_ASSERT_OK(save({"30", "", "", "a", true}));
  ASSERT_EQ(liveMirrors("        30"), 1u);
  const uint32_t row = slcmem.recNo();
  // The entry no longer carries a number, so the mirror to drop is found through the 30 still
  // stored in the SLCMEM row. Seeking by the emptied field would hit the customer whose number is
  // all blanks.
  XB_ASSERT_OK(save({"", "", "", "a", false}, row));  // choosing "안함" empties the field
  EXPECT_EQ(liveMirrors("        30"), 0u);
  EXPECT_EQ(liveMirrors("          "), 1u);
  XB_ASSERT_OK(slcmem.goTo(row));
  EXPECT_EQ(slcmem.getTrimmed("SLCMEM01"), "");
  // With nothing stored, the next unregistered save seeks and deletes nothing.
  XB_ASSERT_OK(save({"", "", "", "a", false}, row));
  EXPECT_EQ(liveMirrors("          "), 1u);
}

TEST_F(EmployeeSaveTest, AChangeOfARowDeletedMeanwhileIsToldNotWritten) {
  XB_ASSERT_OK(save({"40", "", "", "a", true}));
  const uint32_t row = slcmem.recNo();
  {
    // A second handle on the same file plays the other user; the test's own slcmem is not told of
    // the deletion.
    xb::Table other;
    XB_ASSERT_OK(SLCMEMTableOpen(other, dir.path()));
    XB_ASSERT_OK(other.goTo(row));
    XB_ASSERT_OK(other.lock());
    XB_ASSERT_OK(other.deleteRecord());
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  EXPECT_FALSE(save({"40", cp("총무부"), "", "b", true}, row).isOk());
  XB_ASSERT_OK(slm.seek("        40", false));
  // The mirror keeps the name "a", so the refusal comes before SLM is touched as well.
  EXPECT_EQ(slm.getTrimmed("SLM01"), "a");
}

// The invoice customers' register without its window: the proposals, the
// duplicate check of padded, unpadded and old left-aligned numbers in both
// edit states, deletion and renumbering with exactly the customer's item
// lines, a change that writes only what the operator changed, rows another
// PC changed meanwhile, and two processes adding customers at once.
#include <gtest/gtest.h>

#include <set>

#include "ChildProcess.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "books/invoices/InvoiceCustomerEntry.h"
#include "common/xModuleText.h"
#include "data/tables/BookTables.h"

namespace {

using books::CustomerSaveOutcome;
using books::InvoiceCustomer;

// Runs InvoiceCustomerEntry directly on two table files in a temporary folder, with no window in
// between. The fixture's cursors stand for this PC's register, while a second pair of cursors or a
// forked process on the same folder stands for another PC. A typical test stores rows with
// addCustomer and addLine, calls SaveCustomer with both the edited fields and the fields as they
// were shown, and then reads the columns back from the tables. Numbers are written out and
// compared with their blanks, because the padding to ten characters is part of what is checked.
InvoiceCustomer customer(std::string number, std::string company = "") {
  InvoiceCustomer c;
  c.number = std::move(number);
  c.company = std::move(company);
  return c;
}

class InvoiceCustomerEntryTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: the entry goes first, then the tables, and the folder
  // last, so it outlives the files opened in it.
  TempDir dir;
  xb::Table customers, lines;
  std::unique_ptr<books::InvoiceCustomerEntry> entry;

  // The files are created before they are opened, and the entry is built last, on tables that are
  // already open.
  void SetUp() override {
    XB_ASSERT_OK(ASDOCTableCreate(dir / "ASDOC.DBF"));
    XB_ASSERT_OK(ASDOCLSTTableCreate(dir / "ASDOCLST.DBF"));
    XB_ASSERT_OK(ASDOCTableOpen(customers, dir.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(lines, dir.path()));
    entry = std::make_unique<books::InvoiceCustomerEntry>(customers, lines, dir.path());
  }
  // The number goes in exactly as given, so callers spell out the padding themselves. The record
  // number is read off the cursor straight after addRow, before anything else can move it.
  uint32_t addCustomer(const std::string& stored, const std::string& company = "") {
    addRow(customers, {{"ASDOC01", stored}, {"ASDOC03", company}});
    return customers.recNo();
  }
  void addLine(const std::string& lst01, const std::string& lst02) {
    addRow(lines, {{"LST01", lst01}, {"LST02", lst02}, {"LST13", lst01 + "/" + lst02}});
  }
  // The live item lines as "LST01|LST02", the customer part as stored.
  std::multiset<std::string> liveLines() {
    // A multiset keeps two equal lines as two entries, so a doubled line shows up in a comparison
    // as well as a lost one.
    std::multiset<std::string> all;
    // Record numbers start at 1, and the walk also meets rows marked deleted, which are left out
    // below.
    for (uint32_t r = 1; r <= lines.recCount(); ++r) {
      EXPECT_TRUE(lines.goTo(r).isOk());
      if (!lines.deleted()) all.insert(lines.getString("LST01") + "|" + lines.getTrimmed("LST02"));
    }
    return all;
  }
  // Leaves the customers cursor on recNo and returns the field with its padding, so callers trim
  // when only the text matters.
  std::string stored(uint32_t recNo, const char* field) {
    EXPECT_TRUE(customers.goTo(recNo).isOk());
    return customers.getString(field);
  }
};

// In text order "        10" beats "         9", because a blank sorts before "1" in the ninth
// place, and the proposal is 11. "5         " beats both, since "5" is compared with a blank in
// the first place, so 6 is proposed although 10 exists.
TEST_F(InvoiceCustomerEntryTest, ProposalsFollowTheHighestNumberInTextOrder) {
  const struct {
    std::vector<std::string> stored;
    std::string proposal;
  } cases[] = {
      {{}, "1"},
      {{"         9", "        10"}, "11"},
      // An old number stored unpadded sorts after every padded one.
      {{"        10", "5         "}, "6"},
  };
  for (const auto& c : cases) {
    // A folder of its own for each case keeps the numbers of the case before out of the proposal.
    TempDir own;
    xb::Table t, l;
    XB_ASSERT_OK(ASDOCTableCreate(own / "ASDOC.DBF"));
    XB_ASSERT_OK(ASDOCLSTTableCreate(own / "ASDOCLST.DBF"));
    XB_ASSERT_OK(ASDOCTableOpen(t, own.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(l, own.path()));
    for (const std::string& number : c.stored) addRow(t, {{"ASDOC01", number}});
    books::InvoiceCustomerEntry e(t, l, own.path());
    const InvoiceCustomer fresh = e.ClearCustomerFields();
    EXPECT_EQ(fresh.number, c.proposal) << c.proposal;
    // Comparing the whole struct also catches a field left filled from somewhere else.
    EXPECT_EQ(fresh, customer(c.proposal)) << "every other field empty";
  }
}

TEST_F(InvoiceCustomerEntryTest, TakenNumbersAreRefusedInBothStatesPaddedOrNot) {
  const uint32_t five = addCustomer("         5", "A");
  const uint32_t seven = addCustomer("         7", "B");
  addCustomer("8         ", "C");  // left-aligned by an older program
  const struct {
    const char* typed;
    uint32_t recNo;  // 0: a new customer
  } refused[] = {{"5", 0}, {"         5", 0}, {" 5 ", 0}, {"8", 0}, {"5", seven}, {"8", seven}};
  for (const auto& c : refused) {
    // For a change, `shown` repeats the row as the operator saw it; for a new customer it is
    // empty. The test on recNo also keeps stored() from being called with record 0.
    InvoiceCustomer shown = c.recNo ? customer(stored(c.recNo, "ASDOC01"), "B") : InvoiceCustomer{};
    const auto r = entry->SaveCustomer(customer(c.typed, "X"), c.recNo, shown);
    EXPECT_EQ(r.outcome, CustomerSaveOutcome::NumberTaken) << c.typed << " " << c.recNo;
  }
  // Six refusals later there are still just the three rows added above.
  EXPECT_EQ(customers.recCount(), 3u);
  EXPECT_EQ(stored(seven, "ASDOC01"), "         7");
  // Read untrimmed, the company is "B" and 23 blanks, 24 characters in all. Had a refused save
  // written its fields before the duplicate check, "X" would stand here.
  EXPECT_EQ(stored(seven, "ASDOC03"), "B" + std::string(23, ' '));

  // A customer keeps its own number when something else changes.
  const auto kept = entry->SaveCustomer(customer("5", "A2"), five, customer("         5", "A"));
  // The typed "5" pads to the number this very row holds. The duplicate check has to leave the row
  // itself out, or changing the company alone would end in NumberTaken.
  EXPECT_EQ(kept.outcome, CustomerSaveOutcome::Saved);
  EXPECT_EQ(TrimStr(stored(five, "ASDOC03")), "A2");
}

TEST_F(InvoiceCustomerEntryTest, NumbersAreStoredPaddedAndABlankOneUnchecked) {
  addCustomer("", "first without a number");
  const auto padded = entry->SaveCustomer(customer("12", "A"));
  EXPECT_EQ(padded.outcome, CustomerSaveOutcome::Saved);
  // The result carries the number as stored, eight blanks and "12", not as typed.
  EXPECT_EQ(padded.number, "        12");
  EXPECT_EQ(stored(padded.recNo, "ASDOC01"), "        12");
  // Three blanks count as no number. A row with a blank number exists already, so this save
  // succeeds only because blank numbers skip the duplicate check.
  const auto blank = entry->SaveCustomer(customer("   ", "second without a number"));
  EXPECT_EQ(blank.outcome, CustomerSaveOutcome::Saved);
  EXPECT_EQ(stored(blank.recNo, "ASDOC01"), std::string(10, ' '));
  EXPECT_EQ(customers.recCount(), 3u);
}

// Keys are compared over all ten characters. Trimmed prefixes would not do: "1" begins "10" and
// "2" begins "20", so deleting customer 1 or 2 would take a neighbour's lines too.
TEST_F(InvoiceCustomerEntryTest, DeletionTakesExactlyTheLinesOfTheWholeNumber) {
  const uint32_t one = addCustomer("         1");
  addCustomer("        10");
  const uint32_t oldTwo = addCustomer("2         ");
  addCustomer("20        ");
  // Three lines make the deletion go on past its first match.
  for (const char* doc : {"1", "2", "10"}) addLine("         1", doc);
  addLine("        10", "1");
  addLine("2         ", "1");
  addLine("20        ", "1");

  XB_ASSERT_OK(entry->DeleteCustomer(one, "         1"));
  XB_ASSERT_OK(entry->DeleteCustomer(oldTwo, "2         "));
  EXPECT_EQ(liveLines(), (std::multiset<std::string>{"        10|1", "20        |1"}));
  // A deleted customer keeps its record and is just marked, so the cursor can still be put on it.
  XB_ASSERT_OK(customers.goTo(one));
  EXPECT_TRUE(customers.deleted());
}

// The customer's row is changed in place under the same record number, and both of its lines get
// the new padded number. The line of customer 10 shows that the old number is matched whole here
// too.
TEST_F(InvoiceCustomerEntryTest, ARenumberedCustomerTakesItsLinesAlong) {
  const uint32_t one = addCustomer("         1", "A");
  addCustomer("        10", "B");
  addLine("         1", "1");
  addLine("         1", "2");
  addLine("        10", "1");

  const auto r = entry->SaveCustomer(customer("3", "A"), one, customer("         1", "A"));
  EXPECT_EQ(r.outcome, CustomerSaveOutcome::Saved);
  EXPECT_EQ(stored(one, "ASDOC01"), "         3");
  EXPECT_EQ(liveLines(),
            (std::multiset<std::string>{"         3|1", "         3|2", "        10|1"}));
}

TEST_F(InvoiceCustomerEntryTest, AChangeWritesOnlyWhatTheOperatorChanged) {
  // This is the snapshot the save compares with. It is taken before the other PC writes, so it
  // still says "A" when the file no longer does.
  InvoiceCustomer shown = customer("         1", "A");
  const uint32_t row = addCustomer(shown.number, shown.company);
  {  // Another PC renames the company meanwhile.
    xb::Table other;
    XB_ASSERT_OK(ASDOCTableOpen(other, dir.path()));
    XB_ASSERT_OK(other.goTo(row));
    // The row is locked before the write and committed before the unlock, so the new name is in
    // the file by the time the entry saves.
    XB_ASSERT_OK(other.lock());
    XB_ASSERT_OK(other.setString("ASDOC03", "A-renamed"));
    XB_ASSERT_OK(other.commit());
    XB_ASSERT_OK(other.unlock());
  }
  // Starting from a copy of `shown` leaves the owner and the memo as the two differences; the
  // company is equal in both and so counts as untouched.
  InvoiceCustomer edited = shown;
  edited.owner = cp("홍길동");
  edited.memo = "note";
  EXPECT_EQ(entry->SaveCustomer(edited, row, shown).outcome, CustomerSaveOutcome::Saved);
  // Writing the whole edited record would have put "A" back over the other PC's name.
  EXPECT_EQ(TrimStr(stored(row, "ASDOC03")), "A-renamed");
  EXPECT_EQ(TrimStr(stored(row, "ASDOC04")), cp("홍길동"));
  // getMemo reads the row that the stored() call just above left the cursor on.
  EXPECT_EQ(customers.getMemo("ASDOC88"), "note");
}

TEST_F(InvoiceCustomerEntryTest, ARowDeletedOrRenumberedMeanwhileIsTold) {
  const uint32_t one = addCustomer("         1", "A");
  const uint32_t two = addCustomer("         2", "B");
  addLine("         1", "1");
  {
    xb::Table other, otherLines;
    XB_ASSERT_OK(ASDOCTableOpen(other, dir.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(otherLines, dir.path()));
    books::InvoiceCustomerEntry otherPc(other, otherLines, dir.path());
    // The other PC deletes customer 2 and renumbers customer 1 to 4, which also moves the line of
    // customer 1 to number 4.
    XB_ASSERT_OK(otherPc.DeleteCustomer(two, "         2"));
    EXPECT_EQ(otherPc.SaveCustomer(customer("4", "A"), one, customer("         1", "A")).outcome,
              CustomerSaveOutcome::Saved);
  }
  // Record two is deleted by now, so the change fails, with a message for the operator, instead of
  // writing into a dead row.
  const auto changed = entry->SaveCustomer(customer("2", "B2"), two, customer("         2", "B"));
  EXPECT_EQ(changed.outcome, CustomerSaveOutcome::Failed);
  EXPECT_FALSE(changed.status.message().isEmpty());
  // The record is still live but holds number 4, not the number the caller was shown. The deletion
  // is refused and the line under number 4 survives.
  EXPECT_FALSE(entry->DeleteCustomer(one, "         1"));
  EXPECT_EQ(liveLines(), (std::multiset<std::string>{"         4|1"}));
}

// Both registers propose the same number: the second save is refused, as
// for any number already taken, and nothing is written under another one.
TEST_F(InvoiceCustomerEntryTest, AProposalAnotherPcTookIsRefused) {
  // The proposal is read before the other PC saves. On an empty register both sides get "1", and
  // proposing does not reserve it.
  const InvoiceCustomer mine = entry->ClearCustomerFields();
  {
    xb::Table other, otherLines;
    XB_ASSERT_OK(ASDOCTableOpen(other, dir.path()));
    XB_ASSERT_OK(ASDOCLSTTableOpen(otherLines, dir.path()));
    books::InvoiceCustomerEntry otherPc(other, otherLines, dir.path());
    InvoiceCustomer theirs = otherPc.ClearCustomerFields();
    ASSERT_EQ(theirs.number, mine.number);
    EXPECT_EQ(otherPc.SaveCustomer(theirs).outcome, CustomerSaveOutcome::Saved);
  }
  const auto refused = entry->SaveCustomer(mine);
  EXPECT_EQ(refused.outcome, CustomerSaveOutcome::NumberTaken);
  // The one row is the other PC's, seen through this PC's own cursor.
  EXPECT_EQ(customers.recCount(), 1u);
}

TEST_F(InvoiceCustomerEntryTest, TwoProcessesAddingCustomersAtOnceNeverShareANumber) {
  constexpr int kEach = 40;
  // Runs in both processes and reports by number: 1 when a table does not open, 2 when a customer
  // cannot be saved. The child can hand nothing but such an exit code to the parent.
  auto addMany = [&]() -> int {
    // The tables are opened after the fork. Descriptors opened before it would share their file
    // position between parent and child.
    xb::Table t, l;
    if (!ASDOCTableOpen(t, dir.path()) || !ASDOCLSTTableOpen(l, dir.path())) return 1;
    books::InvoiceCustomerEntry e(t, l, dir.path());
    for (int i = 0; i < kEach; ++i) {
      // A proposal the other took is refused; the operator asks again.
      auto r = e.SaveCustomer(e.ClearCustomerFields());
      // The limit turns endless collisions into return code 2 instead of a test that hangs.
      for (int retry = 0; retry < 100 && r.outcome == CustomerSaveOutcome::NumberTaken; ++retry)
        r = e.SaveCustomer(e.ClearCustomerFields());
      if (r.outcome != CustomerSaveOutcome::Saved) return 2;
    }
    return 0;
  };
  const pid_t pid = fork();
  // _exit ends the child without running destructors or the rest of the test program, so the
  // fixture and its folder are left to the parent.
  if (pid == 0) _exit(addMany());
  // The parent adds its customers before it waits; waiting first would run the two one after the
  // other, with no contest.
  EXPECT_EQ(addMany(), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  xb::Table t;
  XB_ASSERT_OK(ASDOCTableOpen(t, dir.path()));
  std::set<std::string> numbers;
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    XB_ASSERT_OK(t.goTo(r));
    numbers.insert(t.getString("ASDOC01"));
  }
  // Two times 40 is 80 rows, and 80 different numbers among them. The row count shows that no save
  // was lost, the set that no number was given twice.
  EXPECT_EQ(t.recCount(), 2u * kEach);
  EXPECT_EQ(numbers.size(), 2u * kEach);
}

}  // namespace

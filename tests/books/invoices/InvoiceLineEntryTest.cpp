// Item lines of one customer: the whole-key filter, document numbers
// proposed and moved on when another PC took them, the field check before
// the first write, and a change that writes only what was changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "ItemLinesFixture.h"
#include "books/invoices/InvoiceLineEntry.h"
#include "common/xModuleText.h"

namespace {

using namespace itemlines;

// Tests the functions that filter, propose, read, save and delete item lines, directly on the
// table. A new line takes a proposal from proposeDocumentNumber, fills an entry, and goes to
// saveItemLine with record 0 and that proposal. A change passes the entry as read earlier by
// readItemLine together with its record number, so the save can tell what the operator changed.
// Another PC is played by a second cursor on the same file or by a forked process, and its write
// falls between the reading and the saving.
class InvoiceLineEntryTest : public ItemLinesTest {
 protected:
  // Counts by walking the cursor, because goTop and skip follow the filter while recCount counts
  // the rows of the file. A failing status ends the walk too, so an error shows as too low a
  // count.
  uint32_t visibleRows() {
    uint32_t n = 0;
    for (xb::Status s = lines.goTop(); s && !lines.eof(); s = lines.skip(1)) ++n;
    return n;
  }
  // Another PC's cursor writes row recNo through `edit` under its lock.
  void otherPcWrites(uint32_t recNo, const std::function<xb::Status(xb::Table&)>& edit) {
    xb::Table otherPc;
    XB_ASSERT_OK(ASDOCLSTTableOpen(otherPc, dir.path()));
    XB_ASSERT_OK(otherPc.goTo(recNo));
    XB_ASSERT_OK(otherPc.lock());
    XB_ASSERT_OK(edit(otherPc));
    XB_ASSERT_OK(otherPc.commit());
    XB_ASSERT_OK(otherPc.unlock());
  }
  // The amounts agree with each other: 1500 times 3 is 4500, and 10 percent of that is 450.
  books::ItemLineEntry entry(const std::string& number) {
    books::ItemLineEntry e;
    e.number = number;
    e.year = "2024";
    e.month = "05";
    e.day = "15";
    e.item = cp("사무용품");
    e.amounts = {1500, 3, 4500, 10, 450};
    return e;
  }
};

TEST_F(InvoiceLineEntryTest, TheCustomerFilterMatchesTheWholeNumber) {
  addLine(kCustomerA, "1");
  addLine(kCustomerA, "2");
  addLine(kCustomerB, "1");
  addLine("        11", "1");
  addLine(kCustomerUnpadded, "1");
  // This number contains a double quote. Pasted unchanged into the filter's text it would end the
  // quoted key early, so customerFilter has to deal with it.
  addLine("1\"2       ", "1");
  XB_ASSERT_OK(lines.setFilter(books::customerFilter(kCustomerA)));
  EXPECT_EQ(visibleRows(), 2u);
  XB_ASSERT_OK(lines.setFilter(books::customerFilter(kCustomerUnpadded)));
  EXPECT_EQ(visibleRows(), 1u);
  XB_ASSERT_OK(lines.setFilter(books::customerFilter("1\"2       ")));
  EXPECT_EQ(visibleRows(), 1u);
}

// The leading zeros of "0009" are kept, giving "0010". Of "9" and "10" the first is higher as
// text, so "10" is proposed although it exists, and alreadyUsed says so. "A7" beats "A12" because
// "7" sorts after "1", which gives "A8".
TEST_F(InvoiceLineEntryTest, ProposalsFollowTheCustomersHighestNumberInTextOrder) {
  const struct {
    std::vector<std::string> numbers;
    const char* proposal;
    bool alreadyUsed;
  } cases[] = {{{}, "1", false},
               {{"0009"}, "0010", false},
               {{"9", "10"}, "10", true},
               {{"A7", "A12"}, "A8", false}};
  // Each case gets a customer number of its own, as the lines of the earlier cases stay in the
  // same table.
  int customer = 10;
  for (const auto& c : cases) {
    const std::string number = PadLeft(std::to_string(customer++), 10, ' ');
    for (const std::string& n : c.numbers) addLine(number, n);
    // If these lines counted, "77" would be the highest number and the proposal would be 78.
    addLine(kCustomerB, "77");  // another customer's numbers do not count
    const books::DocumentProposal p = books::proposeDocumentNumber(lines, number);
    EXPECT_EQ(p.number, c.proposal) << c.numbers.size();
    EXPECT_EQ(p.alreadyUsed, c.alreadyUsed) << c.proposal;
  }
}

// The save compares the typed number with the proposal. "1" was proposed, so it moves on past what
// was taken meanwhile: to "2", or to "3" when "2" is gone too. "5" was not proposed, so the
// operator meant that document and the line joins it.
TEST_F(InvoiceLineEntryTest, AProposalAnotherPcTookMovesOnATypedNumberStays) {
  const struct {
    const char* name;
    const char* typed;
    const char* takenMeanwhile;  // saved by the other PC after the proposal
    const char* stored;
  } cases[] = {{"proposal taken", "1", "1", "2"},
               {"proposal and next taken", "1", "1,2", "3"},
               {"proposal free", "1", "", "1"},
               {"typed number in use", "5", "5", "5"}};
  int customer = 10;
  for (const auto& c : cases) {
    const std::string number = PadLeft(std::to_string(customer++), 10, ' ');
    // The proposal must be read before the other PC adds its rows; read afterwards, it would
    // already avoid them.
    const books::DocumentProposal proposal = books::proposeDocumentNumber(lines, number);
    ASSERT_EQ(proposal.number, "1");
    xb::Table otherPc;
    XB_ASSERT_OK(ASDOCLSTTableOpen(otherPc, dir.path()));
    // "1,2" becomes two rows. The empty text becomes none, as empty parts are skipped.
    for (const QString& taken : QString(c.takenMeanwhile).split(',', Qt::SkipEmptyParts)) {
      addRow(otherPc, {{"LST01", number}, {"LST02", taken.toStdString()}});
    }
    books::SavedLine saved;
    XB_ASSERT_OK(books::saveItemLine(lines, number, entry(c.typed), {}, 0, proposal, &saved))
        << c.name;
    EXPECT_EQ(saved.number, c.stored) << c.name;
    // `moved` is expected just where the stored number differs from the typed one: "1" stored as
    // "2" is a move, "5" stored as "5" is not.
    EXPECT_EQ(saved.moved, std::string(c.typed) != c.stored) << c.name;
    XB_ASSERT_OK(lines.goTo(saved.recNo));
    EXPECT_EQ(lines.getTrimmed("LST02"), c.stored) << c.name;
    EXPECT_EQ(lines.getString("LST01"), number) << c.name;
    EXPECT_EQ(lines.getInt("LST19"), 450) << c.name;
  }
}

// Two PCs each opening new documents for one customer at once, the second
// PC a forked process: every proposal that the other took meanwhile, even
// between reading the highest number and proposing the next, moves on, so
// no document gets lines of both.
TEST_F(InvoiceLineEntryTest, TwoProcessesOpeningDocumentsAtOnceNeverMergeThem) {
  // From "100" on, no proposal sorts before the highest, as "10" would
  // after "9" (joined on purpose).
  constexpr int kEach = 20;
  // The forty new documents run from 101 to 140, all three digits wide, so text order and number
  // order agree throughout.
  addLine(kCustomerA, "100");
  auto openMany = [&]() -> int {
    xb::Table l;
    if (!ASDOCLSTTableOpen(l, dir.path())) return 1;
    for (int i = 0; i < kEach; ++i) {
      const books::DocumentProposal proposal = books::proposeDocumentNumber(l, kCustomerA);
      books::SavedLine saved;
      // No retry is needed here: a number taken in the meantime is moved on inside saveItemLine.
      if (!books::saveItemLine(l, kCustomerA, entry(proposal.number), {}, 0, proposal, &saved))
        return 2;
    }
    return 0;
  };
  const pid_t pid = fork();
  // The child leaves by _exit, so the fixture is torn down just once, by the parent.
  if (pid == 0) _exit(openMany());
  EXPECT_EQ(openMany(), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  xb::Table l;
  XB_ASSERT_OK(ASDOCLSTTableOpen(l, dir.path()));
  std::map<std::string, int> linesPerDocument;
  for (uint32_t r = 1; r <= l.recCount(); ++r) {
    XB_ASSERT_OK(l.goTo(r));
    ++linesPerDocument[l.getTrimmed("LST02")];
  }
  // Twenty documents from each process and the first line make 41. With as many documents as
  // lines, each document has exactly one line; a merge would lower the second count.
  EXPECT_EQ(l.recCount(), 2u * kEach + 1);
  EXPECT_EQ(linesPerDocument.size(), 2u * kEach + 1);
}

// The highest number in text order is "9", so the proposal is "10", which was in use before it was
// made. Saving under it is joining a known document, unlike a number that was free when proposed
// and taken afterwards.
TEST_F(InvoiceLineEntryTest, JoiningTheProposedDocumentThatExistedIsKept) {
  addLine(kCustomerA, "9");
  addLine(kCustomerA, "10");
  const books::DocumentProposal proposal = books::proposeDocumentNumber(lines, kCustomerA);
  books::SavedLine saved;
  XB_ASSERT_OK(books::saveItemLine(lines, kCustomerA, entry("10"), {}, 0, proposal, &saved));
  EXPECT_EQ(saved.number, "10");
  EXPECT_FALSE(saved.moved);
}

TEST_F(InvoiceLineEntryTest, AnAmountTooWideIsRefusedBeforeAnythingIsWritten) {
  addLine(kCustomerA, "1");
  books::ItemLineEntry tooWide = entry("2");
  // Ten digits do not fit the supply column. The row count below shows that the check comes before
  // a new row is appended.
  tooWide.amounts.supply = 1000000000;
  const xb::Status s =
      books::saveItemLine(lines, kCustomerA, tooWide, {}, 0, {"2", false}, nullptr);
  EXPECT_EQ(s.code(), xb::StatusCode::InvalidArgument);
  EXPECT_EQ(lines.recCount(), 1u);
  XB_ASSERT_OK(lines.goTo(1));
  const books::ItemLineEntry shown = books::readItemLine(lines);
  books::ItemLineEntry changed = shown;
  changed.amounts.price = 1000000;
  // The same check guards a change: the price column still holds 1000 afterwards.
  EXPECT_FALSE(books::saveItemLine(lines, kCustomerA, changed, shown, 1, {}, nullptr));
  XB_ASSERT_OK(lines.goTo(1));
  EXPECT_EQ(lines.getInt("LST15"), 1000);
}

TEST_F(InvoiceLineEntryTest, AChangeWritesOnlyWhatTheOperatorChanged) {
  addLine(kCustomerA, "1", 1000, "OLD");
  XB_ASSERT_OK(lines.goTo(1));
  // readItemLine takes the row the cursor is on, hence the goTo before it.
  const books::ItemLineEntry shown = books::readItemLine(lines);
  // LST13 holds the item text. The operator's copy still says "OLD" in both `shown` and `typed`,
  // so the save sees no change there and leaves "NEWER" alone.
  otherPcWrites(1, [](xb::Table& t) { return t.setString("LST13", "NEWER"); });
  books::ItemLineEntry typed = shown;
  typed.amounts.price = 2000;
  XB_ASSERT_OK(books::saveItemLine(lines, kCustomerA, typed, shown, 1, {}, nullptr));
  XB_ASSERT_OK(lines.goTo(1));
  EXPECT_EQ(lines.getTrimmed("LST13"), "NEWER");
  EXPECT_EQ(lines.getInt("LST15"), 2000);
}

TEST_F(InvoiceLineEntryTest, ALineDeletedOrRenumberedMeanwhileIsToldNotWritten) {
  addLine(kCustomerA, "1");
  addLine(kCustomerA, "2");
  XB_ASSERT_OK(lines.goTo(1));
  const books::ItemLineEntry shown = books::readItemLine(lines);
  // Row 1 is deleted, and row 2 stays live but now belongs to customer B. Both must answer
  // NotFound to a save made for customer A.
  otherPcWrites(1, [](xb::Table& t) { return t.deleteRecord(); });
  otherPcWrites(2, [](xb::Table& t) { return t.setString("LST01", kCustomerB); });
  books::ItemLineEntry typed = shown;
  typed.item = "MINE";
  for (uint32_t recNo : {1u, 2u}) {
    const xb::Status s = books::saveItemLine(lines, kCustomerA, typed, shown, recNo, {}, nullptr);
    EXPECT_EQ(s.code(), xb::StatusCode::NotFound) << recNo;
    XB_ASSERT_OK(lines.goTo(recNo));
    // The refusal alone is not enough: the row is read again to show that the item text was not
    // written first.
    EXPECT_NE(lines.getTrimmed("LST13"), "MINE") << recNo;
  }
  // Deleting a line that is already deleted is reported too, not passed over as done.
  EXPECT_EQ(books::deleteItemLine(lines, 1).code(), xb::StatusCode::NotFound);
}

}  // namespace

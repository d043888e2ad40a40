// The book windows' key table and state machine, driven without a window.
#include <gtest/gtest.h>

#include <Qt>

#include "BookFixture.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "books/books/BookSession.h"
#include "books/books/EntryTexts.h"

namespace {

using books::BookCommand;
using books::BookKind;
using books::BookState;
using C = BookCommand;

// Keys F2..F12 and Esc while browsing, per book.
struct BrowseKeys {
  BookKind book;
  // One command for each key in the order of the keys list, None where the book lacks the key. The
  // list is read by index without a check, so it needs all twelve entries.
  std::vector<C> commands;
};

TEST(BookSessionTest, BrowseKeysFollowEachBooksTable) {
  const int keys[] = {Qt::Key_F2,  Qt::Key_F3,  Qt::Key_F4,  Qt::Key_F5,
                      Qt::Key_F6,  Qt::Key_F7,  Qt::Key_F8,  Qt::Key_F9,
                      Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_Escape};
  // The same key can differ from book to book: F9 prints summaries for cash and deposits but a
  // range for loans and cards, and the limit is on F10 for deposits and loans but on F11 for
  // cards.
  const BrowseKeys books[] = {
      {BookKind::Cash,
       {C::Add, C::Change, C::Delete, C::Find, C::Order, C::Recompute, C::RangePrint,
        C::SummaryPrint, C::None, C::None, C::None, C::Close}},
      {BookKind::Deposit,
       {C::Add, C::Change, C::Delete, C::Find, C::Order, C::None, C::RangePrint, C::SummaryPrint,
        C::Limit, C::ClearLimit, C::Settings, C::Close}},
      {BookKind::Loan,
       {C::Add, C::Change, C::Delete, C::Find, C::Order, C::None, C::None, C::RangePrint, C::Limit,
        C::ClearLimit, C::None, C::Close}},
      {BookKind::Card,
       {C::Add, C::Change, C::Delete, C::Find, C::Order, C::None, C::None, C::RangePrint, C::None,
        C::Limit, C::ClearLimit, C::Close}},
  };
  for (const BrowseKeys& b : books) {
    for (size_t i = 0; i < std::size(keys); ++i) {
      // The same index picks the key and its expected command, so moving an entry in either list
      // moves the meaning of the other.
      EXPECT_EQ(books::commandForKey(b.book, BookState::Browse, keys[i]), b.commands[i])
          << "book " << int(b.book) << " key " << i;
    }
  }
}

TEST(BookSessionTest, WhileEditingOnlyF12AndEscWorkAndWhileADialogIsOpenNothing) {
  for (BookKind book : {BookKind::Cash, BookKind::Deposit, BookKind::Loan, BookKind::Card}) {
    for (BookState state : {BookState::Add, BookState::Change}) {
      // F12 saves here in every book, although while browsing it opens the settings of the deposit
      // book, clears the limit of the card book and does nothing in the other two.
      EXPECT_EQ(books::commandForKey(book, state, Qt::Key_F12), C::Save);
      EXPECT_EQ(books::commandForKey(book, state, Qt::Key_Escape), C::Cancel);
      // Counting from F2 to F11 works because Qt numbers its function keys consecutively.
      for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
        EXPECT_EQ(books::commandForKey(book, state, key), C::None);
      }
    }
    for (BookState state : {BookState::Delete, BookState::Find}) {
      EXPECT_EQ(books::commandForKey(book, state, Qt::Key_Escape), C::None);
      EXPECT_EQ(books::commandForKey(book, state, Qt::Key_F12), C::None);
    }
  }
}

TEST(BookSessionTest, CaptionsNameTheStates) {
  EXPECT_STREQ(books::caption(BookState::Browse), "자료조회");
  EXPECT_STREQ(books::caption(BookState::Add), "신규입력");
  EXPECT_STREQ(books::caption(BookState::Change), "자료수정");
  EXPECT_STREQ(books::caption(BookState::Delete), "자료삭제");
  EXPECT_STREQ(books::caption(BookState::Find), "자료찾기");
}

class BookSessionRows : public ::testing::Test {
 protected:
  TempDir dir;
  xb::Table book;
  void SetUp() override { bookfixture::openDepositBook(dir.path(), book); }
  // Builds an entry with income only and one fixed date, so a balance is simply the sum of the
  // amounts of its bank so far.
  books::BookEntry row(const std::string& bank, int64_t in) {
    books::BookEntry e;
    e.slb01 = "2024.05.01";
    e.slb03 = bank;
    e.slb11 = in;
    return e;
  }
};

TEST_F(BookSessionRows, WithoutACurrentRowChangeAndDeleteDoNothing) {
  books::BookSession s(book, BookKind::Deposit);
  // Going to the top of an empty table succeeds but lands on no row, which is the situation both
  // calls must refuse without leaving Browse.
  XB_ASSERT_OK(book.goTop());
  EXPECT_FALSE(s.startChange());
  EXPECT_FALSE(s.startDelete());
  EXPECT_EQ(s.state(), BookState::Browse);
}

TEST_F(BookSessionRows, AddSavesOneRowAndCancelWritesNothing) {
  books::BookSession s(book, BookKind::Deposit);
  ASSERT_TRUE(s.startAdd());
  EXPECT_FALSE(s.startChange());  // F2 or F3 while editing does nothing
  s.cancel();
  // Starting to add must not append a record yet. If it did, a cancel would leave a blank row in
  // the book.
  EXPECT_EQ(book.recCount(), 0u);
  ASSERT_TRUE(s.startAdd());
  XB_ASSERT_OK(s.save(row("KB", 100), books::BalanceRule::DepositPerBank));
  EXPECT_EQ(s.state(), BookState::Browse);
  EXPECT_EQ(book.recCount(), 1u);
  EXPECT_EQ(book.getInt("SLB13"), 100);
}

TEST_F(BookSessionRows, AFailedSaveKeepsTheEditStateAndAddsNoRow) {
  books::BookSession s(book, BookKind::Deposit);
  ASSERT_TRUE(s.startAdd());
  // One more than nine digits can hold, so the save is refused with a status and not by an
  // assertion.
  xb::Status failed = s.save(row("KB", 1000000000), books::BalanceRule::DepositPerBank);
  EXPECT_FALSE(failed);
  // Staying in Add lets the user correct the amount and save again without typing the row anew.
  EXPECT_EQ(s.state(), BookState::Add);
  EXPECT_EQ(book.recCount(), 0u);
}

TEST_F(BookSessionRows, DeleteWithNoReturnsToTheSameRowAndYesDeletes) {
  books::BookSession s(book, BookKind::Deposit);
  ASSERT_TRUE(s.startAdd());
  XB_ASSERT_OK(s.save(row("KB", 100), books::BalanceRule::DepositPerBank));
  ASSERT_TRUE(s.startAdd());
  XB_ASSERT_OK(s.save(row("KB", 50), books::BalanceRule::DepositPerBank));
  XB_ASSERT_OK(book.goTo(1));
  ASSERT_TRUE(s.startDelete());
  EXPECT_EQ(s.state(), BookState::Delete);
  // The answer No ends the Delete state without writing. Record 1 stays current, so a second
  // startDelete below meets the same row.
  XB_ASSERT_OK(s.finishDelete(false, books::BalanceRule::DepositPerBank));
  EXPECT_EQ(s.state(), BookState::Browse);
  EXPECT_EQ(book.recNo(), 1u);
  ASSERT_TRUE(s.startDelete());
  XB_ASSERT_OK(s.finishDelete(true, books::BalanceRule::DepositPerBank));
  XB_ASSERT_OK(book.goTo(2));
  // Record 2 held 100 + 50 = 150. With record 1 gone it is recomputed to 50, so the session's
  // delete also renews the chain.
  EXPECT_EQ(book.getInt("SLB13"), 50);
}

TEST_F(BookSessionRows, ALimitSurvivesACancelledPickerAndClearForgetsIt) {
  books::BookSession s(book, BookKind::Deposit);
  ASSERT_TRUE(s.startAdd());
  XB_ASSERT_OK(s.save(row("KB", 1), books::BalanceRule::DepositPerBank));
  ASSERT_TRUE(s.startAdd());
  XB_ASSERT_OK(s.save(row("NH", 1), books::BalanceRule::DepositPerBank));
  XB_ASSERT_OK(s.setLimit(books::bankKey("NH")));
  // A cancelled picker hands over an empty text. It must leave the limit to NH in force, so one of
  // the two rows is still counted.
  XB_ASSERT_OK(s.setLimit(""));  // the picker was cancelled
  EXPECT_EQ(book.keyCount(), 1u);
  s.clearLimit();
  EXPECT_EQ(s.limit(), "");
  // Clearing has to drop the filter on the table as well as the remembered bank, or the KB row
  // would stay hidden.
  EXPECT_EQ(book.keyCount(), 2u);
}

}  // namespace

// The book windows' state machine and key table.
#include "books/books/BookSession.h"

#include <Qt>

#include "books/books/BookFilters.h"

namespace books {
namespace {

// The limit keys differ by book: deposit and loan set it with F10 and clear it with F11, while
// card sets it with F11 and clears it with F12. So F11 must look at the book before it can mean
// set or clear.
BookCommand browseKey(BookKind book, int key) {
  const bool cash = book == BookKind::Cash, deposit = book == BookKind::Deposit;
  const bool loan = book == BookKind::Loan, card = book == BookKind::Card;
  switch (key) {
    case Qt::Key_F2:
      return BookCommand::Add;
    case Qt::Key_F3:
      return BookCommand::Change;
    case Qt::Key_F4:
      return BookCommand::Delete;
    case Qt::Key_F5:
      return BookCommand::Find;
    case Qt::Key_F6:
      return BookCommand::Order;
    case Qt::Key_F7:
      return cash ? BookCommand::Recompute : BookCommand::None;
    case Qt::Key_F8:
      return cash || deposit ? BookCommand::RangePrint : BookCommand::None;
    case Qt::Key_F9:
      // Cash and deposit have the period list on F8, so F9 is free for their summary; loan and
      // card leave F8 empty and put the list here.
      return cash || deposit ? BookCommand::SummaryPrint : BookCommand::RangePrint;
    case Qt::Key_F10:
      return deposit || loan ? BookCommand::Limit : BookCommand::None;
    case Qt::Key_F11:
      return deposit || loan ? BookCommand::ClearLimit
                             : (card ? BookCommand::Limit : BookCommand::None);
    case Qt::Key_F12:
      return deposit ? BookCommand::Settings : (card ? BookCommand::ClearLimit : BookCommand::None);
    case Qt::Key_Escape:
      return BookCommand::Close;
    default:
      return BookCommand::None;
  }
}

}  // namespace

const char* caption(BookState state) {
  switch (state) {
    case BookState::Browse:
      return "자료조회";
    case BookState::Add:
      return "신규입력";
    case BookState::Change:
      return "자료수정";
    case BookState::Delete:
      return "자료삭제";
    case BookState::Find:
      return "자료찾기";
  }
  return "";
}

// F12 saves while adding or changing, although in the deposit book it opens the settings when
// browsing. Delete and Find fall to the default, so no key starts a second command while their
// dialog is open.
BookCommand commandForKey(BookKind book, BookState state, int key) {
  switch (state) {
    case BookState::Browse:
      return browseKey(book, key);
    case BookState::Add:
    case BookState::Change:
      if (key == Qt::Key_F12) return BookCommand::Save;
      if (key == Qt::Key_Escape) return BookCommand::Cancel;
      return BookCommand::None;
    default:
      return BookCommand::None;
  }
}

BookSession::BookSession(xb::Table& book, BookKind kind) : book_(book), kind_(kind) {}

bool BookSession::onCurrentRow() const { return !book_.eof() && !book_.deleted(); }

bool BookSession::startAdd() {
  if (state_ != BookState::Browse) return false;
  state_ = BookState::Add;
  return true;
}

bool BookSession::startChange() {
  if (state_ != BookState::Browse || !onCurrentRow()) return false;
  // The row number is kept because save() writes to this row, not to wherever the cursor stands by
  // then.
  editing_ = book_.recNo();
  state_ = BookState::Change;
  return true;
}

bool BookSession::startDelete() {
  if (state_ != BookState::Browse || !onCurrentRow()) return false;
  editing_ = book_.recNo();
  state_ = BookState::Delete;
  return true;
}

bool BookSession::startFind() {
  if (state_ != BookState::Browse) return false;
  state_ = BookState::Find;
  return true;
}

void BookSession::endFind() {
  if (state_ == BookState::Find) state_ = BookState::Browse;
}

xb::Status BookSession::save(const BookEntry& entry, BalanceRule rule) {
  // A save outside Add and Change answers ok without writing, so ok alone does not prove that a
  // row was stored.
  if (state_ != BookState::Add && state_ != BookState::Change) return xb::Status::ok();
  // Adding passes 0, since editing_ may still hold the row of an earlier change or delete.
  const uint32_t target = state_ == BookState::Add ? 0 : editing_;
  if (xb::Status s = saveEntry(book_, entry, target, rule); !s) return s;
  state_ = BookState::Browse;
  return xb::Status::ok();
}

void BookSession::cancel() {
  if (state_ == BookState::Add || state_ == BookState::Change) state_ = BookState::Browse;
}

xb::Status BookSession::finishDelete(bool confirmed, BalanceRule rule) {
  if (state_ != BookState::Delete) return xb::Status::ok();
  // The state goes back before the outcome is known, so a failed delete also ends in Browse and
  // the window is not stuck in Delete.
  state_ = BookState::Browse;
  // After No the cursor is put back on the row that was asked about.
  if (!confirmed) return book_.goTo(editing_);
  return deleteEntry(book_, editing_, rule);
}

xb::Status BookSession::setLimit(const std::string& name) {
  // With limit_ "A" and a blank name the filter for "A" is set again; with both blank the table is
  // not touched.
  const std::string limit = isBlank(name) ? limit_ : name;
  if (isBlank(limit)) return xb::Status::ok();
  // The filter is set before limit_ changes, so a refused filter leaves the earlier name in place.
  if (xb::Status s = book_.setFilter(limitFilter(limit)); !s) return s;
  limit_ = limit;
  return xb::Status::ok();
}

void BookSession::clearLimit() {
  limit_.clear();
  (void)book_.setFilter("");
}

}  // namespace books

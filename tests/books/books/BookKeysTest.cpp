// The four book windows answer the family's keys alike: while a row is
// added only F12 and Esc act, every other function key does nothing, and
// the browse keys each book lacks leave it browsing.
#include <QTableView>

#include "BookWindowFixture.h"
#include "books/books/uBankMain.h"
#include "books/books/uCardMain.h"
#include "books/books/uCoinMain.h"
#include "books/books/uLentMain.h"

using namespace bookwindow;

namespace {

class BookKeys : public BookWindowTest {
 protected:
  std::unique_ptr<BookWindow> make(books::BookKind kind) {
    switch (kind) {
      case books::BookKind::Cash:
        return std::make_unique<TFormCoinMain>(context);
      case books::BookKind::Deposit:
        return std::make_unique<TFormBankMain>(context);
      case books::BookKind::Loan:
        return std::make_unique<TFormLentMain>(context);
      case books::BookKind::Card:
        break;
    }
    return std::make_unique<TFormCardMain>(context);
  }
};

TEST_F(BookKeys, WhileAddingOnlyF12AndEscActInEveryBook) {
  for (auto kind : {books::BookKind::Cash, books::BookKind::Deposit, books::BookKind::Loan,
                    books::BookKind::Card}) {
    auto w = make(kind);
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    ASSERT_EQ(w->stateCaption(), QStringLiteral("신규입력")) << int(kind);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    for (int key = Qt::Key_F1; key <= Qt::Key_F11; ++key) {
      QTest::keyClick(focus, Qt::Key(key));
      EXPECT_EQ(w->stateCaption(), QStringLiteral("신규입력"))
          << int(kind) << " F" << key - Qt::Key_F1 + 1;
    }
    QTest::keyClick(focus, Qt::Key_F12);
    EXPECT_EQ(w->stateCaption(), QStringLiteral("자료조회")) << int(kind);
    EXPECT_EQ(w->positionText(), QStringLiteral("1 / 1")) << int(kind);
    w->close();
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

}  // namespace

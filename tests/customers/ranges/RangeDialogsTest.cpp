// The range dialogs of the customer lists and of the ledger statement:
// their defaults, the chosen kind's fields, Enter's moves and what they
// answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "CardWindowFixture.h"
#include "common/edit/xEdit.h"
#include "customers/ranges/RangeKindBox.h"
#include "customers/ranges/xDRScope01.h"
#include "customers/ranges/xDRScope36.h"
#include "customers/ranges/xDRScope38.h"
#include "customers/ranges/xSLScope01.h"

using namespace cardtest;

namespace {

using RangeDialogs = CardWindowTest;

// While the modal dialog runs: `act` on it.
template <typename Dialog>
void onDialog(std::function<void(Dialog&)> act) {
  // Execute() blocks while its dialog is open, so onDialog() has to be called before it; the timer
  // then fires inside the dialog's own event loop. act is captured by value because onDialog() has
  // returned by that time. If the active modal widget is not a Dialog, the assertion fails and act
  // is not run.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

TEST_F(RangeDialogs, RegistrationRangeAnswersTheChosenKindsFields) {
  struct Case {
    RangeKind kind;
    std::string from, to;
  };
  // The clock's day is 2024.06.01.
  for (const Case& c :
       {Case{RangeKind::Day, "2024.06.01", ""}, Case{RangeKind::Month, "2024.06", ""},
        Case{RangeKind::Period, "2024.06.01", "2024.06.01"}}) {
    // Capturing c by reference works because Execute() runs the lambda within the same round of
    // the loop.
    onDialog<TFormDRScope01>([&c](TFormDRScope01& d) {
      d.range()->choose(c.kind);
      // For Month both comparisons expect a hidden field, since it shows neither the day nor the
      // end of a period.
      EXPECT_TRUE(d.range()->dayField()->isVisibleTo(&d) == (c.kind == RangeKind::Day));
      EXPECT_TRUE(d.range()->endField()->isVisibleTo(&d) == (c.kind == RangeKind::Period));
      QTest::keyRelease(&d, Qt::Key_F12);
    });
    TxDRScope01 scope(context);
    ASSERT_TRUE(scope.Execute());
    EXPECT_EQ(scope.Kind, c.kind);
    EXPECT_EQ(scope.From, c.from);
    EXPECT_EQ(scope.To, c.to);
  }
}

TEST_F(RangeDialogs, EnterMovesFromThePeriodsFirstDayToItsLastThenCloses) {
  onDialog<TFormDRScope36>([](TFormDRScope36& d) {
    d.firstField()->setFocus();
    // The first Enter must leave the dialog open. The first day is not typed, so First below is
    // the default taken from the clock.
    QTest::keyRelease(d.firstField(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    d.lastField()->SetText("2024.06.30");
    QTest::keyRelease(d.lastField(), Qt::Key_Return);
  });
  TxDRScope36 scope(context);
  ASSERT_TRUE(scope.Execute());
  EXPECT_EQ(scope.First, "2024.06.01");
  EXPECT_EQ(scope.Last, "2024.06.30");
}

TEST_F(RangeDialogs, TopRangeReadsTheMinimumsAsWholeNumbers) {
  onDialog<TFormDRScope38>([](TFormDRScope38& d) {
    d.range()->choose(RangeKind::Month);
    // The comma is passed over, which gives 1000, and the emptied count reads as 0 and does not
    // keep the dialog from answering.
    d.amountField()->SetText("1,000");
    d.countField()->SetText("");
    QTest::keyRelease(&d, Qt::Key_F12);
  });
  TxDRScope38 scope(context);
  ASSERT_TRUE(scope.Execute());
  EXPECT_EQ(scope.Kind, RangeKind::Month);
  EXPECT_EQ(scope.From, "2024.06");
  EXPECT_EQ(scope.Amount, 1000);
  EXPECT_EQ(scope.Count, 0);
}

TEST_F(RangeDialogs, StatementRangeOffersEveryDateWithoutFields) {
  struct Case {
    StatementKind kind;
    std::string from, to;
  };
  for (const Case& c : {Case{StatementKind::All, "", ""}, Case{StatementKind::Month, "2024.06", ""},
                        Case{StatementKind::Period, "2024.06.01", "2024.06.30"}}) {
    onDialog<TFormSLScope01>([&c](TFormSLScope01& d) {
      d.choose(c.kind);
      QWidget* field = d.focusWidget();
      // Choosing a kind puts the focus into its first edit field. For All the focused widget is no
      // edit, or there is none; the cast gives null either way.
      EXPECT_EQ(dynamic_cast<TxEdit*>(field) == nullptr, c.kind == StatementKind::All);
      // All and Month are finished with F12 here; only Period goes on to a second date.
      if (c.kind != StatementKind::Period) return QTest::keyRelease(&d, Qt::Key_F12);
      QTest::keyRelease(field, Qt::Key_Return);  // the first day leads to the last
      auto* last = dynamic_cast<TxEdit*>(d.focusWidget());
      ASSERT_NE(last, nullptr);
      last->SetText("2024.06.30");
      QTest::keyRelease(last, Qt::Key_Return);
    });
    TxSLScope01 scope(context);
    ASSERT_TRUE(scope.Execute());
    EXPECT_EQ(scope.Kind, c.kind);
    EXPECT_EQ(scope.From, c.from);
    EXPECT_EQ(scope.To, c.to);
  }
}

}  // namespace

// The deposit book window: balances after saves from the panel in both
// modes and with automatic recomputation off, the settings dialog's one
// button, and the bank picker on Enter in per-bank mode only.
#include <QRadioButton>
#include <QTableView>

#include "BookFixture.h"
#include "BookWindowFixture.h"
#include "books/masters/DepositSettings.h"
#include "books/books/uBankMain.h"
#include "books/masters/uBankStat.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"

using namespace bookwindow;

namespace {

// Drives the deposit window as a user would and compares the balances on disk with hand-worked
// numbers or with a separate rebuild by the fixture. saveRow enters a row through the panel, while
// balances and rebuilt open the table through their own handle, so they see what was stored and
// not what the window holds. The settings file is written before the window is created, because
// the mode under test comes from it.
class BankWindow : public BookWindowTest {
 protected:
  void saveRow(TFormBankMain& w, const char* date, const char* bank, const char* in,
               const char* out) {
    w.Add();
    w.edit("SLB01")->SetText(date);
    w.edit("SLB03")->SetText(bank);
    w.edit("SLB11")->SetText(in);
    w.edit("SLB12")->SetText(out);
    w.Save();
    // Back in the browse state means the save went through. A failed ASSERT leaves only this
    // helper, and the test goes on.
    ASSERT_EQ(w.stateCaption(), QStringLiteral("자료조회"));
  }
  std::vector<int64_t> balances() {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / "SLBANK.DBF").isOk());
    std::vector<int64_t> out;
    // The keys are record numbers in ascending order, so the result lists balances in the order
    // the rows were added.
    for (const auto& [r, b] : bookfixture::storedBalances(t)) out.push_back(b);
    return out;
  }
  std::map<uint32_t, int64_t> rebuilt(bool perBank) {
    xb::Table t;
    EXPECT_TRUE(t.open(dir / "SLBANK.DBF").isOk());
    return bookfixture::rebuiltBalances(t, perBank);
  }
};

TEST_F(BankWindow, SavesChainBalancesPerBankOrAcrossBanks) {
  const struct {
    bool perBank;
    // Rows are A +100, B +50, A -30. Per bank, A goes 100 then 70 and B stands at 50; across banks
    // the chain is 100, 150, 120.
    std::vector<int64_t> expected;
  } cases[] = {{true, {100, 50, 70}}, {false, {100, 150, 120}}};
  for (const auto& c : cases) {
    // Both files go, so that the second mode starts at record 1 with nothing left of the first
    // mode's rows.
    std::filesystem::remove(dir / "SLBANK.DBF");
    std::filesystem::remove(dir / "SLBANK.NSX");
    XB_ASSERT_OK(SLBANKTableCreate(dir / "SLBANK.DBF"));
    ASSERT_TRUE(books::writeDepositSettings(dir.path(), {c.perBank, true}));
    TFormBankMain w(context);
    w.show();
    saveRow(w, "2024.05.01", "A", "100", "0");
    saveRow(w, "2024.05.02", "B", "50", "0");
    saveRow(w, "2024.05.03", "A", "0", "30");
    EXPECT_EQ(balances(), c.expected) << c.perBank;
    w.close();
  }
  EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join("|").toStdString();
}

TEST_F(BankWindow, WithoutAutomaticRecomputationOnlyTheButtonRebuilds) {
  ASSERT_TRUE(books::writeDepositSettings(dir.path(), {true, false}));
  TFormBankMain w(context);
  w.show();
  saveRow(w, "2024.05.01", "A", "100", "0");
  saveRow(w, "2024.05.02", "A", "50", "0");
  // The saves stored the amounts but left the balances at zero, since the automatic flag is off.
  EXPECT_EQ(balances(), (std::vector<int64_t>{0, 0}));
  w.Change();  // a row moved to another bank: both banks are rebuilt by the button
  // The window is still on the row just saved, the 50 of 05.02. In bank B it starts its own chain
  // at 50; left in A it would be 150.
  w.edit("SLB03")->SetText("B");
  w.Save();
  w.Recompute();
  xb::Table t;
  XB_ASSERT_OK(t.open(dir / "SLBANK.DBF"));
  // Compared with the fixture's rebuild and then with fixed numbers, so an error shared by both
  // calculations would still show.
  EXPECT_EQ(bookfixture::storedBalances(t), bookfixture::rebuiltBalances(t, true));
  EXPECT_EQ(balances(), (std::vector<int64_t>{100, 50}));
}

TEST_F(BankWindow, TheSettingsButtonWritesOnEscAndTheCloseBoxWritesNothing) {
  TFormBankMain w(context);
  w.show();
  EXPECT_TRUE(w.settings().perBank);
  inNextDialog([](QWidget* dialog) {
    dialog->findChildren<QRadioButton*>().at(1)->setChecked(true);  // 구분안함
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::keyClick(w.grid(), Qt::Key_F12);
  EXPECT_FALSE(w.settings().perBank);
  EXPECT_FALSE(books::readDepositSettings(dir.path()).perBank);
  inNextDialog([](QWidget* dialog) {
    // Button 0 would bring back per-bank mode, so a value still false afterwards proves that
    // closing wrote nothing.
    dialog->findChildren<QRadioButton*>().at(0)->setChecked(true);
    dialog->close();
  });
  w.Settings();
  EXPECT_FALSE(books::readDepositSettings(dir.path()).perBank);
}

TEST_F(BankWindow, EnterInTheBlankBankOpensThePickerInPerBankModeOnly) {
  addRow(dir / "SLG.DBF", {{"SLG01", "KB"}});
  for (bool perBank : {true, false}) {
    ASSERT_TRUE(books::writeDepositSettings(dir.path(), {perBank, true}));
    TFormBankMain w(context);
    w.show();
    w.Add();
    bool opened = false;
    // Runs only if a picker opens; in the mode without one `opened` stays false.
    inNextDialog([&opened](QWidget* picker) {
      opened = true;
      QTest::keyClick(picker->findChild<QTableView*>(), Qt::Key_Return);
    });
    w.edit("SLB03")->setFocus();
    QTest::keyClick(w.edit("SLB03"), Qt::Key_Return);
    // Lets events still waiting after the key press run before the result is checked.
    QApplication::processEvents();
    EXPECT_EQ(opened, perBank);
    EXPECT_EQ(TrimStr(w.edit("SLB03")->Text()), perBank ? "KB" : "");
    w.Cancel();
    w.close();
  }
}

TEST_F(BankWindow, ABalanceThatWouldOverflowIsRefusedAndNoRowIsLeft) {
  TFormBankMain w(context);
  w.show();
  saveRow(w, "2024.05.01", "A", "999,999,999", "0");
  w.Add();
  w.edit("SLB01")->SetText("2024.05.02");
  w.edit("SLB03")->SetText("A");
  // The balance would go from 999,999,999 to 1,000,000,000, one digit longer.
  w.edit("SLB11")->SetText("1");
  w.Save();
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The window stays in the new entry, so what was typed can be corrected.
  EXPECT_EQ(w.stateCaption(), QStringLiteral("신규입력"));
  EXPECT_EQ(liveRows(dir / "SLBANK.DBF"), 1u);
}

}  // namespace

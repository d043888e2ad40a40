// The invoice settings: defaults of a missing file, the combo rules, the
// order the keys are written in, a footer kept while switched off, and the
// settings window's OK, exit and seal button.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "BookWindowFixture.h"
#include "books/invoices/InvoiceSettings.h"
#include "books/invoices/uSGSet.h"
#include "common/edit/xEdit.h"

using namespace bookwindow;

namespace {

// Checks the invoice settings at three levels: loading and saving the file, the rules between a
// stored form value and a combo index, and the window that edits them. Each test starts from a
// file it removes, writes or saves itself, or from what the fixture provides, and most check the
// result by loading the settings again. The window tests work through named child widgets and key
// presses, so they depend on those object names.
class InvoiceSettingsTest : public BookWindowTest {
 protected:
  std::filesystem::path log() const { return context.programLogFolder(); }
  std::filesystem::path file() const { return log() / "SLTYPE.INI"; }
};

TEST_F(InvoiceSettingsTest, AMissingFileGivesTheDefaults) {
  // The whole folder goes, not just the file, so loading has to create it again.
  std::filesystem::remove_all(log());
  const InvoiceSettings s = LoadInvoiceSettings(log());
  EXPECT_TRUE(std::filesystem::is_directory(log()));
  EXPECT_TRUE(s.hangulItem);
  EXPECT_TRUE(s.hangulSpec);
  EXPECT_FALSE(s.zeroHide);
  EXPECT_FALSE(s.specInUnit);
  EXPECT_FALSE(s.tradeDate);
  EXPECT_EQ(s.taxForm, "0");
  EXPECT_EQ(s.statementForm, "0");
  EXPECT_EQ(s.supplier.registration, "000-00-00000");
  EXPECT_EQ(s.supplier.company, "");
  // A footer that is off is given out as one blank, not as an empty text.
  EXPECT_EQ(s.taxFooterText(), " ");
  EXPECT_EQ(s.statementFooterText(), " ");
}

// A stored value outside the combo's items selects nothing, index -1, and saving in that state
// writes the last form: "2" for the tax form, "1" for the statement. So a stored "2" stays "2" for
// the tax form but turns into "1" for the statement, which has one item fewer. An empty value
// counts as the first item.
TEST_F(InvoiceSettingsTest, TheFormCombosFollowTheirRules) {
  const struct {
    const char* stored;
    int taxItem, statementItem;
    const char* taxSaved;
    const char* statementSaved;
  } cases[] = {{"0", 0, 0, "0", "0"},   {"1", 1, 1, "1", "1"},    {"2", 2, -1, "2", "1"},
               {"3", -1, -1, "2", "1"}, {"-1", -1, -1, "2", "1"}, {"", 0, 0, "0", "0"}};
  for (const auto& c : cases) {
    const int tax = FormComboIndex(c.stored, kTaxFormItems);
    const int statement = FormComboIndex(c.stored, kStatementFormItems);
    EXPECT_EQ(tax, c.taxItem) << c.stored;
    EXPECT_EQ(statement, c.statementItem) << c.stored;
    EXPECT_EQ(TaxFormValue(tax), c.taxSaved) << c.stored;
    EXPECT_EQ(StatementFormValue(statement), c.statementSaved) << c.stored;
  }
}

TEST_F(InvoiceSettingsTest, KeysAreWrittenInTheWindowsOrderAndFootersStayWhenOff) {
  InvoiceSettings s;
  // The tax footer has a text but its switch stays off; the statement footer has both. The file
  // must keep the two texts alike.
  s.taxFooter = cp("감사합니다");
  s.statementFooterOn = true;
  s.statementFooter = "THANKS";
  s.supplier.company = cp("대성콜택시");
  ASSERT_TRUE(SaveInvoiceSettings(log(), s));
  const std::string text = readFile(file());
  const char* order[] = {"SGS_HAN13=Y",  "SGS_HAN14=Y",    "SGS_SFORM=0", "SGS_GFORM=0",
                         "SGS_FRNO=",    "SGS_FRCOMP=",    "SGS_FRNAME=", "SGS_FRADDR1=",
                         "SGS_FRADDR2=", "SGS_FRUP1=",     "SGS_FRUP2=",  "SGS_FRJONG1=",
                         "SGS_FRJONG2=", "SGS_ZEROHIDE=N", "SGS_GDATE=N", "SGS_DANOK=N",
                         "TAXBOTYN=N",   "TAXBOT=",        "TRABOTYN=Y",  "TRABOT=THANKS"};
  size_t at = text.find("[SGS]");
  ASSERT_NE(at, std::string::npos);
  for (const char* line : order) {
    // Each search starts where the last one matched, so a key written too early is not found. The
    // line break in front makes sure that the key begins a line.
    const size_t next = text.find(std::string("\r\n") + line, at);
    ASSERT_NE(next, std::string::npos) << line << " after " << at << " in\n" << text;
    // One step past the match keeps the next search from finding the same line break again.
    at = next + 1;
  }
  const InvoiceSettings back = LoadInvoiceSettings(log());
  EXPECT_FALSE(back.taxFooterOn);
  // The text comes back from the file although the switch is off, while taxFooterText still gives
  // the blank.
  EXPECT_EQ(back.taxFooter, cp("감사합니다"));
  EXPECT_EQ(back.taxFooterText(), " ");
  EXPECT_EQ(back.statementFooterText(), "THANKS");
  EXPECT_EQ(back.supplier.company, cp("대성콜택시"));
}

TEST_F(InvoiceSettingsTest, TheWindowSavesOnF12AndWritesNothingOnExit) {
  // 7 is no item of the tax form combo, so the window opens with nothing selected there.
  writeFile(file(), "[SGS]\r\nSGS_SFORM=7\r\nSGS_GFORM=1\r\nSGS_ZEROHIDE=Y\r\n");
  {
    TFormSGSet w(context);
    w.show();
    EXPECT_EQ(w.findChild<QComboBox*>("ComboSForm")->currentIndex(), -1);
    EXPECT_EQ(w.findChild<QComboBox*>("ComboGForm")->currentIndex(), 1);
    EXPECT_TRUE(w.findChild<QCheckBox*>("CheckZeroHide")->isChecked());
    w.findChild<TxEdit*>("EditFrComp")->SetText("ACME");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  // Escape closed the first window with "ACME" typed in, and the file must not have taken it.
  EXPECT_EQ(LoadInvoiceSettings(log()).supplier.company, "");
  TFormSGSet w(context);
  w.show();
  w.findChild<TxEdit*>("EditFrComp")->SetText("ACME");
  w.findChild<QCheckBox*>("CheckHan13")->setChecked(false);
  QTest::keyClick(&w, Qt::Key_F12);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const InvoiceSettings saved = LoadInvoiceSettings(log());
  // The unmatched 7 is not carried over: with nothing selected, F12 writes the last tax form, "2".
  EXPECT_EQ(saved.taxForm, "2");
  EXPECT_EQ(saved.statementForm, "1");
  EXPECT_TRUE(saved.zeroHide);
  EXPECT_FALSE(saved.hangulItem);
  EXPECT_EQ(saved.supplier.company, "ACME");
  // The file had no registration number, so the window loaded the default and saved it with the
  // rest.
  EXPECT_EQ(saved.supplier.registration, "000-00-00000");
}

TEST_F(InvoiceSettingsTest, TheSealButtonOpensTheLinkAndIsOffWithoutOne) {
  TFormSGSet without(context);
  without.show();
  EXPECT_FALSE(without.findChild<QPushButton*>("BitBtnSeal")->isEnabled());
  without.reject();
  TFormSGSet with(context);
  QWidget* owner = nullptr;
  // The link is set before the window is shown, and the button is expected to be enabled from then
  // on.
  with.OpenSealPicture = [&owner](QWidget* w) { owner = w; };
  with.show();
  auto* seal = with.findChild<QPushButton*>("BitBtnSeal");
  ASSERT_TRUE(seal->isEnabled());
  seal->click();
  // The link receives the settings window itself, so whatever it opens can be placed over it.
  EXPECT_EQ(owner, &with);
}

// The registration number field holds the office's default in full: the
// operator who clicks into it and types a number gets that number.
TEST_F(InvoiceSettingsTest, ANumberTypedIntoTheDefaultRegistrationReplacesIt) {
  TFormSGSet w(context);
  w.show();
  auto* number = w.findChild<TxEdit*>("EditFrNo");
  ASSERT_EQ(number->Text(), "000-00-00000");
  QApplication::setActiveWindow(&w);
  QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
  // Lets events queued by the click run before the first key arrives.
  QApplication::processEvents();
  QTest::keyClicks(number, QStringLiteral("123-45-67890"));
  // Had the click merely placed the caret, the typed digits would have mixed with the default
  // number instead of replacing it.
  EXPECT_EQ(number->Text(), "123-45-67890");
}

}  // namespace

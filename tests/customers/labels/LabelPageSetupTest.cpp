// The label printer's page set-up and line-font dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "PrintFixtures.h"
#include "TestText.h"
#include "customers/labels/xDMFont.h"
#include "customers/labels/xDMPageSetUp.h"

namespace {

// The page set-up reads its printer index and orientation from the DMPRINT section, shows the
// paper size in millimetres and writes the choice back even when it is cancelled. The tests give
// it a catalog of two printers, or of none, and check both the controls and the model behind them.
// The font dialog is driven on its own, through its spin box and combo box.
TEST(LabelPageSetup, MillimetresRoundHalvesToEven) {
  // Millimetres are pixels / dpi * 25.4. At 254 dpi ten pixels make one millimetre, so 25 and 35
  // pixels fall exactly on the halves 2.5 and 3.5.
  const struct {
    int pixels, dpi, mm;
  } cases[] = {
      {2480, 300, 210},  // 8.2666 inches
      {4960, 600, 210},  // 209.97
      {7016, 600, 297},  // 297.01
      {1250, 254, 125},  // exactly 125
      {25, 254, 2},      // 2.5 goes to even
      {35, 254, 4},      // 3.5 goes to even
      {100, 0, 0},       // no resolution: no page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " px at " << c.dpi);
    EXPECT_EQ(pixelsToMillimetres(c.pixels, c.dpi), c.mm);
  }
}

struct PageSetUpDialog : ::testing::Test {
  TempDir dir;
  ScriptedMessageBoxes boxes;
  // Printer indexes count from 0: Front is 0 and serves as the default, Back is 1.
  PrinterCatalogOverride printers{std::make_unique<PdfPrinterCatalog>(
      dir / "out.pdf", QStringList{QStringLiteral("Front"), QStringLiteral("Back")})};
  IniFile ini{dir / "LOG" / "SLDM.INI"};
};

TEST_F(PageSetUpDialog, AnIndexBeyondTheListFallsBackToTheDefaultPrinter) {
  ini.writeString("DMPRINT", "PRINTERINDEX", "5");
  ini.writeString("DMPRINT", "ORIENTATIONS", "0");
  TFormDMPageSetUp dialog(dir / "LOG");
  // Index 5 is outside the list of two and becomes -1, which stands for the default printer; the
  // name shown is then Front.
  EXPECT_EQ(dialog.setup().PrinterIndex, -1);
  EXPECT_EQ(dialog.EditName->text(), QStringLiteral("Front"));
  // A stored orientation of 0 means landscape, so the A4 width and height appear swapped.
  EXPECT_TRUE(dialog.CheckBoxLandScape->isChecked());
  EXPECT_EQ(dialog.EditMMX->text(), QStringLiteral("297"));  // A4 lying
  EXPECT_EQ(dialog.EditMMY->text(), QStringLiteral("210"));
  EXPECT_TRUE(dialog.setup().usable());
}

TEST_F(PageSetUpDialog, CancelStillWritesTheChoiceShown) {
  ini.writeString("DMPRINT", "PRINTERINDEX", "1");
  TFormDMPageSetUp dialog(dir / "LOG");
  EXPECT_EQ(dialog.EditName->text(), QStringLiteral("Back"));
  dialog.CheckBoxLandScape->click();
  dialog.reject();
  // The fallback -9 is no value the dialog writes, so reading 0 and 1 shows that both keys are in
  // the file.
  EXPECT_EQ(ini.readInteger("DMPRINT", "ORIENTATIONS", -9), 0);
  EXPECT_EQ(ini.readInteger("DMPRINT", "PRINTERINDEX", -9), 1);

  // The set-up button falls back to the default before the platform's
  // dialog; taking that dialog's answer sets orientation 2.
  dialog.setup().resetToDefaultPrinter();
  EXPECT_EQ(dialog.setup().PrinterIndex, -1);
  // The printer is given by name and its index looked up again. Orientation becomes 2 here,
  // whereas the check box gave 0.
  dialog.setup().takePrinterSetup(QStringLiteral("Back"), true);
  EXPECT_EQ(dialog.setup().Orientation, 2);
  EXPECT_EQ(dialog.setup().PrinterIndex, 1);
}

TEST_F(PageSetUpDialog, NoPrinterGivesNoPage) {
  // This override replaces the fixture's catalog and must exist before the dialog is built.
  PrinterCatalogOverride none{std::make_unique<NoPrinterCatalog>()};
  TFormDMPageSetUp dialog(dir / "LOG");
  EXPECT_FALSE(dialog.setup().usable());
  EXPECT_EQ(dialog.setup().page().heightMM, 0);
}

TEST(LabelLineFont, SampleFollowsEveryChange) {
  TFormDMFont dialog(cp("홍길동  귀하"), cp("굴림체"), "10");
  EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" : 홍길동  귀하")));
  EXPECT_EQ(dialog.fontSize(), "10");
  EXPECT_EQ(dialog.LabelSample->font().pointSize(), 10);
  dialog.SpinEditSize->setValue(14);
  EXPECT_EQ(dialog.LabelSample->font().pointSize(), 14);
  // The name is typed, not picked from the list, and the sample shows the font's name as its text.
  dialog.ComboBoxFont->setEditText(QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(dialog.LabelSample->text(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(dialog.fontName(), "DejaVu Sans");
  EXPECT_EQ(dialog.SpinEditSize->maximum(), 72);
}

}  // namespace

// The print dialog's rules: settings, fixed values, printer page and outputs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "print/PageSetupModel.h"

namespace {

// Checks the rules behind the print dialog without showing a window. A test puts saved values in
// the ini section named by the form id, builds a model, sets what the report fixes or offers, and
// calls show(), after which settings, printer and page can be read. A choose call then settles
// kind(), and close() writes the settings back. Message boxes and the printer list are replaced by
// scripted ones, so the tests need neither an operator nor a printer.
class PageSetupModelTest : public PrintTest {};

TEST_F(PageSetupModelTest, FirstUseWithoutPrinterGivesDefaultsAndWritesEveryKey) {
  PageSetupModel model("DRPRT#80", dir.path());
  model.offerRanges("ALL", true);
  model.show();
  const PrintSettings& s = model.settings;
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.leftMargin, 2);
  EXPECT_EQ(s.topMargin, 2);
  EXPECT_EQ(s.bottomMargin, 0);
  EXPECT_EQ(s.lpi, 8);
  EXPECT_EQ(s.cpi, 12);
  EXPECT_EQ(s.fontName, Cp949("굴림체"));
  EXPECT_EQ(s.fontSize, 8);
  EXPECT_EQ(s.orientation, 1);
  EXPECT_EQ(s.printerIndex, -1);
  EXPECT_EQ(s.targetMode, Cp949("처음부터"));
  EXPECT_EQ(model.page().pixelsY, 6744);
  EXPECT_EQ(model.page().pixelsX, 4676);
  // With lpi 8 and cpi 12 these fit 600 pixels an inch: 6744 * 8 / 600 = 89.92 lines and 4676 * 12
  // / 600 = 93.52 characters. The page keeps the fractions; they are not rounded here.
  EXPECT_NEAR(model.page().linesPerPage, 89.92, 1e-9);
  EXPECT_NEAR(model.page().charsPerLine, 93.52, 1e-9);
  EXPECT_FALSE(model.printerUsable());
  EXPECT_EQ(model.kind(), "");

  model.close();  // Esc
  std::vector<std::string> keys = ini.sectionKeys("DRPRT#80");
  // The comparison covers the order of the keys as well as their names, so a key added or moved in
  // the saving code has to be added or moved here.
  EXPECT_EQ(keys, (std::vector<std::string>{"DUPEPAGE", "LEFTMARGIN", "LEFTMISE", "TOPMARGIN",
                                            "TOPMISE", "BOTTOMMARGIN", "LPI", "CPI", "FONTSIZE",
                                            "FONTNAME", "ORIENTATIONS", "PRINTERINDEX",
                                            "PRINTERNAME", "LOOPMENU", "TEXTONLY", "TARGETMODE"}));
  EXPECT_EQ(ini.readString("DRPRT#80", "FONTNAME", ""), Cp949("굴림체"));
  EXPECT_EQ(ini.readString("DRPRT#80", "LOOPMENU", ""), "N");
  EXPECT_EQ(ini.readString("DRPRT#80", "TARGETMODE", ""), Cp949("처음부터"));
}

TEST_F(PageSetupModelTest, ClosingRewritesTheSettingsOnlyWhenOneChanged) {
  const auto fileId = [this] {
    struct stat st {};
    EXPECT_EQ(::stat(ini.path().c_str(), &st), 0);
    // Saving puts a new file in place of the old one, so a changed inode number shows that a write
    // took place, even where the contents would be equal.
    return st.st_ino;
  };
  const auto closeWith = [this](int copies) {
    PageSetupModel model("DRPRT#80", dir.path());
    model.show();
    model.settings.copies = copies;
    model.close();
  };
  closeWith(1);
  const ino_t first = fileId();
  // Same value as saved, so close() has nothing to write; the 3 copies below differ and force a
  // write.
  closeWith(1);
  EXPECT_EQ(fileId(), first);  // not replaced
  closeWith(3);
  EXPECT_NE(fileId(), first);
  EXPECT_EQ(ini.readInteger("DRPRT#80", "DUPEPAGE", 0), 3);
  // Still the 16 keys of a first save: rewriting replaces values and adds no second entry.
  EXPECT_EQ(ini.sectionKeys("DRPRT#80").size(), 16u);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PageSetupModelTest, PrintWithoutPrinterToldAndFallsBackToPreview) {
  PageSetupModel model("X", dir.path());
  model.show();
  // The choice is not refused: the operator is told once, and the run goes on as a preview, kind
  // SCR.
  model.choosePrint();
  EXPECT_EQ(model.kind(), "SCR");
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(boxes.texts()[0], PageSetupModel::noPrinterMessage());
}

TEST_F(PageSetupModelTest, ValuesTheReportFixesWinAndAreSaved) {
  ASSERT_TRUE(ini.writeInteger("SLPRT#41", "LPI", 6));
  ASSERT_TRUE(ini.writeInteger("SLPRT#41", "CPI", 15));
  ASSERT_TRUE(ini.writeString("SLPRT#41", "TARGETMODE", Cp949("현재이하")));
  PageSetupModel model("SLPRT#41", dir.path());
  // Fixed values are set before show(), so that settings hold them afterwards. LPI 10 beats the
  // saved 6, while CPI, which is not fixed, keeps its saved 15.
  model.fixedLpi = 10;
  model.fixedLandscape = true;
  model.fixedTextOnly = true;
  model.offerRanges("ONE", false);
  model.show();
  EXPECT_EQ(model.settings.lpi, 10);
  EXPECT_EQ(model.settings.cpi, 15);
  // Landscape fixed by the report is stored as 0, but landscape chosen through applyPrinterSetup
  // is stored as 2; the default is 1.
  EXPECT_EQ(model.settings.orientation, 0);
  EXPECT_TRUE(model.settings.textOnly);
  EXPECT_EQ(model.settings.targetMode, Cp949("현재위치"));
  EXPECT_TRUE(model.rangeFixed());
  // All three ranges stay in the list even though the report has fixed which one applies.
  EXPECT_EQ(model.rangeItems().size(), 3u);
  model.close();
  EXPECT_EQ(ini.readInteger("SLPRT#41", "LPI", 0), 10);
  EXPECT_EQ(ini.readString("SLPRT#41", "TEXTONLY", ""), "Y");
}

TEST_F(PageSetupModelTest, RangeChoiceKeepsTheSavedRange) {
  ASSERT_TRUE(ini.writeString("R", "TARGETMODE", Cp949("현재이하")));
  PageSetupModel model("R", dir.path());
  model.offerRanges("ALL", true);
  model.show();
  EXPECT_EQ(model.settings.targetMode, Cp949("현재이하"));
  EXPECT_FALSE(model.rangeFixed());
  PageSetupModel fixedAll("R", dir.path());
  // With false as second argument the operator has no choice, so the saved range is passed over
  // for the one that belongs to ALL.
  fixedAll.offerRanges("ALL", false);
  fixedAll.show();
  EXPECT_EQ(fixedAll.settings.targetMode, Cp949("처음부터"));
}

TEST_F(PageSetupModelTest, PrinterPageAndPrinterKeptByName) {
  // Saved as the second printer "B" of an older list; the list order changed.
  ASSERT_TRUE(ini.writeInteger("P", "PRINTERINDEX", 1));
  ASSERT_TRUE(ini.writeString("P", "PRINTERNAME", "B"));
  // By index alone, 1 would now pick A. The saved name decides, and the index is corrected to 0.
  auto catalog = std::make_unique<PdfPrinterCatalog>(dir / "out.pdf", QStringList{"B", "A"});
  // Taken before the move, which leaves catalog null; the test needs it later to see which printer
  // was created.
  PdfPrinterCatalog* pdf = catalog.get();
  PrinterCatalogOverride printers(std::move(catalog));
  PageSetupModel model("P", dir.path());
  model.show();
  EXPECT_EQ(model.printerName(), QStringLiteral("B"));
  EXPECT_EQ(model.settings.printerIndex, 0);
  EXPECT_TRUE(model.printerUsable());
  EXPECT_EQ(model.page().dpiY, 600);
  // A4 is 297 by 210 mm: 297 / 25.4 * 600 = 7015.7 and 210 / 25.4 * 600 = 4960.6. The tolerance of
  // 2 pixels absorbs the rounding.
  EXPECT_NEAR(model.page().pixelsY, 7016, 2);  // A4 at 600 dpi
  EXPECT_NEAR(model.page().pixelsX, 4960, 2);
  EXPECT_EQ(pdf->created.last(), QStringLiteral("B"));
  model.choosePrint();
  EXPECT_EQ(model.kind(), "PRT");
  EXPECT_TRUE(boxes.shown().empty());

  // Takes effect at once, without another show(): the index follows the name to 1 in the list B,
  // A, and the page turns wider than high.
  model.applyPrinterSetup(QStringLiteral("A"), true);
  EXPECT_EQ(model.settings.orientation, 2);
  EXPECT_EQ(model.settings.printerIndex, 1);
  EXPECT_EQ(model.printerName(), QStringLiteral("A"));
  EXPECT_GT(model.page().pixelsX, model.page().pixelsY);
}

TEST_F(PageSetupModelTest, IndexBeyondTheListBecomesTheDefaultPrinter) {
  ASSERT_TRUE(ini.writeInteger("P", "PRINTERINDEX", 5));
  PrinterCatalogOverride printers(
      std::make_unique<PdfPrinterCatalog>(dir / "out.pdf", QStringList{"A", "B"}));
  PageSetupModel model("P", dir.path());
  model.show();
  // No name was saved to search by, so the index falls back to -1, which stands for the default
  // printer, here A.
  EXPECT_EQ(model.settings.printerIndex, -1);
  EXPECT_EQ(model.printerName(), QStringLiteral("A"));
}

TEST_F(PageSetupModelTest, TemplatePathFollowsTheFormId) {
  writeFile(dir / "sys/drprt#80.txt", "x");
  PageSetupModel plain("DRPRT#80", dir.path());
  // An id without a dot is put in lower case and given .txt; one with a dot, such as LABEL.FRM
  // below, is used as it stands.
  EXPECT_EQ(plain.templatePath().filename(), "drprt#80.txt");
  EXPECT_TRUE(plain.templateExists());
  PageSetupModel dotted("LABEL.FRM", dir.path());
  EXPECT_EQ(dotted.templatePath().filename(), "LABEL.FRM");
  EXPECT_FALSE(dotted.templateExists());
}

TEST_F(PageSetupModelTest, TextFileChoice) {
  writeFile(dir / "old.txt", "keep");
  struct Case {
    std::filesystem::path file;
    std::vector<bool> answers;
    std::string kind;
    int questions;
  };
  for (const Case& c :
       {Case{{}, {}, "LOOP", 0}, Case{dir / "new.txt", {}, "TXT", 0},
        Case{dir / "old.txt", {false}, "LOOP", 1}, Case{dir / "old.txt", {true}, "TXT", 1}}) {
    // New for each case, so shown() counts the questions of that case alone. The answers are
    // queued before chooseTextFile, which asks during the call.
    ScriptedMessageBoxes local;
    for (bool a : c.answers) local.answer(a);
    PageSetupModel model("T", dir.path());
    model.chooseTextFile(c.file);
    EXPECT_EQ(model.kind(), c.kind) << c.file;
    EXPECT_EQ(static_cast<int>(local.shown().size()), c.questions) << c.file;
    EXPECT_EQ(model.textFile(), c.kind == "TXT" ? c.file : std::filesystem::path()) << c.file;
  }
  // Agreeing to overwrite only records the choice; the old contents are still there after
  // chooseTextFile.
  EXPECT_EQ(readFile(dir / "old.txt"), "keep");
}

}  // namespace

// The print sink: settings taken from the dialog, text and preview output,
// and printer output placed on the grid, read back from a PDF.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "print/PageSetupModel.h"
#include "print/xPrtOn.h"

namespace {

// Runs TxPrtOn through its preview (SCR), text (TXT) and printer (PRT) outputs and checks what
// arrives in the spool, the text file or a PDF. A typical test scripts the dialog's answer, lets
// ShowSetup() take over the settings, sets SpoolPath, then calls OpenOutput(), the print methods
// and CloseOutput() before it reads the result back. setUpSink() does the part before
// OpenOutput(). The PDF tests follow the same path with the printer catalog replaced.
class TxPrtOnTest : public PrintTest {
 protected:
  void setUpSink(TxPrtOn& sink, ScriptedPrintUi::Action action) {
    // The answer has to be queued before ShowSetup(), which takes it from the script.
    ui.then(std::move(action));
    // A failed ASSERT leaves only this helper; the calling test runs on, with SpoolPath not set.
    ASSERT_TRUE(sink.ShowSetup("DRPRT#02"));
    sink.SpoolPath = dir / "REPORT.BAK";
  }
};

TEST_F(TxPrtOnTest, ShowSetupTakesTheDialogsValues) {
  // The settings are read from the section named by the form id, so they must be in the ini file
  // before ShowSetup() runs.
  ASSERT_TRUE(ini.writeInteger("DRPRT#02", "DUPEPAGE", 3));
  ASSERT_TRUE(ini.writeInteger("DRPRT#02", "BOTTOMMARGIN", 5));
  ASSERT_TRUE(ini.writeInteger("DRPRT#02", "TOPMISE", 7));
  ASSERT_TRUE(ini.writeString("DRPRT#02", "LOOPMENU", "Y"));
  TxPrtOn sink(dir.path());
  // A leftover row number, to show that ShowSetup() sets the position back to 0.
  sink.CurrentLine = 9;
  setUpSink(sink, choosePreview());
  EXPECT_EQ(sink.Kind, "SCR");
  EXPECT_EQ(sink.CurrentLine, 0);
  EXPECT_EQ(sink.Copies, 3);
  EXPECT_EQ(sink.TopMise, 7);
  EXPECT_EQ(sink.MaxLines, 90);
  EXPECT_EQ(sink.MaxChars, 94);
  // MaxLines less BOTTOMMARGIN: 90 - 5 = 85.
  EXPECT_EQ(sink.LastLine, 85);
  EXPECT_EQ(sink.PageHeight, 6744);
  EXPECT_EQ(sink.LoopMenu, "Y");
  EXPECT_EQ(sink.Range, Cp949("처음부터"));

  TxPrtOn cancelled(dir.path());
  // Cancelling is no failure: ShowSetup() still returns true, and the empty Kind is what tells a
  // caller that no output was chosen.
  ASSERT_TRUE(cancelled.ShowSetup("DRPRT#02"));  // the script is empty: Esc
  EXPECT_EQ(cancelled.Kind, "");
}

TEST_F(TxPrtOnTest, TextOutputIsCp949WithCrlfAndFlattensMarkup) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, chooseText(dir / "out.txt"));
  ASSERT_EQ(sink.Kind, "TXT");
  ASSERT_TRUE(sink.OpenOutput("title"));
  sink.PrintLine(sink.CurrentLine + 1, 1, Cp949("합계 ") + "100");
  sink.PrintLine(sink.CurrentLine + 1, 1, "AB#F14CD#L20EF");
  // The page change leaves no byte in the text file; the next line follows directly and only
  // PageNo goes up to 2.
  sink.NewPage();
  sink.PrintLine(sink.CurrentLine + 1, 1, "PRT#F14X#L20");
  sink.PrintAt(sink.CurrentLine + 1, 1, "AT", 3, 4);
  sink.PrintLine(sink.CurrentLine + 1, 1, "TOTAL#FCUT");
  ASSERT_TRUE(sink.CloseOutput());
  // The second line loses #F14 and #L20 and becomes ABCDEF, and the last loses #FCUT, but
  // PRT#F14X#L20 comes out as written. The offsets 3 and 4 given to PrintAt() leave no trace
  // either.
  EXPECT_EQ(readFile(dir / "out.txt"),
            Cp949("합계 ") + "100\r\nABCDEF\r\nPRT#F14X#L20\r\nAT\r\nTOTAL\r\n");
  EXPECT_EQ(sink.PageNo, 2);
}

TEST_F(TxPrtOnTest, PreviewSpoolHoldsPagesAndMarkupForm) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePreview());
  ASSERT_TRUE(sink.OpenOutput("title"));
  sink.PrintLine(1, 1, "#F14HELLO#L20 end");
  sink.NewPage();
  sink.PrintLine(1, 1, "second");
  ASSERT_TRUE(sink.CloseOutput());
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSpoolPage(dir / "REPORT.BAK", 1, &lines));
  // In the spool the marked part starts after 15 blanks, and the gap before "end" is four blanks
  // where the source has one.
  EXPECT_EQ(lines, std::vector<std::string>{std::string(15, ' ') + "HELLO    end"});
  ASSERT_TRUE(ReadSpoolPage(dir / "REPORT.BAK", 2, &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"second"});
}

TEST_F(TxPrtOnTest, LinePastTheLastRowGoesToRowOneOfANewPage) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePreview());
  ASSERT_TRUE(sink.OpenOutput("title"));
  // No BOTTOMMARGIN is written here, so all 90 rows can be used: row 90 still belongs to page 1
  // and row 91 is the first one over.
  ASSERT_EQ(sink.LastLine, 90);
  sink.PrintLine(90, 1, "last");
  sink.PrintLine(sink.CurrentLine + 1, 1, "over");
  EXPECT_EQ(sink.PageNo, 2);
  // The row restarts at 1 instead of staying at 91. Callers that print at CurrentLine + 1 depend
  // on this, or each further line would open another page.
  EXPECT_EQ(sink.CurrentLine, 1);
  sink.PrintLine(sink.CurrentLine + 1, 1, "next");
  EXPECT_EQ(sink.CurrentLine, 2);
  ASSERT_TRUE(sink.CloseOutput());
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSpoolPage(dir / "REPORT.BAK", 2, &lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"over", "next"}));
}

TEST_F(TxPrtOnTest, OutputThatCannotBeOpenedIsTold) {
  TxPrtOn sink(dir.path());
  // The parent folders do not exist, so the file cannot be created.
  setUpSink(sink, chooseText(dir / "missing/folder/out.txt"));
  EXPECT_FALSE(sink.OpenOutput("title"));
  // ASSERT, because the next line reads entry 0.
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("텍스트 화일을 만들 수 없습니다")));
}

class TxPrtOnPdfTest : public TxPrtOnTest {
 protected:
  // The base fixture is constructed first, so dir exists by the time this initialiser builds the
  // path.
  PrinterCatalogOverride pdf{std::make_unique<PdfPrinterCatalog>(dir / "out.pdf")};
};

TEST_F(TxPrtOnPdfTest, PrinterLinesLandOnTheGrid) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePrinter());
  ASSERT_EQ(sink.Kind, "PRT");
  ASSERT_TRUE(sink.OpenOutput("grid"));
  // Built from the sink's own settings after setup, so the expected positions follow the page the
  // sink printed on and not fixed numbers.
  PageGrid grid{sink.TopMargin, sink.LeftMargin, sink.MaxLines,
                sink.MaxChars,  sink.PageHeight, sink.PageWidth};
  sink.PrintLine(1, 1, "ALPHA");
  sink.PrintLine(3, 11, Cp949("한글") + "BETA");
  // One row past the last: the line moves to row 1 of page 2 but keeps its column, hence {"GAMMA",
  // 2, 1, 21} below.
  sink.PrintLine(sink.LastLine + 1, 21, "GAMMA");
  ASSERT_TRUE(sink.CloseOutput());

  std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
  struct Expect {
    QString text;
    int page;
    int row;
    int column;
  };
  std::vector<Expect> expected = {
      {"ALPHA", 1, 1, 1}, {QStringLiteral("한글BETA"), 1, 3, 11}, {"GAMMA", 2, 1, 21}};
  ASSERT_EQ(words.size(), expected.size());
  // Words are matched by index, so they must come out of the PDF in the order they were printed.
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(words[i].text, expected[i].text);
    EXPECT_EQ(words[i].page, expected[i].page);
    EXPECT_NEAR(words[i].x, PixelsToPoints(grid.x(expected[i].column)), 1.5);
    EXPECT_NEAR(words[i].y, PixelsToPoints(grid.y(expected[i].row)), 2.0);
  }
}

TEST_F(TxPrtOnPdfTest, MarkupPrintsTheMiddleLargerAndTheTailAtItsColumn) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePrinter());
  ASSERT_TRUE(sink.OpenOutput("markup"));
  PageGrid grid{sink.TopMargin, sink.LeftMargin, sink.MaxLines,
                sink.MaxChars,  sink.PageHeight, sink.PageWidth};
  sink.PrintLine(5, 1, "HEAD #F16BIG#L40TAIL");
  ASSERT_TRUE(sink.CloseOutput());
  std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "HEAD");
  EXPECT_EQ(words[1].text, "BIG");
  EXPECT_EQ(words[2].text, "TAIL");
  int x = grid.x(1);
  // "HEAD " is five characters, and BIG is expected at the line's start plus grid.x(5). For #L40
  // the tail is expected at the start plus grid.x(38), two columns less than the number in the
  // markup.
  EXPECT_NEAR(words[1].x, PixelsToPoints(x + grid.x(5)), 1.5);
  EXPECT_NEAR(words[2].x, PixelsToPoints(x + grid.x(38)), 1.5);
}

TEST_F(TxPrtOnPdfTest, BoldLinesUseTheBoldFaceAtFractionalOffsets) {
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePrinter());
  ASSERT_TRUE(sink.OpenOutput("bold"));
  PageGrid grid{sink.TopMargin, sink.LeftMargin, sink.MaxLines,
                sink.MaxChars,  sink.PageHeight, sink.PageWidth};
  sink.PrintScaledBold(5, 10, "BOLD", 0.5, 0.5, 12);
  sink.PrintLine(7, 10, "PLAIN");
  ASSERT_TRUE(sink.CloseOutput());
  std::vector<PdfWord> words = ReadPdfWords(dir / "out.pdf");
  ASSERT_EQ(words.size(), 2u);
  // PageWidth / MaxChars is the width of one column, so an offset of 0.5 moves the text half a
  // column right; the row offset works the same way with the height.
  EXPECT_NEAR(words[0].x, PixelsToPoints(grid.x(10) + sink.PageWidth * 0.5 / sink.MaxChars), 1.5);
  EXPECT_NEAR(words[0].y, PixelsToPoints(grid.y(5) + sink.PageHeight * 0.5 / sink.MaxLines), 1.5);
  QProcess fonts;
  fonts.start(QStringLiteral("pdffonts"), {QString::fromStdString((dir / "out.pdf").string())});
  // False also when pdffonts could not be started, so the tool has to be installed where the tests
  // run.
  ASSERT_TRUE(fonts.waitForFinished(60000));
  const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
  // Two faces: the bold one and the regular one the next line is back in.
  EXPECT_TRUE(list.contains(QStringLiteral("Bold")));
  // pdffonts prints two heading lines before its entries, so four lines mean two faces.
  EXPECT_EQ(list.trimmed().split('\n').size(), 4);
}

TEST_F(TxPrtOnPdfTest, SealGoesOnThePrinterPage) {
  std::filesystem::create_directories(dir / "IMAGE");
  QImage seal(40, 40, QImage::Format_RGB32);
  seal.fill(Qt::black);
  // The picture must be in the IMAGE folder of the sink's directory before PrintStamp() is called.
  ASSERT_TRUE(seal.save(QString::fromStdString((dir / "IMAGE/SYSTEM01.JPG").string()), "JPG"));
  TxPrtOn sink(dir.path());
  setUpSink(sink, choosePrinter());
  ASSERT_TRUE(sink.OpenOutput("seal"));
  sink.PrintLine(1, 1, "SEAL");
  sink.PrintStamp(3, 10, 0, 0);
  ASSERT_TRUE(sink.CloseOutput());
  QProcess list;
  list.start(QStringLiteral("pdfimages"),
             {QStringLiteral("-list"), QString::fromStdString((dir / "out.pdf").string())});
  ASSERT_TRUE(list.waitForFinished(60000));
  // Two heading lines, then one line per picture.
  EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput()).trimmed().split('\n').size(), 3);
}

}  // namespace

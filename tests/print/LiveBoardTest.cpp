// The preview of a run still writing its spool: the first page shows as
// soon as it is whole, the count once the run ends, and closing the preview
// ends the run.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "PrintFixtures.h"
#include "print/LiveBoard.h"
#include "print/PageSetupModel.h"
#include "print/PreviewSpool.h"
#include "print/ReportRows.h"
#include "print/xDBReport.h"
#include "print/xPrtStat.h"

namespace {

// Rows 1..count of one field, the row number.
class NumberRows : public ReportRows {
 public:
  explicit NumberRows(int count) : count_(count) {}
  xb::Status goTop() override {
    at_ = 1;
    return xb::Status::ok();
  }
  xb::Status skip() override {
    if (at_ <= count_) ++at_;
    return xb::Status::ok();
  }
  bool eof() const override { return at_ > count_; }
  uint32_t recNo() const override { return eof() ? 0 : uint32_t(at_); }
  xb::Status goToRecordOrEnd(uint32_t recNo) override {
    at_ = recNo == 0 ? 1 : int(recNo);
    return xb::Status::ok();
  }
  int fieldIndex(std::string_view) const override { return 0; }
  std::string getString(int) const override { return std::to_string(at_); }

 private:
  int count_;
  int at_ = 1;
};

// The print windows of the program, the dialog answered "preview": the
// preview shown while the run writes is kept for the test to look at.
class LiveWindows : public PrintUi {
 public:
  void runSetup(PageSetupModel& model) override {
    if (setups_++ == 0) model.choosePreview();
  }
  void showPreview(const std::filesystem::path&, int) override { ++wholePreviews; }
  std::unique_ptr<LivePreview> showFirstPage(const std::filesystem::path& spool) override {
    auto live = std::make_unique<LiveBoard>(spool);
    board = &live->board();
    return live;
  }

  TFormPrtBoard* board = nullptr;
  int wholePreviews = 0;

 private:
  int setups_ = 0;
};

class LiveBoardTest : public PrintTest {
 protected:
  static constexpr int kRows = 40;  // nine to a page: five pages
  NumberRows source{kRows};
  TxDBReport driver;
  LiveWindows* windows = nullptr;
  std::unique_ptr<PrintUi> scripted;
  int printed = 0;
  std::function<void(int row)> atRow;

  void SetUp() override {
    ASSERT_TRUE(ini.writeInteger("TEST#01", "BOTTOMMARGIN", 80));  // LastLine 10
    auto live = std::make_unique<LiveWindows>();
    windows = live.get();
    scripted = setPrintUi(std::move(live));
    driver.DataFolder = dir.path();
    driver.FormId = "TEST#01";
    driver.FooterLines = 1;  // a page: its header and nine rows
    driver.Rows = &source;
    driver.OnPageHeader = [this] { print("PAGE " + std::to_string(driver.PrtOn->PageNo)); };
    driver.OnRecord = [this] {
      ++printed;
      print("ROW " + source.getString(0));
      if (atRow) atRow(printed);
    };
  }
  void TearDown() override { setPrintUi(std::move(scripted)); }
  void print(const std::string& line) {
    driver.PrtOn->PrintLine(driver.PrtOn->CurrentLine + 1, 1, line);
  }
  static QString firstPage() {
    QStringList lines{QStringLiteral("PAGE 1")};
    for (int row = 1; row <= 9; ++row) lines << QStringLiteral("ROW %1").arg(row);
    return lines.join(QLatin1Char('\n'));
  }
};

TEST_F(LiveBoardTest, FirstPageShowsWhileTheRestIsWrittenAndTheCountOnceKnown) {
  bool seenWhileWriting = false;
  QString captionAtEnd;
  int lastPageAtEnd = 0;
  atRow = [&](int row) {
    if (row != kRows) return;
    // The last row of page 5 is being printed: the spool is not whole.
    ASSERT_NE(windows->board, nullptr);
    TFormPrtBoard& board = *windows->board;
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(board.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(driver.PrtStat->isVisible());
    EXPECT_EQ(board.Memo1->toPlainText(), firstPage());
    EXPECT_EQ(board.StaticText1->text(), QStringLiteral("Page: 1 / ?"));
    EXPECT_GE(board.ScrollBar1->maximum(), 1);
    EXPECT_LE(board.ScrollBar1->maximum(), 4);
    seenWhileWriting = true;
    // Runs once the preview waits for the operator: the count is known.
    QTimer::singleShot(0, &board, [&board, &captionAtEnd, &lastPageAtEnd] {
      captionAtEnd = board.StaticText1->text();
      lastPageAtEnd = board.ScrollBar1->maximum();
      board.accept();
    });
  };
  driver.Execute();
  EXPECT_TRUE(seenWhileWriting);
  EXPECT_EQ(captionAtEnd, QStringLiteral("Page: 1 / 5"));
  EXPECT_EQ(lastPageAtEnd, 5);
  EXPECT_EQ(windows->wholePreviews, 0);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSpoolPage(kPreviewSpoolName, 5, &lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"PAGE 5", "ROW 37", "ROW 38", "ROW 39", "ROW 40"}));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LiveBoardTest, ClosingThePreviewEndsTheRunWithoutShowingItAgain) {
  atRow = [&](int row) {
    if (row != 20) return;
    ASSERT_NE(windows->board, nullptr);
    windows->board->reject();
  };
  driver.Execute();
  EXPECT_EQ(printed, 20);
  ASSERT_NE(windows->board, nullptr);
  EXPECT_FALSE(windows->board->isVisible());
  EXPECT_EQ(windows->wholePreviews, 0);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LiveBoardTest, OnePageRunShowsItsPreviewOnceWhole) {
  source = NumberRows(5);
  driver.Execute();
  EXPECT_EQ(windows->board, nullptr);
  EXPECT_EQ(windows->wholePreviews, 1);
}

}  // namespace

// The label printer end to end: shops printed to a PDF through the page
// set-up, read back word by word with their positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "PrintFixtures.h"
#include "ShopFixture.h"
#include "common/AppContext.h"
#include "customers/selection/SelectionMark.h"
#include "customers/labels/xDM.h"
#include "customers/labels/xDMPageSetUp.h"
#include "platform/IniFile.h"
#include "print/PageSetupModel.h"
#include "print/xPrtStat.h"

using namespace shoptest;

namespace {

const char kToken[] = "0042";

struct LabelPrinterWindow : ::testing::Test {
  ShopFolder f;
  ScriptedMessageBoxes boxes;
  std::filesystem::path pdf = f.dir / "labels.pdf";
  PrinterCatalogOverride printers{std::make_unique<PdfPrinterCatalog>(pdf)};
  AppContext context{resolveAppFolders()};
  IniFile sldm{f.programLog() / "SLDM.INI"};

  void SetUp() override {
    IniFile user(context.dataLogFolder() / "SLUSER.INI");
    user.writeString("SET", "USERADDR1", "SENDER1");
    user.writeString("SET", "USERADDR2", "SENDER2");
    user.writeString("SET", "USERADDR3", "SENDER3");
    user.writeString("SET", "USERCALL", "051-123-4567");
  }
  // Appends a shop with its mail choice, selected or not.
  void addLabelShop(int number, const char* choice, bool selected) {
    const std::string n = std::to_string(number);
    addRow(f.tables.slc, {{"SLM05", shopKey(number)},
                          {"SLM01", "Shop" + n},
                          {"SLM21", "123-456"},
                          {"SLM22", "Street" + n},
                          {"SLM23", "Lot" + n},
                          {"SLM31", "987-654"},
                          {"SLM32", "Head" + n},
                          {"SLM33", "Floor" + n},
                          {"SLM39", std::string(choice)},
                          {"SLM99", std::string(selected ? kToken : "")}});
  }
  void openOn(TFormDM& dm) {
    dm.LabelTable = &f.tables.slc;
    dm.SelectFilter = selectedFilter(kToken);
    dm.Fields = {true,    "SLM39", "SLM21", "SLM22", "SLM23", "SLM01",
                 "SLM31", "SLM32", "SLM33", "SLM01", "SLM05"};
  }
  // Answers the page set-up the next print opens with `key`.
  static void answerPageSetUp(Qt::Key key) {
    QTimer::singleShot(0, [key] {
      if (QWidget* dialog = QApplication::activeModalWidget()) QTest::keyClick(dialog, key);
    });
  }
};

// A word `text` on `page` at (x, y) in pixels at 600 dpi, within a pixel.
void expectWordAt(const std::vector<PdfWord>& words, int page, const char* text, int x, int y) {
  const double tolerance = PixelsToPoints(1) + 0.01;
  for (const PdfWord& w : words) {
    if (w.page == page && w.text == QString::fromUtf8(text) &&
        std::abs(w.x - PixelsToPoints(x)) <= tolerance &&
        std::abs(w.y - PixelsToPoints(y)) <= tolerance)
      return;
  }
  ADD_FAILURE() << text << " not found on page " << page << " at " << x << ", " << y;
}

int pagesOf(const std::vector<PdfWord>& words) {
  int pages = 0;
  for (const PdfWord& w : words) pages = std::max(pages, w.page);
  return pages;
}

TEST_F(LabelPrinterWindow, BandLabelsOfThreeSelectedShopsWithTheSenderBlock) {
  sldm.writeString("SET", "PAPERNO", "17");  // D21: two across, one down
  sldm.writeString("D21", "SENDOK", "Y");
  sldm.writeString("D21", "COLMARGIN", "50");  // the recipient 1180 px right of the sender
  addLabelShop(1, "1", true);
  addLabelShop(2, "1", false);
  addLabelShop(3, "2", true);
  addLabelShop(4, "1", true);
  XB_ASSERT_OK(f.tables.slc.goTop());
  const uint32_t before = f.tables.slc.recNo();

  TFormDM dm(context);
  openOn(dm);
  EXPECT_EQ(dm.ComboBoxSelPaper->currentIndex(), 16);
  answerPageSetUp(Qt::Key_F5);
  dm.PrintSelected();
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
  EXPECT_EQ(f.tables.slc.filter(), "");
  EXPECT_EQ(f.tables.slc.recNo(), before);

  const std::vector<PdfWord> words = ReadPdfWords(pdf);
  ASSERT_EQ(pagesOf(words), 2);
  // Lines 83 px apart (10 pt at 600 dpi), the telephone after an empty line
  // in 12 pt (100 px); the recipient below the sender and 1180 px right.
  for (int cellX : {0, 2480}) {
    for (int page : {1, 2}) {
      expectWordAt(words, page, "SENDER1", cellX, 0);
      expectWordAt(words, page, "SENDER2", cellX, 83);
      expectWordAt(words, page, "SENDER3", cellX, 166);
      expectWordAt(words, page, "051-123-4567", cellX, 332);
    }
  }
  expectWordAt(words, 1, "Street1", 1180, 432);
  expectWordAt(words, 1, "Lot1", 1180, 515);
  expectWordAt(words, 1, "Shop1", 1180, 681);         // below the empty company line
  expectWordAt(words, 1, "1", 1180, 847);             // the postcode spaced out
  expectWordAt(words, 1, "Head3", 2480 + 1180, 432);  // shop 3 mails its head office
  expectWordAt(words, 2, "Street4", 1180, 432);
  for (const PdfWord& w : words) {
    EXPECT_NE(w.text, QStringLiteral("Street2"));  // not selected
    if (w.page == 2) {
      EXPECT_LT(w.x, PixelsToPoints(2480 + 1180) - 1) << w.text.toStdString();
    }
  }
}

TEST_F(LabelPrinterWindow, NothingSelectedIsToldAndNothingPrinted) {
  addLabelShop(1, "1", false);
  XB_ASSERT_OK(f.tables.slc.setFilter("SLM39 = \"1\""));  // the list's own filter
  XB_ASSERT_OK(f.tables.slc.goTop());
  TFormDM dm(context);
  openOn(dm);
  answerPageSetUp(Qt::Key_F5);
  dm.PrintSelected();
  EXPECT_EQ(boxes.texts(),
            QStringList{QStringLiteral("인쇄로 선택된 자료가 하나도 없으므로\n라벨을 인쇄할 수 "
                                       "없습니다.\n\n확인후 다시 작업하십시요.!\n\n")});
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(f.tables.slc.filter(), "");  // cleared, the list's own too
}

TEST_F(LabelPrinterWindow, CancelledSetUpOrNoPrinterPrintsNothing) {
  addLabelShop(1, "3", true);
  XB_ASSERT_OK(f.tables.slc.goTop());
  {
    TFormDM dm(context);
    openOn(dm);
    answerPageSetUp(Qt::Key_Escape);
    dm.PrintCurrent();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(dm.result(), QDialog::Accepted);  // the window closes all the same
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
  {
    // F5 without a printer says so in the set-up, which stays open for a
    // printer to be chosen, and points to no preview: labels have none.
    PrinterCatalogOverride none{std::make_unique<NoPrinterCatalog>()};
    TFormDM dm(context);
    openOn(dm);
    bool stayedOpen = false;
    QTimer::singleShot(0, [&stayedOpen] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      QTest::keyClick(dialog, Qt::Key_F5);
      stayedOpen = dialog->isVisible();
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dm.PrintAll();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], LabelPageSetup::noPrinterMessage());
    EXPECT_FALSE(boxes.texts()[0].contains(QStringLiteral("미리보기를 하세요")));
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(LabelPrinterWindow, AJobThatCannotStartIsToldNotPrinted) {
  addLabelShop(1, "1", true);
  XB_ASSERT_OK(f.tables.slc.goTop());
  // A printer whose output cannot be opened refuses the job at its start.
  PrinterCatalogOverride broken{
      std::make_unique<PdfPrinterCatalog>(f.dir / "missing" / "folder" / "out.pdf")};
  TFormDM dm(context);
  openOn(dm);
  answerPageSetUp(Qt::Key_F5);
  dm.PrintCurrent();
  EXPECT_EQ(
      boxes.texts(),
      QStringList{QStringLiteral("프린터가 인쇄작업을 받지 않아 라벨을 인쇄하지 못했습니다.")});
}

TEST_F(LabelPrinterWindow, CancelStopsAndPrintsTheLabelsSoFarAsTheLastPage) {
  for (int i = 1; i <= 15; ++i) addLabelShop(i, "1", false);
  XB_ASSERT_OK(f.tables.slc.goTop());
  TFormDM dm(context);
  openOn(dm);
  answerPageSetUp(Qt::Key_F5);
  // The operator presses Cancel while the third label is being prepared.
  int polls = 0;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&polls] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<TFormPrtStat*>(w); progress && ++polls == 3)
        progress->BitBtnCancelClick();
  });
  poll.start();
  dm.PrintAll();
  poll.stop();
  const std::vector<PdfWord> words = ReadPdfWords(pdf);
  EXPECT_EQ(pagesOf(words), 1);
  int labels = 0;
  for (const PdfWord& w : words) labels += w.text.startsWith(QStringLiteral("Street"));
  EXPECT_GT(labels, 0);
  EXPECT_LT(labels, 10);  // stopped on the first page
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(LabelPrinterWindow, CurrentRowWithBothAddressesFillsThePage) {
  sldm.writeString("SET", "PAPERNO", "1");  // L25: 2 x 5
  addLabelShop(1, "3", false);
  XB_ASSERT_OK(f.tables.slc.goTop());
  TFormDM dm(context);
  openOn(dm);
  answerPageSetUp(Qt::Key_F5);
  dm.PrintCurrent();
  const std::vector<PdfWord> words = ReadPdfWords(pdf);
  ASSERT_EQ(pagesOf(words), 1);
  int first = 0, second = 0;
  for (const PdfWord& w : words) {
    first += w.text == QStringLiteral("Street1");
    second += w.text == QStringLiteral("Head1");
  }
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 5);
  expectWordAt(words, 1, "Head1", 2480, 7016 * 4 / 5);
}

TEST_F(LabelPrinterWindow, LayoutEditsAreStoredOnSwitchAndSavedOnClose) {
  TFormDM dm(context);
  dm.ChooseLayout(17);
  EXPECT_TRUE(dm.xEditPColMargin->isEnabled());
  EXPECT_TRUE(dm.xEditFromIS->isEnabled());
  dm.xEditTopMargin->setText(QStringLiteral("7"));
  dm.ChooseLayout(1);
  EXPECT_FALSE(dm.xEditPColMargin->isEnabled());
  EXPECT_FALSE(dm.xEditFromIS->isEnabled());
  EXPECT_EQ(dm.papers()[16].TOPMARGIN, "7");
  dm.xEditLeftMargin->setText(QStringLiteral("3"));
  dm.reject();
  EXPECT_EQ(sldm.readString("D21", "TOPMARGIN", ""), "7");
  EXPECT_EQ(sldm.readString("L25", "LEFTMARGIN", ""), "3");
  EXPECT_EQ(sldm.readInteger("SET", "PAPERNO", 0), 1);
}

}  // namespace

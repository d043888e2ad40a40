// The customer label list: a fresh selection, Enter, the labels of the
// selected customers and the register of the whole list when none is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "CardWindowFixture.h"
#include "PrintFixtures.h"
#include "customers/labels/uDRGuestDM.h"

using namespace cardtest;

namespace {

// Three customers carry a selection mark left from an earlier run, and the window is expected to
// ignore it. One test marks a single row and follows it through two modal dialogs into a PDF; the
// other marks none and expects the register to list all three.
struct GuestLabelList : CardWindowTest {
  ScriptedPrintUi ui;
  std::filesystem::path pdf = dir / "labels.pdf";
  PrinterCatalogOverride printers{std::make_unique<PdfPrinterCatalog>(pdf)};
  WorkingFolder working{dir.path()};

  void SetUp() override {
    CardWindowTest::SetUp();
    for (int n = 1; n <= 3; ++n)
      addRow(tables.drm, {{"SLM05", key(n)},
                          {"SLM01", "Guest" + std::to_string(n)},
                          {"SLM22", "Road" + std::to_string(n)},
                          {"SLM99", std::string("000001")}});  // an old selection's mark
  }
};

TEST_F(GuestLabelList, OpensWithNobodySelectedAndPrintsTheSelectedLabels) {
  TFormDRGuestDM w(context);
  w.show();
  // The window takes a token other than the stored mark, so the old marks select nobody.
  EXPECT_NE(w.selectionToken(), "000001");
  EXPECT_EQ(w.currentRecNo(), 3u);
  w.selectRecNo(2);
  w.ToggleMark();
  EXPECT_EQ(w.currentRecNo(), 3u);  // moved on

  // PrintLabels blocks in a modal dialog, so the key presses are queued beforehand. The inner
  // timer is set before F9 for the same reason: F9 opens the page set-up, which blocks in turn
  // until F5 answers it.
  QTimer::singleShot(0, [] {
    // The label printer: print the selected rows, then answer its page set-up.
    if (auto* dm = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      QTimer::singleShot(0, [] {
        if (QWidget* setup = QApplication::activeModalWidget()) QTest::keyClick(setup, Qt::Key_F5);
      });
      QTest::keyClick(dm, Qt::Key_F9);
    }
  });
  w.PrintLabels();
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
  std::vector<QString> printed;
  for (const PdfWord& word : ReadPdfWords(pdf))
    if (word.text.startsWith(QStringLiteral("Road"))) printed.push_back(word.text);
  EXPECT_EQ(printed, std::vector<QString>{QStringLiteral("Road2")});
  // Printing leaves the list on the row where it stood.
  EXPECT_EQ(w.currentRecNo(), 3u);
}

TEST_F(GuestLabelList, RegisterOfTheWholeListWhenNobodyIsSelected) {
  std::filesystem::create_directories(dir / "sys");
  std::ofstream(dir / "sys" / "DRPRT#02.txt")
      << "\r\n\r\n\r\n.HEAD\r\n\r\n\r\n\r\n.SLM01\r\n\r\n\r\n";
  // The answer to the print dialog is scripted before PrintRegister asks for it, and sends the
  // output to a text file.
  ui.then(chooseText(dir / "out.txt"));
  TFormDRGuestDM w(context);
  w.PrintRegister();
  const std::string out = readFile(dir / "out.txt");
  for (const char* name : {"Guest1", "Guest2", "Guest3"})
    EXPECT_NE(out.find(name), std::string::npos) << name;
}

}  // namespace

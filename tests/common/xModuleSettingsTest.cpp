// Tests of window positions and the small settings files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QWidget>
#include <filesystem>

#include "TempDir.h"
#include "common/WindowRules.h"
#include "common/xModuleSettings.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary program folder. The member order matters: home is built before
// the override that takes its path, and outlives it. log() only names the folder and does not
// create it, so a test that needs it makes it first, and positions() builds a fresh IniFile on
// each call.
class xModuleSettingsTest : public ::testing::Test {
 protected:
  TempDir home;
  ProgramFolderOverride override{home.path()};
  fs::path log() const { return home.path() / "LOG"; }
  IniFile positions() const { return IniFile(log() / "SLPOSITION.INI"); }
};

TEST_F(xModuleSettingsTest, WithoutLogFolderDefaultsAreUsedAndNothingIsCreated) {
  QWidget w;
  w.resize(300, 200);
  // The defaults are passed as top, then left, while QPoint takes x first, so 40, 50 ends up at
  // QPoint(50, 40).
  EXPECT_TRUE(FormPositionLoad(&w, "DRGuest", 40, 50));
  EXPECT_EQ(w.pos(), QPoint(50, 40));
  EXPECT_EQ(w.size(), QSize(300, 200));
  EXPECT_FALSE(fs::exists(log()));
}

TEST_F(xModuleSettingsTest, LoadReadsWhatIsStored) {
  struct Case {
    std::string lines;  // the section's key lines
    QPoint pos;
    QSize size;
  };
  // Each key falls back by itself: with only LEFT=5 stored, the top stays at the default 40. A
  // present but unreadable number counts as 0, and "12px" gives 12. A height of 0 leaves the size
  // alone even though a width of 999 stands beside it, while a good height without a width changes
  // the height only.
  const Case cases[] = {
      {"", QPoint(50, 40), QSize(300, 200)},                   // no section: defaults, design size
      {"TOP=7\r\nLEFT=9\r\n", QPoint(9, 7), QSize(300, 200)},  // moved, not resized
      {"TOP=7\r\nLEFT=9\r\nHEIGHT=250\r\nWIDTH=410\r\n", QPoint(9, 7), QSize(410, 250)},
      {"TOP=abc\r\nLEFT=12px\r\n", QPoint(12, 0), QSize(300, 200)},
      {"LEFT=5\r\nHEIGHT=0\r\nWIDTH=999\r\n", QPoint(5, 40), QSize(300, 200)},
      {"HEIGHT=250\r\n", QPoint(50, 40), QSize(300, 250)},
  };
  for (const auto& c : cases) {
    writeFile(log() / "SLPOSITION.INI", "[DRGuest]\r\n" + c.lines);
    QWidget w;
    w.resize(300, 200);
    // The section was written as DRGuest, so this also needs the lookup to ignore case.
    FormPositionLoad(&w, "drguest", 40, 50);
    EXPECT_EQ(w.pos(), c.pos) << c.lines;
    EXPECT_EQ(w.size(), c.size) << c.lines;
  }
}

TEST_F(xModuleSettingsTest, SizeableWindowRoundTripsItsPlaceAndSize) {
  QWidget w;
  w.resize(420, 260);
  EXPECT_TRUE(FormPositionSave(&w, "DRDriver", 33, 44));
  IniFile ini = positions();
  EXPECT_EQ(ini.readInteger("DRDriver", "TOP", -1), 33);
  EXPECT_EQ(ini.readInteger("DRDriver", "LEFT", -1), 44);
  EXPECT_EQ(ini.readInteger("DRDriver", "HEIGHT", -1), 260);
  EXPECT_EQ(ini.readInteger("DRDriver", "WIDTH", -1), 420);

  // The second window starts with another size and with zero defaults, so the expected values can
  // only come from the file.
  QWidget again;
  again.resize(100, 100);
  FormPositionLoad(&again, "DRDriver", 0, 0);
  EXPECT_EQ(again.pos(), QPoint(44, 33));
  EXPECT_EQ(again.size(), QSize(420, 260));
}

TEST_F(xModuleSettingsTest, KeptDialogIsPlacedAndStoresItsPlaceWhenClosedEitherWay) {
  fs::create_directories(log());
  QPoint expected(50, 40);  // the defaults, then where the last one closed
  // Accepted is 1 and Rejected is 0, so the stored left is 61 in the first pass and 60 in the
  // second. The second dialog must open at 61, and a save missed on rejection would leave 61 in
  // the file.
  for (int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
    QDialog d;
    keepFormPosition(&d, "SGSet", 40, 50);
    EXPECT_EQ(d.pos(), expected) << result;
    expected = QPoint(60 + result, 70);
    d.move(expected);
    // Nothing here calls a save; keepFormPosition has tied it to the dialog's finish, whichever
    // result done() gets.
    d.done(result);
    EXPECT_EQ(positions().readInteger("SGSet", "TOP", -1), 70) << result;
    EXPECT_EQ(positions().readInteger("SGSet", "LEFT", -1), 60 + result) << result;
  }
}

TEST_F(xModuleSettingsTest, FixedWindowStoresOnlyItsPlace) {
  QWidget fixed;
  // A fixed size makes the minimum and maximum equal, which HasSizeableBorder reports as not
  // sizeable. The save then leaves out HEIGHT and WIDTH, so a later load keeps the design size.
  fixed.setFixedSize(320, 240);
  EXPECT_FALSE(HasSizeableBorder(&fixed));
  EXPECT_TRUE(FormPositionSave(&fixed, "SLMemo", 10, 20));
  EXPECT_TRUE(positions().keyExists("SLMemo", "TOP"));
  EXPECT_FALSE(positions().keyExists("SLMemo", "HEIGHT"));
  EXPECT_FALSE(positions().keyExists("SLMemo", "WIDTH"));
}

TEST_F(xModuleSettingsTest, MaximisedWindowKeepsTheSizeStoredBefore) {
  // The size is stored beforehand so that the save has something to spare: the maximised window's
  // own size must not replace 300 by 500, while its place is still written.
  writeFile(log() / "SLPOSITION.INI", "[CardMain]\r\nHEIGHT=300\r\nWIDTH=500\r\n");
  QWidget w;
  w.showMaximized();
  // An ASSERT, because without the maximised state the checks below would be judging an ordinary
  // save.
  ASSERT_TRUE(w.isMaximized());
  EXPECT_TRUE(FormPositionSave(&w, "CardMain", 1, 2));
  EXPECT_EQ(positions().readInteger("CardMain", "HEIGHT", -1), 300);
  EXPECT_EQ(positions().readInteger("CardMain", "WIDTH", -1), 500);
  EXPECT_EQ(positions().readInteger("CardMain", "LEFT", -1), 2);
}

TEST_F(xModuleSettingsTest, SaveReportsAFileThatCannotBeWritten) {
  fs::create_directories(log() / "SLPOSITION.INI");  // a folder where the file should be
  QWidget w;
  EXPECT_FALSE(FormPositionSave(&w, "SMS", 1, 2));
}

TEST_F(xModuleSettingsTest, FoundSettingsLiveInTheChosenLogFolder) {
  TempDir data;
  const fs::path dataLog = data / "LOG";  // created by the save
  EXPECT_EQ(FoundSettingLoad(log(), "SEEK01"), 0);
  // Both folders get the same key with different values, 3 and 7, so a mix-up of the folders would
  // show in either reading.
  EXPECT_TRUE(FoundSettingSave(log(), "SEEK01", 3));
  EXPECT_TRUE(FoundSettingSave(dataLog, "SEEK01", 7));
  EXPECT_EQ(FoundSettingLoad(log(), "seek01"), 3);
  EXPECT_EQ(FoundSettingLoad(dataLog, "SEEK01"), 7);
  EXPECT_EQ(IniFile(data.path() / "LOG" / "SLFOUND.INI").readInteger("SET", "SEEK01", -1), 7);
  EXPECT_EQ(IniFile(log() / "SLFOUND.INI").readInteger("SET", "SEEK01", -1), 3);
}

TEST_F(xModuleSettingsTest, StringSettingsAreReadUpperCased) {
  // Nothing is stored yet, so the default comes back, and it is upper-cased as well. Unlike
  // FormPositionLoad, this load creates the LOG folder.
  EXPECT_EQ(StringSettingLoad("DIR", "PUTDIR", "c:\\tmp"), "C:\\TMP");
  EXPECT_TRUE(fs::is_directory(log()));
  EXPECT_TRUE(StringSettingSave("SLC", "SLCDDD", "abc"));
  // The file holds the text as it was given; the upper-casing happens on reading.
  EXPECT_EQ(IniFile(log() / "SLSTRING.INI").readString("SLC", "SLCDDD", ""), "abc");
  EXPECT_EQ(StringSettingLoad("slc", "slcddd", ""), "ABC");
}

// A place the screen rule forced (a saved place beyond a smaller screen) is
// not the operator's: closed there, the window keeps the place saved
// before; moved by the operator, it saves the new one.
TEST_F(xModuleSettingsTest, OnlyAPlaceTheOperatorChoseIsSaved) {
  installWindowRules();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // From here only a corner of the 300 by 200 window would be on the screen, so the rule has to
  // move it.
  const int savedLeft = area.right() - 40, savedTop = area.bottom() - 40;
  writeFile(log() / "SLPOSITION.INI", "[CIDLOG]\r\nTOP=" + std::to_string(savedTop) +
                                           "\r\nLEFT=" + std::to_string(savedLeft) + "\r\n");
  // The unmoved pass must come first. It leaves the file as written above, which the moved pass
  // then starts from; the other way round, the saved place would already be overwritten.
  for (const bool moved : {false, true}) {
    QWidget w(nullptr, Qt::Tool);
    w.setFixedSize(300, 200);
    FormPositionLoad(&w, "CIDLOG", 80, 5);
    w.show();
    // The shown window needs its events handled before its corrected place can be read.
    QApplication::processEvents();
    ASSERT_TRUE(area.contains(w.frameGeometry())) << "the screen rule brought it on";
    // An offset from the forced place gives a spot that differs from both the forced and the saved
    // one.
    const QPoint chosen = w.pos() - QPoint(17, 11);
    if (moved) w.move(chosen);
    // Both passes hand over the window's present place. In the unmoved pass the save has to
    // recognise it as the forced one and keep the stored values.
    FormPositionSave(&w, "CIDLOG", w.y(), w.x());
    EXPECT_EQ(positions().readInteger("CIDLOG", "TOP", -1), moved ? chosen.y() : savedTop) << moved;
    EXPECT_EQ(positions().readInteger("CIDLOG", "LEFT", -1), moved ? chosen.x() : savedLeft) << moved;
  }
}

// A saved place over the main menu or toolbar (left there on a small
// screen) would hide them on every start: the window opens at its default
// place instead.
TEST_F(xModuleSettingsTest, ASavedPlaceOverTheMainMenuIsNotUsed) {
  QMainWindow main;
  main.menuBar()->addMenu(QStringLiteral("자료관리(&D)"));
  QToolBar* toolbar = main.addToolBar(QStringLiteral("ToolBar2"));
  toolbar->addAction(QStringLiteral("고객관리"));
  main.setCentralWidget(new QWidget);
  main.move(0, 0);
  // The window spans the width of the screen, so its menu and toolbar form a strip along the top,
  // and it is low enough to leave room below.
  main.resize(QGuiApplication::primaryScreen()->availableGeometry().width(), 120);
  markBaseWindow(&main);
  main.show();
  QApplication::processEvents();
  // Saved places are screen coordinates, so the bars are mapped to the screen too, after the
  // events above have settled the layout.
  const QRect menu(main.menuBar()->mapToGlobal(QPoint(0, 0)), main.menuBar()->size());
  const QRect tools(toolbar->mapToGlobal(QPoint(0, 0)), toolbar->size());
  ASSERT_LT(tools.bottom(), 80) << "the default place lies below the strip";
  struct Case {
    QPoint saved;
    QPoint opens;
  };
  // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the first free one. A
  // window saved there keeps its place, even with a left of -1, whereas one row range higher it
  // opens at left 5, top 80.
  const Case cases[] = {
      {{-1, menu.center().y()}, {5, 80}},           // over the menu's start
      {{menu.right() - 100, menu.top()}, {5, 80}},  // over its far end
      {{-1, 0}, {5, 80}},                           // over the title above it
      {{-1, tools.center().y()}, {5, 80}},          // over the toolbar
      {{-1, tools.bottom() + 1}, {-1, tools.bottom() + 1}},  // just below it
      {{200, 300}, {200, 300}},
  };
  for (const Case& c : cases) {
    writeFile(log() / "SLPOSITION.INI", "[CIDLOG]\r\nTOP=" + std::to_string(c.saved.y()) +
                                             "\r\nLEFT=" + std::to_string(c.saved.x()) + "\r\n");
    QWidget w;
    w.resize(300, 200);
    FormPositionLoad(&w, "CIDLOG", 80, 5);
    EXPECT_EQ(w.pos(), c.opens) << c.saved.x() << "," << c.saved.y();
  }
}

}  // namespace

// A data folder with every book table and master, a fixed clock, scripted
// message boxes, and helpers that drive the modal dialogs a book command
// opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <functional>

#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "data/tables/BookTables.h"

namespace bookwindow {

// 2024.05.15 09:00.
inline QDateTime fixedNow() { return QDateTime(QDate(2024, 5, 15), QTime(9, 0)); }

// Runs `act` on the modal dialog the next command opens, once it is shown.
inline void inNextDialog(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* dialog = QApplication::activeModalWidget()) act(dialog);
  });
}

inline void pressInNextDialog(Qt::Key key) {
  inNextDialog([key](QWidget* dialog) { QTest::keyClick(dialog, key); });
}

class BookWindowTest : public ::testing::Test {
 protected:
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return fixedNow(); }};

  void SetUp() override {
    XB_ASSERT_OK(SLBANKTableCreate(dir / "SLBANK.DBF"));
    XB_ASSERT_OK(SLGTableCreate(dir / "SLG.DBF"));
    XB_ASSERT_OK(SLLENTTableCreate(dir / "SLLENT.DBF"));
    XB_ASSERT_OK(SLLTableCreate(dir / "SLL.DBF"));
    XB_ASSERT_OK(SLCARDTableCreate(dir / "SLCARD.DBF"));
    XB_ASSERT_OK(SLDTableCreate(dir / "SLD.DBF"));
    std::filesystem::create_directories(dir / "COIN");
    XB_ASSERT_OK(SLCOINTableCreate(dir / "COIN" / "SLCOIN.DBF"));
  }
  uint32_t liveRows(const std::filesystem::path& dbf) {
    xb::Table t;
    EXPECT_TRUE(t.open(dbf).isOk());
    uint32_t n = 0;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      EXPECT_TRUE(t.goTo(r).isOk());
      if (!t.deleted()) ++n;
    }
    return n;
  }
};

// Prints run from a window: the print fixtures, the shipped templates in
// the data folder's sys folder, and the fixed clock.
class BookWindowPrintTest : public PrintTest {
 protected:
  AppContext context{resolveAppFolders(), [] { return fixedNow(); }};
  void SetUp() override {
    std::filesystem::create_directories(dir / "sys");
    for (const auto& entry : std::filesystem::directory_iterator(BOOKS_TEMPLATE_DIR)) {
      std::filesystem::copy_file(entry.path(), dir.path() / "sys" / entry.path().filename());
    }
  }
};

}  // namespace bookwindow

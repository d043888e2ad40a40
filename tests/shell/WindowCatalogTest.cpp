// The windows the main menu reaches: the postcode directory window is
// registered and opens over the data folder's directory; the books are
// long-lived table holders and their masters open modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "books/invoices/uSGMain.h"
#include "common/AppContext.h"
#include "common/TableHolder.h"
#include "common/postcode/uPostMain.h"
#include "customers/pictures/uBPImage.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/DefaultDataFolder.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/drivers/uDRDriver.h"
#include "shell/WindowRegistry.h"

namespace {

// Every built window registered over a data folder of its own.
class WindowCatalog : public ::testing::Test {
 protected:
  // Order matters below: the folder must exist before home points at it, and home must be in force
  // before context resolves its folders.
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  CallerIdStation station{context};
  WindowRegistry registry;
  // Runs before each test on a new registry, so windows created by one test are not seen by the
  // next.
  void SetUp() override { registerBuiltWindows(registry, station); }
};

TEST_F(WindowCatalog, PostcodeDirectoryWindowIsRegisteredAndOpensTheDirectory) {
  XB_ASSERT_OK(POSTCODETableCreate(dir / "POSTCODE.DBF"));
  ASSERT_TRUE(registry.has("TFormPostMain"));
  bool opened = false;
  // runModal blocks until the window closes, so the check is queued first and runs inside the
  // window's own event loop.
  QTimer::singleShot(0, [&opened] {
    auto* window = qobject_cast<TFormPostMain*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this lambda, not the test; opened then stays false and the later
    // check fails as well.
    ASSERT_NE(window, nullptr);
    opened = window->table().isOpen();
    // Ends the modal loop; without it runModal would not return.
    window->reject();
  });
  registry.runModal("TFormPostMain", nullptr, context);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(WindowCatalog, TheBooksLiveLongAndHoldTablesAndTheirMastersOpenModally) {
  XB_ASSERT_OK(SLGTableCreate(dir / "SLG.DBF"));
  QWidget main;
  const std::vector<std::string> books = {"TFormCoinMain", "TFormBankMain", "TFormLentMain",
                                          "TFormCardMain"};
  registry.createLongLived(books, &main, context);
  for (const std::string& name : books) {
    // Checked before the next line dereferences the pointer.
    ASSERT_NE(registry.longLived(name), nullptr) << name;
    EXPECT_FALSE(registry.longLived(name)->isVisible()) << name;
  }
  // Four names must give four holders, so a book window that does not hold tables shows up as a
  // shortfall.
  EXPECT_EQ(registry.tableHolders().size(), books.size());
  QString title;
  QTimer::singleShot(0, [&title] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    // Copied while the window is open, since it may be gone once runModal returns.
    title = window->windowTitle();
    window->close();
  });
  registry.runModal("TFormBankData", nullptr, context);
  EXPECT_EQ(title, QStringLiteral("은행자료"));
  EXPECT_TRUE(registry.has("TFormLentData"));
  EXPECT_TRUE(registry.has("TFormCardData"));
  EXPECT_TRUE(boxes.shown().empty());
  // The windows are destroyed while main still exists; the registry is not asked for them again.
  for (const std::string& name : books) delete registry.longLived(name);
}

// Looks up the names only; none of these windows is created here, so a fault in opening one would
// not show.
TEST_F(WindowCatalog, CustomerRegisterWindowsAreRegistered) {
  for (const char* name : {"TFormDRGuestRep", "TFormDRGuestList", "TFormDRHuman", "TFormDRWooSu",
                           "TFormCorpRep", "TFormCorpDM", "TFormDRGuestDM"})
    EXPECT_TRUE(registry.has(name)) << name;
}

TEST_F(WindowCatalog, DriverRegisterIsRegisteredAndOpensOnTheDrivers) {
  // This window needs more than a single table, so the complete default folder is made first.
  XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
  ASSERT_TRUE(registry.has("TFormDRDriver"));
  QString head;
  QTimer::singleShot(0, [&head] {
    auto* window = qobject_cast<TFormDRDriver*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    // Read before reject(), while the window is still showing its opening state.
    head = window->headText();
    window->reject();
  });
  registry.runModal("TFormDRDriver", nullptr, context);
  EXPECT_EQ(head, QStringLiteral("자료조회"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(WindowCatalog, TheInvoiceRegisterOpensModallyAndReachesTheSealPicture) {
  // Both invoice tables must exist before the register window is run.
  XB_ASSERT_OK(ASDOCTableCreate(dir / "ASDOC.DBF"));
  XB_ASSERT_OK(ASDOCLSTTableCreate(dir / "ASDOCLST.DBF"));
  ASSERT_TRUE(registry.has("TFormSGMain"));
  QString title, sealTitle;
  int sealHeight = 0;
  // A starting value that differs from both the expected key and an empty one: seeing it at the
  // end means the inner step never ran.
  std::string sealKey = "unset";
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<TFormSGMain*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    title = window->windowTitle();
    // The hook is a callable that may be empty, so it is tested before it is called.
    ASSERT_TRUE(window->OpenSealPicture);
    // Queued before the picture window opens, because that call blocks in turn. When this timer
    // fires, the active modal widget is the picture window on top of the register.
    QTimer::singleShot(0, [&] {
      auto* seal = qobject_cast<TFormBPImage*>(QApplication::activeModalWidget());
      ASSERT_NE(seal, nullptr);
      sealTitle = seal->windowTitle();
      sealHeight = seal->height();
      sealKey = seal->PictureKey;
      seal->reject();
    });
    // Returns once the inner timer has rejected the picture window; the register is closed next,
    // innermost window first.
    window->OpenSealPicture(window);
    window->reject();
  });
  registry.runModal("TFormSGMain", nullptr, context);
  EXPECT_EQ(title, QStringLiteral("세금계산서/거래명세서 (업체정보)"));
  EXPECT_EQ(sealTitle,
            QStringLiteral("세금계산서/거래명세표 도장 그림파일 크기(가로400,세로400픽셀)"
                           " -  ( SYSTEM01.JPG )"));
  EXPECT_EQ(sealHeight, 500);
  // The key is the picture's file name without its extension: SYSTEM01 here, SYSTEM01.JPG in the
  // title.
  EXPECT_EQ(sealKey, "SYSTEM01");
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace

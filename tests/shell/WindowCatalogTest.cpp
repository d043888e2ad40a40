// The windows the main menu reaches: the postcode directory window is
// registered and opens over the data folder's directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "common/AppContext.h"
#include "common/uPostMain.h"
#include "data/CodeTables.h"
#include "data/DefaultDataFolder.h"
#include "dispatch/CallerIdStation.h"
#include "dispatch/uDRDriver.h"
#include "shell/WindowRegistry.h"

namespace {

TEST(WindowCatalog, PostcodeDirectoryWindowIsRegisteredAndOpensTheDirectory) {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  XB_ASSERT_OK(POSTCODETableCreate(dir / "POSTCODE.DBF"));
  CallerIdStation station(context);
  WindowRegistry registry;
  registerBuiltWindows(registry, station);
  ASSERT_TRUE(registry.has("TFormPostMain"));
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    auto* window = qobject_cast<TFormPostMain*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    opened = window->table().isOpen();
    window->reject();
  });
  registry.runModal("TFormPostMain", nullptr, context);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(WindowCatalog, CustomerRegisterWindowsAreRegistered) {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  AppContext context{resolveAppFolders()};
  CallerIdStation station(context);
  WindowRegistry registry;
  registerBuiltWindows(registry, station);
  for (const char* name : {"TFormDRGuestRep", "TFormDRGuestList", "TFormDRHuman", "TFormDRWooSu",
                           "TFormCorpRep", "TFormCorpDM", "TFormDRGuestDM"})
    EXPECT_TRUE(registry.has(name)) << name;
}

TEST(WindowCatalog, DriverRegisterIsRegisteredAndOpensOnTheDrivers) {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  XB_ASSERT_OK(data::makeDefaultDataFolder(dir.path()));
  CallerIdStation station(context);
  WindowRegistry registry;
  registerBuiltWindows(registry, station);
  ASSERT_TRUE(registry.has("TFormDRDriver"));
  QString head;
  QTimer::singleShot(0, [&head] {
    auto* window = qobject_cast<TFormDRDriver*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    head = window->headText();
    window->reject();
  });
  registry.runModal("TFormDRDriver", nullptr, context);
  EXPECT_EQ(head, QStringLiteral("자료조회"));
  EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace

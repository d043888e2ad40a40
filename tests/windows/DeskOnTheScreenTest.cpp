// The reception desk stays whole on the office's screen when a known
// caller's reception opens its entry panel and trip history below the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QScreen>

#include "DataFolderFixture.h"
#include "ScriptedMessageBoxes.h"
#include "TableRows.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/desk/uDRDay.h"
#include "shell/startup/Startup.h"
#include "shell/WindowRegistry.h"

namespace {

// Builds a sample data folder with three extra trips under one customer number and phone, starts
// that caller's reception on the desk, and compares the desk's frame with the primary screen's
// available area.
TEST(DeskOnTheScreen, TheEntryPanelAndHistoryKeepTheDeskOnTheScreen) {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
  {
    // The caller's closed trips, found by his number.
    xb::Table trips;
    // The table object lives only in this block, so it is gone before the windows start working on
    // the same folder.
    ASSERT_TRUE(DRHTableOpen(trips, dir.path()).isOk());
    for (int i = 0; i < 3; ++i)
      addRow(trips, {{"DRH01", std::string("         1")}, {"CID12", std::string("0212345678")}});
  }
  installWindowRules();
  // The clock is fixed on the same day as the operating date below, so the result does not depend
  // on when the test runs.
  AppContext context(resolveAppFolders(),
                     [] { return QDateTime(QDate(2024, 5, 15), QTime(10, 30)); });
  context.setOperatingDate("2024.05.15");
  CallerIdStation station(context);
  WindowRegistry registry;
  registerBuiltWindows(registry, station);
  registry.createLongLived(longLivedWindowOrder(), nullptr, context);
  auto* desk = dynamic_cast<TFormDRDay*>(registry.longLived("TFormDRDay"));
  ASSERT_NE(desk, nullptr);
  desk->show();
  probe::waitUntilActive(desk);
  // The history box opens with the panel.
  desk->StartKnownCallerReception("         1", "DRM", "0212345678");
  QApplication::processEvents();
  bool historyShown = false;
  for (auto* box : desk->findChildren<QGroupBox*>())
    if (box->title() == QStringLiteral("거래내역(상세정보)")) historyShown = box->isVisible();
  // A missing box fails here as well as a hidden one; otherwise a desk that never opened its
  // history could pass the size check.
  ASSERT_TRUE(historyShown);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(desk->frameGeometry()))
      << desk->frameGeometry().height() << " high at " << desk->frameGeometry().y();
  // The windows were created with a null parent, so they are deleted by hand, while the context
  // and station still exist.
  for (const std::string& n : registry.longLivedNames()) delete registry.longLived(n);
}

}  // namespace

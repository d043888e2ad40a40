// The issued-documents list (발행내역(전체)) on the office's screen shows
// every column, the amounts at its end among them, without the scroll bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include "DataFolderFixture.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "books/invoices/uSGList.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"

namespace {

// Opens the issued-documents list over a sample data folder and compares the summed widths of its
// columns with the width the grid has to show them.
TEST(IssuedDocumentsOnTheScreen, EveryColumnShowsWithoutScrolling) {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
  installWindowRules();
  AppContext context(resolveAppFolders());
  TFormSGList list(context);
  list.show();
  probe::waitUntilActive(&list);
  auto* grid = list.findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  const QHeaderView* header = grid->horizontalHeader();
  int total = 0;
  // A hidden section has size 0, so it adds nothing: sections of 300, 200 and a hidden one total
  // 500.
  for (int column = 0; column < header->count(); ++column) total += header->sectionSize(column);
  // The viewport leaves out the grid's frame and any visible vertical scroll bar; a total exactly
  // equal to its width still fits.
  EXPECT_LE(total, grid->viewport()->width())
      << "the last columns (공급가액, 세율, 부 가 세) need the scroll bar";
  const QStringList faults = probe::screenFaults(&list) + probe::columnFaults(&list);
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  list.reject();
}

}  // namespace

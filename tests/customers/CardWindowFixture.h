// The ground of the customer windows' tests: a data folder of the card's
// tables that is also the program folder, scripted message boxes and an
// application context on the fixed test clock.
#pragma once

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "common/AppContext.h"
#include "print/PageSetupModel.h"

namespace cardtest {

struct CardWindowTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders(), [] { return kNow; }};
  CardTables tables;

  void SetUp() override {
    makeCardFolder(dir.path());
    XB_ASSERT_OK(tables.open(dir.path()));
  }
};

// The same for windows that print: the operator's print dialog is
// scripted (`ui`), no printer is installed, and the folder is the working
// folder.
struct PrintingCardWindowTest : CardWindowTest {
  ScriptedPrintUi ui;
  PrinterCatalogOverride printers{std::make_unique<NoPrinterCatalog>()};
  WorkingFolder working{dir.path()};

  // The operator prints every row of the list ("처음부터") into `file`.
  void printAllInto(const std::filesystem::path& file) {
    ui.then([file](PageSetupModel& m) {
      m.settings.targetMode = cp("처음부터");
      m.chooseTextFile(file);
    });
  }
};

}  // namespace cardtest

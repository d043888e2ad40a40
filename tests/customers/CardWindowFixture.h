// The ground of the customer windows' tests: a data folder of the card's
// tables that is also the program folder, scripted message boxes and an
// application context on the fixed test clock.
#pragma once

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "ScriptedMessageBoxes.h"
#include "common/AppContext.h"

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

}  // namespace cardtest

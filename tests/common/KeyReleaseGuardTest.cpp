// A key released in a window it was not pressed in runs nothing there: the
// Enter that closed a file dialog must not act in the window below it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "common/KeyPreview.h"
#include "common/KeyReleaseGuard.h"

namespace {

struct ReleaseWindow {
  QWidget window;
  QLineEdit* field = new QLineEdit(&window);
  std::vector<int> released;
  ReleaseWindow() {
    installKeyPreview(
        &window,
        [this](QObject*, QKeyEvent* key) {
          released.push_back(key->key());
          return true;
        },
        KeyEdge::Release);
  }
};

TEST(KeyReleaseGuard, AReleaseActsOnlyInTheWindowOfItsPress) {
  installKeyReleaseGuard();
  ReleaseWindow below;
  QDialog other;
  auto* otherField = new QLineEdit(&other);
  // Pressed in the dialog, released below: nothing runs; the next keystroke
  // made below acts as ever.
  QTest::keyPress(otherField, Qt::Key_Return);
  QTest::keyRelease(below.field, Qt::Key_Return);
  EXPECT_TRUE(below.released.empty());
  QTest::keyClick(below.field, Qt::Key_Return);
  QTest::keyClick(below.field, Qt::Key_F7);
  EXPECT_EQ(below.released, (std::vector<int>{Qt::Key_Return, Qt::Key_F7}));
}

TEST(KeyReleaseGuard, APressWhoseWindowClosedDoesNotActBelow) {
  installKeyReleaseGuard();
  ReleaseWindow below;
  {
    QDialog closing;
    QTest::keyPress(new QLineEdit(&closing), Qt::Key_F7);
  }
  QTest::keyRelease(below.field, Qt::Key_F7);
  EXPECT_TRUE(below.released.empty());
  // A release of which no press was seen passes.
  QTest::keyRelease(below.field, Qt::Key_F5);
  EXPECT_EQ(below.released, (std::vector<int>{Qt::Key_F5}));
}

}  // namespace

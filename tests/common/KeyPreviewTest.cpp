// The key preview: presses or releases in any control of the window reach
// its handler once, also in controls added later, never those of a dialog
// the window owns; a window acting on releases hears them from its fields.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "common/KeyPreview.h"

namespace {

struct Seen {
  std::vector<int> keys;
  KeyHandler handler() {
    return [this](QObject*, QKeyEvent* key) {
      keys.push_back(key->key());
      return key->key() == Qt::Key_F12;
    };
  }
};

class KeyPreviewOf : public ::testing::Test {
 protected:
  QWidget window;
  QLineEdit* first = new QLineEdit(&window);
  void SetUp() override { new QVBoxLayout(&window); }
};

TEST_F(KeyPreviewOf, EachEdgeIsOfferedOnceFromAField) {
  for (KeyEdge edge : {KeyEdge::Press, KeyEdge::Release}) {
    QWidget w;
    auto* field = new QLineEdit(&w);
    Seen seen;
    installKeyPreview(&w, seen.handler(), edge);
    QTest::keyClick(field, Qt::Key_F12);
    QTest::keyClick(field, Qt::Key_F3);
    EXPECT_EQ(seen.keys, (std::vector<int>{Qt::Key_F12, Qt::Key_F3})) << int(edge);
  }
}

TEST_F(KeyPreviewOf, ControlsAddedLaterAreWatchedToo) {
  Seen seen;
  installKeyPreview(&window, seen.handler(), KeyEdge::Release);
  auto* holder = new QWidget;
  auto* inner = new QLineEdit(holder);
  window.layout()->addWidget(holder);  // joins with a child of its own
  auto* direct = new QLineEdit(&window);
  auto* nested = new QLineEdit(direct);
  for (QWidget* w : {static_cast<QWidget*>(inner), static_cast<QWidget*>(direct),
                     static_cast<QWidget*>(nested)})
    QTest::keyClick(w, Qt::Key_F12);
  EXPECT_EQ(seen.keys, (std::vector<int>(3, Qt::Key_F12)));
}

TEST_F(KeyPreviewOf, KeysOfADialogTheWindowOwnsAreNotOffered) {
  Seen seen;
  installKeyPreview(&window, seen.handler());
  auto* dialog = new QDialog(&window);
  auto* field = new QLineEdit(dialog);
  QTest::keyClick(field, Qt::Key_F12);
  EXPECT_TRUE(seen.keys.empty());
}

// A dialog acting on releases in keyReleaseEvent, as some windows do.
class ReleaseDialog : public QDialog {
 public:
  ReleaseDialog() {
    passKeyReleasesToWindow(this);
    field = new QLineEdit(this);
  }
  QLineEdit* field;
  int okCount = 0;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F12) {
      ++okCount;
      return;
    }
    QDialog::keyReleaseEvent(event);
  }
};

TEST(KeyRelease, ReachesTheWindowOnceFromAFieldThatTakesReleases) {
  ReleaseDialog dialog;
  QTest::keyClick(dialog.field, Qt::Key_F12);
  QTest::keyClick(dialog.field, Qt::Key_A);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_EQ(dialog.field->text(), QStringLiteral("a"));
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_EQ(dialog.okCount, 2);
}

}  // namespace

// A table of key actions: a listed key runs its action and stops there (the
// field never sees it); a key the table does not list reaches the field.
TEST(KeyActions, ListedKeysRunAndStopUnlistedOnesPass) {
  QWidget w;
  auto* field = new QLineEdit(&w);
  std::vector<int> ran;
  installKeyActions(&w, {{Qt::Key_F5, [&] { ran.push_back(5); }},
                         {Qt::Key_A, [&] { ran.push_back(1); }}});
  QTest::keyClick(field, Qt::Key_A);
  QTest::keyClick(field, Qt::Key_B);
  QTest::keyClick(field, Qt::Key_F5);
  EXPECT_EQ(ran, (std::vector<int>{1, 5}));
  EXPECT_EQ(field->text(), QStringLiteral("b"));
}

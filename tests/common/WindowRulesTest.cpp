// The program-wide window rules: a window opens on the screen, Enter in a
// field presses no button, Tab leaves a memo, the focus comes back after a
// dialog, and a window opened later stands in front.
#include "common/WindowRules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

namespace {

class WindowRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { installWindowRules(); }
};

TEST_F(WindowRulesTest, AWindowOpeningPastTheEdgeIsMovedOntoTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  window.resize(300, 200);
  window.move(area.right() - 100, area.bottom() - 50);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(window.frameGeometry()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << area.width();
}

// A window opens wide enough for its grid's last column where the screen
// has room; a grid wider than the screen scrolls in a window left as it was.
TEST_F(WindowRulesTest, AWindowWidensToShowItsGridsLastColumn) {
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  const struct {
    int columns;
    bool shown;
  } cases[] = {{4, true}, {40, false}};
  for (const auto& c : cases) {
    QWidget window;
    QStandardItemModel model(3, c.columns);
    auto* grid = new QTableView;
    grid->setModel(&model);
    for (int column = 0; column < c.columns; ++column) grid->setColumnWidth(column, 90);
    auto* side = new QLineEdit;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(grid, 3);
    layout->addWidget(side, 2);
    window.resize(400, 300);
    window.move(0, 0);
    window.show();
    QApplication::processEvents();
    const int total = c.columns * 90;
    EXPECT_EQ(grid->viewport()->width() >= total, c.shown)
        << c.columns << " columns in " << grid->viewport()->width() << " px";
    EXPECT_LE(window.frameGeometry().width(), screen);
    if (!c.shown) {
      EXPECT_EQ(window.width(), 400);
    }
  }
}

TEST_F(WindowRulesTest, EnterInAFieldPressesNoButton) {
  QDialog dialog;
  auto* field = new QLineEdit(&dialog);
  auto* ok = new QPushButton(QStringLiteral("확인[F12]"), &dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(field);
  layout->addWidget(ok);
  QSignalSpy pressed(ok, &QPushButton::clicked);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 0);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(WindowRulesTest, TabAndShiftTabLeaveAMemoWithoutTypingIntoIt) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* memo = new QPlainTextEdit(&window);
  auto* after = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(before);
  layout->addWidget(memo);
  layout->addWidget(after);
  memo->setPlainText(QStringLiteral("메모"));
  window.show();
  QApplication::setActiveWindow(&window);
  const struct {
    Qt::KeyboardModifiers modifiers;
    QWidget* lands;
  } cases[] = {{Qt::NoModifier, after}, {Qt::ShiftModifier, before}};
  for (const auto& c : cases) {
    memo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, c.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, c.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), c.lands) << int(c.modifiers);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("메모"));
  }
}

TEST_F(WindowRulesTest, TheFocusComesBackWhereItWasAfterADialog) {
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(first);
  layout->addWidget(second);
  window.show();
  QApplication::setActiveWindow(&window);
  second->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second);
  QDialog dialog;  // no parent, as the office's message windows
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
  dialog.exec();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &window);
  EXPECT_EQ(QApplication::focusWidget(), second);
}

// The office's windows stand in the order they were shown: the window
// opened last (a question box among them) in front of the caller-ID log,
// which stays on top, and every one of them above the main menu strip. The
// window system stacks windows that stay on top by the order they came up,
// all above the others.
TEST_F(WindowRulesTest, EveryWindowButTheBaseWindowStandsAboveTheBaseWindow) {
  QMainWindow main;
  markBaseWindow(&main);
  main.show();
  QWidget log(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
  log.show();
  QDialog modal(&main);  // a window opened from the menu, while the log shows
  QWidget window;       // a long-lived window without a parent
  QMessageBox question(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("삭제할까요?"));
  for (QWidget* w : {static_cast<QWidget*>(&modal), &window, static_cast<QWidget*>(&question)}) {
    w->show();
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_TRUE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) << w->metaObject()->className();
    w->hide();
  }
  EXPECT_FALSE(main.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(log.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace

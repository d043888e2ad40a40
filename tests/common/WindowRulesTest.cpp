// The program-wide window rules: a window opens on the screen, Enter in a
// field presses no button, Tab leaves a memo, and the focus comes back after
// a dialog.
#include "common/WindowRules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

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

}  // namespace

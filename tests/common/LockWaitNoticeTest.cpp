// While a save waits for another PC's lock, the window shows a busy cursor
// and the notice, painted during the wait, and both go when it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <chrono>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "common/LockWaitNotice.h"
#include "platform/table/Table.h"

namespace {

using std::chrono::milliseconds;

QLabel* noticeIn(QWidget& window) {
  return window.findChild<QLabel*>(QLatin1String(LockWaitNotice::kObjectName));
}

// The operator's window, shown and active.
bool showActive(QWidget& window, int width, int height) {
  window.resize(width, height);
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowExposed(&window);
}

// Counts the paints of whatever it watches.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// Looks at the window each time the engine tells the notice the wait goes on.
struct Observer : xb::LockWaitWatcher {
  Observer(LockWaitNotice& notice, QWidget& window) : notice(notice), window(window) {}
  void stillWaiting(milliseconds waited) override {
    notice.stillWaiting(waited);
    QLabel* label = noticeIn(window);
    if (!label) return;
    if (!counting) label->installEventFilter(&counter);
    counting = true;
    shown = label->isVisible();
    text = label->text();
    busyCursor = QApplication::overrideCursor() &&
                 QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  }
  void waitEnded() override { notice.waitEnded(); }

  LockWaitNotice& notice;
  QWidget& window;
  PaintCounter counter;
  bool counting = false;
  bool shown = false;
  bool busyCursor = false;
  QString text;
};

TEST(LockWaitNotice, ASaveWaitingForAnotherPcShowsItIsWaiting) {
  TempDir dir;
  const auto dbf = dir / "CARD.DBF";
  XB_ASSERT_OK(xb::createTable(dbf, {{"NAME", 'C', 10, 0}}, 4));
  addRow(dbf, {{"NAME", "KIM"}});
  QWidget window;
  ASSERT_TRUE(showActive(window, 400, 300));

  LockWaitNotice notice;
  Observer observer(notice, window);
  xb::LockWaitWatcher* replaced = xb::watchLockWaits(&observer);
  xb::Table holder, saver;
  XB_ASSERT_OK(holder.open(dbf));
  XB_ASSERT_OK(holder.goTo(1));
  XB_ASSERT_OK(holder.lock());
  XB_ASSERT_OK(saver.open(dbf));
  XB_ASSERT_OK(saver.goTo(1));
  xb::setLockTimeout(milliseconds(1200));
  const xb::Status s = saver.lock();
  xb::setLockTimeout(std::chrono::seconds(60));
  xb::watchLockWaits(replaced);

  EXPECT_EQ(s.code(), xb::StatusCode::LockBusy);
  EXPECT_TRUE(observer.shown);
  EXPECT_TRUE(observer.busyCursor);
  EXPECT_TRUE(observer.text.startsWith(
      QStringLiteral("다른 PC가 사용 중입니다. 잠시 기다려 주십시오...")));
  EXPECT_GE(observer.counter.paints, 2);  // painted again while the wait went on
  EXPECT_EQ(noticeIn(window), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LockWaitNotice, AShortWaitShowsNothing) {
  QWidget window;
  ASSERT_TRUE(showActive(window, 400, 300));
  LockWaitNotice notice;
  notice.stillWaiting(LockWaitNotice::kDelay - milliseconds(1));
  EXPECT_EQ(noticeIn(window), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  notice.waitEnded();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A small dialog's notice wraps within it instead of running off its edges.
TEST(LockWaitNotice, TheNoticeFitsANarrowWindow) {
  QWidget window;
  ASSERT_TRUE(showActive(window, 220, 160));
  LockWaitNotice notice;
  notice.stillWaiting(LockWaitNotice::kDelay + milliseconds(100));
  QLabel* label = noticeIn(window);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(window.rect().contains(label->geometry()));
  notice.waitEnded();
  EXPECT_EQ(noticeIn(window), nullptr);
}

}  // namespace

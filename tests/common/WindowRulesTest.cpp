// The program-wide window rules: a window opens on the screen, Enter in a
// field presses no button, Tab leaves a memo, the focus comes back after a
// dialog, and a window opened later stands in front.
#include "common/WindowRules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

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

// The file dialog's list shows the date column whole beside name, size and
// kind, in whichever font the PC has.
TEST_F(WindowRulesTest, AFileDialogShowsItsDateColumnWhole) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  // A folder of files whose kinds and sizes the list sizes its columns for.
  QTemporaryDir folder;
  for (const char* name : {"backup-2024.zip", "notes.txt", "picture.png"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(12000, 'x'));
  }
  dialog.setDirectory(folder.path());
  dialog.show();
  auto* list = dialog.findChild<QTreeView*>();
  ASSERT_NE(list, nullptr);
  const QHeaderView* header = list->header();
  // Loaded: every file listed, its kind sized for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 3; }, 5000));
  QTest::qWait(200);
  int total = 0;
  for (int column = 0; column < header->count(); ++column)
    if (!header->isSectionHidden(column)) total += header->sectionSize(column);
  EXPECT_LE(total, list->viewport()->width()) << "the last columns lie beyond the list's edge";
  const int date = header->count() - 1;
  const QString caption = list->model()->headerData(date, Qt::Horizontal).toString();
  EXPECT_GE(header->sectionSize(date), header->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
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

// The office's windows stand above the main menu strip and nowhere above
// another program: each window without an owner of its own (the caller-ID
// log, a long-lived card) is owned by the base window, none stays on top,
// even one built to, and a question box is owned by the window in front.
TEST_F(WindowRulesTest, EveryWindowIsOwnedByTheBaseWindowAndNoneStaysOnTop) {
  QMainWindow main;
  markBaseWindow(&main);
  main.show();
  QWidget log(nullptr, Qt::Tool);
  log.show();
  QWidget window(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);  // built to stay on top
  window.show();
  for (QWidget* w : {&log, &window}) {
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), main.windowHandle());
    EXPECT_FALSE(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  }
  EXPECT_EQ(frontWindow(), &window);
  QApplication::setActiveWindow(&main);  // the main menu clicked: the window stays in front
  QApplication::processEvents();
  EXPECT_EQ(frontWindow(), &window);
  QMessageBox question(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("삭제할까요?"),
                       QMessageBox::NoButton, &main);
  QWindow* owner = nullptr;
  QTimer::singleShot(0, &question, [&] {
    owner = question.windowHandle()->transientParent();
    question.reject();
  });
  question.exec();
  EXPECT_EQ(owner, window.windowHandle()) << "the question stands over the main window, under the window in front";
  EXPECT_FALSE(question.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Where a window placed from its saved place opens, on the office's screens
// under the main window's strip (title bar, menu and toolbar, 123 px high):
// never over the strip, at its default place or just below the strip when
// the default would hide it too.
TEST(WindowPlaces, ASavedPlaceOverTheMainStripIsNotUsed) {
  const QSize log(982, 452);  // the caller-ID log's frame
  const QPoint fallback(5, 80);
  struct Case {
    int screenWidth;
    std::optional<QPoint> saved;
    QPoint opens;
  };
  const Case cases[] = {
      {800, QPoint(-1, 22), {5, 123}},      // forced on a small screen, over title, menu and toolbar
      {1024, QPoint(-1, 22), {5, 123}},
      {1024, std::nullopt, {5, 123}},       // the first start: the default would hide the toolbar
      {1280, std::nullopt, {5, 123}},
      {1024, QPoint(40, 122), {5, 123}},    // its last row
      {1024, QPoint(40, 123), {40, 123}},   // just below it
      {1280, QPoint(1200, 60), {5, 123}},   // the toolbar's far end
      {1280, QPoint(300, 500), {300, 500}},
  };
  for (const Case& c : cases) {
    const QRect strip(0, 0, c.screenWidth, 123);
    EXPECT_EQ(openingPlace(c.saved, fallback, log, strip), c.opens)
        << c.screenWidth << " " << (c.saved ? c.saved->x() : -99) << "," << (c.saved ? c.saved->y() : -99);
  }
  // Without a main window shown there is nothing to keep clear of.
  EXPECT_EQ(openingPlace(QPoint(-1, 22), fallback, log, QRect()), QPoint(-1, 22));
}

// The place a window stands at when it closes is kept for the next start
// only when the window fits the screen and stands clear of the main strip:
// a window larger than its screen stands where the screen forced it.
TEST(WindowPlaces, OnlyAPlaceOfAWindowThatFitsAndClearOfTheStripIsWorthSaving) {
  struct Case {
    QSize screen;
    QRect frame;
    bool kept;
  };
  const Case cases[] = {
      {{800, 600}, {0, 123, 982, 452}, false},   // wider than the screen
      {{800, 600}, {-1, 22, 982, 452}, false},
      {{800, 600}, {10, 130, 500, 300}, true},
      {{800, 600}, {10, 130, 700, 620}, false},  // taller than the screen
      {{1024, 768}, {5, 123, 982, 452}, true},
      {{1024, 768}, {5, 100, 982, 452}, false},  // over the toolbar
      {{1024, 768}, {5, 400, 982, 452}, true},   // past the bottom: brought back on when it opens
      {{1280, 1024}, {290, 560, 982, 452}, true},
      {{1280, 1024}, {5, 80, 982, 452}, false},
  };
  for (const Case& c : cases) {
    const QRect strip(0, 0, c.screen.width(), 123);
    EXPECT_EQ(placeWorthSaving(c.frame, QRect(QPoint(0, 0), c.screen), strip), c.kept)
        << c.screen.width() << " " << c.frame.x() << "," << c.frame.y();
  }
}

}  // namespace

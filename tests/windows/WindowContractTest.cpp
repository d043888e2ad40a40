// The contract every window the program opens keeps on the office's screen
// of 1024x768, over a small populated data folder, with whatever fonts and
// folder names the PC has (ctest runs it twice: with the fonts as installed
// and in a long temporary folder with another Korean font preferred): its
// first frame and its buttons lie on the screen, at least at its laid-out
// size and never smaller than its layout needs, and it asks to stay on top
// of no other program; each button whose caption names a key runs on
// that key from every kind of field; Enter in a field presses no button;
// after a dialog it opens closes, the focus is back where it was; its grids
// cut no caption and no typical value; the dialogs its keys open stand on
// the screen and cut no column; closed where the operator moved it, it
// opens there again. A window that cannot keep a point says why in the
// table below.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "DataFolderFixture.h"
#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "WindowContractNames.h"
#include "WindowProbe.h"
#include "books/invoices/uSGSet.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "dispatch/desk/uDRDaySet.h"
#include "shell/startup/Startup.h"
#include "shell/WindowRegistry.h"

namespace {

enum class Point { Screen, Size, Keys, Enter, Focus, Columns, Dialogs, Place };

const char* pointName(Point p) {
  switch (p) {
    case Point::Screen: return "screen";
    case Point::Size: return "size";
    case Point::Keys: return "keys";
    case Point::Enter: return "enter";
    case Point::Focus: return "focus";
    case Point::Columns: return "columns";
    case Point::Dialogs: return "dialogs";
    case Point::Place: return "place";
  }
  return "";
}

// The size a window's first frame is laid out at: of its client area, or of
// the whole window with its frame and title bar.
struct FirstSize {
  enum Extent { Client, Outer } extent;
  int width;
  int height;
};
constexpr FirstSize clientSize(int w, int h) { return {FirstSize::Client, w, h}; }
constexpr FirstSize outerSize(int w, int h) { return {FirstSize::Outer, w, h}; }

// The frame this system draws is not the office's: a few pixels less than a
// laid-out size are the same window to the operator.
constexpr int kSizeTolerance = 8;

// A window opens at least at its laid-out size, or larger where the PC's
// fonts need more room: its contents fit, whatever the fonts (the screen
// and column points check it stands on the screen and cuts nothing).
QStringList sizeFaults(QWidget* window, const FirstSize& want) {
  const QSize has = want.extent == FirstSize::Client ? window->size() : window->frameGeometry().size();
  if (has.width() >= want.width - kSizeTolerance && has.height() >= want.height - kSizeTolerance)
    return {};
  return {QStringLiteral("%1 size %2 x %3, smaller than its laid-out %4 x %5")
              .arg(want.extent == FirstSize::Client ? QStringLiteral("client") : QStringLiteral("outer"))
              .arg(has.width())
              .arg(has.height())
              .arg(want.width)
              .arg(want.height)};
}

// A window whose layout needs more room than the window has squeezes its
// controls: with another font a caption or a field comes out cut.
QStringList squeezeFaults(QWidget* window) {
  const QLayout* layout = window->layout();
  if (!layout) return {};
  const QSize needs = layout->totalMinimumSize();
  if (window->width() >= needs.width() && window->height() >= needs.height()) return {};
  return {QStringLiteral("client %1 x %2, its layout needs %3 x %4")
              .arg(window->width())
              .arg(window->height())
              .arg(needs.width())
              .arg(needs.height())};
}

// A place a little away from where `window` stands with all of it still on
// the screen (the window rules would bring it back otherwise); on an axis
// where the window fills the screen, where it stands.
QPoint movedOnScreen(const QWidget* window) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = window->frameGeometry();
  const auto moved = [](int at, int room) {
    constexpr int kStep = 23;
    const int forth = std::min(at + kStep, room);
    return forth != at ? forth : std::max(at - kStep, 0);
  };
  return window->pos() + QPoint(moved(frame.x(), screen.width() - frame.width()) - frame.x(),
                                moved(frame.y(), screen.height() - frame.height()) - frame.y());
}

// A window of the registry, the points it cannot keep with the reason, and
// the size its first frame has where one is laid down for it.
struct WindowCase {
  const char* name;
  std::map<Point, const char*> cannot;
  std::optional<FirstSize> size = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.name; }

// A window that keeps no place of its own: it opens where it was laid out
// (centred, or at its designed spot) whatever the operator did last time.
constexpr const char* kLaidOut = "opens where it was laid out";

// Every window the registry can open.
const WindowCase kWindows[] = {
#include "WindowContractTable.inc"
};

class WindowContract : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768))
        << "run under QT_QPA_PLATFORM=offscreen:configfile=OfficeScreen.json";
    // The folder the windows read: the program folder, as on a first start.
    ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
    installWindowRules();  // as the program does at start
    // The sample folder's day, when its receptions are open.
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    context->setOperatingDate("2024.05.15");
    station = std::make_unique<CallerIdStation>(*context);
  }

  // Opens the window afresh, hands it to `inspect` once it is shown and
  // active, then closes it.
  void open(const std::function<void(QWidget*)>& inspect) {
    const std::string name = GetParam().name;
    WindowRegistry registry;
    registerBuiltWindows(registry, *station);
    const std::vector<std::string> longLived = registry.longLivedNames();
    if (std::find(longLived.begin(), longLived.end(), name) != longLived.end()) {
      registry.createLongLived(longLivedWindowOrder(), nullptr, *context);
      registry.createLongLived({name}, nullptr, *context);
      QWidget* window = registry.longLived(name);
      ASSERT_NE(window, nullptr);
      window->show();
      QApplication::setActiveWindow(window);
      probe::waitUntilActive(window);
      inspect(window);
      window->close();  // hidden, as the office closes it
      for (const std::string& n : registry.longLivedNames()) delete registry.longLived(n);
      return;
    }
    // The window is inspected once its own modal loop runs: a window that
    // works before it shows (a month filled with a progress window) lets
    // events through earlier.
    bool opened = false;
    QTimer waiter;
    waiter.setInterval(10);
    QObject::connect(&waiter, &QTimer::timeout, [&] {
      QPointer<QWidget> window = QApplication::activeModalWidget();
      if (!window) return;
      waiter.stop();
      opened = true;
      QApplication::setActiveWindow(window);
      probe::waitUntilActive(window);
      if (window) inspect(window);
      if (window) window->close();
    });
    waiter.start();
    // A window or a dialog it opened that stays up is closed, and the test
    // fails instead of waiting for ever.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setInterval(kWatchdogMs);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      stuck = true;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal()) top->close();
    });
    watchdog.start();
    registry.runModal(name, nullptr, *context);
    watchdog.stop();
    EXPECT_FALSE(stuck) << name << " stayed open after its inspection (a dialog nobody closed)";
    ASSERT_TRUE(opened) << name << " showed no window";
  }

  // How long one window may stay open while it is inspected.
  static constexpr int kWatchdogMs = 60000;

  // Presses `key` in the `kind`-th field of a fresh window, or clicks the
  // button when `kind` is -1; answers whether anything happened.
  bool tryKey(const QString& caption, int key, int kind, QString* fieldName) {
    bool ran = false;
    open([&](QWidget* window) {
      QAbstractButton* button = nullptr;
      for (const probe::KeyButton& b : probe::keyButtons(window))
        if (b.caption == caption) button = b.button;
      const std::vector<QPointer<QWidget>> fields = probe::fieldsOfEachKind(window);
      if (!button || kind >= int(fields.size()) || (kind >= 0 && !fields[size_t(kind)])) return;
      // -2: the window has no field; the key is pressed on the window.
      QPointer<QWidget> field = kind >= 0 ? fields[size_t(kind)].data() : kind == -2 ? window : nullptr;
      if (field) {
        field->setFocus(Qt::OtherFocusReason);
        *fieldName = probe::nameOf(field);
      }
      QApplication::processEvents();
      const QString before = probe::fingerprint(window, told());
      int closed = 0;
      {
        probe::OtherWindowCloser closer(window, [this, window](QWidget* other) {
          noteDialog(window, other);
        });
        if (field)
          QTest::keyClick(field.data(), Qt::Key(key));
        else
          button->click();
        QApplication::processEvents();
        closed = closer.closed();
      }
      QApplication::processEvents();
      ran = closed > 0 || probe::fingerprint(window, told()) != before;
      if (kind >= 0 && closed > 0 && window->isVisible() && QApplication::focusWidget() != field)
        faults[Point::Focus] << QStringLiteral("after %1 from %2 closed a dialog, the focus is on %3")
                                    .arg(caption, *fieldName,
                                         QApplication::focusWidget()
                                             ? probe::nameOf(QApplication::focusWidget())
                                             : QStringLiteral("nothing"));
      // A key that changed the window without a dialog (into entry, say):
      // Enter keeps its contract there too.
      if (kind == 0 && closed == 0 && ran && window->isVisible()) checkEnter(window, caption);
      // Without a click, the same key from wherever the focus now is runs again.
      if (kind >= 0 && closed > 0 && window->isVisible()) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window) target = window;
        const QString again = probe::fingerprint(window, told());
        probe::OtherWindowCloser closer(window, {});
        QTest::keyClick(target, Qt::Key(key));
        QApplication::processEvents();
        if (closer.closed() == 0 && probe::fingerprint(window, told()) == again)
          faults[Point::Focus] << QStringLiteral("after %1 from %2 closed a dialog, %1 does nothing from %3")
                                      .arg(caption, *fieldName, probe::nameOf(target));
      }
    });
    return ran;
  }

  // Enter in a field moves on or does the field's own work; it never
  // presses a button. `state` names the key that brought the window into
  // the state tried (empty: as it opened).
  void checkEnter(QWidget* window, const QString& state) {
    const QString after = state.isEmpty() ? QString() : QStringLiteral(" after %1").arg(state);
    probe::OtherWindowCloser closer(window, [this, window](QWidget* o) { noteDialog(window, o); });
    for (const QPointer<QWidget>& field : probe::lineFields(window)) {
      if (!field || !window->isVisible()) break;
      std::vector<std::unique_ptr<QSignalSpy>> spies;
      const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
      for (QPushButton* b : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
      field->setFocus(Qt::OtherFocusReason);
      const int dialogsBefore = closer.closed();
      QTest::keyClick(field.data(), Qt::Key_Return);
      QApplication::processEvents();
      for (qsizetype i = 0; i < buttons.size(); ++i)
        if (spies[size_t(i)]->count() > 0)
          faults[Point::Enter] << QStringLiteral("Enter in %1%2 pressed %3")
                                      .arg(probe::nameOf(field), after, probe::nameOf(buttons[i]));
      // A field that moves on Enter hands the focus to the next one, unless
      // Enter did the window's own work there (a dialog it opened).
      if (field && probe::movesOnEnter(field) && window->isVisible() &&
          closer.closed() == dialogsBefore && QApplication::focusWidget() == field)
        faults[Point::Enter] << QStringLiteral("Enter in %1%2 kept the focus there")
                                    .arg(probe::nameOf(field), after);
    }
  }

  // A window whose key probes cannot run says why in the table ("probe: ...").
  bool probes(Point point) const {
    const auto& cannot = GetParam().cannot;
    return !(cannot.count(point) && QString::fromUtf8(cannot.at(point)).startsWith("probe:"));
  }

  // Messages and print windows shown so far.
  int told() const { return int(boxes.shown().size()) + prints.dialogsShown(); }

  // A dialog the window opened, seen once per title: it stands on the
  // screen, cuts no column and, one level deep, runs its key buttons' keys.
  void noteDialog(QWidget* window, QWidget* other) {
    if (other == window || !dialogsSeen.insert(other->windowTitle()).second) return;
    for (const QString& f : probe::screenFaults(other) + probe::columnFaults(other) + probe::editFaults(other) + probe::sideFaults(other))
      faults[Point::Dialogs] << other->windowTitle() + QStringLiteral(": ") + f;
    if (probingDialog || !probes(Point::Dialogs)) return;
    probingDialog = true;
    tryDialogKeys(window, other);
    probingDialog = false;
  }

  // Presses each key a button of `dialog` names, from where the focus is,
  // until one closes it; Esc last, as it closes most dialogs.
  void tryDialogKeys(QWidget* window, QWidget* dialog) {
    const QString title = dialog->windowTitle();
    std::vector<probe::KeyButton> keys = probe::keyButtons(dialog);
    std::stable_partition(keys.begin(), keys.end(),
                          [](const probe::KeyButton& k) { return k.key != Qt::Key_Escape; });
    QPointer<QWidget> open = dialog;
    for (const probe::KeyButton& k : keys) {
      if (!open || !open->isVisible() || !k.button || !k.button->isEnabled()) break;
      QWidget* target = QApplication::focusWidget();
      if (!target || target->window() != open) target = open;
      const QString from = probe::nameOf(target);
      // Answers whether pressing the key (or clicking the button) did anything.
      auto runs = [&](bool click) {
        const QString before = probe::fingerprint(open, told());
        probe::OtherWindowCloser closer(open, [this, window](QWidget* o) { noteDialog(window, o); });
        if (click)
          k.button->click();
        else
          QTest::keyClick(target, Qt::Key(k.key));
        QApplication::processEvents();
        return closer.closed() > 0 || !open || !open->isVisible() ||
               probe::fingerprint(open, told()) != before;
      };
      // A key whose button does nothing here either is not at fault.
      if (!runs(false) && k.button && runs(true))
        faults[Point::Dialogs] << QStringLiteral("%1: \"%2\": its key does nothing from %3")
                                      .arg(title, k.caption, from);
    }
  }

  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  ScriptedPrintUi prints;  // a print run shows its print window here
  WorkingFolder working{dir.path()};
  std::unique_ptr<AppContext> context;
  std::unique_ptr<CallerIdStation> station;
  std::map<Point, QStringList> faults;
  std::set<QString> dialogsSeen;
  bool probingDialog = false;
};

TEST_P(WindowContract, KeepsTheContractOnTheOfficeScreen) {
  const WindowCase& c = GetParam();
  const bool probed = probes(Point::Keys);
  std::vector<probe::KeyButton> keys;
  int kinds = 0;
  open([&](QWidget* window) {
    faults[Point::Screen] << probe::screenFaults(window);
    if (c.size) faults[Point::Size] << sizeFaults(window, *c.size);
    faults[Point::Size] << squeezeFaults(window);
    faults[Point::Columns] << probe::columnFaults(window) + probe::editFaults(window) + probe::sideFaults(window);
    if (!probed) return;
    keys = probe::keyButtons(window);
    kinds = int(probe::fieldsOfEachKind(window).size());
    checkEnter(window, QString());
  });
  // Moved by the operator and closed, the window opens where it was left.
  QPoint left;
  open([&](QWidget* window) {
    left = movedOnScreen(window);
    window->move(left);
  });
  open([&](QWidget* window) {
    if (window->pos() != left)
      faults[Point::Place] << QStringLiteral("closed at %1,%2, opens at %3,%4")
                                  .arg(left.x())
                                  .arg(left.y())
                                  .arg(window->x())
                                  .arg(window->y());
  });

  for (const probe::KeyButton& k : keys) {
    QStringList silent;
    for (int kind = 0; kind < std::max(kinds, 1); ++kind) {
      QString field = QStringLiteral("the window");
      if (!tryKey(k.caption, k.key, kinds ? kind : -2, &field)) silent << field;
    }
    if (silent.isEmpty()) continue;
    QString none;
    if (!tryKey(k.caption, k.key, -1, &none)) continue;  // the click shows nothing either
    faults[Point::Keys] << QStringLiteral("\"%1\": its key does nothing from %2")
                               .arg(k.caption, silent.join(QStringLiteral(", ")));
  }

  for (const auto& [point, list] : faults) {
    if (list.isEmpty()) continue;
    const std::string text = list.join(QStringLiteral("\n  ")).toStdString();
    if (auto it = c.cannot.find(point); it != c.cannot.end())
      std::cout << c.name << " " << pointName(point) << " (" << it->second << "):\n  " << text
                << "\n";
    else
      ADD_FAILURE() << c.name << " " << pointName(point) << ":\n  " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowContract, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return std::string(info.param.name);
                         });

// The table is the registry: a window registered later is tried too.
TEST(WindowContractTable, ListsEveryRegisteredWindow) {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  AppContext context{resolveAppFolders()};
  CallerIdStation station{context};
  WindowRegistry registry;
  registerBuiltWindows(registry, station);
  std::set<std::string> registered, listed;
  for (const std::string& n : registry.modalNames()) registered.insert(n);
  for (const std::string& n : registry.longLivedNames()) registered.insert(n);
  for (const WindowCase& c : kWindows) listed.insert(c.name);
  EXPECT_EQ(listed, registered);
}

}  // namespace

namespace {

// Dialogs a window opens behind a password, from a button that names no key
// or deeper than one dialog, which the walk over keys does not reach: they
// are opened here, and stand on the screen with nothing cut or squeezed.
struct ReachedByHand {
  const char* name;
  std::function<std::unique_ptr<QWidget>(const TempDir&, AppContext&)> make;
};

const ReachedByHand kReachedByHand[] = {
    {"TFormDRDaySet",
     [](const TempDir& dir, AppContext&) { return std::make_unique<TFormDRDaySet>(dir / "DRTYPE.INI"); }},
    // The invoice settings, five windows deep from the shop register.
    {"TFormSGSet", [](const TempDir&, AppContext& context) { return std::make_unique<TFormSGSet>(context); }},
};

TEST(WindowContractByHand, DialogsBehindAPasswordStandOnTheOfficeScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
  installWindowRules();
  for (const ReachedByHand& d : kReachedByHand) {
    TempDir dir;
    ProgramFolderOverride program{dir.path()};
    AppContext context{resolveAppFolders()};
    std::unique_ptr<QWidget> dialog = d.make(dir, context);
    dialog->show();
    probe::waitUntilActive(dialog.get());
    const QStringList faults = probe::screenFaults(dialog.get()) + probe::columnFaults(dialog.get()) +
                               probe::editFaults(dialog.get()) + squeezeFaults(dialog.get());
    EXPECT_TRUE(faults.isEmpty()) << d.name << ":\n  " << faults.join("\n  ").toStdString();
  }
}

}  // namespace

std::set<std::string> windowsTheContractOpens() {
  std::set<std::string> names;
  for (const WindowCase& c : kWindows) names.insert(c.name);
  for (const ReachedByHand& d : kReachedByHand) names.insert(d.name);
  return names;
}

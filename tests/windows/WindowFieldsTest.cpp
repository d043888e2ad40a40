// Every window of the program, over the populated sample folder, put into
// its change mode where it has one:
// - its fields walked round by Tab and back by Shift+Tab, then saved as they
//   stand: no value the operator sees changes on the way, and no stored byte
//   of any table changes (a memo takes no tab, a masked field stores the
//   value it was given, a blank one stays blank);
// - each amount field takes its widest value whole and refuses a digit more;
// - on a folder the program cannot write, a save writes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "DataFolderFixture.h"
#include "PrintFixtures.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "WindowProbe.h"
#include "common/AppContext.h"
#include "common/WindowRules.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "dispatch/callerid/CallerIdStation.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "shell/WindowRegistry.h"
#include "shell/startup/Startup.h"

namespace {

using Values = std::map<std::string, std::string>;

// What a save writes by design whatever the operator typed: the change log,
// keys and mirrors derived from the fields, a balance recounted, a number
// stored in its canonical form. Everything else must stay as it was.
struct Derived {
  const char* table;
  const char* field;  // "*": every field
};
const Derived kDerivedOnSave[] = {
    {"SLEVENT.DBF", "*"},  // the log of changed cards
    // The customer card's search keys and label mark, and the statistics row
    // that mirrors the card.
    {"DRM.DBF", "SLM03"}, {"DRM.DBF", "CID12"}, {"DRM.DBF", "SLM12N"}, {"DRM.DBF", "CID27"},
    {"DRM.DBF", "SLM27N"}, {"DRM.DBF", "SLM18"}, {"DRM.DBF", "SLM39"}, {"DRM.DBF", "SLM55"},
    {"DRM.DBF", "SLM56"}, {"DRM.DBF", "SLM66"}, {"DRS.DBF", "*"},
    // The shop card's keys and label mark.
    {"SLC.DBF", "SLM03"}, {"SLC.DBF", "CID12"}, {"SLC.DBF", "SLM12N"}, {"SLC.DBF", "CID27"},
    {"SLC.DBF", "SLM27N"}, {"SLC.DBF", "SLM39"}, {"SLC.DBF", "SLM55"}, {"SLC.DBF", "SLM66"},
    // The driver's search key; his resident number is stored as digits.
    {"DRN.DBF", "DRN65"}, {"DRN.DBF", "DRN09"},
    // The books' running balance, recounted on every save.
    {"SLBANK.DBF", "SLB13"}, {"SLCOIN.DBF", "SLB13"}, {"SLCARD.DBF", "SLB13"}, {"SLLENT.DBF", "SLB13"}};

bool derivedOnSave(const std::string& table, const std::string& field) {
  return std::any_of(std::begin(kDerivedOnSave), std::end(kDerivedOnSave), [&](const Derived& d) {
    return table == d.table && (std::string_view(d.field) == "*" || field == d.field);
  });
}

// Every field of every row of every table in `folder` ("TABLE#rec.FIELD")
// but those a save derives: memos by their text, numbers by their value (a
// blank number reads 0), and each row's deletion mark.
Values storedValues(const std::filesystem::path& folder) {
  Values values;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".DBF" && entry.path().extension() != ".dbf") continue;
    if (derivedOnSave(name, "*")) continue;
    xb::Table table;
    if (!table.open(entry.path()).isOk()) continue;
    for (uint32_t rec = 1; rec <= table.recCount(); ++rec) {
      if (!table.goTo(rec).isOk()) continue;
      const std::string row = name + "#" + std::to_string(rec);
      values[row + ".deleted"] = table.deleted() ? "*" : "";
      for (int f = 0; f < table.fieldCount(); ++f) {
        const xb::FieldDef& field = table.layout()[size_t(f)];
        if (derivedOnSave(name, field.name)) continue;
        values[row + "." + field.name] = field.type == 'M'   ? table.getMemo(field.name)
                                         : field.type == 'N' ? std::to_string(table.getInt(field.name))
                                                             : std::string(table.fieldBytes(f));
      }
    }
  }
  return values;
}

QStringList changedValues(const Values& before, const Values& after) {
  QStringList changes;
  for (const auto& [key, value] : after) {
    auto it = before.find(key);
    if (it == before.end()) {
      changes << QStringLiteral("%1 added \"%2\"").arg(QString::fromStdString(key), cp949::toQString(value));
    } else if (it->second != value) {
      changes << QStringLiteral("%1 \"%2\" -> \"%3\"")
                     .arg(QString::fromStdString(key), cp949::toQString(it->second), cp949::toQString(value));
    }
  }
  return changes;
}

// What the operator sees in the window's fields, by field.
std::map<QString, QString> shownValues(QWidget* window) {
  std::map<QString, QString> shown;
  for (QLineEdit* e : window->findChildren<QLineEdit*>())
    if (!qobject_cast<QComboBox*>(e->parentWidget())) shown[probe::nameOf(e)] = e->text().trimmed();
  for (QPlainTextEdit* m : window->findChildren<QPlainTextEdit*>()) shown[probe::nameOf(m)] = m->toPlainText();
  for (QComboBox* c : window->findChildren<QComboBox*>()) shown[probe::nameOf(c)] = c->currentText();
  for (QCheckBox* c : window->findChildren<QCheckBox*>())
    shown[probe::nameOf(c)] = c->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
  return shown;
}

QStringList changedFields(const std::map<QString, QString>& before, const std::map<QString, QString>& after) {
  QStringList changes;
  for (const auto& [name, value] : after) {
    auto it = before.find(name);
    if (it != before.end() && it->second != value)
      changes << QStringLiteral("%1 \"%2\" -> \"%3\"").arg(name, it->second, value);
  }
  return changes;
}

// The enabled key button whose caption begins with `caption`.
QAbstractButton* keyButton(QWidget* window, const QString& caption) {
  for (const probe::KeyButton& b : probe::keyButtons(window))
    if (b.button && b.button->isEnabled() && b.button->isVisibleTo(window) && b.caption.startsWith(caption))
      return b.button;
  return nullptr;
}

// Windows are spread over this many tests, each within the test time limit.
constexpr int kShares = 6;

// Opens every window of the registry in turn, one share of them a test, over
// the populated sample folder, and hands each to `inspect` once it is shown
// and active.
class EveryWindow : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::buildWideSampleDataFolder(dir.path()).isOk());
    installWindowRules();
    context = std::make_unique<AppContext>(resolveAppFolders(), [] {
      return QDateTime(QDate(2024, 5, 15), QTime(10, 30));
    });
    context->setOperatingDate("2024.05.15");
    station = std::make_unique<CallerIdStation>(*context);
  }

  void forEachWindow(const std::function<void(QWidget*, const std::string&)>& inspect) {
    WindowRegistry registry;
    registerBuiltWindows(registry, *station);
    registry.createLongLived(longLivedWindowOrder(), nullptr, *context);
    const std::vector<std::string> longLived = registry.longLivedNames();
    std::vector<std::pair<std::string, bool>> windows;
    for (const std::string& name : registry.modalNames()) windows.emplace_back(name, false);
    for (const std::string& name : longLived) windows.emplace_back(name, true);
    for (size_t i = size_t(GetParam()); i < windows.size(); i += kShares) {
      const std::string& name = windows[i].first;
      SCOPED_TRACE(name);
      // What opening the window writes (the desk starts its day) is not
      // the inspection's doing.
      open(registry, name, windows[i].second, [&](QWidget* window) {
        const Values before = storedValues(dir.path());
        inspect(window, name);
        changes[name] = changedValues(before, storedValues(dir.path()));
      });
    }
    for (const std::string& name : longLived) delete registry.longLived(name);
  }

  TempDir dir;
  ProgramFolderOverride program{dir.path()};  // the windows read the sample folder
  WorkingFolder working{dir.path()};
  ScriptedPrintUi prints;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<CallerIdStation> station;
  ScriptedMessageBoxes boxes;
  // What each window's inspection changed in the tables.
  std::map<std::string, QStringList> changes;

 private:
  void open(WindowRegistry& registry, const std::string& name, bool longLived,
            const std::function<void(QWidget*)>& inspect) {
    if (longLived) {
      QWidget* window = registry.longLived(name);
      ASSERT_NE(window, nullptr);
      window->show();
      QApplication::setActiveWindow(window);
      probe::waitUntilActive(window);
      {
        probe::OtherWindowCloser closer(window, {});
        inspect(window);
      }
      window->close();
      QApplication::processEvents();
      return;
    }
    // Handed over once the window's own modal loop runs.
    std::function<void()> whenShown = [&] {
      QPointer<QWidget> window = QApplication::activeModalWidget();
      if (!window) return QTimer::singleShot(10, whenShown);
      QApplication::setActiveWindow(window);
      if (probe::waitUntilActive(window) && window) {
        probe::OtherWindowCloser closer(window, {});
        inspect(window);
      }
      if (window) window->close();
    };
    QTimer::singleShot(0, whenShown);
    registry.runModal(name, nullptr, *context);
    QApplication::processEvents();
  }
};

// Change mode (수정) where the window has it, Tab round and back by
// Shift+Tab, then save (저장) where it can, each question from the save on
// answered yes.
TEST_P(EveryWindow, TabRoundAndAnUnchangedSaveChangeNothing) {
  forEachWindow([this](QWidget* shown, const std::string& name) {
    QPointer<QWidget> window = shown;
    if (QAbstractButton* change = keyButton(window, QStringLiteral("수정"))) {
      change->click();
      QApplication::processEvents();
    }
    if (!window || !window->isVisible()) return;
    const std::map<QString, QString> before = shownValues(window);
    const int stops = int(window->findChildren<QWidget*>().size()) + 2;
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
      for (int i = 0; i < stops && window && window->isVisible(); ++i) {
        QPointer<QWidget> at = QApplication::focusWidget();
        if (!at || at->window() != window) break;
        QTest::keyPress(at, key, shift);
        if (at) QTest::keyRelease(at, key, shift);
      }
    }
    if (!window || !window->isVisible()) return;
    const QStringList shownChanges = changedFields(before, shownValues(window));
    EXPECT_TRUE(shownChanges.isEmpty()) << name << " Tab changed: " << shownChanges.join("; ").toStdString();
    if (QAbstractButton* save = keyButton(window, QStringLiteral("저장"))) {
      for (int i = 0; i < 3; ++i) boxes.answer(true);
      save->click();
      QApplication::processEvents();
    }
  });
  for (const auto& [name, changed] : changes)
    EXPECT_TRUE(changed.isEmpty()) << name << " stored: " << changed.join("; ").toStdString();
}

// On a folder the program cannot write (its tables open read-only), every
// window opens, and a change typed and saved writes nothing: no stored value
// changes, and no box tells of a write the disk refused or of a lock waited
// for in vain. (The refusals themselves: ReadOnlyFolderTest.)
TEST_P(EveryWindow, OnAReadOnlyFolderASaveWritesNothingAndWaitsForNothing) {
  xb::setFolderReadOnly(dir.path(), true);
  forEachWindow([this](QWidget* shown, const std::string&) {
    QPointer<QWidget> window = shown;
    if (QAbstractButton* change = keyButton(window, QStringLiteral("수정"))) {
      change->click();
      QApplication::processEvents();
    }
    if (!window || !window->isVisible()) return;
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
      if (field->window() == window && !field->isReadOnly()) QTest::keyClicks(field, QStringLiteral("1"));
    if (QAbstractButton* save = keyButton(window, QStringLiteral("저장"))) {
      for (int i = 0; i < 3; ++i) boxes.answer(true);
      save->click();
      QApplication::processEvents();
    }
  });
  xb::setFolderReadOnly(dir.path(), false);
  for (const auto& [name, changed] : changes)
    EXPECT_TRUE(changed.isEmpty()) << name << " stored: " << changed.join("; ").toStdString();
  for (const QString& text : boxes.texts())
    EXPECT_FALSE(text.contains(QStringLiteral("파일을 읽거나 쓸 수 없습니다")) ||
                 text.contains(QStringLiteral("다른 사용자가 사용 중")))
        << text.toStdString();
}

// Every amount field a window lets the operator type into (in change mode
// where it has one): its widest value typed whole is kept whole, one digit
// more is refused as it is typed.
TEST_P(EveryWindow, AmountFieldsKeepTheirWidestValueAndRefuseADigitMore) {
  int tried = 0;
  forEachWindow([&](QWidget* shown, const std::string& name) {
    QPointer<QWidget> window = shown;
    if (QAbstractButton* change = keyButton(window, QStringLiteral("수정"))) {
      change->click();
      QApplication::processEvents();
    }
    if (!window) return;
    for (QPointer<TxEdit> field : window->findChildren<TxEdit*>()) {
      if (!window || !window->isVisible() || !field) return;
      const std::string& format = field->TextFormat();
      if (format.find(",999") == std::string::npos || !field->isVisible() || !field->isEnabled() ||
          field->isReadOnly())
        continue;
      const QString widest(int(std::count(format.begin(), format.end(), '9')), QLatin1Char('9'));
      const auto digits = [field] { return QString::fromStdString(DigitsOnly(field->Text())); };
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, widest);
      field->clearFocus();  // leaving formats it
      EXPECT_EQ(digits(), widest) << name << " " << probe::nameOf(field).toStdString();
      field->setFocus();
      field->end(false);
      QTest::keyClicks(field, QStringLiteral("9"));
      EXPECT_EQ(digits(), widest) << name << " " << probe::nameOf(field).toStdString() << " one more";
      ++tried;
    }
  });
  RecordProperty("amountFields", tried);
}

INSTANTIATE_TEST_SUITE_P(Shares, EveryWindow, ::testing::Range(0, kShares));

}  // namespace

// The windows and actions other modules give the main window, by the name of
// their class (or procedure). A menu item or toolbar button whose window is
// not registered is disabled; a module that lands registers its windows in
// registerBuiltWindows() and its items come alive. Every window is made
// with the application context its opener passes on.
#pragma once

#include <QDate>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class AppContext;
class TableHolder;
class QWidget;

class WindowRegistry {
 public:
  // Creates the window owned by `owner`, fills its public fields, shows it
  // modally, frees it and answers its modal result.
  using ModalRunner = std::function<int(QWidget* owner, AppContext& context)>;
  // Creates a window that lives as long as the program (not yet shown).
  using LongLivedFactory = std::function<QWidget*(QWidget* main, AppContext& context)>;

  // The calendar dialog: the picked date, or nothing when cancelled.
  using DatePicker = std::function<std::optional<QDate>(QWidget* owner, QDate initial)>;

  void addModal(const std::string& name, ModalRunner run);
  void addLongLived(const std::string& name, LongLivedFactory create);
  void addAction(const std::string& name, std::function<void()> action);

  void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }

  bool has(const std::string& name) const;
  const DatePicker& datePicker() const { return datePicker_; }

  // Answers -1 when `name` is not registered.
  int runModal(const std::string& name, QWidget* owner, AppContext& context) const;
  // Runs the action; false when it is not registered.
  bool runAction(const std::string& name) const;

  // Creates the registered long-lived windows in the order given; names
  // without a factory are skipped.
  void createLongLived(const std::vector<std::string>& order, QWidget* main, AppContext& context);
  // The names registered, each kind in name order.
  std::vector<std::string> modalNames() const;
  std::vector<std::string> longLivedNames() const;
  // The created long-lived window, or null.
  QWidget* longLived(const std::string& name) const;
  // The created long-lived windows that hold tables (TableHolder.h).
  std::vector<TableHolder*> tableHolders() const;

 private:
  std::map<std::string, ModalRunner> modal_;
  std::map<std::string, LongLivedFactory> factories_;
  std::map<std::string, std::function<void()>> actions_;
  std::map<std::string, QWidget*> created_;
  DatePicker datePicker_;
};

class CallerIdStation;

// Registers every window and action built so far; the caller-ID log window
// is tied to `station`, which pops it up on calls. `station` outlives the
// windows the registry creates.
void registerBuiltWindows(WindowRegistry& registry, CallerIdStation& station);

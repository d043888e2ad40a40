// The frame every period report dialog shares: the scope box, a place for
// the report's conditions, "확인[F12]" (F12 on key up) that prints and
// keeps the dialog open for the next print, and "취소[Esc]". A derived
// dialog adds its conditions and says what printing does.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/AppContext.h"
#include "common/WindowForwards.h"
#include "reports/periods/PeriodScope.h"

class QFormLayout;
namespace xb {
class Status;
class Table;
}  // namespace xb

class PeriodReportDialog : public QDialog {
  Q_OBJECT
 public:
  // The administrator password: true when given. Unset refuses.
  using PasswordCheck = std::function<bool()>;
  // The driver picker: the chosen driver's name (CP949), none on cancel.
  using DriverPicker = std::function<std::optional<std::string>(QWidget* owner)>;
  using TableOpen = xb::Status (*)(xb::Table&, const std::filesystem::path&);

  // `caption` is the window title; `objectName` the form's name.
  PeriodReportDialog(AppContext& context, const QString& caption, const QString& objectName,
                     QWidget* parent = nullptr);

  PeriodScope* scopeBox() const { return scope_; }
  // Runs the print as OK does.
  void pressOk();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  // Builds the filter and prints; the dialog stays open.
  virtual void print() = 0;
  // Adds a condition row under the scope box.
  void addCondition(const QString& label, QWidget* field);
  // A read-only field showing a chosen value, with "테이블" (runs `pick`,
  // disabled when unset) and "공 백" (runs `clear`).
  QLineEdit* addChoice(const QString& label, const QString& objectName, std::function<void()> pick,
                       std::function<void()> clear);
  // The shop condition: addChoice with the shop quick search, which calls
  // `choose` with the chosen number (as stored) and name; "공 백" and a new
  // search first call it with blanks.
  QLineEdit* addShopChoice(std::function<void(const std::string&, const std::string&)> choose);
  // Widgets side by side, as one condition's field.
  static QWidget* inRow(std::initializer_list<QWidget*> widgets);
  // The box "자료 선택" with "접수자료" (chosen) and "마감자료"; answers the
  // latter's button.
  QRadioButton* addSourceChoice();
  // Orders `table` by its date tag `dateTag` and bounds the order to the
  // scope (the filter holds the same condition; the bounds spare the walk
  // the rows outside it).
  void orderByDateInScope(xb::Table& table, const std::string& dateTag);
  // The daily sales chart of `table` under `filter` (rows in their date
  // order), titled `title` with its totals; the window's caption is this
  // dialog's, with " - " and `driver` when one is chosen. The filter is
  // cleared and the order set to `restoreTag` afterwards.
  void showDailyChart(xb::Table& table, const std::string& prefix, const std::string& filter,
                      const std::string& title, const std::string& driver,
                      const std::string& restoreTag);
  // Opens `table` with `open` unless it is open; a failure is told.
  bool ensureOpen(xb::Table& table, TableOpen open);
  // Clears the table's filter and sets `filter`; when the engine refuses
  // it, says so and answers false (nothing may print under the old one).
  bool applyFilter(xb::Table& table, const std::string& filter);

  AppContext& context_;

 private:
  PeriodScope* scope_;
  QPushButton* okButton_ = nullptr;
  QFormLayout* conditions_;
};

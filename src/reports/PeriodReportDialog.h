// The frame every period report dialog shares: the scope box, a place for
// the report's conditions, "확인[F12]" (F12 on key up) that prints and
// keeps the dialog open for the next print, and "취소[Esc]". A derived
// dialog adds its conditions and says what printing does.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "reports/PeriodScope.h"

class AppContext;
class QFormLayout;
class QLineEdit;
namespace xb {
class Table;
}

class PeriodReportDialog : public QDialog {
  Q_OBJECT
 public:
  // The administrator password: true when given. Unset refuses.
  using PasswordCheck = std::function<bool()>;

  // `caption` is the window title; `objectName` the form's name.
  PeriodReportDialog(AppContext& context, const QString& caption, const QString& objectName,
                     QWidget* parent = nullptr);

  PeriodScope* scopeBox() const { return scope_; }
  // Runs the print as OK does.
  void pressOk();

 protected:
  // Builds the filter and prints; the dialog stays open.
  virtual void print() = 0;
  // Adds a condition row under the scope box.
  void addCondition(const QString& label, QWidget* field);
  // A read-only field showing a chosen value, with "테이블" (runs `pick`,
  // disabled when unset) and "공 백" (runs `clear`).
  QLineEdit* addChoice(const QString& label, const QString& objectName,
                       std::function<void()> pick, std::function<void()> clear);
  // Clears the table's filter and sets `filter`; when the engine refuses
  // it, says so and answers false (nothing may print under the old one).
  bool applyFilter(xb::Table& table, const std::string& filter);

  AppContext& context_;

 private:
  PeriodScope* scope_;
  QFormLayout* conditions_;
};

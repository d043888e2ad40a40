// The small "범위설정" dialogs of the customer lists: F12 presses OK, Enter
// in a field moves the focus where the dialog says (or presses OK), and the
// window's place is kept under its key.
#pragma once

#include <map>

#include "customers/PlacedDialog.h"

class AppContext;
class QVBoxLayout;
class RangeKindBox;

class RangeDialog : public PlacedDialog {
  Q_OBJECT
 protected:
  // Places the window from its saved position (defaults top 330, left 360).
  RangeDialog(const char* positionKey, QWidget* parent);

  // Enter (released) in `field` moves the focus to `next`; a null `next`
  // presses OK.
  void onEnter(QWidget* field, QWidget* next);
  // In `range` the period's first day leads to its last; every last date
  // to `next` (a null `next` presses OK).
  void onRangeEnter(RangeKindBox* range, QWidget* next);
  // Adds the OK and cancel row at the end of `layout`.
  void addButtons(QVBoxLayout* layout);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<QObject*, QWidget*> moves_;
};

// The component that shows a range dialog: keeps the context the window
// opens with.
class RangeLauncher {
 public:
  explicit RangeLauncher(AppContext& context) : context_(context) {}

 protected:
  // Shows a `Window` modally over `owner`; on OK hands it to `take` and
  // answers true, on Cancel answers false.
  template <class Window, class Take>
  bool run(QWidget* owner, Take take) const {
    Window window(context_, owner);
    if (window.exec() != QDialog::Accepted) return false;
    take(window);
    return true;
  }

 private:
  AppContext& context_;
};

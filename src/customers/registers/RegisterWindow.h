// The ground of the customer register windows (the register and the
// registrations list): their own DRM cursor in the grid with a statistics
// cursor, the quick search, the order and the registration-date range.
// Each window adds its columns, buttons and keys.
#pragma once

#include <string>

#include "customers/registers/ListWindow.h"
#include "customers/registers/RegisterView.h"

class AppContext;

class RegisterWindow : public ListWindow {
  Q_OBJECT
 public:
  void SearchCustomer();  // F5: the quick search, then the grid on its row
  void SortCustomers();   // F6: the order dialog, then colours and position
  void SetRange();        // the range dialog, then ApplyRange
  // Narrows the grid to the registration dates of `kind` (the typed values
  // quoted); a filter the engine refuses is told and the grid stays. Ends
  // on the last row.
  void ApplyRange(RangeKind kind, const std::string& from, const std::string& to);
  void ClearRange();  // F12

 protected:
  // Opens DRM and DRS of the context's data folder, both ordered by SLM05.
  RegisterWindow(AppContext& context, const char* positionKey, const QString& heading,
                 QWidget* parent);

  int positionTotal() const override { return totalCount_; }
  // The search (F5) and order (F6) buttons, as both registers show them.
  void addSearchAndSortButtons();
  // F5, F6 and F12 (clear the range); false for other keys.
  bool runKey(int key) override;
  // The filter the grid shows without a selection: the range's, or none.
  const std::string& rangeFilter() const { return scopeFilter_; }

  AppContext& context_;
  xb::Table drm_;
  xb::Table drs_;
  int totalCount_ = 0;  // customers when the window opened

 private:
  std::string scopeFilter_;
};

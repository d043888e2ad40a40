// TFormDRSSeek, "빠른검색" of the dormant and top-customer lists: finds a
// customer by name, vehicle, class or number on its own statistics cursor,
// only among the rows of the opener's list filter, and hands back the row.
// The search itself lives in StatsSearch.
#pragma once

#include "customers/QuickSeekDialog.h"

class TableModel;

class TFormDRSSeek : public CustomerQuickSeek {
  Q_OBJECT
 public:
  // Opens its own DRS of the context's data folder when shown and selects
  // the last choice used on this PC.
  explicit TFormDRSSeek(AppContext& context, QWidget* parent = nullptr);

  // In: the opener's list count (0: not filtered) and filter.
  int ScopeCount = 0;
  std::string ScopeFilter;

  // The cursor, for tests: it carries the opener's filter after a search.
  const xb::Table& table() const { return cursor(); }

 protected:
  xb::Status find(int item, const std::string& text, Found* found) override;
  uint32_t listedRecNo(int row) const override;
  std::string restingFilter() const override;

 private:
  TableModel* model_;
};

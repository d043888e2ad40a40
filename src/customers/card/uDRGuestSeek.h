// TFormDRGuestSeek, the quick search "빠른검색": finds one customer by name,
// vehicle, telephone digits, position notes, address, member or customer
// number on its own cursor of DRM and hands back the chosen row. What it
// searches for lives in CustomerSearch.
#pragma once

#include "customers/QuickSeekDialog.h"

class RecordListModel;
class TableModel;

class TFormDRGuestSeek : public QuickSeekDialog {
  Q_OBJECT
 public:
  explicit TFormDRGuestSeek(AppContext& context, QWidget* parent = nullptr);

  // Results after OK: the chosen row, its trimmed name and its number as
  // stored (width 10).
  uint32_t SelectedRecNo = 0;
  std::string SelectedName;
  std::string SelectedNumber;

 protected:
  xb::Status find(int item, const std::string& text, Found* found) override;
  uint32_t listedRecNo(int row) const override;
  void keep(uint32_t recNo, const xb::Table& row) override;

 private:
  TableModel* filtered_;
  RecordListModel* listed_;
};

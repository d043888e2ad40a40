// TFormDRGuestSeek, the quick search "빠른검색": finds one customer by name,
// vehicle, telephone digits, position notes, address, member or customer
// number on its own cursor of DRM and hands back the chosen row. What it
// searches for lives in CustomerSearch.
#pragma once

#include "customers/QuickSeekDialog.h"

class RecordListModel;
class TableModel;

class TFormDRGuestSeek : public CustomerQuickSeek {
  Q_OBJECT
 public:
  explicit TFormDRGuestSeek(AppContext& context, QWidget* parent = nullptr);

 protected:
  xb::Status find(int item, const std::string& text, Found* found) override;
  uint32_t listedRecNo(int row) const override;

 private:
  TableModel* filtered_;
  RecordListModel* listed_;
};

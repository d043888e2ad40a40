// TFormCorpSeek, the partner-shop quick search "빠른검색": finds one shop by
// name, person, telephone, last four digits, address or number on its own
// cursor of SLC and hands back the chosen row, which the opener applies to
// its own cursor. What it searches for lives in ShopSearch.
#pragma once

#include "customers/QuickSeekDialog.h"

class TableModel;

class TFormCorpSeek : public QuickSeekDialog {
  Q_OBJECT
 public:
  explicit TFormCorpSeek(AppContext& context, QWidget* parent = nullptr);

  // In, before showing: 0, the only mode in use; a first search text (CP949),
  // searched at once when not blank.
  int FilterMode = 0;
  std::string SeekText;
  // Out, after OK: the chosen row, its SLM05 as stored and its SLM01.
  uint32_t ResultRecNo = 0;
  std::string ResultNumber;
  std::string ResultName;

 protected:
  xb::Status find(int item, const std::string& text, Found* found) override;
  uint32_t listedRecNo(int row) const override;
  void keep(uint32_t recNo, const xb::Table& row) override;
  std::string firstText() const override { return SeekText; }

 private:
  TableModel* hits_;
};

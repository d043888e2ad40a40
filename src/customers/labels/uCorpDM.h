// TFormCorpDM "업체자료 우편라벨(D.M)인쇄": the partner-shop list from which
// mailing labels are printed. Only shops that receive mail can be selected
// by Enter; a label print covers their business address, head-office
// address or both, as each shop's mail choice says.
#pragma once

#include "customers/registers/ShopListWindow.h"

class TFormCorpDM : public ShopListWindow {
  Q_OBJECT
 public:
  explicit TFormCorpDM(AppContext& context, QWidget* parent = nullptr);

  void PrintLabels();  // F9: the label printer over this list

 protected:
  xb::Status toggle() override;
};

// The "발송" column: 제외/사업/본사/모두 for "0".."3", 오류 for anything else.
QString mailChoiceText(std::string_view choice);

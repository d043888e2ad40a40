// TFormCorpScope "다중선택 조건 ( ...이면서 ...인 )": up to eight conditions a
// partner shop must all meet. The conditions are kept in SLSCOPE.INI
// whichever way the dialog closes; the opener reads ConditionFilter after
// OK and marks the shops it passes.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "customers/ShopScope.h"

class AppContext;
class QCheckBox;
class TxEdit;

class TFormCorpScope : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCorpScope(AppContext& context, QWidget* parent = nullptr);

  // Out: the xBase filter of the ticked conditions (set on every close).
  std::string ConditionFilter;

  QCheckBox* tickBox(ShopScopeKey key) const { return rows_[int(key)].tick; }
  TxEdit* fromField(ShopScopeKey key) const { return rows_[int(key)].from; }
  TxEdit* toField(ShopScopeKey key) const { return rows_[int(key)].to; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Row {
    QCheckBox* tick = nullptr;
    TxEdit* from = nullptr;
    TxEdit* to = nullptr;
  };
  ShopScopeSettings fromControls() const;
  void padNumbers();

  AppContext& context_;
  std::array<Row, kShopScopeKeyCount> rows_;
};

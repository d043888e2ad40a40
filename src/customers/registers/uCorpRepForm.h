// TFormCorpRepForm "양식지정": which layout the partner-shop register
// prints, kept in SLFORM.INI [CORPREP]; F3 opens the chosen template for
// editing.
#pragma once

#include "customers/PlacedDialog.h"

class AppContext;
class QRadioButton;

class TFormCorpRepForm : public PlacedDialog {
  Q_OBJECT
 public:
  explicit TFormCorpRepForm(AppContext& context, QWidget* parent = nullptr);

  // F3: <data folder>/sys/ + REP_NAME in the template editor; with no name
  // saved yet, the template of the ticked layout (the list when none is).
  void EditTemplate();

  QRadioButton *RadioButtonList, *RadioButtonCards;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Writes the ticked layout; nothing when neither is ticked.
  void saveChoice();

  AppContext& context_;
};

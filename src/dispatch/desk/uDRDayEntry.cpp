// The reception desk's entry panel: opening it for a new reception or a
// change, saving, continuing and cancelling. TFormDRDay is one class in two
// files; its lists, counts and commands live in uDRDay.cpp.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "common/AppContext.h"
#include "common/grids/TableModel.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/desk/uDRDay.h"
#include "dispatch/desk/uDRScanDRM.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

// --- The entry panel ----------------------------------------------------------

bool TFormDRDay::idle() const {
  // Asks the model's mode, not the panel's visibility, so the answer changes as soon as the model
  // opens or closes, before the widgets follow.
  return session_->entry().mode() == ReceptionEntryModel::Mode::Browse;
}

void TFormDRDay::showHistory(const std::string& customerNo, const std::string& phone) {
  bool shown = false;
  // A failure is told but does not end the method: `shown` starts false, so unless the session
  // sets it the history box is hidden below.
  told(session_->showHistory(customerNo, phone, &shown));
  // The history grid is read only while shown, and its model counted only
  // then: counted hidden, over a history table left unfiltered, it walked
  // every closed trip of the month at each F2 and new reception.
  if (shown) historyModel_->refresh();
  historyBox_->setVisible(shown);
  panel_->setHistoryShown(shown);
  // Selects the last row, which needs the refreshed row count. With no rows the index is -1 and Qt
  // selects nothing.
  if (shown) historyGrid_->selectRow(historyModel_->rowCount() - 1);
}

void TFormDRDay::hideHistory() {
  session_->hideHistory();
  historyBox_->hide();
  panel_->setHistoryShown(false);
}

void TFormDRDay::pasteFromHistory() {
  const QModelIndex current = historyGrid_->currentIndex();
  // 0 stands for "no row chosen" and is turned away below, before the history cursor is moved.
  const uint32_t recNo = current.isValid() ? historyModel_->recNo(current.row()) : 0;
  xb::Table& history = session_->history();
  if (recNo == 0 || !history.goTo(recNo).isOk() || history.eof()) return;
  // What is typed goes into the model before the paste, since showEntry afterwards refills the
  // panel from the model; without this read, unsaved typing would be lost.
  panel_->readEntry();
  session_->entry().pasteFromHistory(history);
  panel_->showEntry();
}

// Expects the model to be open already, since the title is chosen by its mode. The grid and the
// desk's buttons are locked for as long as the panel is open, so that the list's current row is
// not changed under the entry.
void TFormDRDay::EnterEditMode() {
  context_.setPopupEnabled(false);
  grid_->setEnabled(false);
  for (auto& [button, available] : buttons_) button->setEnabled(false);
  for (QPushButton* b : {panel_->continueButton(), panel_->saveButton(), panel_->cancelButton()})
    b->setEnabled(true);
  panel_->setTitle(session_->entry().mode() == ReceptionEntryModel::Mode::Change
                       ? QStringLiteral("수정")
                       : QStringLiteral("입력"));
  panel_->setStyleSheet(QStringLiteral("QLineEdit { background: white }"));
  panel_->show();
  panel_->showEntry();
}

void TFormDRDay::LeaveEditMode() {
  // Save and cancel both end here. The model is closed first, so idle() holds again before the
  // popup and the buttons come back.
  session_->entry().close();
  hideHistory();
  context_.setPopupEnabled(true);
  if (!panel_->isVisible()) return;
  panel_->continueButton()->setVisible(true);
  panel_->hide();
  panel_->setTitle(QStringLiteral("접수정보"));
  panel_->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(223, 234, 250) }"));
  grid_->setEnabled(true);
  // Restores each button to its `available` flag, not simply to enabled, so one without a command
  // stays grey.
  for (auto& [button, available] : buttons_) button->setEnabled(available);
  for (QPushButton* b : {panel_->continueButton(), panel_->saveButton(), panel_->cancelButton()})
    b->setEnabled(false);
  grid_->setFocus();
}

bool TFormDRDay::startEntry(const std::function<bool()>& open) {
  if (!session_->isOpen()) return false;
  hideHistory();
  {
    // The pause covers the message box a failing open() may show, and its scope ends before
    // EnterEditMode, which then has the last word on the caller-ID popup.
    Pause pause(*this);
    if (!open()) return false;
  }
  EnterEditMode();
  return true;
}

void TFormDRDay::NewReception() {
  if (!idle() || !session_->isOpen()) return;
  // Date and time are taken before the lookup opens, so a reception begun at 10:15 keeps that time
  // even if the lookup is closed at 10:18.
  const std::string date = context_.operatingDate();
  const std::string now = nowHHMM();
  QString code, text;
  uint32_t found = 0;
  {
    // The pause spans the whole modal lookup. The three results are copied out because the popup
    // is destroyed at the closing brace.
    Pause pause(*this);
    TFormDRScanDRM popup(session_->tables().drm, this);
    popup.exec();
    code = popup.ResultCode;
    text = popup.EnteredText;
    found = popup.FoundRecNo;
  }
  if (code == QLatin1String("CANCEL")) return;
  ReceptionEntryModel& entry = session_->entry();
  // FOUND opens on the record number found, NEW on the text typed; any code other than these and
  // CANCEL opens a blank reception. told() is true on failure, hence the negation.
  const bool opened = startEntry([&] {
    if (code == QLatin1String("FOUND")) return !told(entry.startFoundCustomer(date, now, found));
    if (code == QLatin1String("NEW"))
      return !told(entry.startNewCaller(date, now, cp949::fromQStringLossy(text)));
    return !told(entry.openNew(date, now));
  });
  if (!opened) return;
  if (code == QLatin1String("FOUND")) {
    showHistory(entry.panel().customerNo, entry.entry().phone);
    panel_->focusDeparture();
  } else if (code == QLatin1String("NEW")) {
    panel_->focusMemberNo();
  } else {
    panel_->focusNumber();
  }
}

void TFormDRDay::StartKnownCallerReception(const std::string& number, const std::string& table,
                                           const std::string& callerNo) {
  bringForward();
  ReceptionEntryModel& entry = session_->entry();
  const bool opened = startEntry([&] {
    return !told(
        entry.startKnownCaller(context_.operatingDate(), nowHHMM(), number, table, callerNo));
  });
  if (!opened) return;
  // Only for table "DRM" is `number` used as a customer number to look up closed trips; a caller
  // from another table gets no history.
  if (table == "DRM") showHistory(number, callerNo);
  panel_->focusDeparture();
}

void TFormDRDay::StartUnknownCallerReception(const std::string& callerNo, const std::string& name,
                                             const std::string& category,
                                             const std::string& address) {
  bringForward();
  ReceptionEntryModel& entry = session_->entry();
  startEntry([&] {
    return !told(entry.startUnknownCaller(context_.operatingDate(), nowHHMM(), callerNo, name,
                                          category, address));
  });
  panel_->focusDeparture();
}

void TFormDRDay::ChangeReception() {
  // Puts the list cursor on the grid's row first, because openChange() is given no record of its
  // own.
  if (!standOnGridRow(ReceptionEntryModel::kNothingToChangeMessage)) return;
  if (startEntry([&] { return !told(session_->entry().openChange()); })) panel_->focusNumber();
}

void TFormDRDay::SaveEntry() {
  if (idle()) return;
  panel_->readEntry();
  ReceptionEntryModel& entry = session_->entry();
  // Remembered now, because LeaveEditMode closes the model before the choice between the lists is
  // made.
  const bool fresh = entry.mode() == ReceptionEntryModel::Mode::New;
  std::string number;
  xb::Status s;
  {
    Pause pause(*this);
    s = entry.save(context_.operatingDate(), &number);
  }
  if (told(s)) {
    // This refusal is recognised by its text, so the comparison and the status must share the same
    // constant. The panel stays open with the typing kept, and the focus goes to the shop field.
    if (s.message() == QString::fromUtf8(kShopNotConfirmedMessage))
      panel_->edit("xEditDRD13")->setFocus();
    return;
  }
  LeaveEditMode();
  if (fresh) {
    // A new reception switches the desk to the list it is expected in: Driving when autoDrive is
    // set, otherwise Waiting. A change keeps the list shown.
    ShowList(session_->settings().autoDrive ? DeskList::Driving : DeskList::Waiting);
  } else {
    showChanges();
  }
}

void TFormDRDay::ContinueEntry() {
  ReceptionEntryModel& entry = session_->entry();
  if (entry.mode() != ReceptionEntryModel::Mode::New) return;
  panel_->readEntry();
  std::string number;
  xb::Status s;
  {
    Pause pause(*this);
    s = entry.saveAndContinue(context_.operatingDate(), nowHHMM(), &number);
  }
  if (told(s)) return;
  // The panel stays in edit mode, so LeaveEditMode is not run; the previous caller's history has
  // to be hidden here before the panel is refilled from the model for the next reception.
  hideHistory();
  panel_->showEntry();
  panel_->focusNumber();
  showChanges();
}

void TFormDRDay::CancelEntry() {
  if (idle()) return;
  // The panel is not read and nothing is saved; closing the model drops the entry.
  LeaveEditMode();
}

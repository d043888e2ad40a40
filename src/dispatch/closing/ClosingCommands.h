// The desk's two closing commands as its buttons run them
// (SpeedButtonGamClick, SpeedButtonGroupGamClick): the drive rule, the
// operator's question, the close, and what the operator is told. The desk
// freezes its lists and stops its timer around them and refreshes after.
#pragma once

#include <cstdint>

class QWidget;

#include "common/AppContext.h"
#include "dispatch/reception/ReceptionTables.h"
#include "dispatch/closing/TripClosing.h"

// Closing runs only where the data folder is the program's own: not a
// network path, and on the program folder's file system.
bool closingAllowedHere(const AppFolders& folders);

// Closes reception `recNo` of t.drd (0: the desk has no current row) after
// the question. True when a table changed (the desk refreshes its lists).
// Every failure is told in Korean; nothing then changed.
bool closeCurrentReceptionCommand(TripClosing& closing, ReceptionTables& t, uint32_t recNo,
                                  AppContext& context);

// Closes every reception but today's waiting ones after the question and
// tells how many were closed and which stayed open (never the success text
// after a failure). True when the run started.
bool closeAllReceptionsCommand(TripClosing& closing, ReceptionTables& t, AppContext& context);

extern const char* const kClosingNetworkMessage;
extern const char* const kNothingToCloseMessage;
extern const char* const kNoAssignedReceptionsMessage;
extern const char* const kCloseAllDoneMessage;
extern const char* const kClosedElsewhereMessage;

// The desk's hidden recalculation (Alt+F12, ButtonReCalcClick): asks, then
// rebuilds the shop ledgers from `drh` behind a modal progress window, so
// neither a close nor a second recalculation starts in between. True when
// the ledgers were rebuilt; a failure is told and leaves a second run to
// mend the ledgers.
bool recalculateShopSalesCommand(ShopLedgers& ledgers, xb::Table& drh, QWidget* owner);

extern const char* const kRecalcQuestion;

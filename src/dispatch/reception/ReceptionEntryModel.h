// The entry panel "접수정보" without its widgets: what each field's Enter
// or leaving does, the prefills of a new reception, the change and the
// save. The desk shows what the model holds and the messages it returns.
//
// The model borrows the desk's tables and settings; both outlive it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "dispatch/reception/ReceptionSave.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"

// The customer's statistics the panel shows beside the points (DRS).
struct CustomerStatistics {
  std::string lastTrip;                         // DRS06, empty for none
  int64_t referrals = 0, trips = 0, total = 0;  // DRS04, DRS07, DRS08
};

class ReceptionEntryModel {
 public:
  enum class Mode { Browse, New, Change };

  ReceptionEntryModel(ReceptionTables& tables, const ReceptionSettings& settings);

  Mode mode() const { return mode_; }
  ReceptionEntry& entry() { return entry_; }
  const ReceptionPanel& panel() const { return panel_; }
  // "0" while no card is loaded, else the points the statistics hold.
  bool pointsEnabled() const { return pointsEnabled_; }
  const CustomerStatistics& statistics() const { return statistics_; }
  // Deposit rule "4": assignment sets the deposit, new receptions leave it.
  bool depositFixedByDriver() const { return s_.depositType == "4"; }

  // --- Opening ------------------------------------------------------------
  // A cleared new reception of `date` at `nowHHMM` with the next number.
  xb::Status openNew(const std::string& date, const std::string& nowHHMM);
  // The caller-ID log's known caller: "DRM" (a customer card) or "SLC" (a
  // partner shop) with its number. Opens a new reception first.
  xb::Status startKnownCaller(const std::string& date, const std::string& nowHHMM,
                              const std::string& number, const std::string& table,
                              const std::string& callerNo);
  // The caller-ID log's unknown caller with the directory's answer.
  xb::Status startUnknownCaller(const std::string& date, const std::string& nowHHMM,
                                const std::string& callerNo, const std::string& name,
                                const std::string& category, const std::string& address);
  // The customer search popup's answers: the card found (`drmRecNo`), with
  // its mobile as the telephone; or a new caller typed as `text` (CP949),
  // a telephone when it is longer than 5 and begins with "0", else a name.
  xb::Status startFoundCustomer(const std::string& date, const std::string& nowHHMM,
                                uint32_t drmRecNo);
  xb::Status startNewCaller(const std::string& date, const std::string& nowHHMM,
                            const std::string& text);
  // The current row of tables.drd in mode "수정". Fails with the desk's
  // message when there is no current reception.
  xb::Status openChange();
  void close() { mode_ = Mode::Browse; }

  // --- Field handlers -----------------------------------------------------
  // The three duplicate warnings (new reception without a card only);
  // nullopt when there is nothing to warn about.
  std::optional<QString> memberNoEntered();
  std::optional<QString> phoneEntered();
  std::optional<QString> vehicleEntered();
  // Name Enter: the customer quick search opens for a blank name while a
  // card is loaded.
  bool wantsCustomerSearch() const;
  // The quick search's choice, customer `number`: the panel's customer with
  // the card's name, vehicle, mobile and member number. False (nothing
  // changed) when the number has no card.
  bool customerChosen(const std::string& number);
  // Departure/destination Enter: the route fare, looked up both ways.
  void routeEntered();
  void fareLeft();
  void depositLeft();
  // Shop pay without a shop: the message, and the pay back to 0.
  std::optional<QString> shopPayLeft();
  void extraFareLeft();
  // The reservation time's blanks become "0" (the empty mask stays); a
  // time that is no time of day is told, and the field keeps it.
  std::optional<QString> reservationLeft();
  // A reception time that is no time of day is told.
  std::optional<QString> receptionTimeLeft() const;
  // Shop name Enter, steps 2-4 for a name found in SLC; false when the name
  // is not found (the desk then opens the shop search, and calls
  // shopChosen() with its choice or clears the name on cancel).
  bool shopNameEntered();
  void shopChosen(uint32_t slcRecNo);
  // "붙여넣기": the departure and its detail of the history's row `drh`.
  void pasteFromHistory(const xb::Table& drh);
  // "주소적용": the remarks (the customer's address) become the destination
  // detail, cut to its 28 bytes on a character boundary; no destination.
  void applyAddress();

  // --- Saving -------------------------------------------------------------
  // The shop check, then the save of the new or changed reception; the
  // model goes back to browse on success. *number gets a new reception's
  // number.
  xb::Status save(const std::string& date, std::string* number);
  // Saves the new reception (with the shop check) and opens the next one
  // for the same caller, without the customer number.
  xb::Status saveAndContinue(const std::string& date, const std::string& nowHHMM,
                             std::string* number);

  static const char* const kNothingToChangeMessage;
  static const char* const kShopPayWithoutShopMessage;

 private:
  void clear(const std::string& nowHHMM);
  void fillFromCard(const std::string& phone);
  void loadStatistics(const std::string& customerNo);
  void applyShop();
  void depositRule();
  std::optional<QString> duplicate(const char* tag, const std::string& key, const char* first,
                                   bool phoneWarning);

  ReceptionTables& t_;
  const ReceptionSettings& s_;
  Mode mode_ = Mode::Browse;
  ReceptionEntry entry_;
  ReceptionPanel panel_;
  LoadedReception loaded_;
  bool pointsEnabled_ = false;
  CustomerStatistics statistics_;
};

// Saving the entry panel: a new reception or the change of a loaded one,
// with the customer's points and text-message flag, the driver's month
// row, the route fare and the day counters, all in one unit of work.
//
// Everything the save writes is checked and converted before the first
// write; any failure leaves every table as it was and says why in Korean.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Status.h"

// The panel's fields as typed (CP949), amounts already read as numbers.
struct ReceptionEntry {
  std::string number;  // proposed or overtyped reception number
  std::string memberNo, name, phone, vehicle;
  std::string departure, departureDetail, destination, destinationDetail;
  int64_t fare = 0, deposit = 0, shopPay = 0, extraFare = 0;
  int64_t minutes = 0;
  std::string receptionTime;    // "HH:NN"
  std::string reservationTime;  // "HH:NN", or the empty mask "  :  "
  std::string via, remarks;
  std::string shopName, shopNo;  // shopNo confirmed by the shop-name step
  bool freeService = false, noSms = false;
  int64_t points = 0;  // the points edit
};

// What the panel remembered since it opened.
struct ReceptionPanel {
  std::string customerNo;      // the card loaded (SLM05 as stored), empty for none
  std::string callerNo;        // handed over by the caller-ID log; new receptions only
  int64_t loadedPoints = 0;    // DRS03 as loaded into the points edit
  bool routeLookedUp = false;  // a route look-up ran (departure/destination Enter)
};

// The reception a change was opened on (F2): saved to that row, never to
// whatever row the desk's list shows at save time.
struct LoadedReception {
  uint32_t recNo = 0;
  std::string date;    // DRD04 as loaded
  std::string number;  // DRD30 as loaded
};

// The save's shop check: a typed shop name must be confirmed (new: a shop
// number set by the shop-name step; change: that number in SLC with the
// same name, compared on DRD13's width). A blank name clears *shopNo.
// Fails with the panel's message; nothing is written either way.
xb::Status checkShopConfirmed(xb::Table& slc, bool change, std::string_view shopName,
                              std::string* shopNo);

// The times and amounts of `e`, checked before anything is written: the
// reception and reservation times are times of day (or none), and every
// amount fits the closed trip's field in `drh` (the fare as closing rounds
// it with `s`), so a saved reception is never refused at its closing. A
// value stored by another program that does not fit is told here. Fails
// with a Korean refusal naming the field.
xb::Status checkEntryValues(const xb::Table& drh, const ReceptionSettings& s,
                            const ReceptionEntry& e);

// Saves a new reception of `date` (the operating date) under the number the
// entry proposes, or the next free one (*savedNumber, trimmed). Counts it
// waiting, or driving when the settings drive at once.
xb::Status saveNewReception(ReceptionTables& t, const ReceptionSettings& s, std::string_view date,
                            const ReceptionEntry& e, const ReceptionPanel& p,
                            std::string* savedNumber);

// Saves the entry onto `loaded`. Fails, writing nothing, when that row was
// deleted (closed elsewhere) or no longer holds its date and number.
xb::Status saveChangedReception(ReceptionTables& t, const ReceptionSettings& s,
                                const LoadedReception& loaded, const ReceptionEntry& e,
                                const ReceptionPanel& p);

// True when `loaded`, re-read (under its lock, by the caller), is still
// there with its date and number; leaves `drd` on it.
bool stillLoaded(xb::Table& drd, const LoadedReception& loaded);

// A refusal of a reception operation: InvalidArgument with `message`.
xb::Status receptionRefusal(const char* message);

// The Korean refusals of the save, for tests and windows alike.
extern const char* const kShopNotConfirmedMessage;
extern const char* const kReceptionGoneMessage;
extern const char* const kBadReservationMessage;
extern const char* const kBadReceptionTimeMessage;
extern const char* const kAmountBeyondClosingMessage;

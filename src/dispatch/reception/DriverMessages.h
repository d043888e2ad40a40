// The texts a driver and a customer receive when a trip is handed out:
// driver assignment (F5), the text-message order (F8) and the priority
// dispatch from the caller-ID log. Plain functions on values; every text is
// CP949 bytes, built and cut by bytes as the senders count them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xb {
class Table;
}

// What the messages read of one reception row (DRD.DBF), as stored.
struct TripFacts {
  std::string customerNo;     // DRD01
  std::string shopNo;         // DRD13C
  std::string name;           // DRD02
  std::string vehicle;        // DRD03
  std::string from;           // DRD06
  std::string fromDetail;     // DRM01
  std::string to;             // DRD08
  std::string toDetail;       // DRM02
  std::string receptionTime;  // DRD15
  std::string contact;        // DRD12
  std::string caller;         // DRD31
  std::string driver;         // DRD10
  std::string fareText;       // DRD11 as the field stores it (the F8 TCP text)
  int64_t fare = 0;           // DRD11
  int64_t extra = 0;          // DRD24
  int64_t points = 0;         // DRD43
  bool cancelled = false;     // DRD20 not blank
  bool instructed = false;    // DRD32 not blank
};
// The facts of the current row of `drd`.
TripFacts tripFactsOf(const xb::Table& drd);

// The partner shop as the messages quote it (SLC.DBF).
struct ShopFacts {
  std::string name;          // SLM01
  std::string street;        // SLM23
  std::string address1;      // SLM22
  std::string headAddress1;  // SLM32
  std::string headAddress2;  // SLM33
  std::string phones[5];     // SLM27, SLM27B, SLM34, SLM34B, SLM12 (last resort)
  int64_t fixedPay = 0;      // SLM53
};
// The facts of the current row of `slc`.
ShopFacts shopFactsOf(const xb::Table& slc);

// "재오더-" for a cancelled row, then "신규," for a row without customer
// and shop number.
std::string tripPrefix(const TripFacts& trip);
// The place right-trimmed, then a blank and the right-trimmed detail when
// there is one.
std::string placeText(std::string_view place, std::string_view detail);

// The driver's message of the assignment and, over the fare alone, of the
// COM text-message order: "prefix[n]time,amount,name,(vehicle),from->to";
// `tripNumber` set puts "[n]" in.
std::string driverMessage(const TripFacts& trip, int64_t amount, std::optional<int64_t> tripNumber);
// The TCP text-message order's shorter form "prefix time,fare,from->to",
// the fare as its field stores it.
std::string shortDriverMessage(const TripFacts& trip);
// A shop trip without a customer: the shop in front, "업소:name(street),"
// (`withStreet`) or "업소:name,".
std::string withShop(const ShopFacts& shop, bool withStreet, std::string_view message);
// The callback of a shop trip whose contact is shorter than 7 characters:
// the caller's number, then the shop's telephones, the first with at least
// 7 characters, else its mobile (SLM12).
std::string shopCallback(const TripFacts& trip, const ShopFacts& shop);
// `phrase`,message when the picker gave a phrase.
std::string withPhrase(std::string_view phrase, std::string_view message);

// The customer's notice "office,time,도착지:destination,driver기사가고객님을모십니다."
std::string customerNotice(std::string_view office, std::string_view time,
                           std::string_view destination, std::string_view driver);
// "누적포인트n점,notice" when the setting quotes points and there are some.
std::string withPoints(bool quotePoints, int64_t points, std::string_view notice);
// The COM sender's rule for the assignment's notice: a mobile number
// ("01...") longer than 4 characters.
bool noticeGoesByCom(std::string_view callback);

// The priority dispatch's message for a caller the log recognised or not.
struct CallerFacts {
  std::string source;  // "SLC" shop, "DRM" customer, empty: not recognised
  std::string code;    // the shop or customer number, blank when not recognised
  bool found = false;  // the card or shop was found
  ShopFacts shop;      // source other than "DRM"
  std::string name, vehicle, destination, destinationDetail;  // source "DRM"
};
// Its destination part: "최근도착:place detail" or the place alone.
std::string callerDestination(const CallerFacts& caller);
// "time,업소:name,위치:addresses" for a shop, "time,name,(vehicle),dest"
// for a customer, "신규,time" for an unknown caller; `tripNumber` puts
// "[n]" where the desk's counter goes.
std::string priorityMessage(const CallerFacts& caller, std::string_view now,
                            std::optional<int64_t> tripNumber);
// Its notice: "time,office,도착지:dest,driver기사가고객님을모십니다."
std::string priorityNotice(const CallerFacts& caller, std::string_view now, std::string_view office,
                           std::string_view driver);

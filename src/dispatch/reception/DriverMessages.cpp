// The message texts of assignment, text-message order and priority dispatch.
#include "dispatch/reception/DriverMessages.h"

#include "common/RowFields.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// Copies one reception row or shop row into plain values and joins such values into the texts for
// drivers and customers. tripFactsOf and shopFactsOf read the table's current row, so the caller
// positions it first; the text builders touch no table and keep no state. withShop, withPhrase and
// withPoints take a finished message and put their piece in front, so the one applied last is read
// first. Korean literals are converted to CP949 before joining, because the row texts are already
// CP949 bytes.
std::string withoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

// The comma belongs to the part, so a blank name leaves no empty slot in the message.
std::string messageNamePart(std::string_view name) {
  const std::string n = TrimStr(name);
  return n.empty() ? std::string() : n + ",";
}

std::string messageVehiclePart(std::string_view vehicle) {
  const std::string v = TrimStr(vehicle);
  return v.empty() ? std::string() : "(" + v + "),";
}

std::string tripCountText(std::optional<int64_t> tripNumber) {
  return tripNumber ? "[" + std::to_string(*tripNumber) + "]" : std::string();
}

}  // namespace

TripFacts tripFactsOf(const xb::Table& drd) {
  TripFacts f;
  // The two lists pair by position: a field added to one needs its target at the same place in the
  // other.
  readTexts(drd,
            {"DRD01", "DRD13C", "DRD02", "DRD03", "DRD06", "DRM01", "DRD08", "DRM02", "DRD15",
             "DRD12", "DRD31", "DRD10"},
            {&f.customerNo, &f.shopNo, &f.name, &f.vehicle, &f.from, &f.fromDetail, &f.to,
             &f.toDetail, &f.receptionTime, &f.contact, &f.caller, &f.driver});
  // Kept as text beside the number read below, because shortDriverMessage quotes it without
  // reformatting.
  f.fareText = TrimStr(drd.getString("DRD11"));
  readNumbers(drd, {"DRD11", "DRD24", "DRD43"}, {&f.fare, &f.extra, &f.points});
  f.cancelled = !TrimStr(drd.getString("DRD20")).empty();
  f.instructed = !TrimStr(drd.getString("DRD32")).empty();
  return f;
}

ShopFacts shopFactsOf(const xb::Table& slc) {
  ShopFacts s;
  readTexts(
      slc,
      {"SLM01", "SLM23", "SLM22", "SLM32", "SLM33", "SLM27", "SLM27B", "SLM34", "SLM34B", "SLM12"},
      {&s.name, &s.street, &s.address1, &s.headAddress1, &s.headAddress2, &s.phones[0],
       &s.phones[1], &s.phones[2], &s.phones[3], &s.phones[4]});
  s.fixedPay = slc.getInt("SLM53");
  return s;
}

std::string tripPrefix(const TripFacts& trip) {
  const bool known = !TrimStr(trip.shopNo).empty() || !TrimStr(trip.customerNo).empty();
  std::string prefix = known ? std::string() : cp949::fromUtf8Lossy("신규,");
  // The re-order mark goes in front of what is already there: a cancelled row with neither number
  // gives "재오더-신규,".
  if (trip.cancelled) prefix = cp949::fromUtf8Lossy("재오더-") + prefix;
  return prefix;
}

// A detail of blanks alone counts as none. Only the right ends are cut: "A  " with "B " gives "A
// B", while leading blanks stay.
std::string placeText(std::string_view place, std::string_view detail) {
  const std::string d = withoutTrailingBlanks(detail);
  return d.empty() ? withoutTrailingBlanks(place) : withoutTrailingBlanks(place) + " " + d;
}

std::string driverMessage(const TripFacts& trip, int64_t amount,
                          std::optional<int64_t> tripNumber) {
  // Trip number 3, time 21:30, amount 15000, no name and vehicle 12 on a known customer's trip
  // give "[3]21:30,15000,(12),A->B".
  return tripPrefix(trip) + tripCountText(tripNumber) + trip.receptionTime + "," +
         std::to_string(amount) + "," + messageNamePart(trip.name) +
         messageVehiclePart(trip.vehicle) + placeText(trip.from, trip.fromDetail) + "->" +
         placeText(trip.to, trip.toDetail);
}

std::string shortDriverMessage(const TripFacts& trip) {
  return tripPrefix(trip) + trip.receptionTime + "," + trip.fareText + "," +
         withoutTrailingBlanks(trip.from) + "->" + withoutTrailingBlanks(trip.to);
}

std::string withShop(const ShopFacts& shop, bool withStreet, std::string_view message) {
  std::string head = cp949::fromUtf8Lossy("업소:") + TrimStr(shop.name);
  if (withStreet) head += "(" + TrimStr(shop.street) + ")";
  return head + "," + std::string(message);
}

std::string shopCallback(const TripFacts& trip, const ShopFacts& shop) {
  const std::string contact = TrimStr(trip.contact);
  // The length counts every character left after trimming, hyphens included, not digits alone.
  if (contact.size() >= 7) return contact;
  if (TrimStr(trip.caller).size() >= 7) return TrimStr(trip.caller);
  for (int i = 0; i < 4; ++i)
    if (TrimStr(shop.phones[i]).size() >= 7) return TrimStr(shop.phones[i]);
  // The last telephone is returned whatever its length, so the callback can still be short or
  // empty.
  return TrimStr(shop.phones[4]);
}

std::string withPhrase(std::string_view phrase, std::string_view message) {
  return phrase.empty() ? std::string(message) : std::string(phrase) + "," + std::string(message);
}

std::string customerNotice(std::string_view office, std::string_view time,
                           std::string_view destination, std::string_view driver) {
  return std::string(office) + "," + std::string(time) + cp949::fromUtf8Lossy(",도착지:") +
         std::string(destination) + "," + withoutTrailingBlanks(driver) +
         cp949::fromUtf8Lossy("기사가고객님을모십니다.");
}

std::string withPoints(bool quotePoints, int64_t points, std::string_view notice) {
  // Zero or negative points leave the notice as it is, even when the setting asks for them.
  if (!quotePoints || points <= 0) return std::string(notice);
  return cp949::fromUtf8Lossy("누적포인트") + std::to_string(points) + cp949::fromUtf8Lossy("점,") +
         std::string(notice);
}

bool noticeGoesByCom(std::string_view callback) {
  // The text is tested as given: "0101" fails on length, "01012" passes, and a number with a blank
  // in front fails on its first two characters.
  return callback.size() > 4 && callback.substr(0, 2) == "01";
}

std::string callerDestination(const CallerFacts& caller) {
  // Shop callers and customers without a card have no destination; priorityNotice then shows its
  // label with nothing behind it.
  if (caller.source != "DRM" || !caller.found) return {};
  if (caller.destinationDetail.empty()) return caller.destination;
  return cp949::fromUtf8Lossy("최근도착:") + caller.destination + " " + caller.destinationDetail;
}

std::string priorityMessage(const CallerFacts& caller, std::string_view now,
                            std::optional<int64_t> tripNumber) {
  // A blank code is decided before the source is looked at. Here the counter follows the mark, as
  // in "신규,[3]21:30", while the other forms start with it.
  if (TrimStr(caller.code).empty())
    return cp949::fromUtf8Lossy("신규,") + tripCountText(tripNumber) + std::string(now);
  const std::string time = std::string(now) + ",";
  if (caller.source != "DRM") {
    const ShopFacts& shop = caller.shop;
    std::string message =
        caller.found ? time + cp949::fromUtf8Lossy("업소:") + TrimStr(shop.name) : time;
    // The counter is put in front before the branch below, so both shop forms carry it.
    message = tripCountText(tripNumber) + message;
    if (!caller.found) return message + cp949::fromUtf8Lossy(",위치:");
    return message + cp949::fromUtf8Lossy(",위치:") + TrimStr(shop.address1) +
           TrimStr(shop.street) + TrimStr(shop.headAddress1) + TrimStr(shop.headAddress2);
  }
  // A customer without a card keeps the empty slots, so the text has the same shape: "21:30,,(),".
  const std::string name = caller.found ? caller.name + "," : ",";
  const std::string vehicle = caller.found ? "(" + caller.vehicle + ")," : "(),";
  return tripCountText(tripNumber) + time + name + vehicle + callerDestination(caller);
}

std::string priorityNotice(const CallerFacts& caller, std::string_view now, std::string_view office,
                           std::string_view driver) {
  const std::string time = TrimStr(caller.code).empty() ? std::string(now) : std::string(now) + ",";
  return time + std::string(office) + cp949::fromUtf8Lossy(",도착지:") + callerDestination(caller) +
         "," + std::string(driver) + cp949::fromUtf8Lossy("기사가고객님을모십니다.");
}

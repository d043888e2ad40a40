// The entry panel's handlers, prefills and save.
#include "dispatch/reception/ReceptionEntryModel.h"

#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionNumbers.h"
#include "dispatch/reception/ReceptionRules.h"
#include "platform/CodePage.h"

// Holds the state of the reception entry panel and carries it from prefill through the field
// handlers to the save. An opening call fills entry_ and panel_ and sets the mode to New or
// Change; the handlers then adjust fare, deposit and shop pay from the lookup tables as fields are
// left. save() hands everything to the reception save and drops back to Browse on success, so a
// second save needs a new opening. Lookups move the shared tables' current rows, so helpers that
// read a current row depend on the seek just before them.
const char* const ReceptionEntryModel::kNothingToChangeMessage =
    "변경할 접수자료가 없습니다.\r확인 후 다시 작업바랍니다.";
const char* const ReceptionEntryModel::kShopPayWithoutShopMessage =
    "업소(명)을 선택해야만 지급액을 입력할수 있습니다. 확인요망";

namespace {

// A save's refusal told on leaving the field: its first line, without the
// "not saved" that follows it.
QString leaveRefusal(const char* saveMessage) {
  // Keeps the text up to the first carriage return, so the save and the field handler share one
  // message.
  return QString::fromUtf8(saveMessage).section(QLatin1Char('\r'), 0, 0);
}

const char* const kNoReservation = "  :  ";
// Numbers are right-aligned to ten characters: "123" gets seven blanks in front.
std::string numberKey(std::string_view number) { return PadLeft(TrimStr(number), 10, ' '); }

QString q(std::string_view cp949Text) { return cp949::toQString(cp949Text); }

}  // namespace

ReceptionEntryModel::ReceptionEntryModel(ReceptionTables& tables, const ReceptionSettings& settings)
    : t_(tables), s_(settings) {}

// The mode is not touched here; openNew sets it only once a number has been proposed.
void ReceptionEntryModel::clear(const std::string& nowHHMM) {
  panel_ = {};
  entry_ = {};
  entry_.phone = "01";
  entry_.receptionTime = nowHHMM;
  entry_.reservationTime = kNoReservation;
  pointsEnabled_ = false;
  statistics_ = {};
}

xb::Status ReceptionEntryModel::openNew(const std::string& date, const std::string& nowHHMM) {
  clear(nowHHMM);
  if (xb::Status s = proposeReceptionNumber(t_, date, false, &entry_.number); !s) return s;
  mode_ = Mode::New;
  return xb::Status::ok();
}

// Customers without a statistics row get zero points and the points field switched off, so nothing
// of the previous customer stays.
void ReceptionEntryModel::loadStatistics(const std::string& customerNo) {
  pointsEnabled_ = seekNumberRow(t_.drs, customerNo);
  entry_.points = pointsEnabled_ ? t_.drs.getInt("DRS03") : 0;
  statistics_ = {};
  if (pointsEnabled_)
    statistics_ = {t_.drs.getTrimmed("DRS06"), t_.drs.getInt("DRS04"), t_.drs.getInt("DRS07"),
                   t_.drs.getInt("DRS08")};
  // Kept apart from the editable points, so the save receives both the value loaded and the value
  // entered.
  panel_.loadedPoints = entry_.points;
}

// Reads the current DRM row, so the caller must have found it first. The phone is passed in
// because a caller may ring from a number other than the card's.
void ReceptionEntryModel::fillFromCard(const std::string& phone) {
  xb::Table& m = t_.drm;
  panel_.customerNo = m.getString("SLM05");
  entry_.name = m.getTrimmed("SLM01");
  entry_.vehicle = TrimStr(m.getString("SLM02"));
  entry_.memberNo = m.getTrimmed("DRM05");
  entry_.phone = phone;
  // A departure stored on the card wins. Otherwise the address serves, with SLM22 as the place and
  // SLM23 as its detail, or SLM23 alone as the place when SLM22 is blank.
  if (!TrimStr(m.getString("DRD06")).empty()) {
    entry_.departure = TrimStr(m.getString("DRD06"));
    entry_.departureDetail = m.getTrimmed("DRM01");
  } else {
    entry_.departure = TrimStr(m.getString("SLM22"));
    if (!entry_.departure.empty())
      entry_.departureDetail = m.getTrimmed("SLM23");
    else
      entry_.departure = TrimStr(m.getString("SLM23"));
    // A whole address is too long for the short place name: its first word.
    const size_t blank = entry_.departure.find(' ', 2);
    // The search starts at the third byte, so a blank right after a one-byte start does not cut:
    // "A BCDE F" becomes "A BCDE", and "AB CD" becomes "AB". A text without such a blank stays
    // whole.
    if (blank != std::string::npos) entry_.departure.resize(blank);
  }
  const std::string address = RemoveChar(m.getString("SLM22") + m.getString("SLM23"), ' ');
  entry_.remarks = address;
  // CID27 only decides whether there is a telephone to show; the text itself comes from SLM27.
  if (!TrimStr(m.getString("CID27")).empty())
    entry_.remarks =
        cp949::fromUtf8Lossy("전화:") + RemoveChar(m.getString("SLM27"), ' ') + " " + address;
  entry_.noSms = m.getBool("SMS_NO");
}

xb::Status ReceptionEntryModel::startKnownCaller(const std::string& date,
                                                 const std::string& nowHHMM,
                                                 const std::string& number,
                                                 const std::string& table,
                                                 const std::string& callerNo) {
  // The number is proposed first because openNew clears the panel; anything filled in earlier
  // would be lost.
  if (xb::Status s = openNew(date, nowHHMM); !s) return s;
  panel_.callerNo = callerNo;
  if (table == "SLC") {
    // A shop that is no longer found still leaves a usable new reception with the caller's number
    // set.
    if (!seekNumberRow(t_.slc, number)) return xb::Status::ok();
    entry_.shopName = t_.slc.getTrimmed("SLM01");
    entry_.shopNo = numberKey(number);
    // The prefill takes a blank pay type as a fixed amount.
    if (TrimStr(t_.slc.getString("SLM54")) != "1") entry_.shopPay = t_.slc.getInt("SLM53");
    return xb::Status::ok();
  }
  if (seekNumberRow(t_.drm, number)) fillFromCard(PhoneFormat(TrimStr(callerNo)));
  // Runs even when no card was found, since the statistics are looked up by the customer number on
  // their own.
  loadStatistics(number);
  return xb::Status::ok();
}

xb::Status ReceptionEntryModel::startUnknownCaller(
    const std::string& date, const std::string& nowHHMM, const std::string& callerNo,
    const std::string& name, const std::string& category, const std::string& address) {
  if (xb::Status s = openNew(date, nowHHMM); !s) return s;
  panel_.callerNo = callerNo;
  if (TrimStr(callerNo).empty()) return xb::Status::ok();
  entry_.phone = PhoneFormat(TrimStr(callerNo));
  // Without a name only the phone is prefilled; category and address are not used.
  if (name.empty()) return xb::Status::ok();
  entry_.name = name;
  entry_.vehicle = "(" + name + ")";
  entry_.departureDetail = RemoveChar(address, ' ') + category;
  return xb::Status::ok();
}

xb::Status ReceptionEntryModel::startFoundCustomer(const std::string& date,
                                                   const std::string& nowHHMM, uint32_t drmRecNo) {
  if (xb::Status s = openNew(date, nowHHMM); !s) return s;
  // A record that is gone or deleted is no error: the new reception stays open with its empty
  // prefill.
  if (!t_.drm.goTo(drmRecNo).isOk() || t_.drm.eof() || t_.drm.deleted()) return xb::Status::ok();
  fillFromCard(TrimStr(t_.drm.getString("SLM12")));
  // Uses the customer number that fillFromCard has just taken from the card.
  loadStatistics(panel_.customerNo);
  return xb::Status::ok();
}

xb::Status ReceptionEntryModel::startNewCaller(const std::string& date, const std::string& nowHHMM,
                                               const std::string& text) {
  if (xb::Status s = openNew(date, nowHHMM); !s) return s;
  // Text longer than five characters that starts with 0 is taken as a phone number, anything else
  // as a name: "010123" is a phone, "01012" a name.
  if (text.size() > 5 && text[0] == '0')
    entry_.phone = PhoneFormat(text);
  else
    entry_.name = text;
  return xb::Status::ok();
}

xb::Status ReceptionEntryModel::openChange() {
  xb::Table& d = t_.drd;
  // Checked before anything is cleared, so a refusal leaves the panel as it was.
  if (d.eof() || d.bof() || d.deleted() || TrimStr(d.getString("DRD04")).empty())
    return receptionRefusal(kNothingToChangeMessage);
  panel_ = {};
  entry_ = {};
  // Record number, date and reception number identify the row; the save of a change gets them
  // along with the edited values.
  loaded_ = {d.recNo(), d.getTrimmed("DRD04"), d.getTrimmed("DRD30")};
  panel_.customerNo = d.getString("DRD01");
  entry_.number = d.getTrimmed("DRD30");
  entry_.memberNo = d.getTrimmed("DRD22");
  entry_.phone = d.getString("DRD12");
  entry_.minutes = d.getInt("DRD44");
  entry_.receptionTime = d.getString("DRD15");
  entry_.reservationTime = d.getString("DRD07");
  entry_.shopNo = d.getString("DRD13C");
  entry_.shopPay = d.getInt("DRD23");
  entry_.fare = d.getInt("DRD11");
  entry_.deposit = d.getInt("DRD14");
  entry_.extraFare = d.getInt("DRD24");
  entry_.name = d.getTrimmed("DRD02");
  entry_.vehicle = d.getTrimmed("DRD03");
  entry_.shopName = d.getTrimmed("DRD13");
  entry_.departure = d.getTrimmed("DRD06");
  entry_.destination = d.getTrimmed("DRD08");
  entry_.departureDetail = d.getTrimmed("DRM01");
  entry_.destinationDetail = d.getTrimmed("DRM02");
  entry_.remarks = d.getTrimmed("DRD21");
  entry_.via = d.getTrimmed("DRD25");
  entry_.noSms = d.getBool("SMS_NO");
  entry_.freeService = !TrimStr(d.getString("DRD41")).empty();
  // A reception without a customer number has no statistics to look up, so the values of the one
  // shown before are reset here.
  if (TrimStr(panel_.customerNo).empty()) {
    pointsEnabled_ = false;
    statistics_ = {};
  } else {
    loadStatistics(panel_.customerNo);
  }
  mode_ = Mode::Change;
  return xb::Status::ok();
}

std::optional<QString> ReceptionEntryModel::duplicate(const char* tag, const std::string& key,
                                                      const char* first, bool phoneWarning) {
  // Only a new reception without a chosen customer is checked; otherwise the customer's own card
  // would be reported as the duplicate.
  if (mode_ != Mode::New || !TrimStr(panel_.customerNo).empty()) return std::nullopt;
  xb::Table& m = t_.drm;
  // Row and order are remembered because the seek changes both on a table other handlers share.
  const uint32_t back = m.recNo();
  const int order = m.order();
  if (SeekRecNo(m, tag, key, true) == 0) return std::nullopt;
  QString text = QString::fromUtf8(first) + q(TrimStr(m.getString("SLM05"))) + "\r" +
                 QString::fromUtf8("고객성명 : ") + q(TrimStr(m.getString("SLM01"))) + "\r" +
                 QString::fromUtf8("고객주소 : ") + q(TrimStr(m.getString("SLM22"))) + "\r" +
                 QString::fromUtf8("휴대전화 : ") + q(m.getString("SLM12")) + "\r" +
                 QString::fromUtf8("전화번호 : ") + q(m.getString("SLM27"));
  if (phoneWarning)
    text += QString::fromUtf8(
        "\r\r주의: 절대로 전화번호를 중복입력하지 마십시오.\r"
        "        중복자료는 차후에 관리가 불가능합니다.");
  m.setOrder(order);
  (void)m.goTo(back);
  return text;
}

std::optional<QString> ReceptionEntryModel::memberNoEntered() {
  if (TrimStr(entry_.memberNo).empty()) return std::nullopt;
  // The added blank ends the key, so "12" does not match a longer number such as "123".
  return duplicate("DRM05", TrimStr(entry_.memberNo) + " ",
                   "이미 존재하는 회원번호입니다.\r\r고객번호 : ", false);
}

std::optional<QString> ReceptionEntryModel::phoneEntered() {
  const std::string digits = DigitsOnly(entry_.phone);
  // The "01" that clear() puts in the phone field is too short to start a search.
  if (digits.size() <= 5) return std::nullopt;
  return duplicate("CID12", digits + " ", "이미 존재하는 전화번호입니다.\r\r고객번호 : ", true);
}

std::optional<QString> ReceptionEntryModel::vehicleEntered() {
  if (TrimStr(entry_.vehicle).empty()) return std::nullopt;
  return duplicate("SLM02", TrimStr(entry_.vehicle) + " ",
                   "이미 존재하는 차량번호입니다.\r\r고객번호 : ", false);
}

bool ReceptionEntryModel::wantsCustomerSearch() const {
  // An emptied name beside a customer number that is still set means the user wants another
  // customer.
  return mode_ != Mode::Browse && TrimStr(entry_.name).empty() &&
         !TrimStr(panel_.customerNo).empty();
}

bool ReceptionEntryModel::customerChosen(const std::string& number) {
  if (!seekNumberRow(t_.drm, number)) return false;
  xb::Table& m = t_.drm;
  panel_.customerNo = m.getString("SLM05");
  entry_.name = m.getTrimmed("SLM01");
  entry_.vehicle = TrimStr(m.getString("SLM02"));
  entry_.phone = TrimStr(m.getString("SLM12"));
  entry_.memberNo = m.getTrimmed("DRM05");
  return true;
}

void ReceptionEntryModel::routeEntered() {
  const std::string from = TrimStr(entry_.departure), to = TrimStr(entry_.destination);
  if (from.empty() || to.empty()) return;
  // Set once both places are filled, whether or not a route is found; an unknown route leaves the
  // fare as typed.
  panel_.routeLookedUp = true;
  if (seekRoute(t_.drc, from, to)) entry_.fare = t_.drc.getInt("DRC05");
}

// Chooses the deposit by the configured type: "2" from fare and shop pay, "3" from the SLWITH
// table, "4" nothing yet because assignment sets it from the driver's percentage, and any other
// type the whole fare.
void ReceptionEntryModel::depositRule() {
  const std::string& type = s_.depositType;
  if (type == "2") {
    // The fare step takes a blank pay type as a percentage.
    if (entry_.shopPay == 0 && seekNumberRow(t_.slc, entry_.shopNo) &&
        TrimStr(t_.slc.getString("SLM54")) != "2" && t_.slc.getInt("SLM55") > 0)
      entry_.shopPay = percentOf(entry_.fare, t_.slc.getInt("SLM55"));
    // No result from percentDeposit means the deposit stays as it is.
    if (auto d = percentDeposit(s_, entry_.fare, entry_.shopPay)) entry_.deposit = *d;
  } else if (type == "3") {
    const std::string fare = std::to_string(entry_.fare);
    // Reads the table from the top and takes the first row whose SLCOM12 text equals the fare,
    // 15000 matching "15000". Without a match the deposit is unchanged.
    for (xb::Status s = t_.slwith.goTop(); s && !t_.slwith.eof(); s = t_.slwith.skip()) {
      if (t_.slwith.getTrimmed("SLCOM12") == fare) {
        entry_.deposit = StrToInt64Loose(t_.slwith.getString("SLCOM13"));
        return;
      }
    }
  } else if (type != "4") {
    entry_.deposit = entry_.fare;
  }
}

void ReceptionEntryModel::fareLeft() {
  // Applied before the deposit rule, which must work on the final fare.
  if (s_.thousands) entry_.fare = applyThousands(entry_.fare);
  // A zero fare leaves a deposit typed by hand alone.
  if (entry_.fare > 0) depositRule();
}

void ReceptionEntryModel::depositLeft() {
  if (s_.thousands) entry_.deposit = applyThousands(entry_.deposit);
}

std::optional<QString> ReceptionEntryModel::shopPayLeft() {
  // Pay needs a shop to go to, so an amount without one is reset to zero and the user is told why.
  if (entry_.shopPay > 0 && TrimStr(entry_.shopNo).empty()) {
    entry_.shopPay = 0;
    return QString::fromUtf8(kShopPayWithoutShopMessage);
  }
  if (s_.thousands) entry_.shopPay = applyThousands(entry_.shopPay);
  return std::nullopt;
}

void ReceptionEntryModel::extraFareLeft() {
  if (s_.thousands) entry_.extraFare = applyThousands(entry_.extraFare);
}

std::optional<QString> ReceptionEntryModel::reservationLeft() {
  // The normalized text stays in the field even when it is then refused.
  entry_.reservationTime = normalizedReservation(entry_.reservationTime);
  if (isReceptionTime(entry_.reservationTime)) return std::nullopt;
  return leaveRefusal(kBadReservationMessage);
}

std::optional<QString> ReceptionEntryModel::receptionTimeLeft() const {
  if (isReceptionTime(entry_.receptionTime)) return std::nullopt;
  return leaveRefusal(kBadReceptionTimeMessage);
}

// Takes the shop from the current SLC row, so callers position the table first.
void ReceptionEntryModel::applyShop() {
  xb::Table& c = t_.slc;
  entry_.shopNo = c.getString("SLM05");
  entry_.shopName = c.getTrimmed("SLM01");
  // A percentage shop is worked out on the fare as it stands now.
  entry_.shopPay = shopPayFor({TrimStr(c.getString("SLM54")), c.getInt("SLM53"), c.getInt("SLM55")},
                              entry_.fare);
  // Type "2" derives the deposit from the shop pay, so a change of shop has to renew it.
  if (s_.depositType == "2") {
    if (auto d = percentDeposit(s_, entry_.fare, entry_.shopPay)) entry_.deposit = *d;
  }
}

bool ReceptionEntryModel::shopNameEntered() {
  const std::string name = TrimStr(entry_.shopName);
  if (name.empty()) return true;
  const uint32_t byName = SeekRecNo(t_.slc, "SLM01", name + " ", true);
  if (byName == 0) {
    // The typed name stays but the old number goes, so the reception cannot keep pointing to a
    // shop the name no longer matches.
    entry_.shopNo.clear();
    return false;
  }
  // Of several shops with one name, the one chosen before stays.
  if (!TrimStr(entry_.shopNo).empty() &&
      !(seekNumberRow(t_.slc, entry_.shopNo) && t_.slc.getTrimmed("SLM01") == name)) {
    // The check by number moved the table off the row found by name, so it returns there before
    // applyShop reads it. When number and name agree, the table already stands on the shop chosen
    // before.
    entry_.shopNo.clear();
    (void)t_.slc.goTo(byName);
  }
  applyShop();
  return true;
}

void ReceptionEntryModel::shopChosen(uint32_t slcRecNo) {
  if (t_.slc.goTo(slcRecNo).isOk() && !t_.slc.eof()) applyShop();
}

void ReceptionEntryModel::pasteFromHistory(const xb::Table& drh) {
  entry_.departure = TrimStr(drh.getString("DRH06"));
  entry_.departureDetail = drh.getTrimmed("DRM01");
}

void ReceptionEntryModel::applyAddress() {
  // Cut by bytes, since the remarks are CP949 text where a Korean character takes two. The short
  // place name is emptied so that only the detail gives the destination.
  entry_.destinationDetail = cp949::leftBytes(entry_.remarks, 28);
  entry_.destination.clear();
}

xb::Status ReceptionEntryModel::save(const std::string& date, std::string* number) {
  if (mode_ == Mode::Browse) return receptionRefusal(kNothingToChangeMessage);
  const bool change = mode_ == Mode::Change;
  // The check gets a pointer to the shop number and may change it, so it runs before the entry is
  // passed on.
  if (xb::Status s = checkShopConfirmed(t_.slc, change, entry_.shopName, &entry_.shopNo); !s)
    return s;
  // Only a new reception reports a number; for a change *number is left as it was.
  xb::Status s = change ? saveChangedReception(t_, s_, loaded_, entry_, panel_)
                        : saveNewReception(t_, s_, date, entry_, panel_, number);
  // A failed save keeps mode and entry, so the user can correct the input and save again.
  if (s) mode_ = Mode::Browse;
  return s;
}

xb::Status ReceptionEntryModel::saveAndContinue(const std::string& date, const std::string& nowHHMM,
                                                std::string* number) {
  if (mode_ != Mode::New) return receptionRefusal(kNothingToChangeMessage);
  // Copied before saving because openNew below clears entry_.
  const ReceptionEntry kept = entry_;
  if (xb::Status s = save(date, number); !s) return s;
  // If this fails, the reception before it is already saved and the mode is Browse.
  if (xb::Status s = openNew(date, nowHHMM); !s) return s;
  // Caller, departure and shop carry over to the next trip. Destination, fare and deposit start
  // empty, and the customer number is not kept, as openNew has reset the panel.
  entry_.memberNo = kept.memberNo;
  entry_.name = kept.name;
  entry_.phone = kept.phone;
  entry_.vehicle = kept.vehicle;
  entry_.departure = kept.departure;
  entry_.departureDetail = kept.departureDetail;
  entry_.shopName = kept.shopName;
  entry_.shopNo = kept.shopNo;
  entry_.shopPay = kept.shopPay;
  return xb::Status::ok();
}

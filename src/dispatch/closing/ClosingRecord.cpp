// The record of a closing's postings in its closed trip.
#include "dispatch/closing/ClosingRecord.h"

#include <QDate>
#include <array>
#include <charconv>
#include <vector>

namespace {

constexpr size_t kRecordWidth = 14;  // DRH31
constexpr char kEarlyMark = '~';
constexpr char kSideMark = '#';
// The lead character tells the record's kind: a letter the build before
// (caller numbers start with a digit, the earliest records with "~"), the
// other printable signs this build's; the rest are any printable character.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned kLetterCount = 52;
const char kLeads[] = "!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}";
constexpr unsigned kLeadCount = sizeof kLeads - 1;
constexpr char kFirstDigit = '!';
constexpr unsigned kBase = 94;  // '!' .. '~'

using Wide = unsigned __int128;

constexpr Wide power(unsigned base, int n) { return n == 0 ? 1 : Wide(base) * power(base, n - 1); }
// The numbers the field can hold.
constexpr Wide kLimit = Wide(kLeadCount) * power(kBase, int(kRecordWidth) - 1);

// The fare before the close.
// Where the trip was posted to a driver's day (DRD45): 0 (its own date),
// -1 (none), its own date written as a stamp (this build only), another day.
enum PostedDay { kOwnDay, kNoDay, kOtherDay, kOwnDayStamped };
constexpr uint64_t kLetteredPostedDays = 3;
constexpr uint64_t kPostedDays = 4;
enum FareBefore { kSameFare, kRoundedFare, kOtherFare, kFareBefores };
constexpr int64_t kRounding = 10000;  // rounding to tens of thousands, halves up
enum Flag {
  kReferred = 1 << 0,       // a referrer got points: his row follows
  kSales = 1 << 1,          // the shop's ledgers got the sales
  kUnusual = 1 << 2,        // a mask of the values below follows
  kNoRemaining = 1 << 3,    // DRS03 did not move (a shop trip without points)
  kUnnamedReferrer = 1 << 4,  // this build: the reception named no referrer
};
constexpr uint64_t kLetteredFlagRadix = 1 << 4;
constexpr uint64_t kFlagRadix = 1 << 5;
enum Unusual {
  kOwnRemaining = 1 << 0,  // DRS03 differs from DRS05 and from 0
  kOwnReferral = 1 << 1,   // the referrer's DRS04 differs from its DRS05
  kOwnTrips = 1 << 2,      // DRS07 is not 1
  kOwnAmount = 1 << 3,     // DRS08 is not the fare
  kShortAmount = 1 << 4,   // this build: DRS08 stopped short of the fare, by a part of it
};
constexpr uint64_t kLetteredUnusualRadix = 1 << 4;
constexpr uint64_t kUnusualRadix = 1 << 5;

// A count is written as its size class and its place in that class: small
// counts, the usual ones, take few digits.
constexpr std::array<uint64_t, 8> kClassSizes = {
    1, 8, 64, 512, 4096, 32768, uint64_t(1) << 20, uint64_t(1) << 32};

uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t u) { return int64_t(u >> 1) ^ -int64_t(u & 1); }

// Mixed-radix digits into one number, least significant first.
class Packer {
 public:
  void put(uint64_t v, uint64_t radix) {
    if (v != 0) {
      if (scale_ > kLimit) {
        tooWide_ = true;
        return;
      }
      n_ += Wide(v) * scale_;
    }
    if (scale_ <= kLimit) scale_ *= radix;
  }
  void putCount(uint64_t u) {
    uint64_t low = 0;
    for (size_t k = 0; k < kClassSizes.size(); ++k) {
      if (u - low < kClassSizes[k]) {
        put(k, kClassSizes.size());
        put(u - low, kClassSizes[k]);
        return;
      }
      low += kClassSizes[k];
    }
    tooWide_ = true;
  }
  void putSigned(int64_t v) { putCount(zigzag(v)); }
  std::optional<Wide> value() const {
    if (tooWide_ || n_ >= kLimit) return std::nullopt;
    return n_;
  }

 private:
  Wide n_ = 0, scale_ = 1;
  bool tooWide_ = false;
};

class Unpacker {
 public:
  explicit Unpacker(Wide n) : n_(n) {}
  uint64_t take(uint64_t radix) {
    const uint64_t v = uint64_t(n_ % radix);
    n_ /= radix;
    return v;
  }
  uint64_t takeCount() {
    const uint64_t k = take(kClassSizes.size());
    uint64_t low = 0;
    for (uint64_t i = 0; i < k; ++i) low += kClassSizes[i];
    return low + take(kClassSizes[k]);
  }
  int64_t takeSigned() { return unzigzag(takeCount()); }
  bool done() const { return n_ == 0; }

 private:
  Wide n_;
};

// The day number the posted day is counted from: the trip's date, 0 when
// the date is no date.
int64_t dayOf(std::string_view date) {
  const QDate d = QDate::fromString(QString::fromLatin1(date.data(), qsizetype(date.size())),
                                    QStringLiteral("yyyy.MM.dd"));
  return d.isValid() ? d.toJulianDay() : 0;
}

// DRD45 as a yyyymmdd day number, none for -1 or a value that is no date.
std::optional<int64_t> stampDay(int64_t stamp) {
  if (stamp <= 0) return std::nullopt;
  const QDate d(int(stamp / 10000), int(stamp / 100 % 100), int(stamp % 100));
  if (!d.isValid()) return std::nullopt;
  return d.toJulianDay();
}

int64_t stampOf(int64_t julianDay) {
  const QDate d = QDate::fromJulianDay(julianDay);
  return int64_t(d.year()) * 10000 + d.month() * 100 + d.day();
}

std::optional<ClosingPosting> decodeEarly(std::string_view text, int64_t fare);

// The values a posting's parts are written as, shared by the encoder and
// both number layouts' decoders.
// None for a stamp that is no day (the side table keeps it as it is).
std::optional<PostedDay> postedDayOf(const ClosingPosting& p, int64_t ownDay,
                                     std::optional<int64_t> posted) {
  if (p.postedStamp == 0) return kOwnDay;
  if (p.postedStamp == -1) return kNoDay;
  if (!posted) return std::nullopt;
  return *posted == ownDay ? kOwnDayStamped : kOtherDay;
}

FareBefore fareBeforeOf(int64_t fareDiff, int64_t fare) {
  return fareDiff == 0 ? kSameFare
         : fare % kRounding == 0 && fareDiff >= -kRounding / 2 && fareDiff < kRounding / 2
             ? kRoundedFare
             : kOtherFare;
}

// Reads the number of a record text after its lead character.
std::optional<Wide> digitsOf(std::string_view rest) {
  Wide n = 0;
  for (char c : rest) {
    if (c < kFirstDigit || c > '~') return std::nullopt;
    n = n * kBase + Wide(c - kFirstDigit);
  }
  return n;
}

// The number of a record: this build's, or the build before's (`lettered`:
// no short amount, the referrer named by his statistics row).
std::optional<ClosingPosting> decodeNumber(Unpacker& unpack, int64_t fare, std::string_view date,
                                           bool lettered) {
  const uint64_t postedDay = unpack.take(lettered ? kLetteredPostedDays : kPostedDays);
  const uint64_t fareBefore = unpack.take(kFareBefores);
  const uint64_t flags = unpack.take(lettered ? kLetteredFlagRadix : kFlagRadix);
  const uint64_t unusual =
      flags & kUnusual ? unpack.take(lettered ? kLetteredUnusualRadix : kUnusualRadix) : 0;
  ClosingPosting p;
  p.points = unpack.takeSigned();
  p.referral = unpack.takeSigned();
  p.remaining = flags & kNoRemaining          ? 0
                : unusual & kOwnRemaining ? unpack.takeSigned()
                                          : p.points;
  p.referralOwn = unusual & kOwnReferral ? unpack.takeSigned() : p.referral;
  p.trips = unusual & kOwnTrips ? unpack.takeSigned() : 1;
  p.amount = fare;
  if (unusual & kOwnAmount) p.amount = unpack.takeSigned();
  if (unusual & kShortAmount) {
    if (fare <= 0) return std::nullopt;
    p.amount = fare - 1 - int64_t(unpack.take(uint64_t(fare)));
  }
  if (postedDay == kNoDay) p.postedStamp = -1;
  if (postedDay == kOtherDay) p.postedStamp = stampOf(dayOf(date) + unpack.takeSigned());
  if (postedDay == kOwnDayStamped) p.postedStamp = stampOf(dayOf(date));
  p.receptionFare = fare;
  if (fareBefore == kRoundedFare) p.receptionFare += int64_t(unpack.take(kRounding)) - kRounding / 2;
  if (fareBefore == kOtherFare) p.receptionFare += unpack.takeSigned();
  if (flags & kReferred) {
    if (lettered) {
      p.referrerRow = uint32_t(unpack.takeCount());
    } else {
      p.referrerKey = uint32_t(unpack.take(kRegistrationKeys));
      if (p.referrerKey == 0) return std::nullopt;
    }
  }
  p.salesPosted = flags & kSales;
  p.referrerUnnamed = flags & kUnnamedReferrer;
  if (!unpack.done()) return std::nullopt;
  return p;
}

}  // namespace

uint32_t registrationKey(std::string_view slm07) {
  constexpr uint32_t kDays = kRegistrationKeys / 2 - 2;  // dates from 1900.01.01 on
  while (!slm07.empty() && slm07.back() == ' ') slm07.remove_suffix(1);
  if (slm07.empty()) return 1;
  const int64_t day = dayOf(slm07) - QDate(1900, 1, 1).toJulianDay();
  if (dayOf(slm07) != 0 && day >= 0 && day < kDays) return 2 + uint32_t(day);
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : slm07) hash = (hash ^ uint8_t(c)) * 16777619u;
  return kRegistrationKeys / 2 + hash % (kRegistrationKeys / 2);
}

std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare,
                                                std::string_view date) {
  const int64_t ownDay = dayOf(date);
  const std::optional<int64_t> posted = stampDay(p.postedStamp);
  const std::optional<PostedDay> postedDay = postedDayOf(p, ownDay, posted);
  if (!postedDay) return std::nullopt;
  const int64_t fareDiff = p.receptionFare - fare;
  const FareBefore fareBefore = fareBeforeOf(fareDiff, fare);
  const bool noRemaining = p.remaining == 0 && p.points != 0;
  const bool referred = p.referral != 0 || p.referralOwn != 0;
  if (referred && (p.referrerKey == 0 || p.referrerKey >= kRegistrationKeys)) return std::nullopt;
  const bool shortAmount = fare > 0 && p.amount >= 0 && p.amount < fare;
  const int unusual = (p.remaining != p.points && !noRemaining ? kOwnRemaining : 0) |
                      (p.referralOwn != p.referral ? kOwnReferral : 0) |
                      (p.trips != 1 ? kOwnTrips : 0) |
                      (shortAmount ? kShortAmount : p.amount != fare ? kOwnAmount : 0);
  const int flags = (referred ? kReferred : 0) | (p.salesPosted ? kSales : 0) |
                    (unusual ? kUnusual : 0) | (noRemaining ? kNoRemaining : 0) |
                    (p.referrerUnnamed ? kUnnamedReferrer : 0);
  Packer pack;
  pack.put(*postedDay, kPostedDays);
  pack.put(fareBefore, kFareBefores);
  pack.put(uint64_t(flags), kFlagRadix);
  if (unusual) pack.put(uint64_t(unusual), kUnusualRadix);
  pack.putSigned(p.points);
  pack.putSigned(p.referral);
  if (unusual & kOwnRemaining) pack.putSigned(p.remaining);
  if (unusual & kOwnReferral) pack.putSigned(p.referralOwn);
  if (unusual & kOwnTrips) pack.putSigned(p.trips);
  if (unusual & kOwnAmount) pack.putSigned(p.amount);
  if (unusual & kShortAmount) pack.put(uint64_t(fare - 1 - p.amount), uint64_t(fare));
  if (postedDay == kOtherDay) pack.putSigned(*posted - ownDay);
  if (fareBefore == kRoundedFare) pack.put(uint64_t(fareDiff + kRounding / 2), kRounding);
  if (fareBefore == kOtherFare) pack.putSigned(fareDiff);
  if (referred) pack.put(p.referrerKey, kRegistrationKeys);
  std::optional<Wide> n = pack.value();
  if (!n) return std::nullopt;
  std::string text(1, kLeads[unsigned(*n % kLeadCount)]);
  for (Wide rest = *n / kLeadCount; rest > 0; rest /= kBase)
    text.insert(text.begin() + 1, char(kFirstDigit + int(rest % kBase)));
  return text;
}

std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare,
                                                   std::string_view date) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > kRecordWidth) return std::nullopt;
  if (text.front() == kEarlyMark) return decodeEarly(text, fare);
  const std::optional<Wide> rest = digitsOf(text.substr(1));
  if (!rest) return std::nullopt;
  if (const char* letter = std::char_traits<char>::find(kLetters, kLetterCount, text.front())) {
    Unpacker unpack(*rest * kLetterCount + Wide(letter - kLetters));
    return decodeNumber(unpack, fare, date, true);
  }
  if (const char* lead = std::char_traits<char>::find(kLeads, kLeadCount, text.front())) {
    Unpacker unpack(*rest * kLeadCount + Wide(lead - kLeads));
    return decodeNumber(unpack, fare, date, false);
  }
  return std::nullopt;
}

std::string sideRecordText(const ClosingPosting& p) {
  std::string text;
  for (int64_t v : {p.points, p.remaining, p.trips, p.amount, p.referral, p.referralOwn,
                    int64_t(p.referrerKey), p.postedStamp, p.receptionFare,
                    int64_t(p.salesPosted), int64_t(p.referrerUnnamed)}) {
    if (!text.empty()) text += ' ';
    text += std::to_string(v);
  }
  return text;
}

std::optional<ClosingPosting> decodeSideRecord(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::vector<int64_t> v;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    v.push_back(value);
    at = end + 1;
  }
  if (v.size() != 11 || v[6] < 0 || v[6] >= int64_t(kRegistrationKeys) || (v[9] != 0 && v[9] != 1) ||
      (v[10] != 0 && v[10] != 1))
    return std::nullopt;
  ClosingPosting p;
  p.points = v[0];
  p.remaining = v[1];
  p.trips = v[2];
  p.amount = v[3];
  p.referral = v[4];
  p.referralOwn = v[5];
  p.referrerKey = uint32_t(v[6]);
  p.postedStamp = v[7];
  p.receptionFare = v[8];
  p.salesPosted = v[9] == 1;
  p.referrerUnnamed = v[10] == 1;
  return p;
}

std::string sideRecordMark(uint32_t recNo) { return kSideMark + std::to_string(recNo); }

std::optional<uint32_t> sideRecordOf(std::string_view drh31) {
  while (!drh31.empty() && drh31.back() == ' ') drh31.remove_suffix(1);
  if (drh31.size() < 2 || drh31.front() != kSideMark) return std::nullopt;
  uint32_t recNo = 0;
  const auto [ptr, ec] = std::from_chars(drh31.data() + 1, drh31.data() + drh31.size(), recNo);
  if (ec != std::errc() || ptr != drh31.data() + drh31.size() || recNo == 0) return std::nullopt;
  return recNo;
}

namespace {

// The record of an earlier build: "~", two flag characters and the amounts
// in base 36 separated by ".", amounts equal to their usual value left out.
std::optional<ClosingPosting> decodeEarly(std::string_view text, int64_t fare) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto fromBase36 = [](std::string_view digits) -> std::optional<int64_t> {
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    int64_t v = 0;
    for (char c : digits) {
      const char* at = std::char_traits<char>::find(kDigits, 36, c);
      if (!at) return std::nullopt;
      v = v * 36 + (at - kDigits);
    }
    return negative ? -v : v;
  };
  enum { kRemaining = 1 << 3, kReferralOwn = 1 << 4, kTrips = 1 << 5, kAmount = 1 << 6 };
  if (text.size() < 3) return std::nullopt;
  const std::optional<int64_t> flagValue = fromBase36(text.substr(1, 2));
  if (!flagValue || *flagValue >= 36 * 36) return std::nullopt;
  const int flags = int(*flagValue);
  std::vector<int64_t> values;
  for (std::string_view rest = text.substr(3);;) {
    const size_t dot = rest.find('.');
    const std::optional<int64_t> v = fromBase36(rest.substr(0, dot));
    if (!v) return std::nullopt;
    values.push_back(*v);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  size_t next = 0;
  auto take = [&]() -> std::optional<int64_t> {
    if (next >= values.size()) return std::nullopt;
    return values[next++];
  };
  ClosingPosting p;
  const auto points = take(), referral = take();
  if (!points || !referral) return std::nullopt;
  p.points = *points;
  p.referral = *referral;
  p.remaining = p.points;
  p.referralOwn = p.referral;
  p.amount = fare;
  p.receptionFare = fare;
  p.early = true;
  for (auto [flag, field] : {std::pair{int(kRemaining), &p.remaining},
                             std::pair{int(kReferralOwn), &p.referralOwn},
                             std::pair{int(kTrips), &p.trips}, std::pair{int(kAmount), &p.amount}}) {
    if (!(flags & flag)) continue;
    const auto v = take();
    if (!v) return std::nullopt;
    *field = *v;
  }
  if (next != values.size()) return std::nullopt;
  return p;
}

}  // namespace

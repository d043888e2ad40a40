// The record of a closing's postings in its closed trip.
#include "dispatch/closing/ClosingRecord.h"

#include <QDate>
#include <array>
#include <vector>

const char* const kPostingTooWideMessage =
    "여러 누적 실적이 최대값에 이르러 마감 내역을 기록할 수 없습니다.\r"
    "마감하지 않았습니다. 고객 실적을 확인하십시오. (접수번호 %1)";

namespace {

constexpr size_t kRecordWidth = 14;  // DRH31
constexpr char kEarlyMark = '~';
// The first character is a letter (caller numbers start with a digit, the
// earlier records with "~"), the others any printable character.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned kLetterCount = 52;
constexpr char kFirstDigit = '!';
constexpr unsigned kBase = 94;  // '!' .. '~'

using Wide = unsigned __int128;

constexpr Wide power(unsigned base, int n) { return n == 0 ? 1 : Wide(base) * power(base, n - 1); }
// The numbers the field can hold.
constexpr Wide kLimit = Wide(kLetterCount) * power(kBase, int(kRecordWidth) - 1);

// Where the trip was posted to a driver's day, and the fare before the close.
enum PostedDay { kOwnDay, kNoDay, kOtherDay, kPostedDays };
enum FareBefore { kSameFare, kRoundedFare, kOtherFare, kFareBefores };
constexpr int64_t kRounding = 10000;  // rounding to tens of thousands, halves up
enum Flag {
  kReferred = 1 << 0,       // a referrer got points: his row follows
  kSales = 1 << 1,          // the shop's ledgers got the sales
  kUnusual = 1 << 2,        // a mask of the values below follows
  kNoRemaining = 1 << 3,    // DRS03 did not move (a shop trip without points)
};
constexpr uint64_t kFlagRadix = 1 << 4;
enum Unusual {
  kOwnRemaining = 1 << 0,  // DRS03 differs from DRS05 and from 0
  kOwnReferral = 1 << 1,   // the referrer's DRS04 differs from its DRS05
  kOwnTrips = 1 << 2,      // DRS07 is not 1
  kOwnAmount = 1 << 3,     // DRS08 is not the fare
};
constexpr uint64_t kUnusualRadix = 1 << 4;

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

}  // namespace

std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare,
                                                std::string_view date) {
  const int64_t ownDay = dayOf(date);
  const std::optional<int64_t> posted = stampDay(p.postedStamp);
  const PostedDay postedDay = p.postedStamp == 0 || (posted && *posted == ownDay) ? kOwnDay
                              : posted                                          ? kOtherDay
                                                                                : kNoDay;
  const int64_t fareDiff = p.receptionFare - fare;
  const FareBefore fareBefore =
      fareDiff == 0 ? kSameFare
      : fare % kRounding == 0 && fareDiff >= -kRounding / 2 && fareDiff < kRounding / 2
          ? kRoundedFare
          : kOtherFare;
  const bool noRemaining = p.remaining == 0 && p.points != 0;
  const bool referred = p.referral != 0 || p.referralOwn != 0;
  const int unusual = (p.remaining != p.points && !noRemaining ? kOwnRemaining : 0) |
                      (p.referralOwn != p.referral ? kOwnReferral : 0) |
                      (p.trips != 1 ? kOwnTrips : 0) | (p.amount != fare ? kOwnAmount : 0);
  const int flags = (referred ? kReferred : 0) | (p.salesPosted ? kSales : 0) |
                    (unusual ? kUnusual : 0) | (noRemaining ? kNoRemaining : 0);
  Packer pack;
  pack.put(postedDay, kPostedDays);
  pack.put(fareBefore, kFareBefores);
  pack.put(uint64_t(flags), kFlagRadix);
  if (unusual) pack.put(uint64_t(unusual), kUnusualRadix);
  pack.putSigned(p.points);
  pack.putSigned(p.referral);
  if (unusual & kOwnRemaining) pack.putSigned(p.remaining);
  if (unusual & kOwnReferral) pack.putSigned(p.referralOwn);
  if (unusual & kOwnTrips) pack.putSigned(p.trips);
  if (unusual & kOwnAmount) pack.putSigned(p.amount);
  if (postedDay == kOtherDay) pack.putSigned(*posted - ownDay);
  if (fareBefore == kRoundedFare) pack.put(uint64_t(fareDiff + kRounding / 2), kRounding);
  if (fareBefore == kOtherFare) pack.putSigned(fareDiff);
  if (referred) pack.putCount(p.referrerRow);
  std::optional<Wide> n = pack.value();
  if (!n) return std::nullopt;
  std::string text(1, kLetters[unsigned(*n % kLetterCount)]);
  for (Wide rest = *n / kLetterCount; rest > 0; rest /= kBase)
    text.insert(text.begin() + 1, char(kFirstDigit + int(rest % kBase)));
  return text;
}

std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare,
                                                   std::string_view date) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == kEarlyMark) return decodeEarly(text, fare);
  const char* letter =
      text.empty() ? nullptr : std::char_traits<char>::find(kLetters, kLetterCount, text.front());
  if (!letter || text.size() > kRecordWidth) return std::nullopt;
  Wide rest = 0;
  for (char c : text.substr(1)) {
    if (c < kFirstDigit || c > '~') return std::nullopt;
    rest = rest * kBase + Wide(c - kFirstDigit);
  }
  Unpacker unpack(rest * kLetterCount + Wide(letter - kLetters));
  const uint64_t postedDay = unpack.take(kPostedDays);
  const uint64_t fareBefore = unpack.take(kFareBefores);
  const uint64_t flags = unpack.take(kFlagRadix);
  const uint64_t unusual = flags & kUnusual ? unpack.take(kUnusualRadix) : 0;
  ClosingPosting p;
  p.points = unpack.takeSigned();
  p.referral = unpack.takeSigned();
  p.remaining = flags & kNoRemaining          ? 0
                : unusual & kOwnRemaining ? unpack.takeSigned()
                                          : p.points;
  p.referralOwn = unusual & kOwnReferral ? unpack.takeSigned() : p.referral;
  p.trips = unusual & kOwnTrips ? unpack.takeSigned() : 1;
  p.amount = unusual & kOwnAmount ? unpack.takeSigned() : fare;
  if (postedDay == kNoDay) p.postedStamp = -1;
  if (postedDay == kOtherDay) p.postedStamp = stampOf(dayOf(date) + unpack.takeSigned());
  p.receptionFare = fare;
  if (fareBefore == kRoundedFare) p.receptionFare += int64_t(unpack.take(kRounding)) - kRounding / 2;
  if (fareBefore == kOtherFare) p.receptionFare += unpack.takeSigned();
  if (flags & kReferred) p.referrerRow = uint32_t(unpack.takeCount());
  p.salesPosted = flags & kSales;
  if (!unpack.done()) return std::nullopt;
  return p;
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

// The record of a closing's postings in its closed trip.
#include "dispatch/closing/ClosingRecord.h"

#include <vector>

const char* const kPostingTooWideMessage =
    "여러 누적 실적이 최대값에 이르러 마감 내역을 기록할 수 없습니다.\r"
    "마감하지 않았습니다. 고객 실적을 확인하십시오. (접수번호 %1)";

namespace {

constexpr size_t kRecordWidth = 14;  // DRH31
constexpr char kMark = '~';
const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

enum Flag {
  kMonthRow = 1 << 0,
  kQuarterRow = 1 << 1,
  kHalfRow = 1 << 2,
  kOwnRemaining = 1 << 3,    // DRS03 differs from DRS05
  kOwnReferral = 1 << 4,     // the referrer's DRS04 differs from its DRS05
  kOwnTrips = 1 << 5,        // DRS07 is not 1
  kOwnAmount = 1 << 6,       // DRS08 is not the fare
};
constexpr int kFlagLimit = 36 * 36;

std::string base36(int64_t v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  uint64_t u = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  std::string out;
  for (; u > 0; u /= 36) out.insert(out.begin(), kDigits[u % 36]);
  return negative ? "-" + out : out;
}

std::optional<int64_t> fromBase36(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    const char* at = std::char_traits<char>::find(kDigits, 36, c);
    if (!at) return std::nullopt;
    v = v * 36 + (at - kDigits);
  }
  return negative ? -v : v;
}

}  // namespace

std::optional<std::string> encodeClosingPosting(const ClosingPosting& p, int64_t fare) {
  int flags = (p.ledgerRows.month ? kMonthRow : 0) | (p.ledgerRows.quarter ? kQuarterRow : 0) |
              (p.ledgerRows.half ? kHalfRow : 0);
  std::string text = base36(p.points) + "." + base36(p.referral);
  auto own = [&](bool differs, Flag flag, int64_t value) {
    if (!differs) return;
    flags |= flag;
    text += "." + base36(value);
  };
  own(p.remaining != p.points, kOwnRemaining, p.remaining);
  own(p.referralOwn != p.referral, kOwnReferral, p.referralOwn);
  own(p.trips != 1, kOwnTrips, p.trips);
  own(p.amount != fare, kOwnAmount, p.amount);
  text = std::string(1, kMark) + kDigits[flags / 36] + kDigits[flags % 36] + text;
  if (text.size() > kRecordWidth) return std::nullopt;
  return text;
}

std::optional<ClosingPosting> decodeClosingPosting(std::string_view text, int64_t fare) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() < 3 || text.front() != kMark) return std::nullopt;
  const std::optional<int64_t> flagValue = fromBase36(text.substr(1, 2));
  if (!flagValue || *flagValue >= kFlagLimit) return std::nullopt;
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
  for (auto [flag, field] : {std::pair{kOwnRemaining, &p.remaining},
                             std::pair{kOwnReferral, &p.referralOwn},
                             std::pair{kOwnTrips, &p.trips}, std::pair{kOwnAmount, &p.amount}}) {
    if (!(flags & flag)) continue;
    const auto v = take();
    if (!v) return std::nullopt;
    *field = *v;
  }
  if (next != values.size()) return std::nullopt;
  p.ledgerRows = {bool(flags & kMonthRow), bool(flags & kQuarterRow), bool(flags & kHalfRow)};
  return p;
}

// The entry panel's amount and time rules.
#include "dispatch/reception/ReceptionRules.h"

#include <cstdio>

#include "common/xModuleText.h"
#include "dispatch/desk/ReceptionSettings.h"

// Computes the shop pay, deposit and times a reception stores, as functions without shared state.
// Shop pay and deposit both divide in percentOf, and the deposit takes the shop pay as input, so
// that one is worked out first. isReceptionTime calls noticeTime with 0 minutes, which turns the
// subtraction into a pure format check.
int64_t applyThousands(int64_t value) { return value >= 1 && value <= 100 ? value * 1000 : value; }

int64_t percentOf(int64_t amount, int64_t rate) { return amount * rate / 100; }

int64_t shopPayFor(const ShopTerms& shop, int64_t fare) {
  if (shop.payType != "1") return shop.fixedPay;
  return fare > 0 && shop.percent > 0 ? percentOf(fare, shop.percent) : 0;
}

std::optional<int64_t> percentDeposit(const ReceptionSettings& s, int64_t fare, int64_t shopPay) {
  const int64_t base = fare - shopPay;
  if (fare <= 0 || base <= 0 || s.depositPercent <= 0) return std::nullopt;
  const int64_t deposit = percentOf(base, s.depositPercent);
  return s.truncateDeposit ? TruncToMultiple(deposit, 1000) : deposit;
}

namespace {

bool twoDigits(std::string_view t, size_t at, int* value) {
  if (!StrIsDigit(t[at]) || !StrIsDigit(t[at + 1])) return false;
  *value = (t[at] - '0') * 10 + (t[at + 1] - '0');
  return true;
}

}  // namespace

std::optional<std::string> noticeTime(std::string_view hhmm, int minutes) {
  int h = 0, m = 0;
  // The length test comes first because twoDigits reads t[at] and t[at + 1] without a bounds
  // check.
  if (hhmm.size() != 5 || hhmm[2] != ':' || !twoDigits(hhmm, 0, &h) || !twoDigits(hhmm, 3, &m) ||
      h > 23 || m > 59)
    return std::nullopt;
  const int day = 24 * 60;
  // The remainder keeps the sign, so a day is added back: 00:10 less 30 is -20, plus 1440 is 1420,
  // or 23:40.
  const int at = ((h * 60 + m - minutes) % day + day) % day;
  char out[8];
  std::snprintf(out, sizeof out, "%02d:%02d", at / 60, at % 60);
  return std::string(out);
}

bool isNoReservation(std::string_view text) {
  std::string t = TrimStr(text);
  return t.empty() || t == ":";
}

bool isReceptionTime(std::string_view text) {
  return isNoReservation(text) || noticeTime(text, 0).has_value();
}

std::string normalizedReservation(std::string_view text) {
  // Without this return the empty mask would become 00:00, a valid midnight.
  if (isNoReservation(text)) return std::string(text);
  return ReplaceChar(text, ' ', '0');
}

std::string leftTrimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

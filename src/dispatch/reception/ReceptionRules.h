// The amount and time rules of the entry panel, as plain functions on
// values: thousands, percentages, the deposit rules and the reservation
// notice time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ReceptionSettings;

// 1..100 typed into an amount means thousands (25 -> 25,000); other values
// stay. Applied only when the settings ask for it.
int64_t applyThousands(int64_t value);

// `rate` percent of `amount`, truncated toward zero, in whole numbers:
// (14,000 - 980) at 25 % is 3,255, never a floating-point 3,254.
int64_t percentOf(int64_t amount, int64_t rate);

// The shop as the deposit and shop-pay rules see it (SLC.DBF).
struct ShopTerms {
  std::string payType;   // SLM54: "1" percentage, "2" fixed, blank as the rule says
  int64_t fixedPay = 0;  // SLM53
  int64_t percent = 0;   // SLM55
};

// Shop pay of a confirmed shop (shop-name Enter, caller-ID prefill): the
// fixed amount unless the type is "1", else the percentage of the fare.
int64_t shopPayFor(const ShopTerms& shop, int64_t fare);

// Deposit rule "2": the percentage of the fare less the shop pay, cut to
// whole thousands when asked; nullopt when the rule leaves it unchanged.
std::optional<int64_t> percentDeposit(const ReceptionSettings& s, int64_t fare, int64_t shopPay);

// The reservation time "HH:NN" less `minutes`, wrapping at midnight
// ("00:10" - 30 -> "23:40"). nullopt for a time that is not a valid HH:NN.
std::optional<std::string> noticeTime(std::string_view hhmm, int minutes);

// The reservation time as stored: the empty mask stays, every other blank
// becomes "0" (" 9:05" -> "09:05").
std::string normalizedReservation(std::string_view text);
// Without the blanks in front (the name, vehicle and cancel reason are
// stored so).
std::string leftTrimmed(std::string_view text);
// True when the reservation text marks no reservation ("  :  " or blank).
bool isNoReservation(std::string_view text);
// True for a time a reception may hold in "HH:NN": none (as
// isNoReservation()), or a time of day, 00:00 to 23:59.
bool isReceptionTime(std::string_view text);

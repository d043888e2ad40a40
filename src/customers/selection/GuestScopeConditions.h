// The conditions of the multi-criteria customer selection: their settings in
// DRSCOPE.INI [DRGScope], the values as the dialog stores them, and the two
// filter texts (statistics first, then customers) they make.
#pragma once

#include <QDate>
#include <array>
#include <filesystem>
#include <string>

#include "customers/selection/ConditionRow.h"
#include "platform/table/Status.h"

enum class ScopeKey {
  SLM05,   // customer number, from/to
  SLM07,   // registration date, from/to
  DRS06,   // last trip within, from/to
  DRS06X,  // no trip within (dormant), from/to
  DRD06,   // usual origin
  DRD08,   // usual destination
  DRH10,   // driver of the last trip
  SLM51,   // any of the three anniversaries within, from/to
  SLM22,   // part of the address
  SLM01,   // name
  SLM04,   // class code
  DRM05,   // member number, from/to
  DRS07,   // trip count, from/to
  DRS08,   // trip amount, from/to
};
inline constexpr int kScopeKeyCount = 14;

struct GuestScopeSettings {
  std::array<ScopeCondition, kScopeKeyCount> conditions;
  ScopeCondition& operator[](ScopeKey k) { return conditions[int(k)]; }
  const ScopeCondition& operator[](ScopeKey k) const { return conditions[int(k)]; }
};

// The settings file: <program LOG folder>/DRSCOPE.INI.
std::filesystem::path guestScopeIni(const std::filesystem::path& programLog);

// The settings as the dialog shows them: read from `ini` with their
// defaults, except the trip and dormancy dates (1 January of `today`'s year
// to `today`) and the anniversaries (`today` both), which always start
// there; last trip and dormancy exclude each other, dormancy winning.
GuestScopeSettings loadGuestScope(const std::filesystem::path& ini, const QDate& today);

// The values as the dialog stores them on closing: texts trimmed, customer
// numbers right-aligned to 10, counts and amounts reduced to their digits,
// dates and member numbers as they stand.
GuestScopeSettings normalizeGuestScope(GuestScopeSettings settings);

// Writes every key of [DRGScope] (OK and Cancel alike). False when the file
// cannot be written.
bool saveGuestScope(const std::filesystem::path& ini, const GuestScopeSettings& settings);

// The two filters, in the engine's xBase language; every typed value goes
// in quoted. `statistics` (DRS) holds the trip conditions, `customers`
// (DRM) the card conditions; an empty text: no condition of its group.
struct ScopeTexts {
  std::string statistics;
  std::string customers;
};
// REQUIRES: `settings` normalised. Fails with InvalidArgument and a Korean
// message when a ticked count or amount has an empty field.
xb::Status buildScopeTexts(const GuestScopeSettings& settings, ScopeTexts* texts);

// The conditions of the multi-criteria partner-shop selection: their
// settings in SLSCOPE.INI [CORPSCOPE] of the program's LOG folder and the
// xBase filter they make, every typed text quoted.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "customers/selection/ConditionRow.h"

// The eight conditions in the order the filter takes them.
enum class ShopScopeKey { SLM05, SLM01, SLM04, SLM06, SLM07, SLM22, SLM32, SLM88 };
inline constexpr int kShopScopeKeyCount = 8;

using ShopScopeCondition = ScopeCondition;

struct ShopScopeSettings {
  std::array<ShopScopeCondition, kShopScopeKeyCount> conditions;
  ShopScopeCondition& operator[](ShopScopeKey k) { return conditions[int(k)]; }
  const ShopScopeCondition& operator[](ShopScopeKey k) const { return conditions[int(k)]; }
};

// A shop number bound as compared: blanks on the left to ten characters.
std::string padShopNumber(const std::string& text);

// The settings as the dialog shows them, the number bounds padded. Creates
// the LOG folder.
ShopScopeSettings loadShopScope(const std::filesystem::path& programLog);
// Stores every key as the dialog closes (OK or cancel): the name, address
// and notes texts trimmed, the others as given. False when the file cannot
// be written.
bool saveShopScope(const std::filesystem::path& programLog, const ShopScopeSettings& settings);

// ".T." followed by one clause per ticked condition, in key order:
//   SLM05: .and. ( SLM05 >= "<from>" ) .and. ( SLM05 <= "<to>")
//   SLM01: .and. ( "<text>" $ SLM01 )      SLM04: .and. ( SLM04 = "<text>" )
//   SLM06: .and. ( SLC06 = "<text>" )      SLM07: a date range as SLM05
//   SLM22, SLM32, SLM88: .and. ( "<text>" $ <field> )
// Each text enters through xb::quoteLiteral, so a quote in it cannot break
// the expression.
std::string shopConditionFilter(const ShopScopeSettings& settings);

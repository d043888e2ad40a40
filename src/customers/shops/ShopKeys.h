// The search keys the partner-shop card derives from what the operator
// typed, and the row values a save writes into SLC. The incoming-call
// look-up seeks the CID keys, the quick search filters the last-four keys
// and SLM66, the label lists read SLM39 and SLM17: a wrong key is a shop
// whose call shows no card.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "customers/shops/ShopEntry.h"
#include "data/units/RowChange.h"

// The two keys of one telephone: its digits when there are more than 6,
// else empty; the last four digits when there are at least 4, else empty.
struct PhoneKey {
  std::string digits;
  std::string lastFour;
};
PhoneKey phoneKey(const std::string& telephone);

// Each telephone of the card with its SLC text field and its two key
// fields, in the order a save writes them.
struct ShopPhone {
  std::string ShopEntry::*member;
  const char* field;
  const char* digitsKey;
  const char* lastFourKey;
};
std::span<const ShopPhone> shopPhones();

// SLM39: "3" both D.M boxes, "1" branch only, "2" head office only, "0" none.
std::string labelChoice(const ShopEntry& e);
// SLM17: the branch postcode when the choice is "1", else the head office's.
std::string labelPostcode(const ShopEntry& e);
// SLM66: both addresses, branch first, with every blank removed; the letters
// stay as typed (the search compares upper-cased).
std::string addressKey(const ShopEntry& e);
// The area code a save remembers for the next new shop: the first three
// characters of the first of the branch and head-office telephones (fax
// excluded) whose first three are not below "00"; empty when none is.
std::string rememberedAreaCode(const ShopEntry& e);

// A filter condition: any of `fields` holds exactly `value` (the literal
// ends in a blank, so a longer key that begins with `value` does not match),
// or-ed together in brackets.
std::string wholeKeyAny(std::initializer_list<const char*> fields, const std::string& value);

// The cash-ledger owner key of a shop: its number (width 10) and "C".
std::string shopLedgerKey(const std::string& storedNumber);

// Every SLC field of the card with its derived keys; SLM05 only when
// `withNumber` (a new row).
data::RowChange shopChange(const ShopEntry& e, bool withNumber);

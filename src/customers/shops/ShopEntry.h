// What the partner-shop card shows of one shop: its SLC row as the card's
// fields hold it (CP949 texts), and how such a row is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "customers/EntryField.h"

namespace xb {
class Table;
}

struct ShopEntry {
  std::string number;   // SLM05, stored form (right-aligned, width 10)
  std::string regDate;  // SLM07
  std::string klass;    // SLM04
  std::string name;     // SLM01
  std::string boss;     // SLC08
  std::string code;     // SLC06
  std::string contact;  // SLC18
  std::string title;    // SLC19
  std::string mobile;   // SLM12
  std::string pager;    // SLM13
  // Branch (사업부) and head-office (본사) address groups.
  std::string branchZip, branchLine1, branchLine2;  // SLM21, SLM22, SLM23
  std::string branchTel1, branchTel2, branchTel3;   // SLM27, SLM27B, SLM27C
  std::string branchFax;                            // SLM28
  std::string headZip, headLine1, headLine2;        // SLM31, SLM32, SLM33
  std::string headTel1, headTel2, headTel3;         // SLM34, SLM34B, SLM34C
  std::string headFax;                              // SLM35
  std::string opened;                               // SLC09
  std::string bizNo;                                // SLC11
  std::string sector;                               // SLC14
  std::string item;                                 // SLC15
  std::string extra1, extra2, extra3, extra4;       // SLC41, SLC43, SLC42, SLC44 (screen order)
  std::string memo;                                 // SLM88
  int64_t sales = 0;                                // SLC12
  int64_t staff = 0;                                // SLC13
  int64_t amount = 0;                               // SLM53, the fixed payment
  int64_t rate = 0;                                 // SLM55, the payment percentage
  bool byRate = false;                              // SLM54 "1"
  bool mailBranch = false;                          // D.M box of the branch address
  bool mailHead = false;                            // D.M box of the head office

  bool operator==(const ShopEntry&) const = default;
};

// The current SLC row as the card shows it: number, dates, code, telephones,
// postcodes and numbers as stored, the other texts trimmed; SLM39 "1", "2"
// or "3" ticks the D.M boxes. REQUIRES: a current row.
ShopEntry readShop(const xb::Table& slc);

// Every text member of the card with the SLC field it shows, for code that
// reads, writes or compares a card field by field.
using ShopField = EntryTextField<ShopEntry>;
std::span<const ShopField> shopTextFields();

// The whole-number members with their SLC field and the caption a message
// names them by.
struct ShopNumberField {
  const char* field;
  int64_t ShopEntry::*member;
  const char* label;  // UTF-8
};
std::span<const ShopNumberField> shopNumberFields();

// Reading a shop row into the card's fields.
#include "customers/shops/ShopEntry.h"

#include "common/xModuleText.h"
#include "platform/table/Table.h"

namespace {

// Maps the card's members to their table fields and reads a row through that map. The text and
// number lists are also handed out as spans, and shopChange() writes through the same lists, so a
// field added here is both read and saved. The memo, the payment kind and the mail boxes are not
// in the lists and need their own lines on both sides. The flag in each text entry says whether
// reading trims the value.
constexpr ShopField kShopTextFields[] = {
    {"SLM05", &ShopEntry::number, false},      {"SLM07", &ShopEntry::regDate, false},
    {"SLM04", &ShopEntry::klass, true},        {"SLM01", &ShopEntry::name, true},
    {"SLC08", &ShopEntry::boss, true},         {"SLC06", &ShopEntry::code, false},
    {"SLC18", &ShopEntry::contact, true},      {"SLC19", &ShopEntry::title, true},
    {"SLM12", &ShopEntry::mobile, false},      {"SLM13", &ShopEntry::pager, false},
    {"SLM21", &ShopEntry::branchZip, false},   {"SLM22", &ShopEntry::branchLine1, true},
    {"SLM23", &ShopEntry::branchLine2, true},  {"SLM27", &ShopEntry::branchTel1, false},
    {"SLM27B", &ShopEntry::branchTel2, false}, {"SLM27C", &ShopEntry::branchTel3, false},
    {"SLM28", &ShopEntry::branchFax, false},   {"SLM31", &ShopEntry::headZip, false},
    {"SLM32", &ShopEntry::headLine1, true},    {"SLM33", &ShopEntry::headLine2, true},
    {"SLM34", &ShopEntry::headTel1, false},    {"SLM34B", &ShopEntry::headTel2, false},
    {"SLM34C", &ShopEntry::headTel3, false},   {"SLM35", &ShopEntry::headFax, false},
    {"SLC09", &ShopEntry::opened, false},      {"SLC11", &ShopEntry::bizNo, true},
    {"SLC14", &ShopEntry::sector, true},       {"SLC15", &ShopEntry::item, true},
    {"SLC41", &ShopEntry::extra1, true},       {"SLC43", &ShopEntry::extra2, true},
    {"SLC42", &ShopEntry::extra3, true},       {"SLC44", &ShopEntry::extra4, true},
};

// The caption is UTF-8, unlike the entry's CP949 texts, so the two must not be joined without
// conversion.
constexpr ShopNumberField kShopNumberFields[] = {{"SLC12", &ShopEntry::sales, "년매출액"},
                                                 {"SLC13", &ShopEntry::staff, "종업원수"},
                                                 {"SLM53", &ShopEntry::amount, "지급액"},
                                                 {"SLM55", &ShopEntry::rate, "지급률"}};

}  // namespace

std::span<const ShopField> shopTextFields() { return kShopTextFields; }
std::span<const ShopNumberField> shopNumberFields() { return kShopNumberFields; }

ShopEntry readShop(const xb::Table& slc) {
  ShopEntry e;
  for (const ShopField& f : shopTextFields()) {
    const std::string value = slc.getString(f.field);
    // Untrimmed fields keep their blanks, which the number needs: its leading blanks are part of
    // the 10-wide stored key.
    e.*f.member = f.trimmed ? TrimStr(value) : value;
  }
  for (const ShopNumberField& f : shopNumberFields()) e.*f.member = slc.getInt(f.field);
  e.memo = slc.getMemo("SLM88");
  // Any value other than "1", a blank one included, reads as a fixed amount; a save then writes
  // "2" for it.
  e.byRate = slc.getString("SLM54") == "1";
  const std::string choice = slc.getString("SLM39");
  // The two boxes share one stored digit: "1" ticks the branch, "2" the head office, "3" both, and
  // "0" or a blank neither. labelChoice() is the reverse and must change together with these two
  // lines.
  e.mailBranch = choice == "1" || choice == "3";
  e.mailHead = choice == "2" || choice == "3";
  return e;
}

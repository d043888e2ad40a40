// Layouts, tags and migration rules of the partner-shop and older customer
// tables.
#include "data/tables/ShopTables.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "common/xModule.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"

namespace data {
namespace {

// The telephones whose digit keys the shop table carries, with their keys.
struct PhoneKeys {
  // Must also be listed in slcNotCarried, or copyTable would carry the old text before deriveShop
  // lays it out again.
  const char* phone;
  // Field that receives all the digits of the number.
  const char* cid;
  // Field that receives the last four digits, for finding a number by its ending.
  const char* lastFour;
};
// An entry here adds two fields to the layout, two tags and two names to the not-carried list, all
// through shopKeyFields. The telephone field itself needs its own place in slcLayout and
// deriveShop.
constexpr PhoneKeys kShopPhones[] = {
    {"SLM12", "CID12", "SLM12N"},    {"SLM13", "CID13", "SLM13N"},
    {"SLM27", "CID27", "SLM27N"},    {"SLM27B", "CID27B", "SLM27BN"},
    {"SLM27C", "CID27C", "SLM27CN"}, {"SLM34", "CID34", "SLM34N"},
    {"SLM34B", "CID34B", "SLM34BN"}, {"SLM34C", "CID34C", "SLM34CN"}};

// All full-digit keys come first, then all four-digit ones. slcLayout and slcTags both append in
// this order, so reordering kShopPhones moves fields and renumbers tags.
std::vector<std::string> shopKeyFields() {
  std::vector<std::string> names;
  for (const PhoneKeys& k : kShopPhones) names.push_back(k.cid);
  for (const PhoneKeys& k : kShopPhones) names.push_back(k.lastFour);
  return names;
}

// Lays the old telephone out again and answers its digits.
xb::Status reformatPhone(CopyRow& r, const char* field, std::string* digits) {
  *digits = DigitsOnly(r.oldTable.getString(field));
  return r.newTable.setString(field, PhoneFormat(*digits));
}

// The digit keys of a telephone, set only for five digits or more.
xb::Status setPhoneKeys(CopyRow& r, const char* phone, const std::string& digits) {
  for (const PhoneKeys& k : kShopPhones) {
    if (std::string_view(k.phone) != phone) continue;
    // A short number leaves both keys blank, and the tag conditions then keep the row out of those
    // indexes. "1234" sets nothing, while "0212345678" sets the full key and "5678".
    if (digits.size() < 5) return xb::Status::ok();
    if (xb::Status s = r.newTable.setString(k.cid, digits); !s) return s;
    return r.newTable.setString(k.lastFour, RightStr(digits, 4));
  }
  return xb::Status::ok();
}

// Passes the digits from the layout step on to the keys, so the formatted number and its keys come
// from the same reading of the old field.
xb::Status carryPhone(CopyRow& r, const char* field) {
  std::string digits;
  if (xb::Status s = reformatPhone(r, field, &digits); !s) return s;
  return setPhoneKeys(r, field, digits);
}

// Runs once per row, after copyTable has carried the plain fields. The address lines have to be
// written before the SLM66 step, which reads them back from the new row.
xb::Status deriveShop(CopyRow& r) {
  xb::Table& o = r.oldTable;
  xb::Table& n = r.newTable;
  // These two have no gate and are handled for every old table. The others join only when their
  // gate passed.
  std::vector<const char*> phones{"SLM27", "SLM34"};
  if (r.passed("SLM12")) phones.push_back("SLM12");
  if (r.passed("SLM13")) phones.push_back("SLM13");
  // The gate of SLM27B decides for SLM34B as well, which has no gate of its own; SLM27C does the
  // same for SLM34C.
  if (r.passed("SLM27B")) phones.insert(phones.end(), {"SLM27B", "SLM34B"});
  if (r.passed("SLM27C")) phones.insert(phones.end(), {"SLM27C", "SLM34C"});
  for (const char* p : phones) {
    if (xb::Status s = carryPhone(r, p); !s) return s;
  }
  std::string digits;
  // Fax numbers are laid out like telephones but get no digit keys.
  for (const char* fax : {"SLM28", "SLM35"}) {
    if (xb::Status s = reformatPhone(r, fax, &digits); !s) return s;
  }

  const std::string line1 = TrimStr(o.getString("SLM22"));
  std::string line2 = TrimStr(o.getString("SLM23"));
  if (!line1.empty() && line2.empty() &&
      fillsSecondAddressLine(
          QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString())) {
    line2 = line1;
  }
  if (xb::Status s = n.setString("SLM22", line1); !s) return s;
  if (xb::Status s = n.setString("SLM23", line2); !s) return s;
  // Whatever isn't "1", a blank included, becomes "2".
  if (xb::Status s = n.setString("SLM54", o.getTrimmed("SLM54") == "1" ? "1" : "2"); !s) return s;
  // Without a character field SLM66 in the old table, the new one stays blank.
  if (!r.passed("SLM66")) return xb::Status::ok();
  // Read from the new row, so a second line filled in above is part of the text too.
  return n.setString("SLM66", RemoveChar(n.getString("SLM22") + n.getString("SLM23") +
                                             n.getString("SLM32") + n.getString("SLM33"),
                                         ' '));
}

// Reads only the old row, so its three steps don't depend on each other's order. At this layout's
// widths the search text takes at most 10 + 3 x 14 + 30 + 10 = 92 characters, within the 94 of
// SLM65.
xb::Status deriveOlderCustomer(CopyRow& r) {
  xb::Table& o = r.oldTable;
  xb::Table& n = r.newTable;
  const std::string search =
      o.getString("SLM01") +
      DigitsOnly(o.getString("SLM27") + o.getString("SLM34") + o.getString("SLM12")) +
      o.getString("SLM24") + o.getString("SLM04");
  const std::string address =
      o.getString("SLM22") + o.getString("SLM23") + o.getString("SLM32") + o.getString("SLM33");
  if (xb::Status s = n.setString("SLM07", NormalizeYear(o.getTrimmed("SLM07"))); !s) return s;
  if (xb::Status s = n.setString("SLM65", RemoveChar(search, ' ')); !s) return s;
  return n.setString("SLM66", RemoveChar(address, ' '));
}

// Fields copyTable must not carry by name. deriveShop sets most of them; SLM24, SLM26 and SLM65
// are not set there and stay blank. The digit keys are listed so that they are computed afresh
// even when the old table has them.
std::vector<std::string> slcNotCarried() {
  std::vector<std::string> names{"SLM12",  "SLM13",  "SLM22", "SLM23", "SLM24", "SLM26",
                                 "SLM27",  "SLM27B", "SLM27C", "SLM28", "SLM34", "SLM34B",
                                 "SLM34C", "SLM35",  "SLM54", "SLM65", "SLM66"};
  for (const std::string& k : shopKeyFields()) names.push_back(k);
  return names;
}

// Positions count from 1 and matter: slcTable opens on tag 3, which is SLM05. A tag inserted
// before it would change the order the table opens in.
std::vector<xb::TagDef> slcTags() {
  std::vector<xb::TagDef> tags{tag("SLM01"),
                               tag("SLM04"),
                               tag("SLM05"),
                               tag("SLC06"),
                               tag("SLM07"),
                               tag("SLM17"),
                               tag("SLM21", "", "!EMPTY(SLM21)"),
                               tag("SLM31", "", "!EMPTY(SLM31)"),
                               tag("SLC08", "", "!EMPTY(SLC08)"),
                               tag("SLC18", "", "!EMPTY(SLC18)")};
  for (const std::string& k : shopKeyFields()) tags.push_back(tag(k, "", "!EMPTY(" + k + ")"));
  tags.push_back(tag("TAG", "DELETED()"));
  return tags;
}

xb::Layout slcLayout() {
  xb::Layout l{C("SLC06", 2),  C("SLC08", 10), C("SLC09", 10), C("SLC11", 12), N("SLC12", 7),
               N("SLC13", 5),  C("SLC14", 40), C("SLC15", 40), C("SLC16", 30), C("SLC17", 20),
               C("SLC18", 10), C("SLC19", 10), C("SLC41", 30), C("SLC42", 30), C("SLC43", 30),
               C("SLC44", 30), C("SLM01", 30), C("SLM04", 10), C("SLM05", 10), C("SLM07", 10),
               C("SLM12", 14), C("SLM13", 14), C("SLM17", 7),  C("SLM21", 7),  C("SLM22", 40),
               C("SLM23", 40), C("SLM24", 1),  C("SLM25", 1),  C("SLM26", 1),  C("SLM27", 14),
               C("SLM27B", 14), C("SLM27C", 14), C("SLM28", 14), C("SLM31", 7), C("SLM32", 40),
               C("SLM33", 40), C("SLM34", 14), C("SLM34B", 14), C("SLM34C", 14), C("SLM35", 14),
               C("SLM39", 1),  C("SLM51", 10), C("SLM52", 10), N("SLM53", 9),  C("SLM54", 1),
               N("SLM55", 2),  N("SLM56", 2),  C("SLM65", 1),  C("SLM66", 100), M("SLM88"),
               C("SLM99", 4)};
  // The prefix decides the width: CID27 gets 13 characters, SLM27N gets the 4 that setPhoneKeys
  // cuts off.
  for (const std::string& k : shopKeyFields()) l.push_back(C(k, k.rfind("CID", 0) == 0 ? 13 : 4));
  return l;
}

}  // namespace

// Compares the whole name, so "Pelmor.exe" matches but "pelmor2.exe" or a name with its folder
// does not. The caller strips the folder first.
bool fillsSecondAddressLine(std::string_view exe) {
  const std::string name = cp949::upperAscii(exe);
  return name == "PELMOR" || name == "PELMOR.EXE";
}

const TableDef& slcTable() {
  // The character gates cover fields that are also in slcNotCarried, so they work only through
  // passed() in deriveShop; the numeric gates steer copyTable directly. The label's bracket stays
  // open because copyTable adds the old file name and the closing one.
  static const TableDef def{"SLC.DBF",
                            slcLayout(),
                            0,
                            slcTags(),
                            3,
                            OpenUse::Shared,
                            {gatesOf('C', {"SLM12", "SLM13", "SLM27B", "SLM27C", "SLM66"}) +
                                 gatesOf('N', {"SLM55", "SLM56"}),
                             slcNotCarried(),
                             deriveShop,
                             cp949::fromUtf8Lossy("업체관리(")}};
  return def;
}

const TableDef& slmTable() {
  // A gated field whose old type letter differs is left blank or 0 instead of being converted. Of
  // the fields not carried, deriveOlderCustomer sets all but SLM99, which stays blank.
  static const TableDef def{
      "SLM.DBF",
      {C("SLM01", 10), C("SLM02", 22), C("SLM03", 2),  C("SLM04", 10), C("SLM05", 10),
       C("SLM06", 2),  C("SLM07", 10), C("SLM08", 14), C("SLM09", 14), C("SLM10", 30),
       C("SLM11", 20), C("SLM12", 14), C("SLM13", 14), C("SLM14", 4),  C("SLM15", 30),
       C("SLM16", 20), C("SLM17", 7),  C("SLM18", 34), C("SLM19", 10), C("SLM20", 10),
       C("SLM21", 7),  C("SLM22", 40), C("SLM23", 40), C("SLM24", 30), C("SLM25", 14),
       C("SLM26", 14), C("SLM27", 14), C("SLM28", 14), C("SLM31", 7),  C("SLM32", 40),
       C("SLM33", 40), C("SLM34", 14), C("SLM35", 14), C("SLM39", 1),  C("SLM41", 30),
       C("SLM42", 20), C("SLM43", 30), C("SLM44", 20), C("SLM51", 10), C("SLM52", 10),
       N("SLM53", 9),  C("SLM54", 1),  N("SLM55", 2),  N("SLM56", 2),  N("SLM57", 9),
       C("SLM65", 94), C("SLM66", 100), M("SLM88"),    C("SLM99", 4)},
      0,
      [] {
        // These tags have no condition, so rows with a blank key are indexed too, unlike the
        // conditional tags of slcTags.
        auto tags = fieldTags({"SLM01", "SLM04", "SLM05", "SLM06", "SLM07", "SLM08", "SLM09",
                               "SLM17", "SLM19", "SLM20", "SLM21", "SLM24", "SLM31"});
        tags.push_back(tag("TAG", "DELETED()"));
        return tags;
      }(),
      1,
      OpenUse::Shared,
      {gatesOf('C', {"SLM18", "SLM19", "SLM20", "SLM51", "SLM52", "SLM54"}) +
           gatesOf('N', {"SLM53", "SLM55", "SLM56", "SLM57"}),
       {"SLM07", "SLM65", "SLM66", "SLM99"},
       deriveOlderCustomer,
       cp949::fromUtf8Lossy("고객관리(")}};
  return def;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(SLC, slcTable)
DATA_TABLE_PROCEDURES_OVER(SLM, slmTable)

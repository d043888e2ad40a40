// Every migration copier, given a row of the current layout with every
// field filled, carries every field the program reads: what it leaves
// blank or rebuilds is named here, field by field, with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/TableDef.h"
#include "data/tables/TableRegistry.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace {

struct Copied {
  std::string name;
  const data::TableDef* def;
  data::TableCreator create;
  data::TableCopier copy;
};

std::vector<Copied> everyCopiedTable() {
  std::vector<Copied> out;
  for (const data::TableEntry& e : data::systemCheckTables())
    out.push_back({data::tableFileOf(e.fileText), e.def, e.create, e.copy});
  out.push_back({"POSTCODE.DBF", &data::postcodeTable(), POSTCODETableCreate, POSTCODETableCopy});
  out.push_back({"COIN/DB202405.DBF", &data::slcoinTable(), SLCOINTableCreate, SLCOINTableCopy});
  out.push_back({"TIME/SL2024.DBF", &data::sltimeTable(), SLTIMETableCreate, SLTIMETableCopy});
  out.push_back({"MONTH/M202405.DBF", &data::drmonTable(), DRMONTableCreate, DRMONTableCopy});
  return out;
}

// A value for field number `i`: up to eleven digits for text (a telephone
// number's length, so that telephone and number keys have something to work
// on), the widest whole number, true, a memo text.
FieldValue fullValue(const xb::FieldDef& f, size_t i) {
  switch (f.type) {
    case 'N': {
      if (f.decimals > 0) return std::string("1.5");
      int64_t v = 0;
      for (int d = 0; d < std::clamp(f.width - 1, 1, 15); ++d) v = v * 10 + 9;
      return v;
    }
    case 'L': return std::string("T");
    case 'M': return "memo of " + f.name;
    default: {
      std::string text;
      for (int j = 0; j < std::min(f.width, 11); ++j) text += char('1' + (i + j) % 9);
      return text;
    }
  }
}

std::string valueOf(const xb::Table& t, const xb::FieldDef& f) {
  switch (f.type) {
    case 'N':
      return f.decimals > 0 ? std::to_string(t.getDouble(f.name)) : std::to_string(t.getInt(f.name));
    case 'L': return t.getBool(f.name) ? "T" : "F";
    case 'M': return t.getMemo(f.name);
    default: return t.getTrimmed(f.name);
  }
}

bool blank(const std::string& v) { return v.empty() || v == "0" || v == "F"; }

// Fields a copier leaves blank, with the reason; every other field holds
// data the program reads and must come back.
const std::map<std::string, const char*>& leftBlank() {
  static const std::map<std::string, const char*> fields = {
      {"DRM.DBF SLM99", "the selection mark: a rebuilt table starts with nothing selected"},
      {"DRS.DBF SLM99", "the selection mark: a rebuilt table starts with nothing selected"},
      {"SLM.DBF SLM99", "the selection mark: a rebuilt table starts with nothing selected"},
      {"DRN.DBF D050304", "no operation writes or reads it"},
      {"SLC.DBF SLM24", "no window writes or reads it"},
      {"SLC.DBF SLM26", "no window writes or reads it"},
      {"SLC.DBF SLM65", "no window writes or reads it"},
  };
  return fields;
}

// Fields a copier rebuilds from the row rather than carries: keys and laid
// out telephones, as the windows build them when a row is saved.
const std::map<std::string, const char*>& rebuilt() {
  static const std::map<std::string, const char*> fields = [] {
    std::map<std::string, const char*> f;
    const char* phone = "a telephone laid out as the card lays it out";
    const char* key = "a key of digits or last four digits of its telephone";
    const char* search = "a search text joined from the row's fields";
    for (const char* n : {"SLM12", "SLM27"}) f[std::string("DRM.DBF ") + n] = phone;
    for (const char* n : {"CID12", "CID27", "SLM12N", "SLM27N", "SLM03"})
      f[std::string("DRM.DBF ") + n] = key;
    for (const char* n : {"SLM55", "SLM56", "SLM66"}) f[std::string("DRM.DBF ") + n] = search;
    f["DRD.DBF CID12"] = key;
    f["DRH.DBF CID12"] = key;
    f["DRN.DBF DRN65"] = search;
    f["SLM.DBF SLM65"] = search;
    f["SLM.DBF SLM66"] = search;
    for (const char* n : {"SLM12", "SLM13", "SLM27", "SLM27B", "SLM27C", "SLM28", "SLM34",
                          "SLM34B", "SLM34C", "SLM35"})
      f[std::string("SLC.DBF ") + n] = phone;
    for (const char* n : {"CID12", "CID13", "CID27", "CID27B", "CID27C", "CID34", "CID34B",
                          "CID34C", "SLM12N", "SLM13N", "SLM27N", "SLM27BN", "SLM27CN", "SLM34N",
                          "SLM34BN", "SLM34CN"})
      f[std::string("SLC.DBF ") + n] = key;
    f["SLC.DBF SLM54"] = "the pay type: \"1\" kept, any other value \"2\"";
    f["SLC.DBF SLM66"] = search;
    return f;
  }();
  return fields;
}

// Runs the table's copier from the table at `from` into a new table at `to`.
void copyInto(const Copied& c, const fs::path& from, const fs::path& to) {
  XB_ASSERT_OK(c.create(to));
  xb::Table old, fresh;
  XB_ASSERT_OK(old.open(from, xb::OpenMode::Exclusive));
  XB_ASSERT_OK(fresh.open(to, xb::OpenMode::Exclusive));
  XB_ASSERT_OK(c.copy(fresh, old));
}

}  // namespace

// A row of the current layout with every field filled: each field comes
// back as it was, or is named above, blank or rebuilt; a rebuilt field
// holds a value that a second copy keeps.
TEST(CopierFullRow, EveryFieldComesBackButThoseNamed) {
  ScriptedMessageBoxes boxes;
  std::set<std::string> named;
  for (const Copied& c : everyCopiedTable()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    XB_ASSERT_OK(c.create(dir / "OLD.DBF"));
    {
      xb::Table old;
      XB_ASSERT_OK(old.open(dir / "OLD.DBF", xb::OpenMode::Exclusive));
      FieldValues row;
      for (size_t i = 0; i < old.layout().size(); ++i)
        row.push_back({old.layout()[i].name, fullValue(old.layout()[i], i)});
      ASSERT_NO_FATAL_FAILURE(addRow(old, row));
    }
    ASSERT_NO_FATAL_FAILURE(copyInto(c, dir / "OLD.DBF", dir / "ONCE.DBF"));
    ASSERT_NO_FATAL_FAILURE(copyInto(c, dir / "ONCE.DBF", dir / "TWICE.DBF"));
    xb::Table old, once, twice;
    XB_ASSERT_OK(old.open(dir / "OLD.DBF"));
    XB_ASSERT_OK(once.open(dir / "ONCE.DBF"));
    XB_ASSERT_OK(twice.open(dir / "TWICE.DBF"));
    if (c.def->copy.startsEmpty) {
      EXPECT_EQ(once.recCount(), 0u);
      continue;
    }
    ASSERT_EQ(once.recCount(), 1u);
    ASSERT_EQ(twice.recCount(), 1u);
    XB_ASSERT_OK(old.goTop());
    XB_ASSERT_OK(once.goTop());
    XB_ASSERT_OK(twice.goTop());
    const std::string table = fs::path(c.name).filename().string();
    for (const xb::FieldDef& f : once.layout()) {
      const std::string key = table + " " + f.name;
      const std::string before = valueOf(old, f), after = valueOf(once, f);
      ASSERT_FALSE(blank(before)) << key;
      if (leftBlank().count(key)) {
        named.insert(key);
        EXPECT_TRUE(blank(after)) << key << ": " << after;
      } else if (rebuilt().count(key)) {
        named.insert(key);
        EXPECT_FALSE(blank(after)) << key << " left blank";
        EXPECT_EQ(valueOf(twice, f), after) << key << " rebuilt differently the second time";
      } else {
        EXPECT_EQ(after, before) << key << " not carried";
      }
    }
  }
  // Every field named above exists in its table.
  for (const auto* list : {&leftBlank(), &rebuilt()})
    for (const auto& [key, reason] : *list) EXPECT_TRUE(named.count(key)) << key << ": " << reason;
}

// Every template the program ships, every placeholder in it filled with the
// widest value its field can hold: each value prints whole in its slot and
// every character of the template stays where the template puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "common/xModuleText.h"
#include "data/tables/BookTables.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/DriverTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TableDef.h"
#include "data/tables/TripTables.h"
#include "platform/CodePage.h"
#include "print/ReportTemplate.h"

namespace {

namespace fs = std::filesystem;

// Text of `width` bytes, Hangul where it fits, so a slot that would cut a
// character in two shows.
std::string text(int width) {
  // A Hangul syllable takes two bytes in CP949. For width 5 the loop adds two syllables and the
  // odd byte is filled with an A, so the result is exactly 5 bytes long.
  std::string out;
  for (int i = 0; i + 2 <= width; i += 2) out += cp949::fromUtf8Lossy("가");
  if (width % 2) out += "A";
  return out;
}

// `digits` nines grouped by thousands, with `decimals` after a point.
std::string number(int digits, int decimals = 0) {
  // The result is longer than the digit count because of the commas: number(7) gives 9,999,999,
  // which is 9 bytes, and number(3, 2) gives 999.99.
  std::string out = GroupThousands(std::string(size_t(digits), '9'));
  if (decimals > 0) out += "." + std::string(size_t(decimals), '9');
  return out;
}

// A sum or total over many rows of an amount field: at least ten digits.
std::string sum(int digits = 7) { return number(std::max(digits, 10)); }
// The default of 7 digits is raised to 10, which gives 9,999,999,999, 13 bytes wide.
const std::string kAmountSum = sum();

// The width of an N field includes the point and the decimals, so they are taken off first: width
// 8 with 2 decimals leaves 5 digits and gives 99,999.99. A type other than N or C gives an empty
// string, which the width test reports as a failure, so a placeholder for such a field needs an
// entry in `others` or kCommon.
std::string widestOfField(const xb::FieldDef& f) {
  if (f.type == 'N') return number(f.width - (f.decimals > 0 ? f.decimals + 1 : 0), f.decimals);
  if (f.type == 'C') return text(f.width);
  return {};
}

// One shipped file and where the widest value of each of its placeholders comes from. widest()
// asks `others` first, then kCommon, then the tables.
struct ShippedTemplate {
  const char* file;
  // The tables whose fields the template's placeholders name, first match
  // taken.
  std::vector<const data::TableDef*> tables;
  // The widest values of placeholders that name no field of those tables
  // or print a field in a form of their own.
  std::map<std::string, std::string> others;
};

// Placeholders every report fills the same way.
const std::map<std::string, std::string> kCommon{
    {".DATE", "2099.12.31"}, {".PG", "999"}, {".SEQ", "9999"}};

// The trip reports sum fare, fare with extra, deposit and shop pay.
std::map<std::string, std::string> tripSums(std::map<std::string, std::string> more) {
  // emplace() leaves a key alone that is already there, so a value passed in by the caller wins
  // over the common one.
  for (const char* key : {".SUM11", ".SUM14", ".SUM23", ".S1124", ".TOT11", ".TOT14", ".TOT23",
                          ".T1124", ".T1423", ".D1124"})
    more.emplace(key, kAmountSum);
  more.emplace(".CNT", "9999");
  more.emplace(".SUM41", "99999");
  more.emplace(".TOT41", "99999");
  return more;
}

// The attendance sheet: a weekday name, a mark and a start and end time per
// day, the driver's number and name, and counts of days.
std::map<std::string, std::string> attendanceSheet(const std::string& title) {
  std::map<std::string, std::string> values{{".TITLE", title},
                                            {".M01", text(10)},
                                            {".M02", text(10)},
                                            {".M03", "9,999"},
                                            {".M04", "9,999"},
                                            {".SUM03", "9,999"},
                                            {".SUM04", "9,999"}};
  for (int day = 1; day <= 31; ++day) {
    // The placeholders carry two digits: day 3 fills .W03, .D03, .S03 and .E03.
    const std::string n = (day < 10 ? "0" : "") + std::to_string(day);
    values[".W" + n] = text(2);
    values[".D" + n] = text(2);
    values[".S" + n] = "23:59";
    values[".E" + n] = "23:59";
  }
  return values;
}

// The list both tests of the template contents walk. A new template needs an entry here or
// EveryFileIsWalked fails. The name must match the file's exactly, upper and lower case included,
// since that test compares the strings. With an empty table list, all placeholders have to be
// found in `others` or kCommon.
std::vector<ShippedTemplate> shippedTemplates() {
  using namespace data;
  const std::string title = text(40);
  return {
      {"DRPRT#01.txt", {&drnTable()}, {{".HEAD", title}}},
      {"DRPRT#02.txt", {&drsTable(), &drmTable()}, {{".HEAD", title}}},
      {"DRPRT#03.txt", {&drhTable()}, tripSums({{".TITLE", title}})},
      {"DRPRT#04.txt",
       {&drmTable()},
       {{".TITLE", title},
        {".SIDO", text(4)},
        {".GUGUN", text(12)},
        {".SUM_SIDO", number(7)},
        {".SUM_GUGUN", number(7)},
        {".SUM_ALL", number(7)}}},
      {"DRPRT#05.txt", {}, attendanceSheet(title)},
      {"DRPRT#39.txt",
       {&drsTable()},
       {{".HEAD", title}, {".DRS77", number(6)}, {".SUM05", number(10)}}},
      {"DRPRT#80.txt", {&drhTable()}, tripSums({{".TITLE", title}, {".DR15", text(5)}})},
      {"DRPRT#81.txt",
       {&drdTable()},
       tripSums({{".TITLE", title}, {".DR15", text(5)}, {".DRD68", text(24)}})},
      {"DRPRT#90.txt",
       {&drhTable()},
       tripSums({{".TITLE", title}, {".DR15", text(5)}, {".DRH68", text(24)}})},
      {"DRPRT#91.txt",
       {&drhTable()},
       {{".TITLE", title},
        {".NAME1", text(10)},
        {".NAME2", text(10)},
        {".CNT1", number(7)},
        {".CNT2", number(7)},
        {".CNTS", number(7)},
        {".COST1", kAmountSum},
        {".COST2", kAmountSum},
        {".COSTS", kAmountSum},
        {".DRH14L", kAmountSum},
        {".DRH14R", kAmountSum},
        {".DRH14S", kAmountSum},
        {".DRH23L", kAmountSum},
        {".DRH23R", kAmountSum},
        {".DRH23S", kAmountSum}}},
      {"DRPRT#92.txt",
       {&drhTable()},
       {{".TITLE", title},
        {".CNT", "9999999999"},
        {".DRH11S", kAmountSum},
        {".DRH14S", kAmountSum},
        {".DRH23S", kAmountSum},
        {".SUMS", kAmountSum}}},
      {"DRPRT#93.txt",
       {},
       tripSums({{".TITLE", title},
                 {".DR02", text(10)},
                 {".DR04", text(10)},
                 {".DR10", text(10)},
                 {".DR11", number(10)},
                 {".DR12", text(14)},
                 {".DR13", text(24)},
                 {".DR14", number(10)},
                 {".DR16", text(10)},
                 {".DR23", number(10)}})},
      {"DRPRT#94.txt",
       {},
       {{".TITLE", title},
        {".CNT", "9999"},
        {".DR02", text(10)},
        {".DR04", text(10)},
        {".DR06", text(12)},
        {".DR10", text(10)},
        {".DR13", text(24)},
        {".DR15", text(5)},
        {".DR21", text(30)}}},
      {"DRPRT#95.txt",
       {},
       tripSums({{".TITLE", title},
                 {".DR02", text(10)},
                 {".DR04", text(10)},
                 {".DR10", text(10)},
                 {".DR11", number(7)},
                 {".DR12", text(14)},
                 {".DR13", text(24)},
                 {".DR14", number(7)},
                 {".DR16", text(10)},
                 {".DR23", number(7)},
                 {".DR40", text(10)},
                 {".SL01", text(10)}})},
      {"DRPRT#A0.txt",
       {&drmTable(), &drsTable()},
       {{".CSLM01", text(10)},
        {".CSLM02", text(26)},
        {".CSLM05", text(10)},
        {".CDRS03", number(6)},
        {".MEMO", text(76)},
        {".H04", text(10)},
        {".H05", text(5)},
        {".H06", text(12)},
        {".H07", text(5)},
        {".H08", text(12)}}},
      {"DRPrt#52.txt", {&drsTable()}, {{".TITLE", title}}},
      {"DRPrt#53.txt", {&drmTable()}, {{".TITLE", title}}},
      {"PLPRT#50.txt", {&data::plTable("PL.DBF")}, {{".TITLE", title}}},
      {"SLPRT#21.txt", {&slcTable()}, {{".MEMO", text(76)}}},
      {"SLPRT#44.txt",
       {},
       {{".TITLE", title},
        {".NO", "9999"},
        {".LST02", text(10)},
        {".LST10", "2099.12.31"},
        {".LST17", number(12)},
        {".LST19", number(12)},
        {".LSTALL", number(12)},
        {".DOC03", text(24)},
        {".DOC04", text(16)},
        {".TOT17", sum(12)},
        {".TOT19", sum(12)},
        {".TOTALL", sum(12)}}},
      {"SLPRT#91.txt",
       {&slcoinTable()},
       {{".HEAD", text(20)},
        {".TLB01", text(12)},
        {".TCNT", number(6)},
        {".HCNT", number(6)},
        {".TLB11", kAmountSum},
        {".TLB12", kAmountSum},
        {".HLB11", kAmountSum},
        {".HLB12", kAmountSum},
        {".HLB13", kAmountSum}}},
      {"SLPRT#C0.TXT", {&slcTable()}, {{".TITLE", title}, {".JUSO", text(80)}}},
      {"SLPRT#C1.TXT",
       {&slcTable()},
       {{".TITLE", title}, {".ADDR1", text(89)}, {".ADDR2", text(89)}}},
      {"slprt#06.txt",
       {},
       {{".TITLE", title},
        {".LST02", text(10)},
        {".LST03", text(30)},
        {".LST04", number(10)},
        {".LST05", number(10)},
        {".LST06", number(10)},
        {".LST07", number(10)},
        {".SUM04", kAmountSum},
        {".SUM05", kAmountSum},
        {".SUM06", kAmountSum},
        {".SUM07", kAmountSum}}},
      {"slprt#92.txt",
       {},
       {{".HEAD", text(20)},
        {".T01", text(12)},
        {".CNT", number(5)},
        {".SCNT", number(5)},
        {".T11", kAmountSum},
        {".T12", kAmountSum},
        {".S11", kAmountSum},
        {".S12", kAmountSum}}},
      {"slprt#93.txt", {&slbankTable()}, {{".HEAD", text(20)}}},
      {"slprt#94.txt",
       {},
       {{".HEAD", text(20)},
        {".T01", text(12)},
        {".CNT", number(5)},
        {".SCNT", number(5)},
        {".T11", kAmountSum},
        {".T12", kAmountSum},
        {".S11", kAmountSum},
        {".S12", kAmountSum}}},
      {"slprt#95.txt", {&sllentTable()}, {{".HEAD", text(20)}}},
      {"slprt#96.txt", {&slcardTable()}, {{".HEAD", text(20)}}},
  };
}

std::vector<std::string> readLines(const fs::path& file) {
  // Binary mode keeps the CP949 bytes as they are, so an index into a line is its byte column. A
  // file that cannot be opened gives no lines at all, which the width test catches.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline() leaves the CR of a CRLF ending in place. It would count as template text or as a
    // word of its own, and a blank line would no longer be seen as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The placeholders written in a line, each with its column.
std::vector<std::pair<size_t, std::string>> placeholders(const std::string& line) {
  // The match takes as many characters as it can, so .DRH14L is one key and not .DRH14 followed by
  // an L. A point before a digit or a small letter starts no placeholder.
  static const std::regex key(R"(\.[A-Z][A-Z0-9_]*)");
  std::vector<std::pair<size_t, std::string>> out;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator();
       ++it) {
    // Has the shape of a placeholder but is markup and gets no value. Left out here, it counts as
    // template text, which must stay in its column.
    if (it->str() == ".FCUT") continue;
    out.emplace_back(size_t(it->position()), it->str());
  }
  return out;
}

std::string widest(const ShippedTemplate& t, const std::string& key) {
  // First, so that a report which prints a field in a form of its own can override the width from
  // the table.
  if (auto it = t.others.find(key); it != t.others.end()) return it->second;
  if (auto it = kCommon.find(key); it != kCommon.end()) return it->second;
  for (const data::TableDef* table : t.tables)
    for (const xb::FieldDef& f : table->layout)
      if ("." + f.name == key) return widestOfField(f);
  // Empty stands for "not known"; the width test turns it into a failure that names the key.
  return {};
}

fs::path shippedFolder() { return REPORTS_TEMPLATE_DIR; }

// Covers one direction, a file in the folder that has no entry. The other one, an entry without a
// file, ends at the check for empty lines in the next test.
TEST(ShippedTemplateWidths, EveryFileIsWalked) {
  std::set<std::string> walked;
  for (const ShippedTemplate& t : shippedTemplates()) walked.insert(t.file);
  for (const auto& entry : fs::directory_iterator(shippedFolder()))
    EXPECT_TRUE(walked.count(entry.path().filename().string()))
        << entry.path().filename().string() << " is shipped but not walked";
}

// Fills each template line once with the widest values of all its placeholders together, so that a
// value too wide for its slot shows up in its neighbours too. Two checks follow: every value is
// found whole at its placeholder's column, and the characters outside the slots have not moved.
TEST(ShippedTemplateWidths, WidestValuesPrintWholeAndKeepTheTemplate) {
  for (const ShippedTemplate& t : shippedTemplates()) {
    const std::vector<std::string> lines = readLines(shippedFolder() / t.file);
    // An ASSERT ends the whole test here, so the templates after a missing or empty one are not
    // checked in that run.
    ASSERT_FALSE(lines.empty()) << t.file;
    for (size_t n = 0; n < lines.size(); ++n) {
      const std::string& line = lines[n];
      const auto keys = placeholders(line);
      if (keys.empty()) continue;
      std::vector<TemplateValue> pairs;
      std::set<std::string> seen;
      for (const auto& [pos, key] : keys) {
        const std::string value = widest(t, key);
        if (value.empty()) {
          ADD_FAILURE() << t.file << " line " << n + 1 << ": no widest value for " << key;
          continue;
        }
        // A placeholder that occurs twice in a line is handed over once, while the loop over the
        // slots below still checks both places.
        if (seen.insert(key).second) pairs.emplace_back(key, value);
      }
      const std::string filled = FillTemplateLine(line, pairs);
      // Template lines are CP949; they are turned into UTF-8 for the failure messages.
      const std::string shown = cp949::toQString(line).toStdString();
      // Each value whole at its placeholder's column.
      std::vector<bool> inSlot(line.size(), false);
      for (const auto& [pos, key] : keys) {
        const std::string value = widest(t, key);
        // Compares exactly as many bytes as the value has. A value that was cut, or pushed aside
        // by one before it, differs here.
        EXPECT_EQ(filled.substr(pos, value.size()), value)
            << t.file << " line " << n + 1 << ": " << key << " (" << value.size()
            << " bytes) does not fit: " << cp949::toQString(filled).toStdString();
        // A slot is as wide as the longer of key and value. .SUM11 has 6 bytes and its value 13,
        // so 13 columns are left out of the next check; .SUM41 has 6 and its value 5, so 6 are.
        // The value may run past the end of the template line, hence the bound.
        for (size_t i = pos; i < pos + std::max(key.size(), value.size()) && i < line.size(); ++i)
          inSlot[i] = true;
      }
      // Every character of the template outside the slots where it was.
      for (size_t i = 0; i < line.size(); ++i) {
        // Blanks are passed over, since only a printed character can show that text has moved.
        if (inSlot[i] || line[i] == ' ') continue;
        // The filled line may be shorter than the template, so its length is tested before the
        // byte is read.
        if (i >= filled.size() || filled[i] != line[i]) {
          ADD_FAILURE() << t.file << " line " << n + 1 << ": template text moved at column " << i
                        << ": " << shown;
          // One shift would displace all the characters after it, so one report per line is
          // enough.
          break;
        }
      }
    }
  }
}

// Where the words of a line begin.
std::vector<size_t> wordColumns(const std::string& line) {
  std::vector<size_t> out;
  // Going byte by byte works for CP949 because neither byte of a Hangul character can equal a
  // blank.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) out.push_back(i);
  return out;
}

// True for an empty line as well, since nothing is found in it.
bool ruleOrBlank(const std::string& line) {
  return line.find_first_not_of("=- ") == std::string::npos;
}

// A record line of placeholders under a heading line of as many words:
// each heading begins at its value's column or right of it, never over
// the column before.
TEST(ShippedTemplateHeadings, EveryHeadingStandsOverItsValue) {
  size_t checked = 0;
  for (const ShippedTemplate& t : shippedTemplates()) {
    const std::vector<std::string> lines = readLines(shippedFolder() / t.file);
    // Starts at the second line, because a record line needs a line above it to hold the headings.
    for (size_t n = 1; n < lines.size(); ++n) {
      const auto keys = placeholders(lines[n]);
      // Takes lines with at least three placeholders and no other words. Fixed text in between
      // would make the word count larger than the key count, and headings could no longer be
      // paired with values by index.
      if (keys.size() < 3 || keys.size() != wordColumns(lines[n]).size()) continue;
      // Climbs over rules and blank lines to the nearest line with text. It stops at index 0 at
      // the latest, which also keeps the unsigned index from wrapping; if that line is no heading,
      // the word count below usually differs and the record is skipped.
      size_t above = n - 1;
      while (above > 0 && ruleOrBlank(lines[above])) --above;
      const std::vector<size_t> headings = wordColumns(lines[above]);
      if (headings.size() != keys.size()) continue;
      ++checked;
      for (size_t i = 0; i < keys.size(); ++i) {
        // The range ends where the next value begins: with values at 4 and 16, the first heading
        // may start at columns 4 to 15. The last value has no neighbour, so its limit is 8 past
        // the line's end; under a 60-byte line the heading may start at column 67 at most.
        const size_t next = i + 1 < keys.size() ? keys[i + 1].first : lines[n].size() + 8;
        EXPECT_TRUE(headings[i] >= keys[i].first && headings[i] < next)
            << t.file << " line " << above + 1 << ": heading " << i + 1 << " at column "
            << headings[i] << ", its value " << keys[i].second << " at " << keys[i].first << ": "
            << cp949::toQString(lines[above]).toStdString();
      }
    }
  }
  // The filters above skip lines silently, so without this minimum the test would pass even if no
  // heading had been compared.
  EXPECT_GE(checked, 12u);
}

}  // namespace

// The office's other xBase engine reads the indexes this engine writes:
// hbnsx (a program on that engine, beside the repository) checks every tag
// of tables made and filled here, then appends and changes rows through
// that engine, and this engine still finds every row by a seek of its own
// key on every tag. Skipped where hbnsx is not installed. The folder check
// (scripts/hbnsx-check.sh) is tested on that engine's own tables too.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "OtherEngineTool.h"
#include "StatusAssertions.h"
#include "TableFixture.h"
#include "TempDir.h"
#include "platform/table/Expression.h"

namespace otherengine {

namespace fs = std::filesystem;

// Every live row that a tag holds is found by a seek of its own key (on a
// unique tag: its key is found, unless a deleted row holds that key). The
// key and FOR condition are computed as the tag declares them. Answers the
// first row not found, empty when every one is.
std::string seekEveryRow(xb::Table& t) {
  for (int tag = 1; tag <= t.tagCount(); ++tag) {
    const xb::TagDef def = t.tag(tag);
    xb::Expression key, condition;
    xb::Status s = xb::Expression::compile(def.key, t.layout(), &key);
    if (s && !def.condition.empty()) {
      s = xb::Expression::compile(def.condition, t.layout(), &condition);
    }
    if (!s) return def.name + ": " + s.message().toStdString();
    // Each row's key, read in natural order.
    std::vector<std::pair<uint32_t, std::string>> live;
    t.setOrder(0);
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      s = t.goTo(r);
      if (!s) return s.message().toStdString();
      const std::string row = t.rowBytes();
      if (!condition.isEmpty() && !condition.test(row.data())) continue;
      if (!t.deleted()) live.push_back({r, key.key(row.data())});
    }
    t.setOrder(tag);
    for (const auto& [r, k] : live) {
      s = t.seek(k, false);
      if (!s) return s.message().toStdString();
      if (def.unique) {
        // A unique key may be left without a row (onlyUniqueKeysLeftOut());
        // one found is the key sought.
        if (t.found() && key.key(t.rowBytes().data()) != k) {
          return def.name + ": the seek of row " + std::to_string(r) + "'s key lands elsewhere";
        }
        continue;
      }
      // Past the rows of the same key before it.
      while (s && t.found() && !t.eof() && t.recNo() != r && key.key(t.rowBytes().data()) == k) {
        s = t.skip(1);
      }
      if (!s || t.eof() || t.recNo() != r) {
        return def.name + ": row " + std::to_string(r) + " not found by its key '" + k + "'";
      }
    }
  }
  t.setOrder(0);
  return {};
}

// A name the other engine upper-cases as this one does: that engine, on
// its default code page, upper-cases byte by byte, trail bytes included.
void keepNamesBothEnginesUpperAlike(xb::Table& t) {
  for (uint32_t r = 1; r <= t.recCount(); ++r) {
    XB_ASSERT_OK(t.goTo(r));
    const std::string name = t.getString("NAME");
    bool trailLetter = false;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
      if (uint8_t(name[i]) < 0x81) continue;
      trailLetter = trailLetter || std::isalpha(uint8_t(name[i + 1]));
      ++i;
    }
    if (!trailLetter) continue;
    XB_ASSERT_OK(t.lock());
    XB_ASSERT_OK(t.setString("NAME", "Kim"));
    XB_ASSERT_OK(t.commit());
    XB_ASSERT_OK(t.unlock());
  }
}

// A table of every kind of tag with `rows` rows appended, changed,
// deleted and recalled at random.
void makeEveryKind(const fs::path& dbf, int rows, unsigned seed, bool withUnique) {
  XB_ASSERT_OK(indexref::createTagged(dbf, withUnique));
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  std::mt19937 gen(seed);
  while (t.recCount() < uint32_t(rows)) XB_ASSERT_OK(indexref::writeAtRandom(t, gen));
  keepNamesBothEnginesUpperAlike(t);
}

class OtherEngineReadsIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(hbnsxTool())) GTEST_SKIP() << "no hbnsx at " << hbnsxTool();
  }

  // One tree page per tag, trees of several levels, and memo texts beside
  // the tags.
  std::vector<fs::path> makeTables(bool withUnique) {
    makeEveryKind(dir / "SMALL.DBF", 40, 1, withUnique);
    makeEveryKind(dir / "EVERY.DBF", 3000, 2, withUnique);
    tabletest::makeTrips(dir / "TRIPS.DBF",
                         {{"NO", "NO", "", false, false},
                          {"DAYDRV", "DAY+DRV", "", false, false},
                          {"FARE", "FARE", "FARE > 0", true, false}},
                         {{"         1", "2024.03.01", "09:00", "KIM", 10, "first"},
                          {"         2", "2024.03.01", "09:30", "LEE", 0, ""},
                          {"         3", "2024.02.28", "23:59", "PARK", 7000, "late"}});
    return {dir / "SMALL.DBF", dir / "EVERY.DBF", dir / "TRIPS.DBF"};
  }

  TempDir dir;
};

TEST_F(OtherEngineReadsIndex, ItChecksEveryTagOfTablesMadeHere) {
  for (const fs::path& dbf : makeTables(true)) {
    const Answer answer = runHbnsx(dbf);
    EXPECT_TRUE(answer.ok) << dbf.filename() << ":\n" << answer.text;
  }
}

// Whether every problem the other engine told of after its own writes is
// a unique key it left without a row: it adds no key a unique tag holds and
// hands no key whose row it moved away to another row, so a row of such a
// key is not found by it (its own rule, which this engine keeps too).
bool onlyUniqueKeysLeftOut(const Answer& answer) {
  std::istringstream lines(answer.text);
  std::string line;
  while (std::getline(lines, line)) {
    const bool told = line.rfind("UCODE: row ", 0) == 0 &&
                      line.find(" not found by its key ") != std::string::npos;
    if (!told && line.rfind("FAIL problems=", 0) != 0 && line.rfind("OK ", 0) != 0) return false;
  }
  return true;
}

// The tables of every kind are made without their unique tag here: that
// engine's own writes break a unique tag's order once it holds a few hundred
// keys, also on a tag it filled itself from empty (every page but the empty
// root its own), so a unique tag it wrote tells nothing of this engine.
TEST_F(OtherEngineReadsIndex, EveryRowItWritesIsFoundHere) {
  for (const fs::path& dbf : makeTables(false)) {
    const Answer answer = runHbnsx(dbf, "write 200");
    EXPECT_TRUE(answer.ok || onlyUniqueKeysLeftOut(answer))
        << dbf.filename() << " write 200:\n" << answer.text;
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    EXPECT_EQ(seekEveryRow(t), "") << dbf.filename();
  }
  // The tables of every kind: every order against the reference too.
  for (const char* name : {"SMALL.DBF", "EVERY.DBF"}) {
    xb::Table t;
    XB_ASSERT_OK(t.open(dir / name));
    std::vector<indexref::Row> rows;
    XB_ASSERT_OK(indexref::readRows(t, &rows));
    std::mt19937 gen(5);
    indexref::Effort effort;
    effort.withUnique = false;
    EXPECT_EQ(indexref::compareAllTags(t, rows, gen, effort), "") << name;
  }
}

TEST(HbnsxCheckScript, PassesTheOtherEnginesTablesAndFailsOnADamagedIndex) {
  if (!fs::exists(hbnsxTool())) GTEST_SKIP() << "no hbnsx at " << hbnsxTool();
  TempDir dir;
  for (const char* name : {"HBCUST.DBF", "HBCUST.NSX", "HBCUST.SMT", "HBDRL.DBF", "HBDRL.NSX"}) {
    fs::copy_file(fs::path(PELMOR_FIXTURES_DIR) / "other-engine" / name, dir / name);
  }
  // A table without an index is left out.
  XB_ASSERT_OK(xb::createTable(dir / "PLAIN.DBF", {{"A", 'C', 4, 0}}, 1));
  const std::string check = "HBNSX='" + hbnsxTool().string() + "' bash '" +
                            (repository() / "scripts" / "hbnsx-check.sh").string() + "' '" +
                            dir.path().string() + "'";
  std::string text;
  EXPECT_EQ(run(check, &text), 0) << text;
  EXPECT_NE(text.find("HBCUST.DBF: OK"), std::string::npos) << text;
  EXPECT_NE(text.find("HBDRL.DBF: OK"), std::string::npos) << text;
  EXPECT_EQ(text.find("PLAIN.DBF"), std::string::npos) << text;

  writeFile(dir / "HBDRL.NSX", std::string(1024, 'x'));
  text.clear();
  EXPECT_EQ(run(check, &text), 1) << text;
  EXPECT_NE(text.find("HBDRL.DBF: FAIL"), std::string::npos) << text;
  EXPECT_NE(text.find("HBCUST.DBF: OK"), std::string::npos) << text;
}

}  // namespace otherengine

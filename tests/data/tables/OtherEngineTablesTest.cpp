// Tables another xBase engine wrote (its NSX index and SMT memo files), as an
// office brings them from an older installation: every field of every row
// reads as that engine left it, and the open procedure puts our own index
// in place of its index file.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(PELMOR_FIXTURES_DIR) / "other-engine";

QJsonObject expectedTables() {
  QFile f(QString::fromStdString((kFixtures / "expected.json").string()));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << (kFixtures / "expected.json");
  return QJsonDocument::fromJson(f.readAll()).object();
}

// The fixture's files of `table` copied into `dir`, writable like a data folder.
fs::path copyTable(const TempDir& dir, const std::string& table) {
  for (const char* ext : {".DBF", ".NSX", ".SMT"}) {
    fs::path from = kFixtures / (table + ext);
    if (!fs::exists(from)) continue;
    fs::copy_file(from, dir / (table + ext));
    fs::permissions(dir / (table + ext), fs::perms::owner_read | fs::perms::owner_write);
  }
  return dir / (table + ".DBF");
}

// The description the open procedure gets: the layout the file holds and
// one tag per expected tag name, keyed on the field of that name.
data::TableDef describe(const std::string& file, const QJsonObject& table) {
  data::TableDef def;
  def.fileName = file;
  for (const QJsonValue& f : table["fields"].toArray()) {
    QJsonArray a = f.toArray();
    def.layout.push_back({a[0].toString().toStdString(), char(a[1].toString().at(0).toLatin1()),
                          a[2].toInt(), a[3].toInt()});
  }
  for (const QJsonValue& t : table["tags"].toArray()) def.tags.push_back(data::tag(t.toString().toStdString()));
  return def;
}

std::string utf8(const std::string& cp949Text) { return cp949::toQString(cp949Text).toStdString(); }

TEST(OtherEngineTables, FixturesArePresent) {
  ASSERT_TRUE(fs::exists(kFixtures / "HBCUST.DBF")) << "the other engine's tables are missing: "
                                                    << kFixtures;
}

TEST(OtherEngineTables, EveryFieldOfEveryRowReadsAsWritten) {
  const QJsonObject expected = expectedTables();
  ASSERT_EQ(expected.size(), 2);
  for (const QString& file : expected.keys()) {
    SCOPED_TRACE(file.toStdString());
    const QJsonObject table = expected[file].toObject();
    TempDir dir;
    const fs::path dbf = copyTable(dir, file.chopped(4).toStdString());
    const data::TableDef def = describe(file.toStdString(), table);
    xb::Table t;
    XB_ASSERT_OK(data::openTableFile(def, t, dbf));
    ASSERT_EQ(t.layout().size(), def.layout.size());
    for (size_t i = 0; i < def.layout.size(); ++i) {
      EXPECT_EQ(t.layout()[i].name, def.layout[i].name);
      EXPECT_EQ(t.layout()[i].type, def.layout[i].type);
      EXPECT_EQ(t.layout()[i].width, def.layout[i].width);
    }
    const QJsonArray rows = table["rows"].toArray();
    ASSERT_EQ(t.recCount(), uint32_t(rows.size()));
    for (const QJsonValue& v : rows) {
      const QJsonObject row = v.toObject();
      XB_ASSERT_OK(t.goTo(uint32_t(row["recno"].toInt())));
      SCOPED_TRACE("row " + std::to_string(t.recNo()));
      EXPECT_EQ(t.deleted(), row["deleted"].toBool());
      for (const xb::FieldDef& f : def.layout) {
        const QJsonValue want = row[QString::fromStdString(f.name)];
        switch (f.type) {
          case 'N':
            EXPECT_EQ(t.getInt(f.name), want.toInt()) << f.name;
            break;
          case 'M': {
            std::string memo;
            XB_EXPECT_OK(t.readMemo(f.name, &memo));
            EXPECT_EQ(utf8(memo), want.toString().toStdString()) << f.name;
            break;
          }
          default:
            EXPECT_EQ(utf8(t.getTrimmed(f.name)), want.toString().toStdString()) << f.name;
        }
      }
    }
  }
}

TEST(OtherEngineTables, TheirIndexFileIsKeptWithWorkingTags) {
  const QJsonObject expected = expectedTables();
  for (const QString& file : expected.keys()) {
    SCOPED_TRACE(file.toStdString());
    TempDir dir;
    const fs::path dbf = copyTable(dir, file.chopped(4).toStdString());
    const std::string foreignIndex = readFile(data::indexPathOf(dbf));
    const data::TableDef def = describe(file.toStdString(), expected[file].toObject());
    xb::Table t;
    XB_ASSERT_OK(data::openTableFile(def, t, dbf));
    EXPECT_TRUE(t.hasIndexFile());
    // Their index is in the layout both engines read: used as it is.
    EXPECT_EQ(readFile(data::indexPathOf(dbf)), foreignIndex);
    // SLM05 is the first tag and the order the open leaves.
    XB_ASSERT_OK(t.seek("        12"));
    ASSERT_TRUE(t.found());
    EXPECT_EQ(utf8(t.getTrimmed("SLM01")), "박민수 \"따옴표\"");
    if (def.tags.size() > 1) {
      ASSERT_TRUE(t.setOrder(std::string_view("SLM01")));
      XB_ASSERT_OK(t.seek(cp949::fromUtf8Lossy("마지막")));
      ASSERT_TRUE(t.found());
      EXPECT_EQ(t.getInt("DRS07"), 42);
    }
    // Kept for the next open: the same tags without a rebuild.
    t.close();
    const std::string ours = readFile(data::indexPathOf(dbf));
    XB_ASSERT_OK(data::openTableFile(def, t, dbf));
    EXPECT_EQ(readFile(data::indexPathOf(dbf)), ours);
  }
}

TEST(OtherEngineTables, MemosWrittenHereKeepTheirMemosReadable) {
  TempDir dir;
  const fs::path dbf = copyTable(dir, "HBCUST");
  const data::TableDef def = describe("HBCUST.DBF", expectedTables()["HBCUST.DBF"].toObject());
  xb::Table t;
  XB_ASSERT_OK(data::openTableFile(def, t, dbf));
  XB_ASSERT_OK(t.goTo(2));
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.setMemo("MEMO1", cp949::fromUtf8Lossy("새 메모")));
  XB_ASSERT_OK(t.unlock());
  t.close();
  XB_ASSERT_OK(data::openTableFile(def, t, dbf));
  XB_ASSERT_OK(t.goTo(2));
  EXPECT_EQ(utf8(t.getMemo("MEMO1")), "새 메모");
  XB_ASSERT_OK(t.goTo(6));
  EXPECT_EQ(utf8(t.getMemo("MEMO1")), "마지막 고객");
  // The memo went where the other engine's header says the free blocks
  // begin, and the header moved on past it.
  const std::string m = readFile(dir / "HBCUST.SMT");
  EXPECT_EQ(m.substr(67 * 16, 7), cp949::fromUtf8Lossy("새 메모"));
  EXPECT_EQ(uint8_t(m[0]), 68);
}

}  // namespace

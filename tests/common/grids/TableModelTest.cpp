// The cursor-backed grid model: rows under order, filter and scope, reads
// far apart, refresh after other writers, record-number mapping, formats.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/grids/TableModel.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

// NAME runs backwards against the record number, so the name tag's order
// differs from the natural one; KIND alternates A, B, C.
struct TableModelTest : ::testing::Test {
  TempDir dir;
  std::filesystem::path dbf = dir / "T.DBF";
  xb::Table table;

  void create(int rows) {
    const xb::Layout layout = {{"NAME", 'C', 10}, {"KIND", 'C', 1}, {"AMOUNT", 'N', 12, 2}};
    ASSERT_TRUE(xb::createTable(dbf, layout, 3).isOk());
    {
      xb::Table t;
      ASSERT_TRUE(t.open(dbf, xb::OpenMode::Exclusive).isOk());
      ASSERT_TRUE(t.indexTag({"BYNAME", "NAME", "", false, false}).isOk());
      ASSERT_TRUE(t.lockTable().isOk());
      for (int i = 1; i <= rows; ++i) append(t, i);
      ASSERT_TRUE(t.unlock().isOk());
    }
    ASSERT_TRUE(table.open(dbf).isOk());
  }
  static std::string nameOf(int recNo) {
    char name[16];
    std::snprintf(name, sizeof name, "N%06d", 1000000 - recNo);
    return name;
  }
  static void append(xb::Table& t, int recNo, const std::string& name = {}) {
    addRow(t, {{"NAME", name.empty() ? nameOf(recNo) : name},
               {"KIND", std::string(1, char('A' + recNo % 3))},
               {"AMOUNT", recNo * 1000}});
  }

  static std::vector<TableColumn> columns() {
    return {{"NAME", QStringLiteral("이름")},
            {"AMOUNT", QStringLiteral("금액"), 12, WidthUnit::Characters, Qt::AlignRight,
             formatNumber}};
  }
  // The record numbers the cursor shows, walked on a second cursor with the
  // same order, filter and scope.
  std::vector<uint32_t> walk(const char* order, const char* filter) {
    xb::Table t;
    EXPECT_TRUE(t.open(dbf).isOk());
    t.setOrder(std::string_view(order));
    EXPECT_TRUE(t.setFilter(filter).isOk());
    std::vector<uint32_t> rows;
    for (xb::Status s = t.goTop(); s && !t.eof(); s = t.skip(1)) rows.push_back(t.recNo());
    return rows;
  }
  static QString cell(const TableModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
  }
};

TEST_F(TableModelTest, RowsAreTheVisibleRowsOfTheOrderAndFilter) {
  create(200);
  table.setOrder("BYNAME");
  ASSERT_TRUE(table.setFilter("KIND = 'A'").isOk());
  TableModel model(table, columns());
  EXPECT_EQ(model.rowCount(), 0);  // nothing before the first refresh
  model.refresh();
  const std::vector<uint32_t> expected = walk("BYNAME", "KIND = 'A'");
  ASSERT_EQ(model.rowCount(), int(expected.size()));
  ASSERT_EQ(expected.size(), 66u);
  for (int row = 0; row < model.rowCount(); ++row) {
    ASSERT_EQ(model.recNo(row), expected[size_t(row)]) << row;
    ASSERT_EQ(cell(model, row, 0), QString::fromLatin1(nameOf(int(expected[size_t(row)]))));
  }
  // Newest record first: the name tag runs against the record numbers.
  EXPECT_GT(model.recNo(0), model.recNo(1));
}

TEST_F(TableModelTest, RowsFarApartInAnyOrderMatchAWalk) {
  // More rows than the model keeps cached, so blocks are dropped and found
  // again from the rows read before.
  create(2500);
  table.setOrder("BYNAME");
  ASSERT_TRUE(table.setFilter("KIND <> 'B'").isOk());
  TableModel model(table, columns());
  model.refresh();
  const std::vector<uint32_t> expected = walk("BYNAME", "KIND <> 'B'");
  ASSERT_EQ(model.rowCount(), int(expected.size()));
  std::vector<int> order = {0, model.rowCount() - 1, model.rowCount() / 2, 1, 1000, 999, 64, 63};
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) order.push_back(int(random() % uint32_t(model.rowCount())));
  for (int row : order) {
    ASSERT_EQ(model.recNo(row), expected[size_t(row)]) << row;
    ASSERT_EQ(cell(model, row, 0), QString::fromLatin1(nameOf(int(expected[size_t(row)])))) << row;
  }
}

TEST_F(TableModelTest, RefreshShowsARowAnotherCursorCommitted) {
  create(100);
  table.setOrder("BYNAME");
  TableModel model(table, columns());
  model.refresh();
  ASSERT_EQ(cell(model, 0, 0), QString::fromLatin1(nameOf(100)));

  xb::Table other;
  ASSERT_TRUE(other.open(dbf).isOk());
  append(other, 101, "A");  // sorts first
  ASSERT_TRUE(other.unlock().isOk());
  EXPECT_EQ(model.rowCount(), 100);  // the picture stays until refresh
  EXPECT_EQ(cell(model, 0, 0), QString::fromLatin1(nameOf(100)));

  model.refresh();
  EXPECT_EQ(model.rowCount(), 101);
  EXPECT_EQ(cell(model, 0, 0), "A");
  EXPECT_EQ(model.recNo(0), 101u);
  EXPECT_EQ(model.recNo(1), 100u);
}

TEST_F(TableModelTest, ADeletedRowDisappearsAfterRefresh) {
  create(300);
  TableModel model(table, columns());
  model.refresh();
  ASSERT_EQ(model.recNo(150), 151u);
  ASSERT_EQ(model.recNo(299), 300u);

  xb::Table other;
  ASSERT_TRUE(other.open(dbf).isOk());
  ASSERT_TRUE(other.goTo(151).isOk());
  ASSERT_TRUE(other.lock().isOk());
  ASSERT_TRUE(other.deleteRecord().isOk());
  ASSERT_TRUE(other.commit().isOk());
  ASSERT_TRUE(other.unlock().isOk());

  model.refresh();
  EXPECT_EQ(model.rowCount(), 299);
  EXPECT_EQ(model.recNo(150), 152u);
  EXPECT_EQ(model.recNo(149), 150u);
  EXPECT_EQ(model.rowOf(151), -1);
  EXPECT_EQ(model.rowOf(152), 150);
}

TEST_F(TableModelTest, ARecordDeletedAfterItWasReadIsNeverShownAgain) {
  // Rows read before are where later reads start from; one of them deleted
  // meanwhile by another writer must not come back on the screen.
  create(1500);
  TableModel model(table, columns());
  model.refresh();
  for (int row = 0; row < 1500; row += 64) (void)model.recNo(row);  // drops the first blocks
  xb::Table other;
  ASSERT_TRUE(other.open(dbf).isOk());
  ASSERT_TRUE(other.goTo(129).isOk());  // the first row of the third block
  ASSERT_TRUE(other.lock().isOk());
  ASSERT_TRUE(other.deleteRecord().isOk());
  ASSERT_TRUE(other.unlock().isOk());

  EXPECT_EQ(model.recNo(128), 130u);  // the old picture, one row short
  EXPECT_EQ(model.recNo(127), 128u);
  model.refresh();
  EXPECT_EQ(model.rowCount(), 1499);
  EXPECT_EQ(model.recNo(128), 130u);
  EXPECT_EQ(model.recNo(1498), 1500u);
}

TEST_F(TableModelTest, RecordNumbersAndRowsMapBothWays) {
  create(500);
  table.setOrder("BYNAME");
  ASSERT_TRUE(table.setFilter("KIND = 'C'").isOk());
  const std::vector<uint32_t> expected = walk("BYNAME", "KIND = 'C'");
  TableModel model(table, columns());
  model.refresh();
  struct Case {
    uint32_t recNo;
    int row;  // -1: not shown
  };
  const std::vector<Case> cases = {
      {expected.front(), 0},
      {expected.back(), int(expected.size()) - 1},
      {expected[100], 100},
      {3, -1},    // KIND 'A': filtered out
      {0, -1},    // no record
      {501, -1},  // past the end
  };
  for (const Case& c : cases) {
    TableModel fresh(table, columns());  // nothing cached: the engine is asked
    fresh.refresh();
    EXPECT_EQ(fresh.rowOf(c.recNo), c.row) << c.recNo;
    EXPECT_EQ(model.rowOf(c.recNo), c.row) << c.recNo;
    if (c.row >= 0) {
      EXPECT_EQ(model.recNo(c.row), c.recNo);
    }
  }
  EXPECT_EQ(model.recNo(-1), 0u);
  EXPECT_EQ(model.recNo(model.rowCount()), 0u);
}

TEST_F(TableModelTest, ScopeLimitsTheRows) {
  create(120);
  table.setOrder("BYNAME");
  table.setScope("N999900", "N999909");  // records 91..100
  TableModel model(table, columns());
  model.refresh();
  ASSERT_EQ(model.rowCount(), 10);
  EXPECT_EQ(model.recNo(0), 100u);
  EXPECT_EQ(model.recNo(9), 91u);
  EXPECT_EQ(model.rowOf(90), -1);
}

TEST_F(TableModelTest, AnEmptyOrClosedTableShowsNoRows) {
  create(0);
  TableModel model(table, columns());
  model.refresh();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.recNo(0), 0u);
  EXPECT_EQ(model.rowOf(1), -1);
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
  table.close();
  model.refresh();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.rowOf(1), -1);
}

TEST_F(TableModelTest, ColumnsGiveCaptionsAlignmentsWidthsAndRowFormats) {
  create(3);
  std::vector<TableColumn> cols = columns();
  cols.push_back({"", QStringLiteral("합"), 90, WidthUnit::Pixels, Qt::AlignLeft,
                  [](std::string_view, const xb::Table& row) {
                    return QString::fromLatin1(row.getTrimmed("KIND") + "/" +
                                               std::to_string(row.recNo()));
                  }});
  TableModel model(table, cols);
  model.refresh();
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "이름");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "합");
  EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight);
  EXPECT_EQ(cell(model, 1, 1), "2,000.00");
  EXPECT_EQ(cell(model, 1, 2), "C/2");

  QTableView view;
  view.setModel(&model);
  model.applyColumnWidths(view);
  EXPECT_EQ(view.columnWidth(2), 90);
  // Sized for the widest value the field holds, not the average character:
  // the name column left at the default width shows ten digits of its
  // field, the amount column 999,999,999.
  const QFontMetrics metrics(view.font());
  EXPECT_GT(view.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("8888888888")));
  EXPECT_GT(view.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("999,999,999")));
}

// A text column shows its field whole up to an address of 40 bytes, as
// digits or as Hangul, whichever is wider; a longer text shows its start
// at the width the column asks for.
TEST(TextColumnWidths, AddressesShowWholeLongerTextsTheirStart) {
  TempDir dir;
  const xb::Layout layout = {{"NAME", 'C', 10}, {"ADDRESS", 'C', 40}, {"KEYS", 'C', 70}};
  ASSERT_TRUE(xb::createTable(dir / "A.DBF", layout, 3).isOk());
  xb::Table table;
  ASSERT_TRUE(table.open(dir / "A.DBF").isOk());
  TableModel model(table, {{"NAME", QStringLiteral("이름")},
                           {"ADDRESS", QStringLiteral("주소")},
                           {"KEYS", QStringLiteral("검색어"), 12}});
  model.refresh();
  QTableView view;
  view.setModel(&model);
  model.applyColumnWidths(view);
  const QFontMetrics metrics(view.font());
  const struct {
    int column, shown;
    QString widest;
  } cases[] = {{0, 10, QString(5, QChar(0xD55C))},
               {1, 40, QString(20, QChar(0xD55C))},
               {1, 40, QString(40, QLatin1Char('8'))},
               {2, -1, QString(6, QChar(0xD55C))}};
  for (const auto& c : cases) {
    EXPECT_EQ(model.headerData(c.column, Qt::Horizontal, kShownCharactersRole).toInt(), c.shown)
        << c.column;
    EXPECT_GT(view.columnWidth(c.column), metrics.horizontalAdvance(c.widest)) << c.column;
  }
  EXPECT_LT(view.columnWidth(2), metrics.horizontalAdvance(QString(35, QChar(0xD55C))));
}

TEST(CellFormats, TurnStoredTextIntoDisplayedText) {
  xb::Table none;
  struct Case {
    CellFormat format;
    std::string raw;
    QString shown;
  };
  const std::vector<Case> cases = {
      {formatTrimmed, cp("홍길동    "), QStringLiteral("홍길동")},
      {formatRaw, cp("홍길동  "), QStringLiteral("홍길동  ")},
      {formatNumber, "    1234567", "1,234,567"},
      {formatNumber, "  -1234.50", "-1,234.50"},
      {formatNumber, "       999", "999"},
      {formatNumber, "         0", "0"},
      {formatNumber, "     12abc", "12abc"},  // not a number: shown as stored
      {formatDate, "20240506", "2024.05.06"},
      {formatDate, "2024.05.06", "2024.05.06"},
      {formatDate, "        ", ""},
      {formatDate, "    .  .  ", ""},
      {formatPhone, "0212345678    ", "02-1234-5678"},
      {formatPhone, "01012345678", "010-1234-5678"},
      {formatPhone, "031", "031"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(c.raw, none), c.shown) << c.raw;
}

}  // namespace

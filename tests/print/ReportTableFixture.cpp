// The people table fixture.
#include "ReportTableFixture.h"

#include <gtest/gtest.h>

void MakePeopleTable(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, int>>& rows, xb::Table* table) {
  xb::Layout layout = {{"NAME", 'C', 10, 0}, {"AMT", 'N', 8, 0}, {"NOTE", 'M', 10, 0}};
  ASSERT_TRUE(xb::createTable(path, layout, 5).isOk());
  ASSERT_TRUE(table->open(path).isOk());
  for (const auto& [name, amount] : rows) {
    ASSERT_TRUE(table->appendBlank().isOk());
    ASSERT_TRUE(table->setString("NAME", name).isOk());
    ASSERT_TRUE(table->setInt("AMT", amount).isOk());
    ASSERT_TRUE(table->setMemo("NOTE", "memo " + name).isOk());
    ASSERT_TRUE(table->commit().isOk());
    ASSERT_TRUE(table->unlock().isOk());
  }
  ASSERT_TRUE(table->goTop().isOk());
}

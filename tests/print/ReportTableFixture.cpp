// The people table fixture.
#include "ReportTableFixture.h"

#include <gtest/gtest.h>

#include "StatusAssertions.h"
#include "TableRows.h"

// Fills the new file through the caller's own table object and rewinds at the end, so that tests
// can count their skips from the first record.
void MakePeopleTable(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, int>>& rows, xb::Table* table) {
  xb::Layout layout = {{"NAME", 'C', 10, 0}, {"AMT", 'N', 8, 0}, {"NOTE", 'M', 10, 0}};
  XB_ASSERT_OK(xb::createTable(path, layout, 5));
  XB_ASSERT_OK(table->open(path));
  for (const auto& [name, amount] : rows) {
    // A fatal failure inside addRow leaves only addRow; the macro ends this function too.
    ASSERT_NO_FATAL_FAILURE(
        addRow(*table, {{"NAME", name}, {"AMT", amount}, {"NOTE", "memo " + name}}));
  }
  XB_ASSERT_OK(table->goTop());
}

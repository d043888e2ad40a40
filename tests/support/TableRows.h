// Appends fixture rows to a table file for the table and window tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/Table.h"

using FieldValues = std::vector<std::pair<const char*, std::string>>;

// One committed row; numbers as decimal text, logicals as "T"/"F".
inline void addRow(const std::filesystem::path& dbf, const FieldValues& fields) {
  xb::Table table;
  ASSERT_TRUE(table.open(dbf).isOk()) << dbf;
  ASSERT_TRUE(table.appendBlank().isOk());
  for (const auto& [name, value] : fields) {
    xb::Status status;
    switch (table.fieldType(name)) {
      case 'N':
        status = table.setInt(name, std::stoll(value));
        break;
      case 'L':
        status = table.setBool(name, value == "T");
        break;
      case 'M':
        status = table.setMemo(name, value);
        break;
      default:
        status = table.setString(name, value);
    }
    ASSERT_TRUE(status.isOk()) << name;
  }
  ASSERT_TRUE(table.commit().isOk());
  ASSERT_TRUE(table.unlock().isOk());
}

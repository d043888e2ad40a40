// A small register (name SLM02, number SLM05, both tagged) for the number
// change tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

// Creates `dbf` with one row per (number, name); numbers are stored as
// number keys, right-aligned in ten places.
inline void buildRegister(const std::filesystem::path& dbf,
                          const std::vector<std::pair<const char*, const char*>>& rows) {
  XB_ASSERT_OK(xb::createTable(dbf, {{"SLM02", 'C', 26}, {"SLM05", 'C', 10}}, 2));
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
    XB_ASSERT_OK(t.indexTag({"SLM05", "SLM05", "", false, false}));
    XB_ASSERT_OK(t.indexTag({"SLM02", "SLM02", "", false, false}));
  }
  for (const auto& [number, name] : rows)
    addRow(dbf, {{"SLM05", PadLeft(number, 10, ' ')}, {"SLM02", cp949::fromUtf8Lossy(name)}});
}

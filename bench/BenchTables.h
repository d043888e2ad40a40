// Filling the large tables the benchmarks measure on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/table/Table.h"

// A number key as stored: right-aligned in ten places.
inline std::string key10(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", n);
  return text;
}

// Appends `rows` rows to `dbf` under one table lock, each filled by `row`.
inline void fill(const std::filesystem::path& dbf, int rows,
                 const std::function<void(xb::Table&, int)>& row) {
  xb::Table table;
  if (!table.open(dbf, xb::OpenMode::Exclusive).isOk() || !table.lockTable().isOk()) std::abort();
  for (int i = 1; i <= rows; ++i) {
    if (!table.appendBlank().isOk()) std::abort();
    row(table, i);
    if (!table.commit().isOk()) std::abort();
  }
  (void)table.unlock();
}

// Rows written straight into a table file, past the engine: how the
// benchmarks fill tables of millions of rows in seconds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"

namespace straightrows {

// Writes rows 1..n, each made by `row(i)` (the deletion flag, then every
// field of `layout` at its width), into the existing empty table `dbf` of
// that layout, and sets its row count. Memo fields are the row's business.
inline void write(const std::filesystem::path& dbf, const xb::Layout& layout, uint32_t n,
                  const std::function<std::string(uint32_t)>& row) {
  xb::DbfHeader h;
  h.fields = layout;
  if (!xb::completeHeader(&h)) std::abort();
  xb::FileHandle f;
  if (!xb::FileHandle::open(dbf, false, &f)) std::abort();
  std::string chunk;
  uint64_t at = h.headerLength;
  for (uint32_t i = 1; i <= n; ++i) {
    chunk += row(i);
    if (chunk.size() > (8u << 20) || i == n) {
      if (!f.writeAt(at, chunk)) std::abort();
      at += chunk.size();
      chunk.clear();
    }
  }
  if (!f.writeAt(at, std::string(1, xb::kDbfFileEnd))) std::abort();
  if (!f.writeAt(1, xb::encodeDbfCountAndDate(n, 2024, 3, 1))) std::abort();
}

}  // namespace straightrows

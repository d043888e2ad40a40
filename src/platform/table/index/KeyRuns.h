// One tag's entries sorted in bounded memory while a build keys the table
// run by run: each run of rows is sorted by (key, row) as it comes; a run
// that is the table's only one stays in memory, the others go to a scratch
// file and are merged back in order when the tag is packed. A build holds
// at most indexBuildBudget() bytes of keys at once, whatever the table's
// size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/table/FileHandle.h"
#include "platform/table/index/nsx/NsxBulk.h"

namespace xb {

// The bytes a build may hold for its keys and their sorting at once, for
// every tag together (process-wide; tests make it small to force many
// runs). The merge's read buffers take a quarter of it more at most.
size_t indexBuildBudget();
void setIndexBuildBudget(size_t bytes);

// The bytes one row takes in a run for a tag of keys `width` wide.
size_t runBytesPerRow(int width);

class KeyRuns {
 public:
  // A tag of keys `width` wide; `unique` keeps only the first row of each
  // key. `spillFolder` empty: the runs stay in memory (the table has one);
  // else they go to a scratch file made there (FileHandle::createScratch),
  // gone with this object or the process.
  KeyRuns(int width, bool unique, std::filesystem::path spillFolder);
  ~KeyRuns();
  KeyRuns(KeyRuns&&) noexcept;
  KeyRuns& operator=(KeyRuns&&) noexcept;

  // Sorts the run of `rows` rows from row `first` on: `keys` holds their
  // keys back to back, member[i] whether row first + i belongs to the tag.
  // Fails with IoError when the scratch file cannot be made or written.
  // REQUIRES: runs added in ascending row order.
  Status add(const char* keys, const uint8_t* member, uint32_t first, uint32_t rows);

  // The tag's entries, ascending by (key, row), reading each scratch run
  // through a buffer of `readBuffer` bytes. Owned by this object; valid
  // until the next call of add() or entries().
  nsx::EntrySource* entries(size_t readBuffer);
  size_t runCount() const;

 private:
  struct State;
  std::unique_ptr<State> d_;
};

}  // namespace xb

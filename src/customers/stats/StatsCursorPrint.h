// The common ground of the statistics list prints: the caller's DRS cursor
// and the data folder whose sys folder holds the template.
#pragma once

#include <filesystem>

namespace xb {
class Table;
}

class StatsCursorPrint {
 public:
  // `statistics` is the caller's DRS cursor, filtered and ordered as it is
  // to be printed; it outlives the print.
  StatsCursorPrint(xb::Table& statistics, std::filesystem::path dataFolder)
      : statistics_(statistics), dataFolder_(std::move(dataFolder)) {}

 protected:
  xb::Table& statistics_;
  std::filesystem::path dataFolder_;
};

// The partner-shop card's own cursors on SLC and SLEVENT of one data
// folder, opened together by their open procedures and closed together.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct ShopTables {
  std::filesystem::path folder;
  xb::Table slc;      // shops, in the card's browse order
  xb::Table slevent;  // change log

  // Opens both tables of `dataFolder` (building missing indexes); SLC ends
  // on the number order. On failure both are closed again and the engine's
  // error is returned.
  xb::Status open(const std::filesystem::path& dataFolder);
  void close();
  bool isOpen() const { return slc.isOpen(); }
};

// The customer card's own cursors on DRM, DRS, DRH and SLEVENT of one data
// folder, opened together by their open procedures and closed together.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

struct CardTables {
  std::filesystem::path folder;
  xb::Table drm;      // customers, in the card's browse order
  xb::Table drs;      // statistics, one row per customer number
  xb::Table drh;      // closed trips
  xb::Table slevent;  // change log

  // Opens the four tables of `dataFolder` (building missing indexes);
  // DRM ends on its first tag. On failure every table is closed again and
  // the engine's error is returned.
  xb::Status open(const std::filesystem::path& dataFolder);
  void close();
  bool isOpen() const { return drm.isOpen(); }
};

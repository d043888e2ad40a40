// TSLPrt21: prints partner-shop cards, one shop per page, through the form
// report driver and the template SLPRT#21 of the data folder.
#pragma once

#include <QString>
#include <filesystem>

namespace xb {
class Table;
}

class TSLPrt21 {
 public:
  // In: the shop cursor, positioned by the caller, and the data folder.
  xb::Table* Table = nullptr;
  std::filesystem::path DataFolder;
  // Off: the print dialog proposes the current shop only; on: it keeps its
  // own range choice.
  bool RangeChoice = false;

  // Loads the template (a missing one is told and nothing is printed), then
  // runs the print dialog and prints.
  void Execute(const QString& title);
};

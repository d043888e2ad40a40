// A partner shop's sheet of fourteen free detail items: its SLCOM.DBF row
// (one per owner key, the shop's number + "C") and the captions of the items
// in SLCOM.INI [FORM] of the program's LOG folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

inline constexpr int kOtherDetailCount = 14;  // SLCOM02 .. SLCOM15
inline constexpr int kOtherDetailWidth = 20;

using OtherDetailValues = std::array<std::string, kOtherDetailCount>;  // CP949

// FLD02 .. FLD15 with their defaults ("Computer" ... "ETC(4)").
OtherDetailValues loadOtherDetailCaptions(const std::filesystem::path& programLog);
// Writes all fourteen keys, creating the LOG folder. False when the file
// could not be written.
bool saveOtherDetailCaptions(const std::filesystem::path& programLog,
                             const OtherDetailValues& captions);

// The sheet's hold on SLCOM.DBF. The table opens exclusively, so while one
// PC has a sheet open every other PC is told the table is in use and can
// neither read nor write it.
class OtherDetailSheet {
 public:
  // Opens SLCOM.DBF of `dataFolder` and reads the row of `ownerKey`: a
  // live row gives its values (trimmed, cut to 20 bytes on a character
  // boundary), no row or a deleted one gives empty values. Fails with the
  // engine's error (another user holding the table included); the sheet is
  // then closed and save() writes nothing.
  xb::Status open(const std::filesystem::path& dataFolder, std::string ownerKey);
  void close() { table_.close(); }
  bool isOpen() const { return table_.isOpen(); }
  const OtherDetailValues& values() const { return values_; }

  // Writes `values` into the owner's row, appending it when there is none
  // live. Every value is cut to the field before the row is touched.
  // Fails (nothing written) when the sheet is not open or the engine
  // refuses. REQUIRES: open() succeeded.
  xb::Status save(const OtherDetailValues& values);

 private:
  xb::Table table_;
  std::string ownerKey_;
  OtherDetailValues values_;
  xb::Status seekOwner();
};

// The message board of TFormSMS, kept in <data folder>\LOG\SMS.INI in our
// own text format: the line "PELMOR SMS BOARD 1", then one stored message a
// line, CP949, with "\" written "\\" and a line break "\n". A file that is
// not in this format (an old program's board, a damaged file) is kept aside
// as SMS.INI.BAD, never saved over, and the board starts empty.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sms {

struct Board {
  std::vector<std::string> messages;
  // False when the file could be neither read nor moved aside (or not
  // opened though it exists): the board must then not be saved over it.
  bool writable = true;
};

// The stored messages; none when the file is missing. An unreadable file
// is renamed to SMS.INI.BAD first (an older .BAD is kept: the new one gets
// a number, SMS.INI.BAD2, ...).
Board loadBoard(const std::filesystem::path& file);
// Writes the board. False when the file cannot be written.
bool saveBoard(const std::filesystem::path& file, const std::vector<std::string>& messages);

}  // namespace sms

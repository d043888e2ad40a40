// The message board's file.
#include "sms/SmsBoardFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"

namespace sms {
namespace {

// Converts the board between a vector of messages and a text file with one escaped message per
// line. saveBoard escapes and writes, loadBoard checks the header and unescapes. One bad line
// rejects the whole file, which keepAside then renames. Callers must look at Board::writable
// before saving.
const char* const kHeader = "PELMOR SMS BOARD 1";

// CR is dropped, so CR LF and a lone LF both become "\n" in the file and load as LF.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// False for an escape we never write.
bool unescape(const std::string& line, std::string* out) {
  out->clear();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      *out += line[i];
      continue;
    }
    // A backslash at the end of the line has no partner and makes the line invalid.
    if (++i == line.size()) return false;
    if (line[i] == '\\')
      *out += '\\';
    else if (line[i] == 'n')
      *out += '\n';
    else
      return false;
  }
  return true;
}

bool keepAside(const std::filesystem::path& file) {
  std::filesystem::path bad = file;
  bad += ".BAD";
  // Tries .BAD, then .BAD2, .BAD3 and so on until a name is free.
  for (int n = 2; std::filesystem::exists(bad); ++n) {
    bad = file;
    bad += ".BAD" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file, bad, ec);
  return !ec;
}

}  // namespace

Board loadBoard(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that fails to open is writable only if it does not exist.
  if (!in) return {{}, !std::filesystem::exists(file)};
  std::vector<std::string> messages;
  std::string line;
  bool readable =
      std::getline(in, line) && (line == kHeader || line == std::string(kHeader) + "\r");
  while (readable && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string message;
    readable = unescape(line, &message);
    messages.push_back(std::move(message));
  }
  // Reaching the end also ends the loop, but sets no bad bit; only a real read error does.
  if (readable && !in.bad()) return {std::move(messages), true};
  // Closed before the rename, which Windows can refuse for an open file.
  in.close();
  // A file we could not move aside must not be saved over.
  return {{}, keepAside(file)};
}

bool saveBoard(const std::filesystem::path& file, const std::vector<std::string>& messages) {
  std::string text = std::string(kHeader) + "\r\n";
  for (const std::string& message : messages) text += escape(message) + "\r\n";
  std::error_code ignored;  // a missing folder fails the write below
  std::filesystem::create_directories(file.parent_path(), ignored);
  return writeFileAtomically(file, text);
}

}  // namespace sms

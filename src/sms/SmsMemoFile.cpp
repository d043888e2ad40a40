// Message files of the sender windows.
#include "sms/SmsMemoFile.h"

#include <QApplication>
#include <fstream>
#include <iterator>

#include "platform/MessageBoxes.h"

namespace sms {

// Moves message texts between files and memory, and tells the operator about failures. The plain
// functions only report success or failure; loadMessageFileTold and saveMessageFileAsked wrap them
// with dialogs. Loading drops CR LF pairs, saving turns each LF into one.
std::string removeCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The bounds test lets a CR as the last byte stay.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::optional<std::string> loadMessageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return removeCrLf(bytes);
}

// "a", LF, "b" is written as two ended lines. A final LF adds no empty line, and empty input
// writes an empty file.
bool saveMessageFile(const std::filesystem::path& file, std::string_view lines) {
  std::string text;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    text.append(lines.substr(start, end - start));
    text += "\r\n";
    start = end + 1;
  }
  return WriteStringToFile(text, file);
}

bool WriteStringToFile(std::string_view bytes, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the state tested next. A failed
  // open also leaves that state false.
  out.close();
  return bool(out);
}

bool saveMessageFileAsked(std::filesystem::path file, std::string_view lines) {
  // Done before the existence test, so the question concerns the name really written: memo.dat
  // becomes memo.txt.
  file.replace_extension(".txt");
  const QString name = QString::fromStdString(file.string());
  if (std::filesystem::exists(file)) {
    QApplication::beep();
    if (!ConfirmYesNo(name +
                      QStringLiteral("\r\n지정한 이름의 파일이 이미 있습니다.\r\n덮어 쓸까요?")))
      return false;
  }
  if (saveMessageFile(file, lines)) return true;
  ShowError(QStringLiteral("파일을 저장하지 못했습니다 : ") + name);
  return false;
}

std::optional<std::string> loadMessageFileTold(const std::filesystem::path& file) {
  auto text = loadMessageFile(file);
  if (!text)
    ShowError(QStringLiteral("파일을 읽지 못했습니다 : ") + QString::fromStdString(file.string()));
  return text;
}

}  // namespace sms

// Writing and reading the preview spool file.
#include "print/PreviewSpool.h"

#include <array>

#include "platform/CodePage.h"

namespace {

// Writes printed lines and page markers as records of one fixed size, and reads a single page back
// by counting markers from the start. The writer must be opened before write() and ended with
// finish(), which adds the closing marker; the destructor only closes the file.
constexpr size_t kRecordSize = 256;

std::string_view trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

PreviewSpoolWriter::~PreviewSpoolWriter() {
  if (file_) std::fclose(file_);
}

bool PreviewSpoolWriter::open(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  constexpr size_t kBufferBytes = size_t(1) << 20;
  buffer_.resize(kBufferBytes);
  // setvbuf must precede the first write, and the buffer must outlive the stream, hence a member.
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  return write(".TopPage");
}

bool PreviewSpoolWriter::write(std::string_view text) {
  if (!file_) return false;
  std::array<char, kRecordSize> record{};
  size_t n = cp949::cutLength(text, kRecordSize - 1);
  record[0] = static_cast<char>(n);
  text.copy(record.data() + 1, n);
  return std::fwrite(record.data(), 1, record.size(), file_) == record.size();
}

bool PreviewSpoolWriter::flush() { return file_ && std::fflush(file_) == 0; }

bool PreviewSpoolWriter::finish() {
  if (!file_) return false;
  bool ok = write(".EndPage");
  // fclose comes first in the expression, so the file is closed even when the marker failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

bool IsSpoolMarker(std::string_view text) {
  std::string_view t = trimmed(text);
  return t == ".TopPage" || t == ".NewPage" || t == ".EndPage";
}

bool ReadSpoolPage(const std::filesystem::path& path, int page, std::vector<std::string>* lines) {
  lines->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::array<char, kRecordSize> record{};
  int markers = 0;
  // For page 2, ".TopPage" and ".NewPage" raise markers to 2, lines are kept, and the next marker
  // ends the loop.
  while (markers <= page && std::fread(record.data(), 1, record.size(), file) == record.size()) {
    // The cast keeps lengths above 127 from turning negative where char is signed.
    std::string_view text(record.data() + 1, static_cast<unsigned char>(record[0]));
    if (IsSpoolMarker(text)) {
      ++markers;
    } else if (markers == page) {
      lines->emplace_back(text);
    }
  }
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

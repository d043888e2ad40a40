// The preview spool REPORT.BAK: fixed 256-byte records (a length byte, up to
// 255 bytes of CP949 text, zeros), page markers ".TopPage", ".NewPage" and
// ".EndPage" between the printed lines.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The spool's name, relative to the working directory as the office's PCs
// have always shared it.
inline const std::filesystem::path kPreviewSpoolName = "REPORT.BAK";

class PreviewSpoolWriter {
 public:
  PreviewSpoolWriter() = default;
  ~PreviewSpoolWriter();
  PreviewSpoolWriter(const PreviewSpoolWriter&) = delete;
  PreviewSpoolWriter& operator=(const PreviewSpoolWriter&) = delete;

  // Creates the file anew and writes ".TopPage". False when it cannot.
  bool open(const std::filesystem::path& path);
  // Appends one record; text longer than 255 bytes is cut on a character
  // boundary. False on a write error (the file stays open).
  bool write(std::string_view text);
  bool newPage() { return write(".NewPage"); }
  // Hands the records written so far to the file, for a reader of the
  // spool while it is written. False on a write error.
  bool flush();
  // Writes ".EndPage" and closes; false when either fails.
  bool finish();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  // The stream's buffer: with its default of a few kilobytes a month's
  // print, hundreds of megabytes of spool, took some 80,000 system calls.
  std::vector<char> buffer_;
};

// The lines of page `page` (1-based) of a spool file: the records after the
// page-th marker and before the next one. False when the file cannot be
// read; a page past the last gives no lines.
bool ReadSpoolPage(const std::filesystem::path& path, int page, std::vector<std::string>* lines);

// True when a record's text, blanks trimmed at both ends, is a page marker.
bool IsSpoolMarker(std::string_view text);

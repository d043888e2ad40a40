// Unzips and parses the first sheet and the shared strings of an .xlsx file.
#include "XlsxCells.h"

#include <zip.h>

#include <QXmlStreamReader>
#include <vector>

namespace {

// Copies archive entries into memory, lists the shared strings in file order, then walks the sheet
// and turns its cells into text. The strings have to be read first, because a shared cell holds
// only an index into them. An entry that cannot be opened gives empty bytes, which parse to
// nothing.
QByteArray entry(zip_t* archive, const char* name) {
  zip_file_t* file = zip_fopen(archive, name, 0);
  if (!file) return {};
  QByteArray bytes;
  char buffer[8192];
  zip_int64_t n;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  zip_fclose(file);
  return bytes;
}

std::vector<QString> sharedStrings(const QByteArray& xml) {
  std::vector<QString> out;
  QXmlStreamReader r(xml);
  while (!r.atEnd()) {
    r.readNext();
    // Every si takes a slot, even one without text, or later indexes would shift; several t parts
    // of one si are joined.
    if (r.isStartElement() && r.name() == QLatin1String("si")) out.emplace_back();
    if (r.isStartElement() && r.name() == QLatin1String("t") && !out.empty()) {
      out.back() += r.readElementText();
    }
  }
  return out;
}

}  // namespace

std::map<std::string, XlsxCell> ReadXlsxCells(const std::filesystem::path& file) {
  std::map<std::string, XlsxCell> cells;
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!archive) return cells;
  std::vector<QString> strings = sharedStrings(entry(archive, "xl/sharedStrings.xml"));
  QXmlStreamReader r(entry(archive, "xl/worksheets/sheet1.xml"));
  // The entries are already copied, so the archive can be closed before the sheet is parsed.
  zip_close(archive);
  std::string ref;
  bool shared = false;
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) continue;
    if (r.name() == QLatin1String("c")) {
      // Kept for the v element that follows inside this cell; a cell without a v never enters the
      // map.
      ref = r.attributes().value(QLatin1String("r")).toString().toStdString();
      shared = r.attributes().value(QLatin1String("t")) == QLatin1String("s");
    } else if (r.name() == QLatin1String("v")) {
      QString v = r.readElementText();
      if (shared) {
        size_t i = v.toULong();
        // An index past the list gives empty text instead of reading out of range.
        cells[ref] = {i < strings.size() ? strings[i] : QString(), false};
      } else {
        cells[ref] = {v, true};
      }
    }
  }
  return cells;
}

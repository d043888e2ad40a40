// Reads the cells of the first sheet of an .xlsx file back for tests.
#pragma once

#include <QString>
#include <filesystem>
#include <map>
#include <string>

struct XlsxCell {
  QString text;  // the shared string, or the number as written
  bool number = false;
};

// Cells by reference ("A1", "B2"); empty when the file cannot be read.
std::map<std::string, XlsxCell> ReadXlsxCells(const std::filesystem::path& file);

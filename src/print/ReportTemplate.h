// Report templates: loading a report's layout lines from the data folder and
// filling their placeholders with values, both counting CP949 bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One placeholder and its value: the name is matched in capitals (".SLM01"),
// the value is CP949 text.
using TemplateValue = std::pair<std::string, std::string>;

// Reads `<dataFolder>/sys/<fileName>` (name matched without regard to case)
// into lines 0..last. Missing lines are empty; a line of 255 bytes or more is
// cut to its first 254 (never inside a double-byte character). A ".FCUT" in
// line i (0 <= i <= last - 4) is removed there and "#FCUT" appended to line
// i + 6; when line i + 6 lies past `last` the mark is only removed.
// Returns false after telling the operator when the file is missing or
// unreadable; `lines` is then left empty.
bool LoadTemplate(const std::filesystem::path& dataFolder, std::string_view fileName,
                  std::vector<std::string>& lines, int last);

// The line with each pair's placeholder overwritten by its value, pairs in
// order. In a plain line every occurrence is replaced; a value shorter than
// its placeholder is padded with blanks, a longer one lengthens the line as
// far as it needs plus one blank. In a line holding "#F" (font markup, or a
// "#FCUT" line) only the first occurrence is replaced, the line never grows,
// and a value cut at the line's end is cut on a character boundary. A
// double-byte character of the template that a value half covers becomes a
// blank.
std::string FillTemplateLine(std::string line, const std::vector<TemplateValue>& pairs);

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

// The line with each pair's placeholder filled by its value, the longest
// keys claiming the template's placeholders first, so a key that begins
// another never takes the longer one's place (a line holding "#F", font
// markup or a "#FCUT" line, only each key's first occurrence). A placeholder's slot is
// its key and the blanks after it. A value is never cut (before more of the
// template its trailing blanks count as the slot's own): one that fits
// leaves the line's columns as they are; a wider one pushes the rest of the
// line right so that one blank still separates it from the template's next
// text, and later slots with blanks to spare take the push back. So no
// value covers a template character or another slot, and no part of a
// claimed placeholder reaches the paper.
std::string FillTemplateLine(std::string_view line, const std::vector<TemplateValue>& pairs);

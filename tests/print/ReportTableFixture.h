// A small table of people and amounts for report and export tests.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/Table.h"

// Creates <path> with fields NAME C(10), AMT N(8), NOTE M and the given
// rows (CP949 names, amounts; NOTE = "memo " + name), and opens it shared on
// its first record. Fails the current test on any engine error.
void MakePeopleTable(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, int>>& rows, xb::Table* table);

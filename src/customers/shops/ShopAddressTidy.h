// The branch-address tidy command of the partner-shop card (Alt+F12): in
// every shop whose second branch line is blank, the trailing words of the
// first line that start with a digit (block, building or lot numbers) move
// to the second line. No text is ever dropped, and the address key SLM66 is
// written again with the lines.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/table/Status.h"

struct ShopTables;

// Line 1 split into what stays and what moves to line 2: the trailing
// blank-separated words that start with a digit, never the first word.
// Nothing to move gives {line1 trimmed, ""}.
std::pair<std::string, std::string> splitBranchLine(const std::string& line1);

struct TidyRun {
  uint32_t position = 0;  // rows walked
  uint32_t total = 0;     // rows of the table
  uint32_t changed = 0;   // rows rewritten
};

// Walks SLC in natural order, calling `progress` before each row, and
// rewrites the rows to tidy one at a time (lock, re-read, set, commit,
// unlock); a row whose line 2 was filled meanwhile is left alone. A row
// that cannot be locked stops the run with the engine's error; the rows
// already rewritten stay as they are. The cursor ends in natural order.
xb::Status tidyBranchAddresses(ShopTables& t, const std::function<void(const TidyRun&)>& progress,
                               TidyRun* run);

// "사업부 주소 정리를 ... 중단했습니다" style report of a stopped run.
QString tidyStoppedText(const TidyRun& run, const xb::Status& why);

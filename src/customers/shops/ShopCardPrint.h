// What one page of the partner-shop card print holds: the 31 body lines of
// the SLPRT#21 template filled from the current SLC row, then the memo
// block, each line with the page row it goes to. Plain data, so the print
// and its tests share one rule.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xb {
class Table;
}

// The template lines the print reads: 0 to 35.
inline constexpr int kShopCardTemplateLast = 35;
// A memo line prints at most this many bytes (never half a Hangul character).
inline constexpr int kShopCardMemoWidth = 76;

// The rows of the page for the current row of `slc`: template lines 0..30
// on rows 1..31 with the 32 placeholders filled; when the memo is not blank,
// line 32 and one filled copy of line 33 per memo line; then lines 34 and
// 35. `lines` holds lines 0..35 (missing ones empty).
std::vector<std::pair<int, std::string>> shopCardPage(const std::vector<std::string>& lines,
                                                      const xb::Table& slc);

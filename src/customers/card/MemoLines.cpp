// Splitting a memo into its lines.
#include "customers/card/MemoLines.h"

// Cuts the memo at each line feed: "a\r\nb\n" gives a and b, "a\n\nb" keeps its blank middle line,
// and an empty memo gives one empty line.
std::vector<std::string> memoLines(const std::string& memo) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= memo.size()) {
    size_t end = memo.find('\n', start);
    if (end == std::string::npos) end = memo.size();
    std::string line = memo.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a closing line break
  return lines;
}

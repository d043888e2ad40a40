// A memo text as the lines the card prints print one by one.
#pragma once

#include <string>
#include <vector>

// `memo` split at its line ends, a carriage return before one dropped and a
// closing line break not counted as a line of its own.
std::vector<std::string> memoLines(const std::string& memo);

// The number key (customer, shop, driver numbers) of an old table's value:
// a zero-filled key becomes the blank-filled, right-aligned key, its last
// character always kept.
#pragma once

#include <string>
#include <string_view>

namespace data {

// ZerosToSpaces, then AlignRight; a key narrower than `width` is padded on
// the left to it, so a key from a narrower old field stays right-aligned.
std::string normalizedNumberKey(std::string_view oldKey, size_t width = 10);

}  // namespace data

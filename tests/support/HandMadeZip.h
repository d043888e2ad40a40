// Zip archives laid out byte by byte, for the archives no honest writer
// makes: sizes in the headers that lie about the bytes that follow. Members
// are stored (not compressed), their names flagged UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HandMadeMember {
  std::string name;
  std::string bytes;
  // The unpacked size the headers declare; the true one when unset.
  std::optional<uint64_t> declaredSize;
  // Sizes in a zip64 extra field (the 32-bit fields read 0xFFFFFFFF).
  bool zip64 = false;
};

// The bytes of an archive holding `members` in order.
std::string handMadeZip(const std::vector<HandMadeMember>& members);

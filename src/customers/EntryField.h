// A text member of a customer or shop card with the table field it shows,
// for code that reads, writes or compares a card field by field.
#pragma once

#include <string>

template <class Entry>
struct EntryTextField {
  const char* field;
  std::string Entry::*member;
  bool trimmed;  // shown trimmed, else as stored
};

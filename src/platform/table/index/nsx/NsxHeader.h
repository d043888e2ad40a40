// The NSX file header (page 0: signature, tag directory, update counter,
// free-list head, file end) and a tag's header page (key and FOR
// expressions, key type and length, unique and descending flags, root).
// Decoders check what another engine checks and refuse the rest as Corrupt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/index/nsx/NsxLayout.h"

namespace xb::nsx {

struct TagSlot {
  std::string name;  // upper-case ASCII, at most kMaxTagName characters
  uint32_t header = 0;  // address of the tag's header page
};

// This engine's note in bytes the layout leaves unused (another engine
// keeps or clears them): the table's row count and stamp (DbfFormat.h) and
// the update counter its last change left, and how many of the rows are
// marked deleted when that is known. A note whose counter is the file's own
// tells that no other engine changed the index since; its row count and
// stamp should then be the table's.
struct TableNote {
  uint32_t rows = 0;
  uint64_t stamp = 0;
  uint16_t counter = 0;  // written as the header's counter
  std::optional<uint32_t> deleted;
  // How often this engine's changes took the 16-bit counter round: a PC
  // that last looked 65,536 changes ago finds another header all the same.
  uint16_t rounds = 0;
};

struct FileHeader {
  bool large = false;        // page-number addresses ('I')
  uint16_t counter = 0;      // bumped by every writer after its changes
  uint32_t freeHead = kNoPage;
  uint32_t fileEnd = 0;      // bytes ('i') or pages ('I'): the next new page
  std::vector<TagSlot> tags;  // in tag order
  std::optional<TableNote> note;
};

// REQUIRES: page.size() >= kPageSize.
Status decodeFileHeader(std::string_view page, FileHeader* out);
// Writes all kPageSize bytes of the header page.
void encodeFileHeader(const FileHeader& h, char* page);
// How far this engine's writers move the update counter on. The other
// engine moves it by one a write: were ours to do the same, that engine's
// first write over a change this engine was killed in the middle of could
// give the header page's first sector the very bytes the change wrote
// there, and the change's rollback would take that header, torn by a power
// cut, for its own (NsxRollback.h). Odd, so the counter still comes back to
// a value only after 65,536 moves.
constexpr uint16_t kCounterStep = 0x8001;
// Moves the update counter on, as every writer does after its changes, and
// this engine's note with it.
void moveCounterOn(FileHeader* h);

struct TagHeader {
  uint8_t modeFlags = 0;
  uint32_t root = 0;
  KeyType type = KeyType::Character;
  int keyLength = 1;
  bool unique = false;
  bool descending = false;
  std::string key;        // expression text, at most kExpressionField bytes
  std::string condition;  // FOR text; empty: every row

  KeyFormat format() const { return {keyLength, padByte(type)}; }
};

// REQUIRES: page.size() >= kPageSize.
Status decodeTagHeader(std::string_view page, TagHeader* out);
// Writes all kPageSize bytes of a tag header page.
void encodeTagHeader(const TagHeader& h, char* page);
// Writes only the root address into an existing tag header page, as a root
// change does.
void storeTagRoot(char* page, uint32_t root);

}  // namespace xb::nsx

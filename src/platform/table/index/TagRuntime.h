// One index tag as the engine uses it: its definition, compiled key and
// condition, key builder, and its tree of pages in the table's .NSX file.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/index/KeyBuilder.h"
#include "platform/table/index/nsx/NsxTree.h"
#include "platform/table/Schema.h"

namespace xb {

struct TagRuntime {
  TagDef def;
  Expression key;
  Expression condition;  // empty: every row
  KeyBuilder builder;    // over `key`; set once the tag sits in its place
  int width = 1;         // key bytes
  // The tree in the index file; empty until the tag is built there. Its
  // header (the root) is read again before use once another process
  // changed the file (`stale`, see TableState::freshTree()).
  std::optional<nsx::Tree> tree;
  bool stale = false;

  bool built() const { return tree.has_value(); }
};

using TagList = std::vector<std::unique_ptr<TagRuntime>>;

// The key type the index file records for a key expression of `type`.
nsx::KeyType keyTypeOf(ValueType type);

}  // namespace xb

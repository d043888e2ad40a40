// One index tag as the engine keeps it in memory: its definition, compiled
// key and condition, key builder and sorted order.
#pragma once

#include <memory>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/index/KeyBuilder.h"
#include "platform/table/Schema.h"
#include "platform/table/index/TagOrder.h"

namespace xb {

struct TagRuntime {
  TagDef def;
  Expression key;
  Expression condition;  // empty: every row
  KeyBuilder builder;    // over `key`; set once the tag sits in its place
  TagOrder order;
  bool built = false;  // false until the rows were keyed (builds are batched)
};

using TagList = std::vector<std::unique_ptr<TagRuntime>>;

}  // namespace xb

// Builds the checked, constant-folded tree of an expression text.
#pragma once

#include <QString>
#include <string_view>

#include "platform/table/Schema.h"
#include "platform/table/expr/Node.h"

namespace xb::expr {

// Nesting deeper than this (parentheses, operators, calls) is refused.
constexpr int kMaxDepth = 128;

// The tree of `source` with its fields resolved against `layout`. A syntax
// error, an unknown name, mismatched types or too deep nesting returns
// nullptr and the reason, in Korean, in *error.
NodePtr parse(std::string_view source, const Layout& layout, QString* error);

}  // namespace xb::expr

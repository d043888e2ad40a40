// The functions an expression may call: DELETED EMPTY LEN TRIM RTRIM LTRIM
// ALLTRIM LEFT RIGHT SUBSTR STR VAL DESCEND UPPER.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "platform/table/expr/Node.h"

namespace xb::expr {

// The call of function `name` (upper-case) on `args` (already folded).
// An unknown name, a wrong number or type of arguments, or a count that is
// not a number constant returns nullptr with the reason, in Korean, in
// *error.
NodePtr makeFunction(std::string_view name, std::vector<NodePtr> args, QString* error);

// A byte EMPTY() takes for blank: a space, tab, carriage return or line feed.
bool isBlank(char c);

}  // namespace xb::expr

// Leaves, logic, comparisons and arithmetic of the expression tree.
// Factories take nodes whose types the parser has already checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/expr/Node.h"

namespace xb::expr {

enum class CompareOp {
  Equal,
  ExactEqual,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Contains
};

// The order of texts under "=": `a` is cut to `b`'s length when longer and
// padded with blanks when shorter, then compared as unsigned bytes.
// Negative, zero or positive.
int compareText(std::string_view a, std::string_view b);

NodePtr makeTextLiteral(std::string text);
NodePtr makeNumberLiteral(double value);
NodePtr makeLogicalLiteral(bool value);
// A field read at byte `offset` of the record (the delete flag counted).
// A memo field reads as empty text.
NodePtr makeField(const FieldDef& field, int offset);

// REQUIRE Logical operands.
NodePtr makeNot(NodePtr operand);
NodePtr makeAnd(std::vector<NodePtr> operands);
NodePtr makeOr(std::vector<NodePtr> operands);
// REQUIRES: both operands of one type; Text for Contains ("a $ b").
NodePtr makeCompare(CompareOp op, NodePtr left, NodePtr right);
// REQUIRE both Text or both Number.
NodePtr makePlus(NodePtr left, NodePtr right);
NodePtr makeMinus(NodePtr left, NodePtr right);
// REQUIRES a Number operand.
NodePtr makeNegate(NodePtr operand);

// A constant node replaced by the literal of its value; others unchanged.
NodePtr fold(NodePtr node);

}  // namespace xb::expr

// One node of a compiled expression tree: a typed value computed from a raw
// record without heap allocation.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/table/Expression.h"

namespace xb::expr {

class Node;
using NodePtr = std::unique_ptr<Node>;

class Node {
 public:
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  ValueType type() const { return type_; }
  // Greatest byte length of a Text value; 8 for Number, 1 for Logical.
  int width() const { return width_; }
  // Longest path to a leaf, this node included.
  int depth() const { return depth_; }
  // True when the value does not depend on the record (it may be folded).
  bool isConstant() const { return !readsRecord_; }

  // The value on `record` (nullptr is allowed for constant nodes). Each
  // accessor REQUIRES the matching type(). A text view stays valid until
  // the next evaluation of this node.
  virtual std::string_view text(const char* record) const;
  virtual double number(const char* record) const;
  virtual bool logical(const char* record) const;

  // See Expression::leadingField() and Expression::coveringRanges();
  // ranges are appended to *out (nothing is promised of it on false).
  virtual std::optional<FieldSpan> leadingField() const { return std::nullopt; }
  virtual bool cover(const RangeFindable&, std::vector<KeyRange>*) const { return false; }

 protected:
  // `readsRecord` marks a leaf that reads the row; a node whose argument
  // reads the row reads it too.
  Node(ValueType type, int width, std::vector<NodePtr> args = {}, bool readsRecord = false);
  // For nodes whose width follows their arguments' (known once they are
  // owned by this node).
  void setWidth(int width) { width_ = width; }
  const Node& arg(size_t i) const { return *args_[i]; }
  size_t argCount() const { return args_.size(); }

 private:
  ValueType type_;
  int width_;
  int depth_ = 1;
  bool readsRecord_;
  std::vector<NodePtr> args_;
};

// The operand list of a node with one operand.
inline std::vector<NodePtr> one(NodePtr a) {
  std::vector<NodePtr> v;
  v.push_back(std::move(a));
  return v;
}

}  // namespace xb::expr

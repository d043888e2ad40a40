// The expression tree's common node: type, width, depth and constancy.
#include "platform/table/expr/Node.h"

#include <algorithm>

namespace xb::expr {

Node::Node(ValueType type, int width, std::vector<NodePtr> args, bool readsRecord)
    : type_(type), width_(width), readsRecord_(readsRecord), args_(std::move(args)) {
  for (const auto& a : args_) {
    depth_ = std::max(depth_, a->depth() + 1);
    readsRecord_ = readsRecord_ || a->readsRecord_;
  }
}

std::string_view Node::text(const char*) const { return {}; }
double Node::number(const char*) const { return 0; }
bool Node::logical(const char*) const { return false; }

}  // namespace xb::expr

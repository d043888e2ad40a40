// The xBase expression compiler and evaluator: any source text against a
// table layout, evaluated over record bytes taken from the input.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/table/Expression.h"

namespace {

const xb::Layout& layout() {
  static const xb::Layout fields = {{"NAME", 'C', 10}, {"TEL", 'C', 14}, {"AMOUNT", 'N', 9},
                                    {"RATE", 'N', 6, 2}, {"PAID", 'L', 1}, {"NOTE", 'M', 10},
                                    {"DAY", 'C', 10}};
  return fields;
}

size_t recordLength() {
  size_t n = 1;  // the delete flag
  for (const xb::FieldDef& f : layout()) n += size_t(f.width);
  return n;
}

}  // namespace

// Input: the expression's source, a NUL, then the bytes of a record (cut or
// blank-padded to the record's length).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzzBytes(data, size);
  const std::string_view source = fuzzSplit(&rest, std::string_view("\0", 1));
  xb::Expression e;
  xb::Status s = xb::Expression::compile(source, layout(), &e);
  if (!s) {
    fuzzCheck(e.isEmpty(), "a refused expression is left empty");
    fuzzCheck(!s.message().isEmpty(), "a refusal is told");
    return 0;
  }
  std::string record(rest.substr(0, recordLength()));
  record.resize(recordLength(), ' ');
  const std::string blank(recordLength(), ' ');
  const std::string* rows[] = {&record, &blank};
  std::vector<xb::KeyRange> ranges;
  const bool covered = e.coveringRanges([](const xb::KeyRange&) { return true; }, &ranges);
  for (const std::string* row : rows) {
    if (covered && e.test(row->data())) {
      bool inOne = false;
      for (const xb::KeyRange& r : ranges) {
        const std::string_view value(row->data() + r.field.offset, size_t(r.field.width));
        inOne = inOne || (value >= r.low && value.substr(0, r.high.size()) <= r.high);
      }
      fuzzCheck(inOne, "a row the expression lets through lies in one of its covering ranges");
    }
    xb::Value v = e.evaluate(row->data());
    fuzzCheck(v.type == e.type(), "the value has the compiled type");
    e.test(row->data());
    std::string key = e.key(row->data());
    if (e.type() == xb::ValueType::Text) fuzzCheck(key.size() == size_t(e.width()), "a text key has its width");
    if (e.type() == xb::ValueType::Number) fuzzCheck(key.size() == 8, "a number key has 8 bytes");
  }
  return 0;
}

// Opening and walking a table from damaged .DBF, .NSX and .SMT bytes: the
// open refuses or the walk reads every row, in every order, with its memos;
// an append then lands right behind the rows the table holds.
#include "FuzzCheck.h"
#include "platform/table/Table.h"

namespace {

// Reads every field (memos too) of every row in the current order, going
// both ways; a damaged file may end the walk with a failure, never more.
void walk(xb::Table& t) {
  int steps = 0;
  for (xb::Status s = t.goTop(); s && !t.eof() && steps < 200; s = t.skip(), ++steps) {
    for (int f = 0; f < t.fieldCount(); ++f) {
      const xb::FieldDef& def = t.layout()[size_t(f)];
      if (def.type == 'M') t.getMemo(def.name);
      else t.getString(f);
    }
  }
  steps = 0;
  for (xb::Status s = t.goBottom(); s && !t.bof() && steps < 50; s = t.skip(-1), ++steps) t.getString(0);
}

}  // namespace

// Input: the .DBF bytes, then "#NSX#" and the .NSX bytes, then "#SMT#" and
// the .SMT bytes; a file whose mark is missing is not written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzzBytes(data, size);
  const std::string_view dbf = fuzzSplit(&rest, "#NSX#");
  const bool hasNsx = rest.data() != nullptr;
  const std::string_view nsx = fuzzSplit(&rest, "#SMT#");
  const bool hasSmt = rest.data() != nullptr;
  const std::filesystem::path base = fuzzFolder() / "T";
  std::error_code ec;
  for (const char* ext : {".DBF", ".NSX", ".SMT"}) std::filesystem::remove(base.string() + ext, ec);
  fuzzWriteFile(base.string() + ".DBF", dbf);
  if (hasNsx) fuzzWriteFile(base.string() + ".NSX", nsx);
  if (hasSmt) fuzzWriteFile(base.string() + ".SMT", rest);

  xb::Table t;
  if (!t.open(base.string() + ".DBF", xb::OpenMode::Exclusive)) return 0;
  for (int order = 0; order <= t.tagCount(); ++order) {
    t.setOrder(order);
    walk(t);
    if (order > 0) {
      // Whether the key is found does not matter, only that the seek neither crashes nor loops.
      (void)t.seek("1");
      t.keyCount();
    }
  }
  t.setOrder(0);
  const uint32_t rows = t.recCount();
  if (t.fieldCount() > 0 && t.appendBlank() && t.commit()) {
    fuzzCheck(t.recCount() == rows + 1, "an append adds one row");
    fuzzCheck(t.recNo() == rows + 1, "the new row follows the table's rows");
  }
  t.close();
  return 0;
}

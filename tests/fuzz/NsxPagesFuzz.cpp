// Walking, seeking, counting and changing the tags of a damaged NSX file:
// every call ends with a result, no walk or count runs past the entries the
// file can hold or round a loop, and what is refused is refused as damage.
#include "FuzzCheck.h"
#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/index/nsx/NsxTree.h"

namespace {

using namespace xb::nsx;

// More entries than pages of the file can hold: a walk this long repeats.
size_t entryBound(const NsxFile& file) {
  const uint64_t pages = (file.header().large ? uint64_t(file.header().fileEnd) * kPageSize
                                              : file.header().fileEnd) / kPageSize;
  return size_t(pages + 1) * kPageSize;
}

void checkRefusal(const xb::Status& s) {
  fuzzCheck(s.isOk() || s.code() == xb::StatusCode::Corrupt || s.code() == xb::StatusCode::IoError,
            "a damaged page is refused as damage");
}

void walk(const Tree& tree, size_t bound, bool forward) {
  Cursor c(&tree);
  size_t steps = 0;
  xb::Status s = forward ? c.first() : c.last();
  for (; s && c.valid(); s = forward ? c.next() : c.prev()) {
    fuzzCheck(++steps <= bound, "a walk ends");
    fuzzCheck(c.key().size() == size_t(tree.header().keyLength), "keys have the tag's length");
  }
  checkRefusal(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = fuzzFolder() / "T.NSX";
  fuzzWriteFile(path, fuzzBytes(data, size));
  NsxFile file;
  xb::Status s = NsxFile::open(path, &file);
  checkRefusal(s);
  if (!s) return 0;
  const size_t bound = entryBound(file);
  for (size_t i = 0; i < file.header().tags.size(); ++i) {
    TagHeader h;
    uint32_t at = 0;
    s = file.tag(i, &h, &at);
    checkRefusal(s);
    if (!s) continue;
    Tree tree(&file, at, h);
    walk(tree, bound, true);
    walk(tree, bound, false);
    Cursor c(&tree);
    checkRefusal(c.seek(std::string(size_t(h.keyLength), 'M')));
    checkRefusal(c.seekPrefix("M"));
    checkRefusal(c.seekPrefix(std::string(size_t(h.keyLength) + 1, 'B'), true));
    // Counts read pages without decoding them: still no loop, no count
    // beyond what the file can hold.
    for (const auto& [low, high] : {std::pair<const char*, const char*>{"", ""}, {"B", "M"}, {"M", ""}}) {
      uint64_t count = 0;
      s = tree.countRange(low, high, &count);
      checkRefusal(s);
      fuzzCheck(count <= bound, "a count stays within the file");
    }
    // A change over damaged pages fails or lands; it never loops.
    const std::string key(size_t(h.keyLength), 'B');
    checkRefusal(tree.insert(key, 7));
    s = tree.erase(key, 7);
    if (s.code() != xb::StatusCode::NotFound) checkRefusal(s);
    walk(tree, entryBound(file), true);
  }
  return 0;
}

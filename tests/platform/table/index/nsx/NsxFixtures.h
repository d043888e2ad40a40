// What the NSX tests share: the fixture files another xBase engine wrote
// (some gzip'd), random keys for the page codecs, a dump of a tag in that
// engine's report format, and a check that accounts for every page of a file.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/index/nsx/NsxKeys.h"
#include "platform/table/index/nsx/NsxTree.h"

namespace nsxtest {

namespace fs = std::filesystem;
using namespace xb::nsx;

inline fs::path fixturePath(const std::string& name) {
  return fs::path(PELMOR_FIXTURES_DIR) / "nsx" / name;
}

// A key of format `f`: a random number of bytes drawn from `alphabet`, then
// the pad. Few distinct bytes make runs, shared prefixes and pad tails.
inline std::string randomKey(std::mt19937& rng, KeyFormat f, const std::string& alphabet) {
  std::string k(size_t(f.length), f.pad);
  const size_t used = rng() % (k.size() + 1);
  for (size_t i = 0; i < used; ++i) k[i] = alphabet[rng() % alphabet.size()];
  return k;
}

// A character tag "K" of `length`-byte keys.
inline TagHeader textTag(int length = 8) {
  TagHeader h;
  h.keyLength = length;
  h.key = "K";
  return h;
}

// The file's first tag as the file reads now.
inline Tree treeOf(NsxFile* file) {
  TagHeader h;
  uint32_t at = 0;
  EXPECT_TRUE(file->tag(0, &h, &at).isOk());
  return Tree(file, at, h);
}

// Every (key, record number) of the tag in order; a walk that fails ends
// with an entry whose key is "ERROR <message>".
inline std::vector<std::pair<std::string, uint32_t>> entriesOf(const Tree& tree) {
  std::vector<std::pair<std::string, uint32_t>> out;
  Cursor c(&tree);
  xb::Status s = c.first();
  for (; s && c.valid(); s = c.next()) out.emplace_back(std::string(c.key()), c.recNo());
  if (!s) out.emplace_back("ERROR " + s.message().toStdString(), 0);
  return out;
}

// The bytes of a fixture; gzip'd files come back unpacked.
inline std::string fixtureBytes(const std::string& name) {
  std::string out;
  gzFile in = gzopen(fixturePath(name).c_str(), "rb");
  if (!in) return out;
  char buffer[65536];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
  gzclose(in);
  return out;
}

// The fixture unpacked into `dir` under its name without ".gz".
inline fs::path copyFixture(const TempDir& dir, const std::string& name) {
  std::string plain = name.substr(0, name.size() - (name.ends_with(".gz") ? 3 : 0));
  writeFile(dir / plain, fixtureBytes(name));
  return dir / plain;
}

// A key as the other engine's key dump shows it.
inline std::string shownKey(std::string_view key, KeyType type) {
  char text[64];
  switch (type) {
    case KeyType::Character: {
      std::string hex;
      for (unsigned char c : key) {
        std::snprintf(text, sizeof text, "%02X", c);
        hex += text;
      }
      return hex;
    }
    case KeyType::Numeric:
      std::snprintf(text, sizeof text, "%.4f", numberOfKey(key));
      return text;
    case KeyType::Date:
      return dateText(int64_t(numberOfKey(key)));
    case KeyType::Timestamp: {
      const double v = numberOfKey(key);
      int64_t day = int64_t(v);
      int64_t ms = int64_t((v - double(day)) * 86400000.0 + 0.5);
      if (ms >= 86400000) ++day, ms -= 86400000;
      std::snprintf(text, sizeof text, "%02d%02d%02d%03d", int(ms / 3600000), int(ms / 60000 % 60),
                    int(ms / 1000 % 60), int(ms % 1000));
      return dateText(day) + text;
    }
    case KeyType::Logical:
      break;
  }
  return std::string(key);
}

// Every tag of the file in the key dump's format: a "#TAG" line, then one
// line per entry in the tag's own order (descending tags walk backwards).
// A walk that fails adds a line "ERROR <message>".
inline std::string dumpTags(NsxFile& file) {
  std::string out;
  for (size_t i = 0; i < file.header().tags.size(); ++i) {
    TagHeader h;
    uint32_t at = 0;
    xb::Status s = file.tag(i, &h, &at);
    if (!s) return out + "ERROR " + s.message().toStdString() + "\n";
    Tree tree(&file, at, h);
    Cursor c(&tree);
    std::string lines;
    size_t count = 0;
    const std::string& name = file.header().tags[i].name;
    for (s = h.descending ? c.last() : c.first(); s && c.valid(); s = h.descending ? c.prev() : c.next()) {
      lines += name + "|" + shownKey(c.key(), h.type) + "|" + std::to_string(c.recNo()) + "\n";
      ++count;
    }
    out += "#TAG|" + name + "|" + h.key + "|" + h.condition + "|" + (h.unique ? "U" : "-") +
           (h.descending ? "D" : "-") + "|" + std::to_string(count) + "\n" + lines;
    if (!s) out += "ERROR " + s.message().toStdString() + "\n";
  }
  return out;
}

using EntrySet = std::set<std::pair<std::string, uint32_t>>;

// Where a walk of the tag from its first entry departs from `ref`; empty
// when it meets exactly ref's entries, in order.
inline std::string walkDifference(const Tree& tree, const EntrySet& ref) {
  Cursor c(&tree);
  auto it = ref.begin();
  size_t at = 0;
  xb::Status s = c.first();
  for (; s && c.valid(); s = c.next(), ++it, ++at) {
    if (it == ref.end()) return "more entries than expected";
    if (c.key() != it->first || c.recNo() != it->second) return "entry " + std::to_string(at) + " differs";
  }
  if (!s) return "walk failed: " + s.message().toStdString();
  return it == ref.end() ? "" : "fewer entries than expected";
}

// What is wrong with the file's pages: each must be exactly one of the
// header, a tag header, a page of one tag's tree, or a free page, and the
// file must end where its header says. Empty when all is well.
inline std::string pageProblems(NsxFile& file, const fs::path& path) {
  const FileHeader& h = file.header();
  const uint64_t step = h.large ? 1 : kPageSize;
  const uint64_t end = h.large ? uint64_t(h.fileEnd) * kPageSize : h.fileEnd;
  if (fs::file_size(path) != end) return "file length differs from its header";
  std::vector<int> seen(size_t(end / kPageSize), 0);
  std::string problems;
  auto mark = [&](uint32_t address, const char* what) {
    const size_t page = size_t(address / step);
    if (address % step != 0 || page == 0 || page >= seen.size()) {
      problems += std::string(what) + " at a bad address\n";
      return false;
    }
    if (seen[page]++ > 0) {
      problems += std::string(what) + " " + std::to_string(address) + " used twice\n";
      return false;
    }
    return true;
  };
  seen[0] = 1;
  Page page;
  for (size_t i = 0; i < h.tags.size(); ++i) {
    TagHeader tag;
    uint32_t at = 0;
    if (!file.tag(i, &tag, &at)) return "tag header does not decode\n";
    mark(at, "tag header");
    std::vector<uint32_t> todo{tag.root};
    while (!todo.empty()) {
      const uint32_t address = todo.back();
      todo.pop_back();
      if (!mark(address, "tree page") || !file.read(address, page.data())) continue;
      if (uint8_t(page[0]) & kLeafBit) continue;
      Node n;
      if (!decodeNode(page.data(), tag.format(), std::string_view(), &n)) {
        problems += "branch does not decode\n";
        continue;
      }
      todo.insert(todo.end(), n.children.begin(), n.children.end());
    }
  }
  for (uint32_t f = h.freeHead; f != kNoPage && f != 0;) {
    if (!mark(f, "free page") || !file.read(f, page.data())) break;
    if (uint8_t(page[0]) != kFreeMark) problems += "free page without its mark\n";
    f = uint32_t(uint8_t(page[6])) | uint32_t(uint8_t(page[7])) << 8 |
        uint32_t(uint8_t(page[8])) << 16 | uint32_t(uint8_t(page[9])) << 24;
  }
  for (size_t p = 0; p < seen.size(); ++p) {
    if (seen[p] == 0) problems += "page " + std::to_string(p) + " belongs nowhere\n";
  }
  return problems;
}

}  // namespace nsxtest

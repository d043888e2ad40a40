// Index files damaged by hand, byte by byte, one way a case: the first read
// or save that meets the damage builds the index anew and tells so, every
// answer is then the table's, and no index is removed without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "platform/table/Coding.h"

namespace indexdamage {

namespace fs = std::filesystem;
using tabletest::tripNumber;

constexpr int kTrips = 800;    // enough for a root branch over a few leaves
constexpr int kAppends = 300;  // enough for leaves to split, taking new pages
constexpr uint32_t kPage = 1024;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of an index file of one tag, at the places the cases damage
// (the layout's fields, written down here again on purpose).
struct NsxBytes {
  std::string b;

  uint32_t u32(size_t at) const { return xb::loadU32(b.data() + at); }
  void set32(size_t at, uint32_t v) { xb::storeU32(b.data() + at, v); }
  uint16_t u16(size_t at) const { return xb::loadU16(b.data() + at); }
  void set16(size_t at, uint16_t v) { xb::storeU16(b.data() + at, v); }

  uint32_t tagHeader() const { return u32(14 + 12); }
  uint32_t root() const { return u32(tagHeader() + 2); }
  size_t keyLength() const { return u16(tagHeader() + 8); }
  uint32_t fileEnd() const { return u32(10); }
  // Where branch entry i (child, record, key) starts.
  size_t entry(uint32_t branch, size_t i) const { return branch + 8 + i * (keyLength() + 8); }
  uint32_t firstChild(uint32_t branch) const { return u32(branch + 4); }
};

struct Damage {
  const char* what;
  std::function<void(NsxBytes&)> apply;
};

const Damage kDamages[] = {
    {"a branch's keys out of order",
     [](NsxBytes& f) {
       const uint32_t r = f.root();
       const size_t last = f.u16(r + 2) - 1;
       const size_t part = 4 + f.keyLength();  // record and key, the child stays
       std::string first = f.b.substr(f.entry(r, 0) + 4, part);
       f.b.replace(f.entry(r, 0) + 4, part, f.b.substr(f.entry(r, last) + 4, part));
       f.b.replace(f.entry(r, last) + 4, part, first);
     }},
    {"a child address past the file's end",
     [](NsxBytes& f) { f.set32(f.entry(f.root(), 0), f.fileEnd() + 8 * kPage); }},
    {"a child leading back to its root", [](NsxBytes& f) { f.set32(f.entry(f.root(), 0), f.root()); }},
    {"a tag header with root 0", [](NsxBytes& f) { f.set32(f.tagHeader() + 2, 0); }},
    {"a free chain going round",
     [](NsxBytes& f) {
       const uint32_t at = f.fileEnd();
       f.b.resize(at + kPage, '\0');
       f.b[at] = 'f';
       f.set32(at + 6, at);
       f.set32(10, at + kPage);
       f.set32(6, at);
     }},
    {"a free chain into a page in use", [](NsxBytes& f) { f.set32(6, f.firstChild(f.root())); }},
    {"a leaf entry naming a row past the table's end",
     [](NsxBytes& f) {
       const uint32_t leaf = f.firstChild(f.root());
       const size_t width = uint8_t(f.b[leaf + 1]);
       for (size_t i = 0, row = kTrips + kAppends + 100; i < width; ++i, row >>= 8)
         f.b[leaf + 6 + i] = char(row & 0xff);
     }},
    {"a leaf counting more entries than it holds",
     [](NsxBytes& f) {
       const uint32_t leaf = f.firstChild(f.root());
       const size_t width = uint8_t(f.b[leaf + 1]);
       f.set16(leaf + 2, uint16_t((f.u16(leaf + 4) - 6) / (width + 1)));
     }},
};

void addTrip(xb::Table& t, int number) {
  tabletest::appendTrip(t, {tripNumber(number), "2024.05.01", "09:00", "KIM", 1000, ""});
}

// Every answer of the tag NO: the count, a seek of every row's number, a
// save of new rows (each found), the whole walk.
void expectTheTablesAnswers(xb::Table& t) {
  ASSERT_TRUE(t.setOrder("NO"));
  EXPECT_EQ(t.keyCount(), uint32_t(kTrips));
  for (int i = 1; i <= kTrips; ++i) {
    XB_ASSERT_OK(t.seek(tripNumber(3 * i)));
    ASSERT_TRUE(t.found() && t.recNo() == uint32_t(i)) << "row " << i;
  }
  for (int i = 1; i <= kAppends; ++i) {
    ASSERT_NO_FATAL_FAILURE(addTrip(t, 3 * i + 1)) << "new row " << i;
  }
  for (int i = 1; i <= kAppends; ++i) {
    XB_ASSERT_OK(t.seek(tripNumber(3 * i + 1)));
    ASSERT_TRUE(t.found() && t.recNo() == uint32_t(kTrips + i)) << "new row " << i;
  }
  EXPECT_EQ(tabletest::walk(t).size(), size_t(kTrips + kAppends));
}

TEST(IndexDamage, IsBuiltAnewAndToldAtTheFirstReadOrSaveThatMeetsIt) {
  TempDir made;
  const fs::path madeDbf = made / "TRIPS.DBF";
  std::vector<tabletest::Trip> trips;
  for (int i = 1; i <= kTrips; ++i) trips.push_back({tripNumber(3 * i), "2024.05.01", "09:00", "KIM", 1000, ""});
  tabletest::makeTrips(madeDbf, {{"NO", "NO", "", false, false}}, trips);
  NsxBytes whole{readBytes(made / "TRIPS.NSX")};
  ASSERT_EQ(uint8_t(whole.b[whole.root()]), 0x01) << "the tag's root is a branch";
  ASSERT_GE(whole.u16(whole.root() + 2), 2);

  std::vector<xb::Status> notices;
  xb::setDamageNotice([&](const xb::Status& s) { notices.push_back(s); });
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    TempDir dir;
    for (const char* name : {"TRIPS.DBF", "TRIPS.SMT"}) fs::copy_file(made / name, dir / name);
    NsxBytes damaged = whole;
    damage.apply(damaged);
    writeBytes(dir / "TRIPS.NSX", damaged.b);
    notices.clear();
    {
      xb::Table t;
      XB_ASSERT_OK(t.open(dir / "TRIPS.DBF"));
      ASSERT_NO_FATAL_FAILURE(expectTheTablesAnswers(t));
    }
    ASSERT_FALSE(notices.empty()) << "no notice";
    EXPECT_TRUE(notices.front().message().contains(QStringLiteral("TRIPS.NSX 인덱스 화일이 테이블과 맞지 않아 다시 만들었습니다")))
        << notices.front().message().toStdString();
    EXPECT_TRUE(fs::exists(dir / "TRIPS.NSX"));
    // Built anew once: the next open finds it whole.
    notices.clear();
    xb::Table again;
    XB_ASSERT_OK(again.open(dir / "TRIPS.DBF"));
    ASSERT_TRUE(again.setOrder("NO"));
    EXPECT_EQ(again.keyCount(), uint32_t(kTrips + kAppends));
    EXPECT_TRUE(notices.empty()) << notices.front().message().toStdString();
  }
  xb::setDamageNotice(nullptr);
}

}  // namespace indexdamage

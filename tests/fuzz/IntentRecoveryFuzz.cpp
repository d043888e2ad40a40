// Taking back a dead unit from a damaged or hostile intent file: the decoder
// answers only records it read whole, with names inside the data folder;
// the recovery then writes nothing but before-images the file holds to rows
// it names, nothing outside the data folder, and a file it cannot decode
// changes no table at all.
#include <set>

#include "FuzzCheck.h"
#include "data/units/IntentFile.h"
#include "data/units/IntentFormat.h"
#include "data/units/UnitRecovery.h"
#include "platform/Paths.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;
using namespace data::intent;

constexpr const char* kTable = "T.DBF";

const fs::path& dataFolder() {
  static const fs::path folder = fuzzFolder() / "data";
  return folder;
}

// The file a record's name opens, as the recovery finds it.
fs::path opened(const Record& r) { return paths::resolve(dataFolder(), r.table).lexically_normal(); }

// Three rows of a small table, made once: the bytes every input starts from.
const std::string& tableBytes() {
  static const std::string bytes = [] {
    const fs::path made = fuzzFolder() / "made" / kTable;
    fs::create_directories(made.parent_path());
    xb::Table t;
    bool ok = xb::createTable(made, {{"NAME", 'C', 8, 0}, {"CNT", 'N', 6, 0}}, 2).isOk() &&
              t.open(made, xb::OpenMode::Exclusive).isOk();
    for (int i = 1; ok && i <= 3; ++i)
      ok = t.appendBlank() && t.setString("NAME", std::string(1, char('A' + i - 1))) &&
           t.setInt("CNT", i) && t.commit();
    t.close();
    fuzzCheck(ok, "the starting table is made");
    std::ifstream in(made, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t u32At(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16At(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// The records re-encoded are the file's own bytes after its magic, up to a
// torn tail; no name leaves the data folder.
void checkDecoded(std::string_view file, const std::vector<Record>& records, bool torn) {
  std::string again;
  for (const Record& r : records) {
    const fs::path inside = opened(r).lexically_relative(dataFolder());
    fuzzCheck(!inside.empty() && *inside.begin() != "..", "a name stays inside the data folder");
    again += encodeRecord(r);
  }
  const std::string_view body = file.size() > kMagic.size() ? file.substr(kMagic.size()) : "";
  if (records.empty()) return;
  fuzzCheck(body.substr(0, again.size()) == again, "records decoded are the bytes written");
  fuzzCheck(torn || body.size() == again.size(), "nothing after the records but a torn tail");
}

// Every byte of every row after the recovery is as it started, or as a
// before-image the file holds for that row has it, or the delete mark of a
// row the file says was appended; rows may only be dropped.
void checkRows(const std::string& before, const std::string& after, const std::vector<Record>& records) {
  fuzzCheck(after.size() >= 12 && u16At(after, 8) == u16At(before, 8) &&
                u16At(after, 10) == u16At(before, 10),
            "the table's header keeps its layout");
  const size_t headerLength = u16At(before, 8), rowLength = u16At(before, 10);
  const uint32_t rows = u32At(after, 4);
  fuzzCheck(rows <= u32At(before, 4), "a recovery adds no row");
  for (uint32_t n = 1; n <= rows; ++n) {
    const size_t at = headerLength + (n - 1) * rowLength;
    for (size_t i = 0; i < rowLength; ++i) {
      const char now = after[at + i];
      bool known = now == before[at + i];
      for (const Record& r : records) {
        if (known || r.recNo != n || opened(r) != dataFolder() / kTable) continue;
        known = (r.before.size() == rowLength && r.before[i] == now) ||
                (i == 0 && now == '*' && r.kind == Kind::Append);
      }
      fuzzCheck(known, "a row's bytes change only to its own before-images");
    }
  }
}

// Every file the recovery left: the table and the UNDO folder's, nothing else.
void checkFolder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fuzzFolder(), ec))
    fuzzCheck(e.path().filename() == "made" || e.path().filename() == "data",
              "nothing is written outside the data folder");
  const std::set<fs::path> known{folder / kTable, data::undoFolderOf(folder)};
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    fuzzCheck(known.count(e.path()) || e.path().parent_path() == data::undoFolderOf(folder),
              "the recovery makes no file of its own beside the tables");
}

}  // namespace

// Input: the intent file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& start = tableBytes();
  const std::string_view file = fuzzBytes(data, size);
  std::vector<Record> records;
  bool torn = false;
  const Decoded decoded = decode(file, &records, &torn);
  if (decoded == Decoded::Ok) checkDecoded(file, records, torn);
  std::vector<Pending> pending;
  const bool marksRight = decoded == Decoded::Ok && pendingChanges(records, &pending);

  const fs::path& folder = dataFolder();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(data::undoFolderOf(folder));
  fuzzWriteFile(folder / kTable, start);
  fuzzWriteFile(data::undoFolderOf(folder) / "DEAD.UOW", file);

  const xb::Status s = data::recoverAbandonedUnits(folder, false);
  const std::string after = readFile(folder / kTable);
  checkFolder(folder);
  if (!marksRight) {
    fuzzCheck(!s.isOk(), "a file that does not decode is refused");
    fuzzCheck(after == start, "a refused file changes no table");
    return 0;
  }
  checkRows(start, after, records);
  return 0;
}

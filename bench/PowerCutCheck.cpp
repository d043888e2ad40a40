// The check after a power cut of the desk's data folder (scripts/powercut.sh):
// opens the folder as the next start does (units of dead processes taken
// back, hot index changes undone), then tells whether every closing is
// whole (its reception gone, its trip there, the customer's trip counted)
// and whether every tag of the desk's tables walks the rows a tag built
// anew walks, and that the open found no index or table damaged.
//
//   PowerCutCheck FOLDER DATE
//
// Prints "OK" or one line per problem (exit 1); a folder that does not
// open is a problem too.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dispatch/reception/ReceptionTables.h"
#include "platform/table/Table.h"

namespace {

namespace fs = std::filesystem;

std::vector<xb::Table*> tablesOf(ReceptionTables& t) {
  return {&t.drd, &t.drl, &t.drc, &t.drs, &t.drm, &t.slc, &t.drh, &t.slwith};
}

// Every tag's rows in order with its key count, one line a tag.
std::vector<std::string> tagWalks(ReceptionTables& t) {
  std::vector<std::string> lines;
  for (xb::Table* table : tablesOf(t)) {
    if (!table->isOpen()) continue;
    for (int tag = 1; tag <= table->tagCount(); ++tag) {
      table->setOrder(tag);
      std::string line = table->path().filename().string() + " tag " + std::to_string(tag) +
                         " keys " + std::to_string(table->keyCount()) + ":";
      xb::Status s = table->goTop();
      for (uint32_t n = 0; s && !table->eof() && n <= table->recCount(); ++n, s = table->skip())
        line += " " + std::to_string(table->recNo());
      if (!s) line += " failed: " + s.message().toStdString();
      lines.push_back(line);
    }
  }
  return lines;
}

// A closing removes its reception and adds its trip, and counts the trip
// on the customer's statistics row, in one unit: no reception of `date`
// both waiting and closed, and every customer's trip count (DRS07) the
// number of its closed trips (the bench's customers start with none).
void checkClosings(ReceptionTables& t, const std::string& date, std::vector<std::string>* problems) {
  std::set<std::string> closed;
  std::map<std::string, int64_t> tripsOf;
  for (xb::Status s = t.drh.goTop(); s && !t.drh.eof(); s = t.drh.skip()) {
    if (t.drh.deleted()) continue;
    ++tripsOf[t.drh.getString("DRH01")];
    // A trip closed without a reception number names none.
    if (t.drh.getTrimmed("DRH04") == date && !t.drh.getTrimmed("DRH30").empty())
      closed.insert(t.drh.getString("DRH30"));
  }
  for (xb::Status s = t.drd.goTop(); s && !t.drd.eof(); s = t.drd.skip()) {
    if (!t.drd.deleted() && t.drd.getTrimmed("DRD04") == date && closed.count(t.drd.getString("DRD30")))
      problems->push_back("reception " + t.drd.getTrimmed("DRD30") + " both waiting and closed");
  }
  for (xb::Status s = t.drs.goTop(); s && !t.drs.eof(); s = t.drs.skip()) {
    if (t.drs.deleted()) continue;
    const int64_t counted = t.drs.getInt("DRS07");
    const int64_t trips = tripsOf[t.drs.getString("SLM05")];
    if (counted != trips)
      problems->push_back("customer " + t.drs.getTrimmed("SLM05") + " counts " +
                          std::to_string(counted) + " trips, " + std::to_string(trips) + " closed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER DATE\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string date = argv[2];
  std::vector<std::string> problems;
  std::vector<std::string> walked;
  const fs::path fresh = fs::temp_directory_path() / ("pelmor-powercut-" + std::to_string(getpid()));
  // An index the open finds damaged is built anew and told: a bad tag all
  // the same. A table cut short is a torn one.
  xb::setDamageNotice([&](const xb::Status& s) {
    const std::string text = s.message().toStdString();
    const bool index = s.message().contains(QStringLiteral(".NSX"), Qt::CaseInsensitive);
    problems.push_back((index ? "index rebuilt: " : "table damaged: ") + text);
  });
  {
    ReceptionTables t;
    if (xb::Status s = t.open(folder); !s) {
      std::printf("open: %s\n", s.message().toStdString().c_str());
      return 1;
    }
    walked = tagWalks(t);
    // The same rows to build the tags anew from, before the recount adds one.
    fs::remove_all(fresh);
    fs::create_directories(fresh);
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && ext != ".NSX" && ext != ".NSJ")
        fs::copy_file(entry.path(), fresh / entry.path().filename());
    }
    checkClosings(t, date, &problems);
  }
  if (fs::exists(folder / "UNDO")) problems.push_back("an intent file stayed");
  xb::setDamageNotice(nullptr);
  {
    ReceptionTables rebuilt;
    if (xb::Status s = rebuilt.open(fresh); !s) {
      problems.push_back("rebuild: " + s.message().toStdString());
    } else {
      const std::vector<std::string> expected = tagWalks(rebuilt);
      for (size_t i = 0; i < std::max(walked.size(), expected.size()); ++i) {
        const std::string a = i < walked.size() ? walked[i] : "";
        const std::string b = i < expected.size() ? expected[i] : "";
        if (a != b) problems.push_back("tag differs from a rebuild: " + a.substr(0, 200));
      }
    }
  }
  fs::remove_all(fresh);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) std::printf("OK\n");
  return problems.empty() ? 0 : 1;
}

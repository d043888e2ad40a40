// Changes of an NSX file and its table as wholes. A writer in a child
// process, making changes with splits and merges and table writes, is
// killed at random instants (fixed seeds); once the parent locks the file,
// the tree and the table are exactly as after the last change the writer
// logged or the one after it, and every page is accounted for, also when a
// take-back was itself cut short. A reader in another process never sees
// half a change.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "NsxFixtures.h"
#include "StatusAssertions.h"

using namespace nsxtest;
using namespace std::chrono_literals;

namespace {

constexpr int kKeyLength = 24;

using Entries = std::set<std::pair<std::string, uint32_t>>;

// What the tag and the scratch table file hold.
struct State {
  Entries entries;
  std::string table;
  bool operator==(const State&) const = default;
};

struct Op {
  bool insert = true;
  std::string key;
  uint32_t recNo = 0;
};

struct Change {
  std::vector<Op> ops;
  std::vector<NsxFile::TableWrite> writes;
};

// The changes a writer makes: the same seed from the same state gives the
// same changes, so the parent replays what its child did.
class Script {
 public:
  explicit Script(unsigned seed) : rng_(seed) {}

  Change next(const State& now) {
    Change c;
    Entries after = now.entries;
    // Bursts in one direction: leaves and branches split, then merge.
    const bool growing = after.size() < 300 || (after.size() < 2000 && rng_() % 2 == 0);
    const int burst = 1 + int(rng_() % (rng_() % 8 == 0 ? 80 : 12));
    for (int i = 0; i < burst; ++i) {
      if (!growing && !after.empty()) {
        auto it = std::next(after.begin(), long(rng_() % after.size()));
        c.ops.push_back({false, it->first, it->second});
        after.erase(it);
        continue;
      }
      std::string key(kKeyLength, ' ');
      for (size_t k = 0, used = 4 + rng_() % 16; k < used; ++k) key[k] = char('A' + rng_() % 6);
      const uint32_t recNo = 1 + uint32_t(rng_() % 100000);
      if (after.insert({key, recNo}).second) c.ops.push_back({true, key, recNo});
    }
    for (int i = 0, n = 1 + int(rng_() % 3); i < n; ++i) {
      const size_t at = rng_() % now.table.size();
      const size_t length = 1 + rng_() % std::min<size_t>(300, now.table.size() - at);
      c.writes.push_back({at, std::string(length, char('a' + rng_() % 26))});
    }
    if (rng_() % 6 == 0) {  // a row appended: the file grows
      c.writes.push_back({now.table.size(), std::string(512, char('A' + rng_() % 26))});
    }
    return c;
  }

  static void apply(const Change& c, State* s) {
    for (const Op& op : c.ops) {
      if (op.insert) {
        s->entries.insert({op.key, op.recNo});
      } else {
        s->entries.erase({op.key, op.recNo});
      }
    }
    for (const auto& w : c.writes) {
      if (w.offset + w.bytes.size() > s->table.size()) s->table.resize(w.offset + w.bytes.size());
      s->table.replace(w.offset, w.bytes.size(), w.bytes);
    }
  }

 private:
  std::mt19937 rng_;
};

struct Folder {
  explicit Folder(const TempDir& dir)
      : index(dir / "T.NSX"), table(dir / "T.DBF"), rollback(dir / "T.NSJ") {}
  fs::path index, table, rollback;
};

// The child's whole life: changes until it is killed, logging on `log`
// how many it finished (0 once the files are open).
[[noreturn]] void runWriter(const Folder& folder, State state, unsigned seed, int log) {
  NsxFile file;
  xb::FileHandle table;
  if (!NsxFile::open(folder.index, &file) || !xb::FileHandle::open(folder.table, false, &table)) {
    _exit(2);
  }
  file.setTableFile(&table);
  Script script(seed);
  for (int done = 0;; ++done) {
    if (write(log, &done, sizeof done) != sizeof done) _exit(6);
    const Change c = script.next(state);
    if (!file.beginChange(10s)) _exit(3);
    Tree tree = treeOf(&file);
    for (const Op& op : c.ops) {
      if (!(op.insert ? tree.insert(op.key, op.recNo) : tree.erase(op.key, op.recNo))) _exit(4);
    }
    if (!file.endChange(c.writes)) _exit(5);
    Script::apply(c, &state);
  }
}

// Starts a writer from `state`, kills it `delay` after it opened the
// files, and returns how many changes it logged.
int killWriterAfter(const Folder& folder, const State& state, unsigned seed, useconds_t delay) {
  int pipefd[2];
  EXPECT_EQ(pipe(pipefd), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    runWriter(folder, state, seed, pipefd[1]);
  }
  close(pipefd[1]);
  int logged = 0;
  if (read(pipefd[0], &logged, sizeof logged) == sizeof logged) usleep(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
  for (int v = 0; read(pipefd[0], &v, sizeof v) == sizeof v;) logged = v;
  close(pipefd[0]);
  return logged;
}

bool rollbackHot(const Folder& folder) {
  RollbackFile rollback;
  bool hot = false;
  return rollback.open(folder.rollback, false) && rollback.hot(&hot) && hot;
}

// Writes back the first `count` before-images of the hot rollback by hand,
// as a process killed in the middle of taking it back leaves the files.
// A torn rollback (the writer killed while writing it) has none to write.
void takeBackPart(const Folder& folder, size_t count) {
  RollbackFile rollback;
  RollbackImage image;
  bool whole = false;
  XB_ASSERT_OK(rollback.open(folder.rollback, false));
  XB_ASSERT_OK(rollback.load(&image, &whole));
  xb::FileHandle index, table;
  XB_ASSERT_OK(xb::FileHandle::open(folder.index, false, &index));
  XB_ASSERT_OK(xb::FileHandle::open(folder.table, false, &table));
  for (size_t i = 0; i < std::min(count, image.images.size()); ++i) {
    const BeforeImage& b = image.images[i];
    XB_ASSERT_OK((b.target == Target::Index ? index : table).writeAt(b.offset, b.bytes));
  }
}

// The files as a new opener finds them after beginRead() (or
// beginChange()), with what is wrong with the index's pages.
State lockedState(const Folder& folder, bool asWriter, std::string* problems) {
  State found;
  NsxFile file;
  xb::FileHandle table;
  EXPECT_TRUE(NsxFile::open(folder.index, &file).isOk());
  EXPECT_TRUE(xb::FileHandle::open(folder.table, false, &table).isOk());
  file.setTableFile(&table);
  const xb::Status s = asWriter ? file.beginChange(5s) : file.beginRead(5s);
  EXPECT_TRUE(s.isOk()) << s.message().toStdString();
  for (auto& e : entriesOf(treeOf(&file))) found.entries.insert(std::move(e));
  *problems = pageProblems(file, folder.index);
  asWriter ? file.abandonChange() : file.endRead();
  found.table = readFile(folder.table);
  return found;
}

TEST(NsxChangeTest, AWriterKilledAtAnyInstantLeavesAWholeNumberOfItsChanges) {
  for (unsigned seed : {7u, 8u}) {
    TempDir dir;
    const Folder folder(dir);
    {
      NsxFile made;
      XB_ASSERT_OK(NsxFile::create(folder.index, {{"K", textTag(kKeyLength)}}, &made));
    }
    State state;
    state.table = std::string(4096, '.');
    writeFile(folder.table, state.table);
    std::mt19937 chance(seed);
    int hot = 0;
    // More rounds while no kill has landed inside a change yet (a loaded
    // machine lets fewer do so).
    for (int round = 0; round < 60 || (hot == 0 && round < 240); ++round) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
      const unsigned changeSeed = seed * 1000 + unsigned(round);
      const useconds_t delay = useconds_t(chance() % 4000);
      const int logged = killWriterAfter(folder, state, changeSeed, delay);

      Script replay(changeSeed);
      State last = state;
      for (int i = 0; i < logged; ++i) Script::apply(replay.next(last), &last);
      State oneMore = last;
      Script::apply(replay.next(oneMore), &oneMore);

      if (rollbackHot(folder)) {
        ++hot;
        // Every other one as if a first take-back was killed half-way.
        if (chance() % 2) {
          ASSERT_NO_FATAL_FAILURE(takeBackPart(folder, chance() % 12));
        }
      }
      std::string problems;
      const State found = lockedState(folder, round % 2 == 1, &problems);
      ASSERT_TRUE(found == last || found == oneMore)
          << logged << " changes logged; " << found.entries.size() << " entries, "
          << last.entries.size() << " or " << oneMore.entries.size() << " expected";
      EXPECT_EQ(problems, "");
      EXPECT_FALSE(rollbackHot(folder));
      state = found;
    }
    EXPECT_GT(hot, 0) << "no writer was killed inside a change";
  }
}

// The count and a check of a tag's entries, as the writer also puts them
// in the table file with each change.
std::string summaryOf(const Entries& entries) {
  uint64_t sum = 0;
  for (const auto& [key, recNo] : entries) sum += bytesCheck(key + std::to_string(recNo));
  std::string text = std::to_string(entries.size()) + "/" + std::to_string(sum);
  text.resize(40, ' ');
  return text;
}

// Reads until `stop` is closed; exits 0 when every read found the tag and
// the table file agreeing, and no unmoved read found anything new.
[[noreturn]] void runReader(const Folder& folder, int stop, int report) {
  NsxFile file;
  xb::FileHandle table;
  if (!NsxFile::open(folder.index, &file) || !xb::FileHandle::open(folder.table, false, &table)) {
    _exit(2);
  }
  file.setTableFile(&table);
  int reads = 0;
  std::string before;
  for (pollfd p{stop, POLLIN, 0}; poll(&p, 1, 0) == 0; ++reads) {
    bool moved = false;
    if (!file.beginRead(10s, &moved)) _exit(3);
    Entries entries;
    for (auto& e : entriesOf(treeOf(&file))) entries.insert(std::move(e));
    std::string summary = readFile(folder.table);
    file.endRead();
    if (summary != summaryOf(entries)) _exit(4);
    if (!moved && reads > 0 && summary != before) _exit(5);
    before = summary;
  }
  if (write(report, &reads, sizeof reads) != sizeof reads) _exit(6);
  _exit(0);
}

TEST(NsxChangeTest, AReaderInAnotherProcessNeverSeesHalfAChange) {
  TempDir dir;
  const Folder folder(dir);
  NsxFile file;
  XB_ASSERT_OK(NsxFile::create(folder.index, {{"K", textTag(kKeyLength)}}, &file));
  State state;
  state.table = summaryOf({});
  writeFile(folder.table, state.table);
  xb::FileHandle table;
  XB_ASSERT_OK(xb::FileHandle::open(folder.table, false, &table));
  file.setTableFile(&table);

  int stop[2], report[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(stop[1]);
    close(report[0]);
    runReader(folder, stop[0], report[1]);
  }
  close(stop[0]);
  close(report[1]);
  Script script(5);
  for (int i = 0; i < 400; ++i) {
    Change c = script.next(state);
    XB_ASSERT_OK(file.beginChange(10s));
    Tree tree = treeOf(&file);
    for (const Op& op : c.ops) {
      XB_ASSERT_OK(op.insert ? tree.insert(op.key, op.recNo) : tree.erase(op.key, op.recNo));
    }
    Script::apply(c, &state);
    const std::string summary = summaryOf(state.entries);
    XB_ASSERT_OK(file.endChange({{0, summary}}));
    state.table = summary;
    if (i % 8 == 0) usleep(300);  // the reader's turn
  }
  close(stop[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  int reads = 0;
  EXPECT_EQ(read(report[0], &reads, sizeof reads), ssize_t(sizeof reads));
  close(report[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: tag and table disagreed; 5: an unmoved read saw a change";
  EXPECT_GT(reads, 0);
}

}  // namespace

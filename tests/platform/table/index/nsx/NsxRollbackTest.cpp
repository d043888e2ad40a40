// The rollback file beside an NSX index: an image torn at any byte while
// overwriting an older one never reads as whole; a hot rollback is taken
// back only onto the very files it was left for, and one left from another
// index or table file (rebuilt, replaced) is emptied without touching
// anything; one written over since by another program, or found read-only,
// is refused as damage; one whose owner ended is dropped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "NsxFixtures.h"
#include "StatusAssertions.h"
#include "platform/table/ChangeOwner.h"
#include "platform/table/Coding.h"

using namespace nsxtest;
using namespace std::chrono_literals;

namespace {

RollbackImage sampleImage(uint64_t inode, size_t pages, char fill) {
  RollbackImage image;
  image.indexInode = inode;
  image.tableInode = inode + 1;
  image.indexSize = 5 * kPageSize;
  image.tableSize = 300;
  image.headerAfter = 42;
  image.headerWritten = std::string(kPageSize, char(fill - 1));
  image.images.push_back({Target::Table, 12, std::string(40, fill)});
  for (size_t i = 1; i <= pages; ++i) {
    image.images.push_back({Target::Index, i * kPageSize, std::string(kPageSize, char(fill + i))});
  }
  if (pages % 2 == 1) image.owner = {"../UNDO/A.UOW", 8, std::string(23, fill)};
  return image;
}

TEST(NsxRollbackTest, AnImageTornAtAnyByteOverAnOlderOneNeverReadsAsWhole) {
  // The image of the change before, emptied once it was written.
  TempDir dir;
  RollbackFile file;
  XB_ASSERT_OK(file.open(dir / "T.NSJ", true));
  XB_ASSERT_OK(file.store(sampleImage(7, 3, 'a')));
  XB_ASSERT_OK(file.clear());
  const std::string older = readFile(dir / "T.NSJ");
  for (size_t pages : {0u, 1u, 3u, 5u}) {
    const std::string newer = encodeRollback(sampleImage(9, pages, 'b'));
    for (size_t cut = 0; cut < newer.size(); ++cut) {
      std::string torn = newer.substr(0, cut);
      if (older.size() > cut) torn += older.substr(cut);
      RollbackImage out;
      ASSERT_FALSE(decodeRollback(torn, &out)) << pages << " pages, cut at " << cut;
    }
    RollbackImage out;
    ASSERT_TRUE(decodeRollback(newer + older, &out));  // longer file: the length field rules
    EXPECT_EQ(encodeRollback(out), newer);
  }
}

// The header page as a change found it and as it wrote it (the counter and
// this engine's note moved on); the power going while it was written leaves
// each sector from one or the other. The other engine writing the header
// after the change's writer died moves only the counter, by one a write.
// The image of a change whose owner's work ended was on the disk whole
// before: dropped, unless the header was never written (a writer killed
// before it, and its owner's file gone with the recovery).
TEST(NsxRollbackTest, AHeaderTornBetweenItsSectorsIsTheChangesOwnAndAnotherEnginesWriteIsNot) {
  FileHeader h;
  h.fileEnd = 8 * kPageSize;
  h.tags = {{"K", kPageSize}};
  h.note = TableNote{20, 7, 0, std::nullopt, 0};
  std::string before(kPageSize, '\0'), after(kPageSize, '\0');
  encodeFileHeader(h, before.data());
  moveCounterOn(&h);
  h.note->rows = 21;
  encodeFileHeader(h, after.data());
  auto otherEngineOver = [](std::string page, int writes) {
    const uint16_t counter = uint16_t(xb::loadU16(page.data() + 4) + writes);
    xb::storeU16(page.data() + 4, counter);
    return page;
  };
  auto torn = [](const std::string& first, const std::string& second) {
    return first.substr(0, 512) + second.substr(512);
  };
  RollbackImage image;
  image.indexInode = 5;
  image.headerAfter = bytesCheck(after);
  image.headerWritten = after;
  image.images.push_back({Target::Index, 0, before});
  const struct {
    const char* what;
    std::string now;
    RollbackFit fit, ownerEnded;
  } cases[] = {
      {"before the write", before, RollbackFit::Apply, RollbackFit::Apply},
      {"written", after, RollbackFit::Apply, RollbackFit::Discard},
      {"first sector written", torn(after, before), RollbackFit::Apply, RollbackFit::Discard},
      {"second sector written", torn(before, after), RollbackFit::Apply, RollbackFit::Discard},
      {"the other engine over the page found", otherEngineOver(before, 1), RollbackFit::Outdated,
       RollbackFit::Discard},
      {"the other engine twice over it", otherEngineOver(before, 2), RollbackFit::Outdated,
       RollbackFit::Discard},
      {"the other engine over the page written", otherEngineOver(after, 1), RollbackFit::Outdated,
       RollbackFit::Discard},
      {"the other engine over a torn page", otherEngineOver(torn(after, before), 1),
       RollbackFit::Outdated, RollbackFit::Discard},
  };
  image.owner = {"UNDO/A.UOW", 8, "the unit's mark"};
  for (const auto& c : cases) {
    EXPECT_EQ(fitOf(image, 5, c.now, 0), c.fit) << c.what;
    EXPECT_EQ(fitOf(image, 5, c.now, 0, true), c.ownerEnded) << c.what << ", owner gone";
    RollbackImage read;
    ASSERT_TRUE(decodeRollback(encodeRollback(image), &read));
    EXPECT_EQ(read.owner, image.owner);
    EXPECT_EQ(fitOf(read, 5, c.now, 0), c.fit) << c.what << ", read back";
  }
}

// The owner a change names: only while its scope lives, and its work told
// going on exactly while its file holds its mark.
TEST(ChangeOwner, IsNamedWhileItsScopeLivesAndTheOuterOneComesBack) {
  EXPECT_TRUE(xb::currentChangeOwner().file.empty());
  {
    xb::OwnedChanges outer({"UNDO/A.UOW", 8, "a"});
    {
      xb::OwnedChanges inner({"UNDO/B.UOW", 8, "b"});
      EXPECT_EQ(xb::currentChangeOwner().file, "UNDO/B.UOW");
    }
    EXPECT_EQ(xb::currentChangeOwner().mark, "a");
  }
  EXPECT_TRUE(xb::currentChangeOwner().file.empty());
}

TEST(ChangeOwner, WorksExactlyWhileItsFileHoldsItsMarkAtItsOffset) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "UNDO");
  const xb::ChangeOwner owner{"UNDO/A.UOW", 8, "MARK-7"};
  const struct {
    const char* what;
    const char* bytes;  // nullptr: no file
    bool works;
    const char* name = "UNDO/A.UOW";
  } cases[] = {
      {"the mark in place", "PLMUOW01MARK-7 and more", true},
      {"the mark alone", "PLMUOW01MARK-7", true},
      {"cut back to its magic", "PLMUOW01", false},
      {"cut inside the mark", "PLMUOW01MARK", false},
      {"another unit's mark", "PLMUOW01MARK-8", false},
      {"removed", nullptr, false},
      // A file no recovery could read never ended its unit.
      {"set aside as damaged", "PLMUOW01MARK-7", true, "UNDO/A.BAD"},
      {"set aside after it ended", "PLMUOW01", false, "UNDO/A.BAD"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"UNDO/A.UOW", "UNDO/A.BAD"}) std::filesystem::remove(dir.path() / name);
    if (c.bytes) writeFile(dir.path() / c.name, c.bytes);
    EXPECT_EQ(xb::ownerWorks(dir.path(), owner), c.works) << c.what;
  }
  std::filesystem::remove(dir.path() / "UNDO/A.BAD");
  // An image naming a pipe: answered at once, without waiting for a writer.
  ASSERT_EQ(::mkfifo((dir.path() / owner.file).c_str(), 0600), 0);
  EXPECT_TRUE(xb::ownerWorks(dir.path(), owner));
  std::filesystem::remove(dir.path() / owner.file);
  writeFile(dir.path() / owner.file, "PLMUOW01MARK-7");
  xb::ChangeOwner absolute = owner;
  absolute.file = dir.path() / owner.file;
  EXPECT_TRUE(xb::ownerWorks(dir.path() / "elsewhere", absolute));
}

TEST(NsxRollbackTest, HotFollowsEveryWriteOfAnotherHandleAfterTheFirstLook) {
  // The reader looks first while the file is empty (read), then while it
  // holds images and after they were emptied (seen through its mapping):
  // the writer is another open of the file, as another process's is.
  TempDir dir;
  RollbackFile writer, reader;
  XB_ASSERT_OK(writer.open(dir / "T.NSJ", true));
  XB_ASSERT_OK(reader.open(dir / "T.NSJ", false));
  bool hot = true;
  XB_ASSERT_OK(reader.hot(&hot));
  EXPECT_FALSE(hot);
  for (int round = 0; round < 3; ++round) {
    XB_ASSERT_OK(writer.store(sampleImage(7, size_t(round), 'a')));
    XB_ASSERT_OK(reader.hot(&hot));
    EXPECT_TRUE(hot) << round;
    XB_ASSERT_OK(writer.clear());
    XB_ASSERT_OK(reader.hot(&hot));
    EXPECT_FALSE(hot) << round;
  }
  // Cut short under the mapping by another program: read as empty again.
  fs::resize_file(dir / "T.NSJ", 4);
  XB_ASSERT_OK(reader.hot(&hot));
  EXPECT_FALSE(hot);
  XB_ASSERT_OK(writer.store(sampleImage(7, 1, 'a')));
  XB_ASSERT_OK(reader.hot(&hot));
  EXPECT_TRUE(hot);
}

// An index with a few entries, a table file beside it, and a hot rollback
// left for them that would put "XXXX" at the table's start.
class HotRollback : public ::testing::Test {
 protected:
  void SetUp() override { leave(); }

  // `sameRollbackFile`: the rollback file stays the one processes opened
  // (its image overwritten), as it does between changes.
  void leave(bool sameRollbackFile = false) {
    index.close();
    if (!sameRollbackFile) fs::remove(rollbackPath);
    NsxFile index;
    XB_ASSERT_OK(NsxFile::create(indexPath, {{"K", textTag()}}, &index));
    XB_ASSERT_OK(index.beginChange(0ms));
    Tree tree = treeOf(&index);
    for (uint32_t r = 1; r <= 50; ++r) XB_ASSERT_OK(tree.insert("K" + std::to_string(1000 + r) + "   ", r));
    XB_ASSERT_OK(index.endChange());
    entries = entriesOf(treeOf(&index));
    writeFile(tablePath, std::string(64, 'r'));
    storeHot();
  }

  // Leaves a hot rollback for the files as they are now.
  void storeHot() {
    xb::FileHandle i, t;
    XB_ASSERT_OK(xb::FileHandle::open(indexPath, false, &i));
    XB_ASSERT_OK(xb::FileHandle::open(tablePath, false, &t));
    RollbackImage image;
    image.indexInode = i.inode();
    image.tableInode = t.inode();
    XB_ASSERT_OK(i.size(&image.indexSize));
    XB_ASSERT_OK(t.size(&image.tableSize));
    image.images.push_back({Target::Table, 0, "XXXX"});
    const std::string header = readFile(indexPath).substr(0, kPageSize);
    image.images.push_back({Target::Index, 0, header});
    image.headerAfter = bytesCheck("a header never written");
    RollbackFile rollback;
    XB_ASSERT_OK(rollback.open(rollbackPath, true));
    XB_ASSERT_OK(rollback.store(image));
  }

  // Opens the index and the table as the engine does and begins a read.
  xb::Status read(bool withTable = true) {
    XB_EXPECT_OK(NsxFile::open(indexPath, &index));
    XB_EXPECT_OK(xb::FileHandle::open(tablePath, false, &table));
    if (withTable) index.setTableFile(&table);
    return index.beginRead(0ms);
  }

  bool hot() {
    RollbackFile rollback;
    bool isHot = false;
    return rollback.open(rollbackPath, false) && rollback.hot(&isHot) && isHot;
  }

  TempDir dir;
  const fs::path indexPath = dir / "T.NSX";
  const fs::path tablePath = dir / "T.DBF";
  const fs::path rollbackPath = dir / "T.NSJ";
  std::vector<std::pair<std::string, uint32_t>> entries;
  NsxFile index;
  xb::FileHandle table;
};

TEST_F(HotRollback, IsTakenBackOntoTheFilesItWasLeftFor) {
  XB_ASSERT_OK(read());
  EXPECT_EQ(readFile(tablePath), "XXXX" + std::string(60, 'r'));
  EXPECT_EQ(entriesOf(treeOf(&index)), entries);
  EXPECT_FALSE(hot());
}

TEST_F(HotRollback, LeftFromOtherFilesIsEmptiedWithoutTouchingThese) {
  const struct {
    const char* what;
    std::function<void()> meanwhile;
  } cases[] = {
      {"the index rebuilt and renamed over it",
       [&] {
         NsxFile rebuilt;
         XB_ASSERT_OK(NsxFile::create(dir / "NEW.NSX", {{"K", textTag()}}, &rebuilt));
         XB_ASSERT_OK(xb::renameFile(dir / "NEW.NSX", indexPath));
         entries.clear();
       }},
      {"the table replaced",
       [&] {
         writeFile(dir / "NEW.DBF", std::string(64, 'r'));
         XB_ASSERT_OK(xb::renameFile(dir / "NEW.DBF", tablePath));
       }},
      {"the rollback damaged",
       [&] {
         std::string bytes = readFile(rollbackPath);
         bytes[70] = char(bytes[70] ^ 1);
         writeFile(rollbackPath, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(leave());
    ASSERT_NO_FATAL_FAILURE(c.meanwhile());
    XB_ASSERT_OK(read());
    EXPECT_EQ(readFile(tablePath), std::string(64, 'r'));
    EXPECT_EQ(entriesOf(treeOf(&index)), entries);
    EXPECT_FALSE(hot());
  }
}

// Another engine keeps no rollback: once it wrote the index after our
// writer died, the change left can no longer be taken back, and the index
// may disagree with its table. Every reader and writer is refused as by
// damage (their table builds the index anew) until a new file replaces it.
TEST_F(HotRollback, WrittenOverSinceIsRefusedUntilANewFileReplacesTheIndex) {
  {
    NsxFile other;
    XB_ASSERT_OK(NsxFile::open(indexPath, &other));
    XB_ASSERT_OK(other.lock(true, 0ms));
    Tree tree = treeOf(&other);
    XB_ASSERT_OK(tree.insert("K9999   ", 99));
    XB_ASSERT_OK(other.commit());
  }
  EXPECT_EQ(read().code(), xb::StatusCode::Corrupt);
  EXPECT_EQ(index.changeLeft(), NsxFile::ChangeLeft::WrittenOver);
  EXPECT_EQ(index.beginChange(0ms).code(), xb::StatusCode::Corrupt);
  EXPECT_TRUE(hot());
  EXPECT_EQ(readFile(tablePath), std::string(64, 'r'));

  // The rebuild's change on the old file is let in and leaves it.
  XB_ASSERT_OK(index.beginReplacing(0ms));
  index.abandonChange();
  EXPECT_TRUE(hot());
  NsxFile rebuilt;
  XB_ASSERT_OK(NsxFile::create(dir / "NEW.NSX", {{"K", textTag()}}, &rebuilt));
  XB_ASSERT_OK(xb::renameFile(dir / "NEW.NSX", indexPath));
  XB_ASSERT_OK(read());
  EXPECT_EQ(index.changeLeft(), NsxFile::ChangeLeft::None);
  EXPECT_FALSE(hot());
}

// A read-only folder: nothing is written back, and the refusal says why.
TEST_F(HotRollback, OnAReadOnlyFileIsRefusedWithoutAWrite) {
  const std::string indexBefore = readFile(indexPath);
  XB_ASSERT_OK(NsxFile::open(indexPath, &index, true));
  XB_ASSERT_OK(xb::FileHandle::open(tablePath, false, &table));
  index.setTableFile(&table);
  EXPECT_EQ(index.beginRead(0ms).code(), xb::StatusCode::Corrupt);
  EXPECT_EQ(index.changeLeft(), NsxFile::ChangeLeft::ReadOnly);
  EXPECT_EQ(readFile(tablePath), std::string(64, 'r'));
  EXPECT_EQ(readFile(indexPath), indexBefore);
  EXPECT_TRUE(hot());
}

// A reader that found no rollback file looks for one again only once the
// header's counter moved; a writer that makes one moves it before the file
// guards any change, so a change it then leaves is taken back all the same.
TEST_F(HotRollback, AMissingOneIsLookedForAgainOnlyOnceAWriterCouldHaveMadeIt) {
  const std::string left = readFile(rollbackPath);
  fs::remove(rollbackPath);
  XB_ASSERT_OK(read());
  index.endRead();
  // Appearing while no writer moved the counter: not looked for.
  writeFile(rollbackPath, left);
  XB_ASSERT_OK(index.beginRead(0ms));
  index.endRead();
  EXPECT_EQ(readFile(tablePath), std::string(64, 'r'));

  fs::remove(rollbackPath);
  {
    NsxFile writer;
    XB_ASSERT_OK(NsxFile::open(indexPath, &writer));
    writer.setTableFile(&table);
    XB_ASSERT_OK(writer.beginChange(0ms));
    writer.abandonChange();
  }
  ASSERT_NO_FATAL_FAILURE(storeHot());
  XB_ASSERT_OK(index.beginRead(0ms));
  index.endRead();
  EXPECT_EQ(readFile(tablePath), "XXXX" + std::string(60, 'r'));
  EXPECT_FALSE(hot());
}

TEST_F(HotRollback, HoldingTableBytesWaitsForAnOpenerThatHasTheTable) {
  EXPECT_EQ(read(false).code(), xb::StatusCode::NotOpen);
  EXPECT_TRUE(hot());
  EXPECT_EQ(readFile(tablePath), std::string(64, 'r'));
  index.setTableFile(&table);
  XB_ASSERT_OK(index.beginRead(0ms));
  EXPECT_EQ(readFile(tablePath), "XXXX" + std::string(60, 'r'));
  EXPECT_FALSE(hot());
}

TEST_F(HotRollback, IsLeftForTheIndexAtItsPathByAProcessOnTheIndexThatOneReplaced) {
  // A process opened the index; a rebuild then renamed a new one over it and
  // zeroed the old one's header; a writer of the new one was killed in the
  // middle of a change. The old opener's next read finds its file replaced,
  // and must leave that change for the new file's next opener to take back.
  NsxFile stale;
  xb::FileHandle staleTable;
  XB_ASSERT_OK(NsxFile::open(indexPath, &stale));
  XB_ASSERT_OK(xb::FileHandle::open(tablePath, false, &staleTable));
  stale.setTableFile(&staleTable);
  XB_ASSERT_OK(stale.beginRead(0ms));
  stale.endRead();
  fs::rename(indexPath, dir / "OLD.NSX");
  ASSERT_NO_FATAL_FAILURE(leave(true));
  xb::FileHandle old;
  XB_ASSERT_OK(xb::FileHandle::open(dir / "OLD.NSX", false, &old));
  XB_ASSERT_OK(old.writeAt(0, std::string(kPageSize, '\0')));
  EXPECT_EQ(stale.beginRead(0ms).code(), xb::StatusCode::Corrupt);

  XB_ASSERT_OK(read());
  EXPECT_EQ(readFile(tablePath), "XXXX" + std::string(60, 'r'));
  EXPECT_EQ(entriesOf(treeOf(&index)), entries);
  EXPECT_FALSE(hot());
}

}  // namespace

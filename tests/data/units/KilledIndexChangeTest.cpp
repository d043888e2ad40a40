// A unit's writer killed inside a change of an index, the change's rollback
// image on the disk and the index's header not yet written: half the change
// is in the index. Another process's unit that takes the dead unit back
// ends it; once it has ended, a look at the image can no longer tell it
// from one a finished unit left behind. Then the office's other engine,
// which knows no rollback files, writes the index's header. The index must
// still agree with its table: the image taken back before the unit ended,
// or the index built anew with the notice.
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "UnitFixture.h"
#include "data/tables/TableProcedures.h"
#include "data/units/IntentPool.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Coding.h"
#include "platform/table/FileHandle.h"
#include "platform/table/index/nsx/NsxLayout.h"
#include "platform/table/index/nsx/NsxRollback.h"

namespace fs = std::filesystem;
using data::RowChange;
using data::UnitOfWork;

namespace {

// Kills the process at the first write of an index's header page after a
// rollback image was flushed: the change's images are on the disk, its
// pages written, its header not.
class KillBeforeIndexHeader : public xb::FileLayerWatch {
 public:
  void writing(const xb::FileHandle& file, uint64_t offset, std::string_view) override {
    if (imaged_ && offset == 0 && file.path().extension() == ".NSX") raise(SIGKILL);
  }
  void syncing(const xb::FileHandle& file) override {
    imaged_ = imaged_ || file.path().extension() == ".NSJ";
  }
  void truncating(const xb::FileHandle&, uint64_t) override {}
  void made(const fs::path&) override {}
  void removing(const fs::path&) override {}
  void renaming(const fs::path&, const fs::path&) override {}
  void syncingFolder(const fs::path&) override {}

 private:
  bool imaged_ = false;
};

// The other engine writing the index's header: its counter moves on, and
// nothing else of it.
void otherEngineWritesHeader(const fs::path& index) {
  xb::FileHandle h;
  XB_ASSERT_OK(xb::FileHandle::openExisting(index, false, &h));
  std::string page(xb::nsx::kPageSize, '\0');
  XB_ASSERT_OK(h.readAt(0, page.size(), page.data()));
  xb::storeU16(page.data() + 4, uint16_t(xb::loadU16(page.data() + 4) + 1));
  XB_ASSERT_OK(h.writeAt(0, page));
}

// Whether STAT's rollback file holds a whole image of a change.
bool imageLeft(const fs::path& folder) {
  std::ifstream in(folder / "STAT.NSJ", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  xb::nsx::RollbackImage image;
  return xb::nsx::decodeRollback(bytes, &image);
}

// The NO tag's rows in its order and its key count, as the open procedure
// leaves them.
std::string walkOfNo(const fs::path& folder) {
  xb::Table stat;
  if (xb::Status s = data::openTable(unitfx::statDef(), stat, folder); !s)
    return "open: " + s.message().toStdString();
  stat.setOrder(1);
  std::string out = "keys " + std::to_string(stat.keyCount()) + ":";
  xb::Status s = stat.goTop();
  for (int n = 0; s && !stat.eof() && n < 100; ++n, s = stat.skip())
    out += " " + std::to_string(stat.recNo()) + "=" + stat.getTrimmed("NO");
  return s ? out : out + " failed: " + s.message().toStdString();
}

TEST(KilledIndexChange, IsTakenBackBeforeTheDeadUnitEndsSoAnotherEnginesHeaderWriteKeepsItRight) {
  TempDir dir;
  XB_ASSERT_OK(unitfx::makeTables(dir.path()));
  TempDir rebuilt;
  fs::copy_file(dir.path() / "STAT.DBF", rebuilt.path() / "STAT.DBF");
  const std::string before = walkOfNo(rebuilt.path());

  // The dead unit moves STAT row 2 from key 2 to key 7.
  ASSERT_EQ(inChild([&] {
              unitfx::Tables t;
              if (!t.open(dir.path())) return 1;
              KillBeforeIndexHeader watch;
              xb::setFileLayerWatch(&watch);
              UnitOfWork unit(dir.path());
              unit.lockRow(t.stat, 2);
              if (!unit.begin() || !t.stat.goTo(2)) return 2;
              (void)unit.update(t.stat, RowChange().setText("NO", "7"));
              return 3;
            }),
            128 + SIGKILL);

  // Half the change is in the index, its image hot beside it.
  ASSERT_TRUE(imageLeft(dir.path()));

  // Another PC's unit, on another table, takes the dead unit back whole
  // and ends it.
  ASSERT_EQ(inChild([&] {
              xb::Table recv;
              if (!recv.open(dir.path() / "RECV.DBF")) return 1;
              UnitOfWork unit(dir.path());
              unit.lockRow(recv, 1);
              if (!unit.begin() || !recv.goTo(1)) return 2;
              if (!unit.update(recv, RowChange().add("FARE", 1)) || !unit.commit()) return 3;
              data::releaseIntentFiles();  // as the process's end does
              return 0;
            }),
            0);
  EXPECT_TRUE(unitfx::noIntentFileLeft(dir.path()));
  EXPECT_FALSE(imageLeft(dir.path()));

  otherEngineWritesHeader(dir.path() / "STAT.NSX");
  EXPECT_EQ(walkOfNo(dir.path()), before);
}

}  // namespace

// A PC that opens a table while another PC rebuilds its index (found not
// to agree with the rows) waits for that rebuild and then works on the new
// index. The rebuild writes the new file beside the old one, renames it
// over the old and empties the old one's header, which tells the PCs that
// hold the old file open to follow; a PC that had just opened the old file
// and was waiting for its lock must take that emptied header for the same
// sign, never for a file it cannot read.
//
// The two PCs are two threads (each keeps its own state of the table, as
// another process would). The rebuilder is held inside its rebuild, with
// the index's lock, until the other PC's open has been seen waiting for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "IndexReference.h"
#include "IndexWriters.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/FileHandle.h"
#include "platform/table/ScanProgress.h"
#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/locks/LockScheme.h"
#include "platform/table/locks/LockWaitWatch.h"

namespace indexrebuild {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Raises `flag` once the thread's lock wait has gone on a while.
class SeenWaiting : public xb::LockWaitWatcher {
 public:
  explicit SeenWaiting(std::atomic<bool>* flag) : flag_(flag) {}
  void stillWaiting(std::chrono::milliseconds) override { *flag_ = true; }
  void waitEnded() override {}

 private:
  std::atomic<bool>* flag_;
};

// Waits up to 10 s for `flag`; a run that never raises it goes on and is
// judged by what it left.
void awaitFlag(const std::atomic<bool>& flag) {
  for (int i = 0; i < 2000 && !flag; ++i) std::this_thread::sleep_for(5ms);
}

TEST(IndexOpenedBesideARebuild, TheWaitingOpenWorksOnTheNewIndex) {
  TempDir dir;
  const fs::path dbf = dir / "SHARED.DBF";
  const fs::path nsx = xb::siblingFile(dbf, "NSX");
  XB_ASSERT_OK(indexref::createTagged(dbf));
  std::mt19937 gen(41);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    for (int i = 0; i < 200; ++i) XB_ASSERT_OK(indexref::appendRandomRow(t, gen));
  }
  // Another program appends a row without the index: the index's note no
  // longer counts the table's rows, so the next open rebuilds it.
  const fs::path aside = dir / "SHARED.NSX.ASIDE";
  fs::rename(nsx, aside);
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    XB_ASSERT_OK(indexref::appendRandomRow(t, gen));
  }
  fs::rename(aside, nsx);

  // Whether some cursor holds the old index file's lock exclusively: looked
  // at through a descriptor of that file of the test's own.
  xb::FileHandle oldIndex;
  XB_ASSERT_OK(xb::FileHandle::openExisting(nsx, true, &oldIndex));
  auto rebuilderHoldsTheIndex = [&] {
    return xb::locks::heldByOther(oldIndex.fd(), xb::nsx::kIndexLockOffset, 1,
                                  xb::locks::Kind::Shared);
  };

  std::atomic<bool> rebuilding{false}, openerWaits{false};
  xb::Status rebuilt, opened;
  int openerTags = -1;
  std::thread rebuilder([&] {
    // The rebuild reads the rows under the old file's lock: held there
    // until the other PC waits for that lock.
    xb::ScanProgressScope hold([&](uint32_t, uint32_t) {
      if (rebuilding || !rebuilderHoldsTheIndex()) return;
      rebuilding = true;
      awaitFlag(openerWaits);
    });
    xb::Table t;
    rebuilt = t.open(dbf);
  });
  std::thread opener([&] {
    awaitFlag(rebuilding);
    SeenWaiting watcher(&openerWaits);
    xb::watchLockWaits(&watcher);
    xb::Table t;
    opened = t.open(dbf);
    openerTags = t.tagCount();
    xb::watchLockWaits(nullptr);
  });
  rebuilder.join();
  opener.join();
  ASSERT_TRUE(rebuilding) << "the open did not rebuild the index";
  EXPECT_TRUE(openerWaits) << "the other open did not wait for the rebuild";
  XB_EXPECT_OK(rebuilt);
  XB_EXPECT_OK(opened);
  EXPECT_TRUE(fs::exists(nsx)) << "the rebuilt index was removed";
  EXPECT_EQ(openerTags, int(indexref::tags().size()));

  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  EXPECT_EQ(t.tagCount(), int(indexref::tags().size()));
  std::vector<indexref::Row> rows;
  XB_ASSERT_OK(indexref::readRows(t, &rows));
  EXPECT_EQ(indexref::compareAllTags(t, rows, gen, {6, 1, true}), "");
}

}  // namespace indexrebuild

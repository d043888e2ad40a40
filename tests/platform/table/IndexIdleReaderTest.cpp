// A PC that read a table's index and then sat idle finds, at its next
// read, every commit other PCs made meanwhile, however many there were.
// The index file's update counter is 16 bits wide: after exactly 65,536
// commits that moved no page in or out of the file, it reads as it was,
// and with the row count and the rest of the header unchanged, the header
// page is byte for byte the one the idle PC last looked at.
//
// The two PCs are two threads (each keeps its own state of the table, as
// another process would).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/table/Table.h"

namespace indexidle {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(IndexIdleReader, SeesEveryCommitAfterTheUpdateCounterWentRound) {
  TempDir dir;
  const fs::path dbf = dir / "WRAP.DBF";
  XB_ASSERT_OK(xb::createTable(dbf, {{"CODE", 'C', 6, 0}}, 4));
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
    XB_ASSERT_OK(t.indexTag({"CODE", "CODE", "", false, false}));
    for (const char* code : {"AAAAAA", "MMMMMM", "ZZZZZZ"}) {
      XB_ASSERT_OK(t.appendBlank());
      XB_ASSERT_OK(t.setString("CODE", code));
      XB_ASSERT_OK(t.commit());
      XB_ASSERT_OK(t.unlock());
    }
  }

  std::atomic<int> step{0};
  std::string seen;
  std::thread idle([&] {
    xb::Table t;
    xb::Status s = t.open(dbf);
    if (s && !t.setOrder("CODE")) s = xb::Status::error(xb::StatusCode::NotFound, "no tag");
    if (s) s = t.seek("AAAAAA", false);
    step = 1;
    while (step != 2) std::this_thread::sleep_for(1ms);
    if (!s) {
      seen = "open and first seek: " + s.message().toStdString();
      return;
    }
    s = t.seek("CCCCCC", false);
    seen = s && t.found() ? "CCCCCC at row " + std::to_string(t.recNo()) : "CCCCCC not found";
    s = t.seek("AAAAAA", false);
    seen += s && t.found() ? ", AAAAAA at row " + std::to_string(t.recNo()) : ", AAAAAA not found";
  });
  while (step != 1) std::this_thread::sleep_for(1ms);

  // Row 1's key goes back and forth inside its leaf, then takes a new
  // value at the 65,536th commit: no page is added or freed.
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf));
    XB_ASSERT_OK(t.goTo(1));
    for (int i = 1; i <= 65536; ++i) {
      XB_ASSERT_OK(t.lock());
      XB_ASSERT_OK(t.setString("CODE", i == 65536 ? "CCCCCC" : i % 2 ? "BBBBBB" : "AAAAAA"));
      XB_ASSERT_OK(t.commit());
      XB_ASSERT_OK(t.unlock());
    }
  }
  step = 2;
  idle.join();
  EXPECT_EQ(seen, "CCCCCC at row 1, AAAAAA not found");
}

}  // namespace indexidle

// The row guard: what reaches the disk and which locks are left, on commit
// and on every other way out of its scope.
#include <gtest/gtest.h>

#include <functional>

#include "TableFixture.h"
#include "platform/table/RowEdit.h"

using namespace tabletest;
using xb::RowEdit;
using xb::StatusCode;
using xb::Table;

namespace {

class RowEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "TRIP.DBF";
    makeTrips(path, {}, {{"         1", "2024.03.01", "09:00", "KIM", 10, "first"}});
    XB_ASSERT_OK(t.open(path));
    XB_ASSERT_OK(t.goTo(1));
  }
  // Whether another process can lock row `recNo` without waiting.
  bool anotherProcessLocksAtOnce(uint32_t recNo) {
    return inChild([&] {
             xb::setLockTimeout(std::chrono::milliseconds(0));
             Table other;
             if (!other.open(path) || !other.goTo(recNo)) return 1;
             return other.lock().isOk() ? 0 : 2;
           }) == 0;
  }
  // A row as a fresh cursor reads it from disk: DRV/FARE/NOTE.
  std::string onDisk(uint32_t recNo = 1) {
    Table other;
    if (!other.open(path) || !other.goTo(recNo)) return "unreadable";
    return other.getTrimmed("DRV") + "/" + std::to_string(other.getInt("FARE")) + "/" +
           other.getMemo("NOTE");
  }
  TempDir dir;
  std::filesystem::path path;
  Table t;
};

TEST_F(RowEditTest, CommitWritesTheRowAndReleasesItsLock) {
  struct Case {
    const char* what;
    std::function<RowEdit(Table&)> open;
    uint32_t recNo;
  } cases[] = {
      {"current row", [](Table& table) { return RowEdit(table); }, 1},
      {"appended row", [](Table& table) { return RowEdit::append(table); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      RowEdit edit = c.open(t);
      XB_ASSERT_OK(edit.status());
      ASSERT_TRUE(edit.ok());
      EXPECT_EQ(&edit.table(), &t);
      XB_ASSERT_OK(t.setString("DRV", "PARK"));
      XB_ASSERT_OK(t.setInt("FARE", 77));
      XB_ASSERT_OK(t.setMemo("NOTE", "kept"));
      XB_ASSERT_OK(edit.commit());
      EXPECT_TRUE(anotherProcessLocksAtOnce(c.recNo));
      XB_EXPECT_OK(edit.commit());  // spent: nothing more happens
    }
    EXPECT_EQ(onDisk(c.recNo), "PARK/77/kept");
  }
}

TEST_F(RowEditTest, RemoveMarksTheRowDeletedAndReleasesItsLock) {
  XB_ASSERT_OK(RowEdit(t).remove());
  EXPECT_TRUE(anotherProcessLocksAtOnce(1));
  Table other;
  XB_ASSERT_OK(other.open(path));
  XB_ASSERT_OK(other.goTo(1));
  EXPECT_TRUE(other.deleted());
}

// Leaving the scope without commit() writes nothing that was set, and the
// row can be locked at once by another PC.
TEST_F(RowEditTest, LeavingWithoutCommitDiscardsTheEditAndReleasesTheLock) {
  struct Case {
    const char* what;
    std::function<void(Table&)> edits;
  } cases[] = {
      {"an early return after good setters",
       [](Table& table) {
         XB_EXPECT_OK(table.setString("DRV", "PARK"));
         XB_EXPECT_OK(table.setMemo("NOTE", "dropped"));
       }},
      {"a number too wide for its field",
       [](Table& table) {
         XB_EXPECT_OK(table.setString("DRV", "PARK"));
         EXPECT_EQ(table.setInt("FARE", 123456789).code(), StatusCode::InvalidArgument);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      RowEdit edit(t);
      ASSERT_TRUE(edit.ok());
      c.edits(t);
    }
    EXPECT_EQ(t.getTrimmed("DRV"), "KIM");  // the cursor shows the row as it is
    EXPECT_EQ(onDisk(), "KIM/10/first");
    EXPECT_TRUE(anotherProcessLocksAtOnce(1));
    // Moving on does not write the dropped values later.
    XB_ASSERT_OK(t.goTop());
    EXPECT_EQ(onDisk(), "KIM/10/first");
  }
}

TEST_F(RowEditTest, AnAppendLeftWithoutCommitLeavesNoRowAndNoLock) {
  {
    RowEdit edit = RowEdit::append(t);
    ASSERT_TRUE(edit.ok());
    XB_ASSERT_OK(t.setString("DRV", "PARK"));
    XB_ASSERT_OK(t.setMemo("NOTE", "dropped"));
  }
  EXPECT_EQ(t.recCount(), 1u);
  // Another PC appends at once, under the number given back.
  int code = inChild([&] {
    xb::setLockTimeout(std::chrono::milliseconds(0));
    Table other;
    if (!other.open(path) || !other.appendBlank() || other.recNo() != 2) return 1;
    return other.setString("DRV", "LEE") && other.commit() ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  XB_ASSERT_OK(t.goTop());
  EXPECT_EQ(t.recCount(), 2u);
  EXPECT_EQ(onDisk(2), "LEE/0/");
  EXPECT_EQ(onDisk(1), "KIM/10/first");
}

TEST_F(RowEditTest, ARowAnotherUserDeletedMeanwhileIsToldAndNotWritten) {
  {
    Table other;  // another PC deletes the row we stand on
    XB_ASSERT_OK(other.open(path));
    XB_ASSERT_OK(other.goTo(1));
    XB_ASSERT_OK(RowEdit(other).remove());
  }
  RowEdit edit(t);
  EXPECT_FALSE(edit.ok());
  EXPECT_EQ(edit.status().code(), StatusCode::InvalidArgument);
  EXPECT_TRUE(edit.status().message().contains(QStringLiteral("다른 사용자가 삭제한 자료입니다")));
  EXPECT_TRUE(edit.status().message().contains(QStringLiteral("TRIP.DBF")));
  EXPECT_TRUE(anotherProcessLocksAtOnce(1));
  EXPECT_FALSE(t.setString("DRV", "PARK").isOk());  // not writable: nothing was locked
  EXPECT_EQ(edit.commit().code(), StatusCode::InvalidArgument);
  EXPECT_EQ(onDisk(), "KIM/10/first");
}

TEST_F(RowEditTest, NoCurrentRowOrADeletedOneLocksNothing) {
  XB_ASSERT_OK(RowEdit(t).remove());
  struct Case {
    const char* what;
    std::function<void(Table&)> position;
    StatusCode code;
  } cases[] = {
      {"eof", [](Table& table) { (void)table.goBottom(), (void)table.skip(1); },
       StatusCode::NotFound},
      {"a deleted row", [](Table& table) { (void)table.goTo(1); }, StatusCode::InvalidArgument},
      {"a closed table", [](Table& table) { table.close(); }, StatusCode::NotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.position(t);
    RowEdit edit(t);
    EXPECT_FALSE(edit.ok());
    EXPECT_EQ(edit.status().code(), c.code);
    EXPECT_FALSE(edit.status().message().isEmpty());
    EXPECT_EQ(edit.remove().code(), c.code);
  }
  EXPECT_TRUE(anotherProcessLocksAtOnce(1));
}

// A lock the caller took is the caller's: the guard leaves it held.
TEST_F(RowEditTest, ALockTheCallerHeldStaysHeld) {
  struct Case {
    const char* what;
    std::function<xb::Status(Table&)> take;
  } cases[] = {
      {"the row's lock", [](Table& table) { return table.lock(); }},
      {"the table lock", [](Table& table) { return table.lockTable(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XB_ASSERT_OK(t.goTo(1));
    XB_ASSERT_OK(c.take(t));
    {
      RowEdit edit(t);
      XB_ASSERT_OK(edit.status());
      XB_ASSERT_OK(t.setInt("FARE", 11));
      XB_ASSERT_OK(edit.commit());
    }
    {
      RowEdit appended = RowEdit::append(t);
      XB_ASSERT_OK(appended.status());
      XB_ASSERT_OK(appended.commit());
    }
    EXPECT_FALSE(anotherProcessLocksAtOnce(1));
    XB_ASSERT_OK(t.unlock());
    EXPECT_TRUE(anotherProcessLocksAtOnce(1));
  }
  EXPECT_EQ(onDisk(), "KIM/11/first");
}

}  // namespace

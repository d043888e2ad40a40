// An unreadable memo is told to the operator once per memo file.
#include <gtest/gtest.h>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TempDir.h"
#include "platform/MemoFaultNotice.h"
#include "platform/table/Table.h"

namespace {

// Two memos are written, the memo file is cut to 512 bytes so both texts are gone, and the table
// is reopened with the notice installed. Each read then gives an empty text, and the boxes must
// have recorded one warning in all.
TEST(MemoFaultNotice, ADamagedMemoIsToldOncePerMemoFile) {
  TempDir dir;
  const auto dbf = dir / "CUST.DBF";
  XB_ASSERT_OK(xb::createTable(dbf, {{"NO", 'C', 5, 0}, {"NOTE", 'M', 10, 0}}, 5));
  {
    xb::Table t;
    XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
    for (const char* note : {"first note", "second note"}) {
      XB_ASSERT_OK(t.appendBlank());
      XB_ASSERT_OK(t.setMemo("NOTE", note));
      XB_ASSERT_OK(t.commit());
    }
  }
  // The memo file loses both texts.
  std::filesystem::resize_file(dir / "CUST.SMT", 512);
  ScriptedMessageBoxes boxes;
  installMemoFaultNotice();
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf));
  // Record 2 is a second damaged memo in the same file and the last read repeats record 1, so
  // neither may bring another box.
  for (uint32_t r : {1u, 2u, 1u}) {
    XB_ASSERT_OK(t.goTo(r));
    EXPECT_EQ(t.getMemo("NOTE"), "");
  }
  xb::setMemoFaultHandler(nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].kind, MessageKind::Warning);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("CUST.SMT")));
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("메모를 읽을 수 없습니다")));
}

}  // namespace

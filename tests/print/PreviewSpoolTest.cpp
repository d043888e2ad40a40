// The preview spool: fixed records, page markers and reading pages back.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/CodePage.h"
#include "print/PreviewSpool.h"

namespace {

// Checks the file that carries report pages to the preview. The writer is opened, given lines and
// page breaks, and finished; ReadSpoolPage then finds a page, counted from 1, by its markers and
// returns its lines without them.
TEST(PreviewSpoolTest, RecordsAreFixedAndPagesReadBack) {
  TempDir dir;
  std::filesystem::path spool = dir / "REPORT.BAK";
  PreviewSpoolWriter w;
  ASSERT_TRUE(w.open(spool));
  EXPECT_TRUE(w.write("page one"));
  EXPECT_TRUE(w.newPage());
  EXPECT_TRUE(w.write("  two  "));
  EXPECT_TRUE(w.write(""));
  ASSERT_TRUE(w.finish());
  std::string bytes = readFile(spool);
  // Three lines, the top marker, the page break and a closing record make 6. A record is a length
  // byte and up to 255 bytes of text, filled with zeros: 1 + 8 + 247 = 256.
  ASSERT_EQ(bytes.size(), 6u * 256);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(bytes.substr(1, 8), ".TopPage");
  EXPECT_EQ(bytes.substr(9, 247), std::string(247, '\0'));

  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSpoolPage(spool, 1, &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"page one"});
  ASSERT_TRUE(ReadSpoolPage(spool, 2, &lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"  two  ", ""}));
  // A page past the end succeeds with no lines; a missing file is what makes reading fail.
  ASSERT_TRUE(ReadSpoolPage(spool, 3, &lines));
  EXPECT_TRUE(lines.empty());
}

TEST(PreviewSpoolTest, EmptyRunIsOneEmptyPageAndMissingFileFails) {
  TempDir dir;
  PreviewSpoolWriter w;
  ASSERT_TRUE(w.open(dir / "REPORT.BAK"));
  ASSERT_TRUE(w.finish());
  // Filled beforehand to show that reading clears old lines.
  std::vector<std::string> lines{"x"};
  ASSERT_TRUE(ReadSpoolPage(dir / "REPORT.BAK", 1, &lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ReadSpoolPage(dir / "NONE.BAK", 1, &lines));
}

TEST(PreviewSpoolTest, MarkerWithBlanksCountsAndLongLinesCutOnBoundary) {
  EXPECT_TRUE(IsSpoolMarker("  .NewPage "));
  EXPECT_FALSE(IsSpoolMarker(".NewPage x"));
  TempDir dir;
  PreviewSpoolWriter w;
  ASSERT_TRUE(w.open(dir / "R.BAK"));
  // One byte too long for a record. Cutting at 255 would split the two-byte character, so it goes
  // entirely and 254 bytes remain.
  std::string hangul = std::string(254, 'a') + cp949::fromUtf8Lossy("가");  // 256 bytes
  ASSERT_TRUE(w.write(hangul));
  // Ordinary text that reads as a marker breaks the page too, which puts the next line on page 2.
  ASSERT_TRUE(w.write(" .NewPage "));
  ASSERT_TRUE(w.write("second"));
  ASSERT_TRUE(w.finish());
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadSpoolPage(dir / "R.BAK", 1, &lines));
  EXPECT_EQ(lines, std::vector<std::string>{std::string(254, 'a')});
  ASSERT_TRUE(ReadSpoolPage(dir / "R.BAK", 2, &lines));
  EXPECT_EQ(lines, std::vector<std::string>{"second"});
}

}  // namespace

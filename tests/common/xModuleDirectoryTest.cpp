// Tests of the folder listing.
#include "common/xModuleDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TempDir.h"

namespace {

// Sorting frees the comparison from the order of the listing. It goes by byte value, so upper case
// comes first and "BACK1" precedes "back2".
std::vector<std::string> names(const aDirectory& list) {
  std::vector<std::string> out;
  for (const aDir& e : list) out.push_back(e.Name);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(xModuleDirectory, MatchesTheMaskAndFillsFixedWidthFields) {
  TempDir dir;
  writeFile(dir / "BACK1.ZIP2", std::string(1234567, 'x'));
  writeFile(dir / "back2.zip2", "");
  writeFile(dir / "NOTES.TXT", "a");
  writeFile(dir / "AVERYLONGNAME.ZIP2", "");
  std::filesystem::create_directory(dir / "OLD2401011200");

  aDirectory zips = ListDirectory(dir / "*.ZIP2");
  // Names are cut or padded to 12 characters: "AVERYLONGNAME.ZIP2" keeps its first 12 and
  // "BACK1.ZIP2" gains two blanks. The upper-case mask also finds the lower-case file.
  EXPECT_EQ(names(zips),
            (std::vector<std::string>{"AVERYLONGNAM", "BACK1.ZIP2  ", "back2.zip2  "}));
  // The fifth character is '1' in BACK1 alone; the others have 'Y' and '2' there.
  auto big = std::find_if(zips.begin(), zips.end(), [](const aDir& e) { return e.Name[4] == '1'; });
  ASSERT_NE(big, zips.end());
  EXPECT_EQ(big->Size, 1234567);
  EXPECT_EQ(big->SizeText, "  1,234,567");
  EXPECT_EQ(big->Kind, "F");
  EXPECT_EQ(big->Date.size(), 10u);
  EXPECT_EQ(big->Date[4], '.');
  EXPECT_EQ(big->Time.size(), 5u);
  EXPECT_EQ(big->Time[2], ':');

  aDirectory all = ListDirectory(dir / "*.*");
  EXPECT_EQ(all.size(), 7u);  // ".", ".." and five entries
  EXPECT_EQ(all[0].Name, ".           ");
  EXPECT_EQ(all[1].Name, "..          ");
  EXPECT_EQ(all[0].Kind, "D");
  // The question marks cover the digits after OLD, so a folder can be found by mask just like a
  // file.
  aDirectory old = ListDirectory(dir / "OLD??????????");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].Kind, "D");
  EXPECT_TRUE(ListDirectory(dir / "missing" / "*.*").empty());
}

}  // namespace

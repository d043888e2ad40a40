// The shipped report templates reach a data folder whatever the case of
// their names, an office's own copies stay, and every template a print
// names is shipped.
#include "data/tables/ShippedTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "TempDir.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

// Source folder for every install below; through upperNames it is also the yardstick for what a
// filled sys folder must hold.
const fs::path kShipped = PELMOR_SHIPPED_SYS;

// Folds case so that two folders compare by name alone: drprt#80.TXT and DRPRT#80.txt both become
// DRPRT#80.TXT. Files that differ only in case collapse into one entry, so equal sets do not rule
// out a second copy beside the first.
std::set<std::string> upperNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(cp949::upperAscii(entry.path().filename().string()));
  return names;
}

TEST(ShippedTemplateCopies, EveryTemplateReachesANewDataFolder) {
  TempDir dir;
  ASSERT_TRUE(data::installShippedTemplates(kShipped, dir.path()).isOk());
  for (const auto& entry : fs::directory_iterator(kShipped)) {
    const fs::path copy = dir / "sys" / entry.path().filename();
    ASSERT_TRUE(fs::exists(copy)) << entry.path().filename();
    EXPECT_EQ(readFile(copy), readFile(entry.path())) << entry.path().filename();
  }
  // Both spellings of the extension are shipped and copied.
  EXPECT_TRUE(fs::exists(dir / "sys/SLPRT#C0.TXT"));
  EXPECT_TRUE(fs::exists(dir / "sys/DRPRT#80.txt"));
}

TEST(ShippedTemplateCopies, AnOfficesOwnCopyIsKeptWhateverItsCase) {
  TempDir dir;
  // Neither the stem nor the extension has the shipped spelling, so an installer that compares
  // exact names would miss this copy.
  writeFile(dir / "sys/drprt#80.TXT", "OFFICE 80");
  writeFile(dir / "sys/SLPRT#C0.TXT", "OFFICE C0");
  ASSERT_TRUE(data::installShippedTemplates(kShipped, dir.path()).isOk());
  EXPECT_EQ(readFile(dir / "sys/drprt#80.TXT"), "OFFICE 80");
  EXPECT_EQ(readFile(dir / "sys/SLPRT#C0.TXT"), "OFFICE C0");
  // Needs a file system that tells case apart; elsewhere the office's drprt#80.TXT would answer to
  // this name too.
  EXPECT_FALSE(fs::exists(dir / "sys/DRPRT#80.txt"));
  EXPECT_EQ(upperNames(dir / "sys"), upperNames(kShipped));
  // A second run changes nothing.
  ASSERT_TRUE(data::installShippedTemplates(kShipped, dir.path()).isOk());
  EXPECT_EQ(readFile(dir / "sys/drprt#80.TXT"), "OFFICE 80");
}

TEST(ShippedTemplateCopies, AMissingShippedFolderIsAnError) {
  TempDir dir;
  const xb::Status s = data::installShippedTemplates(dir / "nowhere", dir.path());
  EXPECT_EQ(s.code(), xb::StatusCode::IoError);
  EXPECT_TRUE(s.message().contains(QStringLiteral("출력양식")));
}

// Every template file name written in the program's sources.
std::set<std::string> templatesNamedBySources() {
  // Group 1 is the name without its quotes. Only a complete literal matches, such as
  // "DRPRT#80.txt"; a name put together at run time is not seen.
  static const std::regex name(R"re("([A-Za-z]+#[0-9A-Za-z]{2}\.[Tt][Xx][Tt])")re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(PELMOR_SOURCE_SRC)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (auto it = std::sregex_iterator(source.begin(), source.end(), name);
         it != std::sregex_iterator(); ++it)
      names.insert(cp949::upperAscii((*it)[1].str()));
  }
  return names;
}

TEST(ShippedTemplateCopies, EveryTemplateAPrintNamesIsShipped) {
  const std::set<std::string> named = templatesNamedBySources();
  // A floor on the scan itself: if the pattern or the source folder stopped matching, the loop
  // below would have nothing to check and would pass.
  EXPECT_GE(named.size(), 29u);
  const std::set<std::string> shipped = upperNames(kShipped);
  for (const std::string& file : named) EXPECT_TRUE(shipped.count(file)) << file << " is not shipped";
}

}  // namespace

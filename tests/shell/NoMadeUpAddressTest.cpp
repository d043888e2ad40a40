// No text of the program sends the office to an address that cannot exist:
// the names kept for examples and tests (example.com, *.example, *.invalid,
// *.test, *.localhost). Reads the source tree the build was configured from.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool madeUpHost(std::string host) {
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  static const std::regex reserved(
      R"re((^|\.)(example|invalid|test|localhost)$|(^|\.)example\.(com|net|org)$)re");
  return std::regex_search(host, reserved);
}

// "file:line: address" for every made-up web or mail address in `file`.
std::vector<std::string> madeUpAddresses(const fs::path& file) {
  static const std::regex address(
      R"re((?:[A-Za-z]+://|www\.|[A-Za-z0-9._%+-]+@)([A-Za-z0-9.-]+[A-Za-z0-9]))re");
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), address);
         it != std::sregex_iterator(); ++it) {
      std::string host = (*it)[1];
      if (it->str().rfind("www.", 0) == 0) host = "www." + host;
      if (madeUpHost(host))
        found.push_back(file.string() + ":" + std::to_string(number) + ": " + it->str());
    }
  }
  return found;
}

}  // namespace

TEST(NoMadeUpAddress, TheRecognisedNamesAreCaught) {
  const char* const made[] = {"pelmor.example", "support.example.com", "a.invalid", "x.test",
                              "EXAMPLE.ORG"};
  for (const char* host : made) EXPECT_TRUE(madeUpHost(host)) << host;
  const char* const real[] = {"www.arreo.com", "examples.co.kr", "latest.kr"};
  for (const char* host : real) EXPECT_FALSE(madeUpHost(host)) << host;
}

TEST(NoMadeUpAddress, NoSourceNamesOne) {
  const fs::path src = fs::path(PELMOR_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  int scanned = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    ++scanned;
    for (const std::string& offence : madeUpAddresses(entry.path())) ADD_FAILURE() << offence;
  }
  EXPECT_GT(scanned, 100);  // the tree was found, not an empty folder
}

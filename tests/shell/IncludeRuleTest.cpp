// The layering of src/: no module includes a module above it. Reads the
// source tree the build was configured from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each module may include besides itself. print and data are siblings
// on common: neither includes the other; customers and books likewise on
// data and print.
const std::map<std::string, std::set<std::string>>& allowedBelow() {
  static const std::map<std::string, std::set<std::string>> below = {
      {"platform", {}},
      {"common", {"platform"}},
      {"print", {"common", "platform"}},
      {"data", {"common", "platform"}},
      {"customers", {"data", "print", "common", "platform"}},
      {"books", {"data", "print", "common", "platform"}},
      {"dispatch", {"customers", "books", "data", "print", "common", "platform"}},
      {"sms", {"dispatch", "customers", "books", "data", "print", "common", "platform"}},
      {"reports", {"sms", "dispatch", "customers", "books", "data", "print", "common", "platform"}},
      {"shell",
       {"reports", "sms", "dispatch", "customers", "books", "data", "print", "common", "platform"}},
  };
  return below;
}

// "module/..." includes of one file that leave the allowed set, as
// "file:line: include".
std::vector<std::string> upwardIncludes(const fs::path& file, const std::string& module) {
  // "../shell/x.h" from src/dispatch reaches as far up as "shell/x.h".
  static const std::regex include(R"re(^\s*#\s*include\s*"(?:\.\./)*([A-Za-z_]+)/)re");
  const std::set<std::string>& allowed = allowedBelow().at(module);
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = m[1];
    if (target == module || allowed.count(target)) continue;
    found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
  }
  return found;
}

}  // namespace

TEST(IncludeRule, NoModuleIncludesOneAboveIt) {
  const fs::path src = fs::path(PELMOR_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  int scanned = 0;
  std::vector<std::string> offences;
  for (const auto& dir : fs::directory_iterator(src)) {
    if (!dir.is_directory()) continue;
    const std::string module = dir.path().filename().string();
    ASSERT_TRUE(allowedBelow().count(module))
        << "a module without a place in the layering: " << module;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      ++scanned;
      for (std::string& offence : upwardIncludes(entry.path(), module))
        offences.push_back(std::move(offence));
    }
  }
  EXPECT_GT(scanned, 100);  // the tree was found, not an empty folder
  for (const std::string& offence : offences) ADD_FAILURE() << offence;
}

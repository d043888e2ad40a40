// The fixture of the customer prints run end to end into a text file
// through the print dialog.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "PrintFixtures.h"

namespace cardtest {

// A data folder of the card's tables that is also the program and working
// folder, with the operator choosing text output into out.txt.
class PrintToText : public ::testing::Test {
 protected:
  CardFolder f;
  ProgramFolderOverride home{f.dir.path()};
  WorkingFolder working{f.dir.path()};
  ScriptedMessageBoxes boxes;
  ScriptedPrintUi ui;
  PrinterCatalogOverride printers{std::make_unique<NoPrinterCatalog>()};

  void SetUp() override { ui.then(chooseText(f.dir / "out.txt")); }

  void writeTemplate(const char* name, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(f.dir / "sys");
    std::ofstream out(f.dir / "sys" / name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }

  // Copies a template shipped with the program into the folder's sys.
  void useShippedTemplate(const char* name) {
    std::filesystem::create_directories(f.dir / "sys");
    std::filesystem::copy_file(std::filesystem::path(PELMOR_SHIPPED_SYS) / name,
                               f.dir / "sys" / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The text file's lines, blanks at their ends kept.
  std::vector<std::string> printed() {
    const std::string text = readFile(f.dir / "out.txt");
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "the last line lacks its CR LF";
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // The one message is the text file's, naming it: no failure was told.
  void expectToldOnlyTheTextFile() {
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("out.txt")))
        << boxes.texts()[0].toStdString();
  }
};

}  // namespace cardtest

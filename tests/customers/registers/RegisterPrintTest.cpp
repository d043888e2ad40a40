// The register print's record values and its list of mobile numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "CardFixture.h"
#include "customers/registers/RegisterPrint.h"
#include "platform/CodePage.h"

using namespace cardtest;

namespace {

std::map<std::string, std::string> asMap(const std::vector<TemplateValue>& v) {
  return {v.begin(), v.end()};
}

// Opened as binary so that the \r\n line ends reach the comparison unchanged.
std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RegisterPrint, RecordValuesWithMasksAndBlankStatistics) {
  CardFolder f;
  addRow(f.tables.drm, {{"SLM05", key(12)}, {"SLM01", std::string("kim")}});
  addRow(f.tables.drm, {{"SLM05", key(13)}});
  addRow(f.tables.drs, {{"SLM05", key(12)},
                        {"DRS05", int64_t(1234)},
                        {"DRS07", int64_t(12345)},
                        {"DRS08", int64_t(1234567)}});
  // Customer 12 has a statistics row and customer 13 has none; the two tables are matched on
  // SLM05, the order set here.
  f.tables.drs.setOrder("SLM05");
  XB_ASSERT_OK(f.tables.drm.goTo(1));
  auto v = asMap(registerRecordValues(f.tables.drm, f.tables.drs, 7));
  EXPECT_EQ(v[".SEQ"], "   7");
  EXPECT_EQ(v[".SLM05"], key(12));
  // The leading blanks belong to the value: 1,234 is padded to 7 places here and 1,234,567 to 10
  // below.
  EXPECT_EQ(v[".DRS05"], "  1,234");
  EXPECT_EQ(v[".DRS07"], "12,345");
  EXPECT_EQ(v[".DRS08"], " 1,234,567");
  XB_ASSERT_OK(f.tables.drm.goTo(2));
  v = asMap(registerRecordValues(f.tables.drm, f.tables.drs, 8));
  // Reading a missing name from the map also gives an empty string, so this accepts a blank value
  // as well as none.
  for (const char* k : {".DRS02", ".DRS05", ".DRS06", ".DRS07", ".DRS08"}) EXPECT_EQ(v[k], "") << k;
}

TEST(RegisterPrint, MobileListTakesNumbersBeginning01AndSkipsRefusers) {
  CardFolder f;
  xb::Table& drm = f.tables.drm;
  struct {
    const char* mobile;
    const char* phone;
    const char* smsNo;
  } rows[] = {{"010-1234-5678", "02-555-1234", "F"},
              {"011-222-3333", "010-9999-8888", "F"},
              {"010-1111-2222", "", "T"},
              {"01012", "", "F"}};
  // Row by row: the first gives only its mobile, as 02 is no mobile prefix; the second gives both
  // numbers, the mobile first; the third is left out for its T; the fourth begins with 01 but is
  // only five digits long and gives nothing. The new list already holds its heading.
  std::vector<std::string> list = newMobileList();
  for (const auto& r : rows) {
    addRow(drm, {{"SLM12", std::string(r.mobile)},
                 {"SLM27", std::string(r.phone)},
                 {"SMS_NO", std::string(r.smsNo)}});
    addMobileNumbers(drm, &list);
  }
  EXPECT_EQ(list, (std::vector<std::string>{cp949::fromUtf8Lossy("전화번호"), "01012345678",
                                            "0112223333", "01099998888"}));
  XB_ASSERT_OK(writeMobileList(f.dir.path() / "LOG", list));
  EXPECT_EQ(fileText(f.dir.path() / "LOG" / "XLS.TXT"),
            cp949::fromUtf8Lossy("전화번호") + "\r\n01012345678\r\n0112223333\r\n01099998888\r\n");
}

TEST(RegisterPrint, AListWithoutNumbersOrAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const auto log = dir.path() / "LOG";
  std::filesystem::create_directories(log);
  std::ofstream(log / "XLS.TXT") << "old";
  // A list with nothing but the heading counts as having no numbers: the call succeeds and the old
  // file stays.
  XB_ASSERT_OK(writeMobileList(log, newMobileList()));
  EXPECT_EQ(fileText(log / "XLS.TXT"), "old");
  // A file that cannot be replaced (here a folder in its place, which no
  // rename overwrites, also for root): the write is reported, nothing lost.
  const auto blocked = dir.path() / "LOG2";
  std::filesystem::create_directories(blocked / "XLS.TXT");
  std::ofstream(blocked / "XLS.TXT" / "keep") << "old";
  std::vector<std::string> list = newMobileList();
  // A number is needed here, or the call would succeed without trying to write, as above.
  list.push_back("01012345678");
  const xb::Status s = writeMobileList(blocked, list);
  EXPECT_FALSE(s.isOk());
  EXPECT_FALSE(s.message().isEmpty());
  EXPECT_EQ(fileText(blocked / "XLS.TXT" / "keep"), "old");
}

}  // namespace

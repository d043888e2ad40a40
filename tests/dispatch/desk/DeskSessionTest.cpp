// The desk without its window: which list a reception is shown in, the
// counts behind the labels and the notice times after the settings changed.
#include "ReceptionFixture.h"
#include "dispatch/desk/DeskSession.h"
#include "platform/IniFile.h"

namespace {

// Each test puts receptions in the fixture's tables and settings in an INI file, then opens a
// DeskSession on the same folder and asks it for its list, current row and counts. Settings are
// written before the session is built, so that it starts with them. The notice test goes on to
// rewrite the file and reports each change through settingsConfirmed().
class DeskSessionTest : public ReceptionFixture {
 protected:
  std::filesystem::path ini() { return dir / "DRTYPE.INI"; }

  // Returns the record number of the new row, which is the record count because rows are appended.
  // The texts are stored as given, so Hangul must be passed through cp() first.
  uint32_t addReception(const char* number, const char* driver, const char* cancelled,
                        const char* reservation = "  :  ") {
    addRow(t.drd, {{"DRD04", std::string(kDate)},
                   {"DRD30", std::string(number)},
                   {"DRD10", std::string(driver)},
                   {"DRD20", std::string(cancelled)},
                   {"DRD07", std::string(reservation)}});
    return t.drd.recCount();
  }
};

TEST_F(DeskSessionTest, GotoReceptionShowsTheCancelledOrTheAllListOnTheRow) {
  const uint32_t waiting = addReception("2612100001", "", "");
  const uint32_t cancelled = addReception("2612100002", "", "Y");
  addReception("2612100003", cp("홍기사").c_str(), "");
  DeskSession desk(ini());
  XB_ASSERT_OK(desk.open(dir.path()));
  struct Case {
    const char* mark;
    int64_t recNo;
    DeskList list;
    uint32_t current;
  } cases[] = {
      {"Y", cancelled, DeskList::Cancelled, cancelled},
      {"", waiting, DeskList::All, waiting},
      {"", -1, DeskList::All, 3},
      {"", cancelled, DeskList::All, 3},  // hidden by the all list: its last row
  };
  for (const Case& c : cases) {
    XB_ASSERT_OK(desk.gotoReception(c.mark, c.recNo, kDate));
    EXPECT_EQ(desk.shownList(), c.list) << c.recNo;
    // Stops the test before the next line dereferences an empty result.
    ASSERT_TRUE(desk.current()) << c.recNo;
    EXPECT_EQ(desk.current()->recNo, c.current) << c.recNo;
  }
  EXPECT_EQ(desk.counts().waiting, 1);
  EXPECT_EQ(desk.counts().driving, 1);
  EXPECT_EQ(desk.counts().cancelled, 1);
}

TEST_F(DeskSessionTest, TheAllListShowsCancelledReceptionsOnlyWhenTheSettingsSaySo) {
  addReception("2612100001", "", "");
  addReception("2612100002", "", "Y");
  for (const char* autodel : {"N", "Y"}) {
    // The file is rewritten and a new session built in each round. With "N" the list ends at the
    // first reception; with "Y" the cancelled second one joins it and, as the last row, becomes
    // the current one.
    IniFile(ini()).writeString("SET", "DRS_AUTODEL", autodel);
    DeskSession desk(ini());
    XB_ASSERT_OK(desk.open(dir.path()));
    XB_ASSERT_OK(desk.showList(DeskList::All, kDate));
    EXPECT_EQ(desk.current()->number, std::string(autodel) == "Y" ? "2612100002" : "2612100001");
  }
}

TEST_F(DeskSessionTest, NewNoticeMinutesRecomputeTheDaysNoticeTimes) {
  const uint32_t reserved = addReception("2612100001", "", "", "00:10");
  IniFile(ini()).writeString("SET", "DRS_BEFTIMEOK", "Y");
  IniFile(ini()).writeString("SET", "DRS_BEFTIMENN", "30");
  DeskSession desk(ini());
  XB_ASSERT_OK(desk.open(dir.path()));
  struct Case {
    const char* on;
    const char* minutes;
    const char* notice;
  } cases[] = {{"Y", "30", ""}, {"N", "20", ""}, {"Y", "20", ""}, {"Y", "45", "23:25"}};
  for (const Case& c : cases) {
    IniFile(ini()).writeString("SET", "DRS_BEFTIMEOK", c.on);
    IniFile(ini()).writeString("SET", "DRS_BEFTIMENN", c.minutes);
    int changed = 0;
    XB_ASSERT_OK(desk.settingsConfirmed(kDate, &changed));
    EXPECT_EQ(drd(reserved, "DRD09"), c.notice) << c.on << c.minutes;
  }
}

}  // namespace

// The desk's tables, lists, counts and marks.
#include "dispatch/desk/DeskSession.h"

#include "data/tables/TripTables.h"
#include "dispatch/reception/ReceptionHistory.h"
#include "dispatch/reception/ReceptionMarks.h"
#include "platform/IniFile.h"

// Runs the desk's work on several cursors: list_ holds the filter and the user's position, and
// operations move t_.drd to the same record through current() and standOnCurrent(). open() must
// succeed before lists, counts or marks are used. It also reads the settings, on which the filters
// and notice times depend.
const char* const DeskSession::kNothingToMarkMessage =
    "처리할 접수자료가 없습니다.\r확인 후 다시 작업바랍니다.";
const char* const DeskSession::kNothingToCancelMessage =
    "취소할 접수자료가 없습니다.\r확인 후 다시 작업바랍니다.";
const char* const DeskSession::kRestoreQuestion = "접수취소를 대기자료로 복구하시겠습니까?";

DeskSession::DeskSession(std::filesystem::path settingsFile)
    : settingsFile_(std::move(settingsFile)) {}

xb::Status DeskSession::open(const data::TableSource& source) {
  loadSettings();
  const std::filesystem::path& dataFolder = source.folder;
  xb::Status s = t_.open(source);
  if (s) s = DRDTableOpen(list_, dataFolder);
  if (s) s = DRHTableOpen(history_, dataFolder);
  if (s) s = DRDTableOpen(dayTotals_, dataFolder);
  // After the first failure the later opens are skipped, so s still holds that first error when
  // close() has run.
  if (!s) {
    close();
    return s;
  }
  list_.setOrder("DRD04");
  dayTotals_.setOrder("DRD10");
  (void)list_.goBottom();
  return s;
}

void DeskSession::close() {
  // The entry model was built on t_, so it is closed before the tables.
  entry_.close();
  list_.close();
  history_.close();
  dayTotals_.close();
  t_.close();
}

void DeskSession::loadSettings() { settings_ = LoadReceptionSettings(IniFile(settingsFile_)); }

xb::Status DeskSession::showList(DeskList list, std::string_view date) {
  // A refused filter returns before shown_ changes, so shownList() keeps naming the list that is
  // really on the cursor.
  if (xb::Status s = list_.setFilter(deskListFilter(list, settings_)); !s) return s;
  shown_ = list;
  (void)list_.goBottom();
  return showCounts(date);
}

xb::Status DeskSession::showCounts(std::string_view date) {
  return readDayCounters(t_.drl, t_.drd, t_.drh, date, &counts_);
}

xb::Status DeskSession::recount(std::string_view date) {
  return recountDayCounters(t_.drl, t_.drd, t_.drh, date, &counts_);
}

std::optional<LoadedReception> DeskSession::current() const {
  if (!list_.isOpen() || list_.eof() || list_.bof() || list_.deleted()) return std::nullopt;
  LoadedReception r{list_.recNo(), list_.getTrimmed("DRD04"), list_.getTrimmed("DRD30")};
  if (r.date.empty()) return std::nullopt;
  return r;
}

bool DeskSession::standOnCurrent() {
  const std::optional<LoadedReception> r = current();
  // goTo may succeed and still end at eof, so both are tested before drd counts as standing on the
  // row.
  if (r && t_.drd.goTo(r->recNo).isOk() && !t_.drd.eof()) return true;
  // No current reception: the commands find drd at its end.
  if (t_.drd.goBottom().isOk()) (void)t_.drd.skip(1);
  return false;
}

void DeskSession::goToReception(uint32_t recNo) {
  // A row the filter hides is stepped over by a skip there and back; a row
  // the list shows is where the two steps return to.
  if (recNo > 0 && list_.goTo(recNo).isOk() && !list_.eof()) {
    (void)list_.skip(1);
    (void)list_.skip(-1);
    // With record 7 hidden between visible 5 and 9, the skips go to 9 and back to 5, which is not
    // 7, so the list falls to its last row. For a visible last row they go to the end and back to
    // it.
    if (list_.recNo() == recNo && !list_.bof()) return;
  }
  (void)list_.goBottom();
}

xb::Status DeskSession::gotoReception(std::string_view cancelled, int64_t recNo,
                                      std::string_view date) {
  // A cancelled reception needs its own list because the all list may filter cancelled rows out.
  const DeskList list = cancelled == "Y" ? DeskList::Cancelled : DeskList::All;
  if (xb::Status s = showList(list, date); !s) return s;
  // The sign is tested before the cast, since -1 would become a huge record number; in that case
  // the last row chosen by showList stays.
  if (recNo > 0) goToReception(uint32_t(recNo));
  return xb::Status::ok();
}

std::optional<bool> DeskSession::markSet(const char* field) const {
  if (!current()) return std::nullopt;
  return !list_.getTrimmed(field).empty();
}

xb::Status DeskSession::setMark(const char* field, bool on) {
  const std::optional<LoadedReception> r = current();
  if (!r) return receptionRefusal(kNothingToMarkMessage);
  xb::Status s = setReceptionMark(t_.drd, *r, field, on);
  (void)list_.goTo(r->recNo);
  return s;
}

xb::Status DeskSession::settingsConfirmed(std::string_view date, int* changed) {
  *changed = 0;
  // Kept before loadSettings() overwrites it: going from 30 to 20 minutes with the notice on
  // recomputes the times.
  const int minutesBefore = settings_.noticeMinutes;
  loadSettings();
  if (!settings_.notice || settings_.noticeMinutes == minutesBefore) return xb::Status::ok();
  return recomputeNoticeTimes(t_.drd, date, settings_.noticeMinutes, changed);
}

xb::Status DeskSession::showHistory(std::string_view customerNo, std::string_view phone,
                                    bool* shown) {
  *shown = false;
  // Without an open history cursor this is no error; *shown is already false.
  if (!history_.isOpen()) return xb::Status::ok();
  return showReceptionHistory(history_, customerNo, phone, shown);
}

void DeskSession::hideHistory() {
  if (history_.isOpen()) (void)history_.setFilter("");
}

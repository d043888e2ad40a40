// The period recount of the customer statistics.
#include "customers/stats/RecountPeriod.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// The recount claim: a write lock on the whole claim file, held while the
// object lives.
class RecountClaim {
 public:
  // Leaves one of three states: no file (opened() false), file open but lock refused (held()
  // false), or lock held. recountPeriod tells the first two apart by different messages.
  explicit RecountClaim(const std::filesystem::path& dataFolder) {
    std::error_code ignored;
    // A failure here needs no handling of its own, since the open below then fails and opened()
    // answers false.
    std::filesystem::create_directories(dataFolder / "LOG", ignored);
    fd_ = ::open((dataFolder / "LOG" / "RECOUNT.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // F_SETLK returns at once instead of waiting for the other holder. The zeroed l_len makes the
    // lock reach to the end of the file however long it is, so an empty file can be locked too.
    // Such a lock belongs to the process, and closing any other descriptor of the same file in
    // this process would drop it.
    held_ = ::fcntl(fd_, F_SETLK, &whole) == 0;
  }
  ~RecountClaim() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  // A copy would close the same descriptor a second time and end the claim early.
  RecountClaim(const RecountClaim&) = delete;
  RecountClaim& operator=(const RecountClaim&) = delete;

  bool opened() const { return fd_ >= 0; }
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Keeps the engine's status code and puts its message after the two counts, so callers can still
// tell a busy lock from a failed write.
xb::Status stopped(const xb::Status& engine, uint32_t done, uint32_t total) {
  return xb::Status::error(engine.code(),
                           QStringLiteral("전체 %1건 중 %2건을 집계한 뒤 중단했습니다. "
                                          "집계가 끝나지 않아 목록을 보여주지 않습니다.\n%3")
                               .arg(total)
                               .arg(done)
                               .arg(engine.message()));
}

// The count and fare total of `number`'s trips within [first, last];
// `trips` is ordered by DRH01 (number then date).
xb::Status countTrips(xb::Table& trips, const std::string& number, std::string_view first,
                      std::string_view last, int64_t* count, int64_t* fares) {
  *count = *fares = 0;
  // The customer need not have a trip on the first day itself, so the loop checks each row it
  // meets instead of relying on an exact hit.
  if (xb::Status s = trips.seek(number + std::string(first), true); !s) return s;
  while (!trips.eof()) {
    const std::string day = trips.getString("DRH04");
    // Dates written YYYY.MM.DD sort as text in calendar order, and the index keeps one customer's
    // trips together by date. The first row outside therefore ends the count: with a last day of
    // 2024.01.31, a trip of 2024.02.01 stops the walk.
    if (trips.getString("DRH01") != number || day < first || day > last) break;
    ++*count;
    *fares += trips.getInt("DRH11");
    if (xb::Status s = trips.skip(1); !s) return s;
  }
  return xb::Status::ok();
}

}  // namespace

xb::Status recountPeriod(xb::Table& statistics, xb::Table& trips,
                         const std::filesystem::path& dataFolder, const RecountRequest& request) {
  // Taken before either cursor is touched and released by the destructor on every return below, so
  // the claim covers the whole walk.
  RecountClaim claim(dataFolder);
  if (!claim.opened())
    return xb::Status::error(
        xb::StatusCode::IoError,
        QStringLiteral("집계 표시 파일(LOG\\RECOUNT.LCK)을 만들 수 없습니다."));
  if (!claim.held())
    return xb::Status::error(xb::StatusCode::LockBusy,
                             QStringLiteral("다른 곳에서 기간별 실적을 집계하고 있습니다. "
                                            "잠시 후 다시 하세요."));
  if (!trips.setOrder("DRH01"))
    return xb::Status::error(xb::StatusCode::InvalidArgument,
                             QStringLiteral("DRH01 태그가 없습니다."));
  if (xb::Status s = trips.setFilter(""); !s) return s;
  // Record order does not depend on DRS09 or DRS10, which the walk rewrites as it goes. It also
  // makes the record number passed to progress rise towards the total.
  statistics.setOrder(0);
  if (xb::Status s = statistics.setFilter(""); !s) return s;
  const uint32_t total = statistics.recCount();
  uint32_t done = 0;
  for (xb::Status s = statistics.goTop(); !statistics.eof(); s = statistics.skip(1)) {
    if (!s) return stopped(s, done, total);
    const uint32_t row = statistics.recNo();
    if (request.progress) request.progress(row, total);
    int64_t count = 0, fares = 0;
    s = countTrips(trips, statistics.getString("SLM05"), request.first, request.last, &count,
                   &fares);
    if (!s) return stopped(s, done, total);
    // Both fields are set under one edit and committed only when both succeeded. The counter rises
    // after the commit, so the number in a stop message covers committed rows only.
    xb::RowEdit edit(statistics);
    if (!edit.ok()) return stopped(edit.status(), done, total);
    s = statistics.setInt("DRS09", count);
    if (s) s = statistics.setInt("DRS10", fares);
    if (s) s = edit.commit();
    if (!s) return stopped(s, done, total);
    ++done;
  }
  return xb::Status::ok();
}

// Relies on DRS09 holding the counts of a completed recount; the registration date is compared as
// text.
std::string dormantFilter(std::string_view last) {
  return "DRS09 = 0 .and. SLM07 <= " + xb::quoteLiteral(last);
}

// At least N is written as greater than N - 1, which is the same for whole numbers: 50000 and 3
// give "DRS10 > 49999 .and. DRS09 > 2". With both 0 the limits become -1, so customers with no
// trips pass as well.
std::string topFilter(int64_t minAmount, int64_t minCount) {
  return "DRS10 > " + std::to_string(minAmount - 1) + " .and. DRS09 > " +
         std::to_string(minCount - 1);
}

// Only Period uses the second text for its dates; Day takes the first text for both ends, and
// Month adds the days to it, so 2024.02 becomes 2024.02.01 to 2024.02.31.
PeriodRange periodRange(RangeKind kind, const std::string& from, const std::string& to) {
  const RegisterRange label = registerRange(kind, from, to, QStringLiteral("월별 : "));
  switch (kind) {
    case RangeKind::Day:
      return {label.text, from, from};
    case RangeKind::Month:
      return {label.text, from + ".01", from + ".31"};
    case RangeKind::Period:
      break;
  }
  return {label.text, from, to};
}

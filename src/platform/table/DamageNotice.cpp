// The notice of a table cut short; see setDamageNotice() in Table.h.
#include "platform/table/DamageNotice.h"

#include <mutex>
#include <set>
#include <utility>

#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace xb {
namespace {

// Passes messages about damaged tables and indexes to one process-wide callback, and drops them
// while none is installed. gMutex guards the callback and the set of cut-short tables already
// told. The callback is copied under the lock and called after its release, so it may install
// another notice or cause one without deadlock.
std::mutex gMutex;
std::function<void(const Status&)> gNotice;
std::set<std::pair<std::string, uint32_t>> gTold;

}  // namespace

void setDamageNotice(std::function<void(const Status&)> notice) {
  std::lock_guard<std::mutex> hold(gMutex);
  gNotice = std::move(notice);
  // A new callback has heard nothing yet, so tables told to the previous one are told again.
  gTold.clear();
}

void tellIfCutShort(const TableState& table) {
  uint32_t whole = 0, claimed = 0;
  if (!table.readRowCount(&whole, &claimed) || claimed <= whole) return;
  std::function<void(const Status&)> notice;
  {
    std::lock_guard<std::mutex> hold(gMutex);
    // The callback is tested first, so a table met while none is installed is not marked as told.
    // A different claimed count makes a new pair and is told again.
    if (!gNotice || !gTold.insert({table.dbfPath().string(), claimed}).second) return;
    notice = gNotice;
  }
  notice(Status::error(
      StatusCode::Corrupt,
      QStringLiteral("%1 화일의 끝이 잘려 있습니다. 화일 머리에는 %2행으로 되어 있으나 "
                     "온전한 행은 %3행뿐이므로 %3행까지만 읽습니다.\r"
                     "시스템점검의 [일반검사]를 실행하여 고치십시오.")
          .arg(cp949::fileNameText(table.dbfPath().filename().string()))
          .arg(claimed)
          .arg(whole)));
}

namespace {

void tell(const QString& message) {
  std::function<void(const Status&)> notice;
  {
    std::lock_guard<std::mutex> hold(gMutex);
    notice = gNotice;
  }
  if (notice) notice(Status::error(StatusCode::Corrupt, message));
}

}  // namespace

void tellIndexRebuilt(const std::filesystem::path& index) {
  tell(QStringLiteral("%1 인덱스 화일이 테이블과 맞지 않아 다시 만들었습니다.")
           .arg(cp949::fileNameText(index.filename().string())));
}

void tellChangeLeftOnReadOnly(const std::filesystem::path& index) {
  tell(QStringLiteral("%1 인덱스 화일에 끝나지 않은 변경이 남아 있으나 읽기 전용이라 되돌릴 수 "
                      "없습니다. 인덱스를 새로 만들어 읽기만 하며, 그 변경이 쓰던 행은 온전하지 "
                      "않을 수 있습니다.\r쓰기가 되는 PC에서 열면 바로잡힙니다.")
           .arg(cp949::fileNameText(index.filename().string())));
}

}  // namespace xb

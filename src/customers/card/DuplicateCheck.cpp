// Finding the customer a new entry may duplicate, and the warning's text.
#include "customers/card/DuplicateCheck.h"

#include "common/grids/CursorKeeper.h"
#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace {

std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }
std::string line(const char* label, const xb::Table& t, const char* field) {
  return cp(label) + TrimStr(t.getString(field)) + "\r";
}

// The found row's lines under `head` (which ends in the first value).
std::string ownerLines(const xb::Table& t) {
  return line("고객성명: ", t, "SLM01") + line("차량번호: ", t, "SLM02") +
         line("전화번호: ", t, "SLM27");
}
std::string warning(const char* head, const xb::Table& t) {
  return cp(head) + TrimStr(t.getString("SLM05")) + "\r" + ownerLines(t) + Spaces(14) +
         TrimStr(t.getString("SLM12")) + "\r\r";
}
std::string telephoneWarning(const char* head, const xb::Table& t) {
  return cp(head) + TrimStr(t.getString("SLM05")) + "\r" + ownerLines(t) +
         line("휴  대 폰: ", t, "SLM12") + "\r";
}

// Moves to the first row of tag `tagName` whose key begins with `key`.
bool seekIn(xb::Table& drm, const char* tagName, const std::string& key) {
  return drm.setOrder(tagName) && drm.seek(key, false).isOk() && drm.found();
}

// Moves to the first (with `last` the last) row passing `condition` in
// natural order, leaving the condition as the filter (check() restores it).
bool findWhere(xb::Table& drm, const std::string& condition, bool last) {
  drm.setOrder(0);
  if (!drm.setFilter(condition).isOk()) return false;
  return (last ? drm.goBottom() : drm.goTop()).isOk() && !drm.eof() && !drm.bof();
}

// Runs `find` with the cursor kept and the filter put back, and words the
// warning of the row it found.
template <typename Find, typename Word>
std::string check(xb::Table& drm, Find find, Word word) {
  const std::string filter = drm.filter();
  std::string text;
  {
    CursorKeeper keeper(drm);
    if (find()) text = word(drm);
    (void)drm.setFilter(filter);
  }
  return text;
}

std::string telephoneCheck(xb::Table& drm, const std::string& typed, size_t longerThan,
                           const char* head) {
  if (RemoveChar(typed, ' ').size() <= longerThan) return {};
  const std::string digits = RemoveChar(RemoveChar(typed, ' '), '-');
  return check(
      drm, [&] { return findWhere(drm, xb::quoteLiteral(digits) + " $ SLM55", true); },
      [&](const xb::Table& t) { return telephoneWarning(head, t); });
}

}  // namespace

std::string nameWarning(xb::Table& drm, const std::string& name) {
  if (IsBlankDate(name)) return {};
  return check(
      drm, [&] { return seekIn(drm, "SLM01", RemoveChar(name, ' ')); },
      [](const xb::Table& t) { return warning("이미 존재하는 고객성명입니다.\r\r고객번호: ", t); });
}

std::string vehicleWarning(xb::Table& drm, const std::string& vehicle) {
  if (IsBlankDate(vehicle)) return {};
  return check(
      drm, [&] { return seekIn(drm, "SLM02", RemoveChar(vehicle, ' ')); },
      [](const xb::Table& t) { return warning("이미 존재하는 차량번호입니다.\r\r고객번호: ", t); });
}

std::string memberWarning(xb::Table& drm, const std::string& member) {
  if (IsBlankDate(member)) return {};
  const std::string key = cp949::upperAscii(TrimStr(member));
  return check(
      drm, [&] { return findWhere(drm, "UPPER(DRM05) = " + xb::quoteLiteral(key), false); },
      [](const xb::Table& t) {
        return cp("이미 존재하는 회원번호입니다.\r\r회원번호: ") + TrimStr(t.getString("DRM05")) +
               "\r" + line("고객번호: ", t, "SLM05") + ownerLines(t) + Spaces(14) +
               TrimStr(t.getString("SLM12")) + "\r\r";
      });
}

std::string phoneWarning(xb::Table& drm, const std::string& phone) {
  return telephoneCheck(drm, phone, 8, "이미 존재하는 전화번호입니다.\r\r고객번호: ");
}

std::string mobileWarning(xb::Table& drm, const std::string& mobile) {
  return telephoneCheck(drm, mobile, 9, "이미 존재하는 휴대폰번호입니다.\r\r고객번호: ");
}

// Record values and the mobile-number list of the customer register print.
#include "customers/registers/RegisterPrint.h"

#include <QSaveFile>
#include <cstdio>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/table/Table.h"

// Turns a customer's rows into print values and gathers mobile numbers into a text file.
// registerRecordValues joins the card row to the statistics row through SLM05, moving drs but not
// drm. The number list passes through three steps: newMobileList starts it with a header,
// addMobileNumbers appends from the row drm stands on, and writeMobileList saves it. The header
// matters to the last step, which takes a list of one entry as empty.
std::vector<TemplateValue> registerRecordValues(xb::Table& drm, xb::Table& drs, int lineNo) {
  char seq[16];
  std::snprintf(seq, sizeof seq, "%4d", lineNo);
  std::vector<TemplateValue> v = {{".SEQ", seq}};
  for (const char* f : {"SLM01", "SLM02", "SLM04", "SLM05", "SLM07", "SLM12", "SLM27", "DRM05"})
    v.push_back({std::string(".") + f, drm.getString(f)});
  // The three tests together decide whether statistics exist. If one fails, `text` and `number`
  // give empty strings, so the print shows blanks instead of zeros or another customer's figures.
  const bool stats = drs.seek(drm.getString("SLM05"), false) && drs.found() && !drs.deleted();
  auto text = [&](const char* f) { return stats ? drs.getString(f) : std::string(); };
  auto number = [&](const char* f, const char* mask) {
    return stats ? NumberMaskFormat(std::to_string(drs.getInt(f)), mask) : std::string();
  };
  v.push_back({".DRS02", text("DRS02")});
  v.push_back({".DRS06", text("DRS06")});
  for (const char* f : {"DRS03", "DRS04", "DRS05"})
    v.push_back({std::string(".") + f, number(f, "999,999")});
  v.push_back({".DRS07", number("DRS07", "99,999")});
  v.push_back({".DRS08", number("DRS08", "99,999,999")});
  return v;
}

std::vector<std::string> newMobileList() { return {cp949::fromUtf8Lossy("전화번호")}; }

void addMobileNumbers(const xb::Table& drm, std::vector<std::string>* list) {
  if (drm.getBool("SMS_NO")) return;
  for (const char* f : {"SLM12", "SLM27"}) {
    const std::string digits = DigitsOnly(drm.getString(f));
    // rfind with position 0 tests only the start of the text. "010-000-0000" becomes "0100000000"
    // and is taken, while digits beginning with "02" are left out.
    if (digits.size() > 6 && digits.rfind("01", 0) == 0) list->push_back(digits);
  }
}

xb::Status writeMobileList(const std::filesystem::path& logFolder,
                           const std::vector<std::string>& list) {
  // With the header alone nothing is written, and a list from an earlier run stays as it is.
  if (list.size() <= 1) return xb::Status::ok();
  // The result can be ignored: if the folder is missing, opening the file fails and is reported
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(logFolder, ignored);
  QSaveFile file(QString::fromStdString((logFolder / "XLS.TXT").string()));
  bool ok = file.open(QIODevice::WriteOnly);
  for (const std::string& line : list) {
    if (!ok) break;
    // The 2 counts the CR and LF. A short write counts as a failure and stops the loop at the next
    // line.
    ok = file.write((line + "\r\n").c_str(), qint64(line.size() + 2)) == qint64(line.size() + 2);
  }
  // The old file is replaced only in commit, so it is called only when every line was written in
  // full.
  if (ok && file.commit()) return xb::Status::ok();
  file.cancelWriting();
  return xb::Status::error(xb::StatusCode::IoError,
                           QStringLiteral("휴대폰번호 목록(XLS.TXT)을 저장하지 못했습니다. "
                                          "이전 목록은 그대로 남아 있습니다.\n%1")
                               .arg(fileErrorReason(file.error())));
}

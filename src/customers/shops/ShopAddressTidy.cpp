// The branch-address tidy command.
#include "customers/shops/ShopAddressTidy.h"

#include <vector>

#include "common/xModuleText.h"
#include "customers/shops/ShopTables.h"
#include "platform/table/RowEdit.h"

namespace {

// Moves trailing number words from the first branch line to an empty second one, row by row over
// the whole shop table. A line is cut into words, the split point is found from the end, and both
// halves are joined again with single blanks. The walk hands each row to a helper that tests it,
// locks it, tests it again and writes both lines with their search key. The run record counts as
// the walk goes, so after a stop it still tells how far it came.
std::vector<std::string> tidyWords(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    // Trailing blanks leave i at the end of the text, where end equals i, so no empty word is
    // stored. Callers may therefore read the first character of any word.
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string joinTidyWords(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + words[i];
  return out;
}

// Rewrites the current row when it still needs it; `*changed` says so.
xb::Status tidyRow(xb::Table& slc, bool* changed) {
  *changed = false;
  // These two tests run before the lock, so a row with nothing to move is not locked at all.
  if (!TrimStr(slc.getString("SLM23")).empty()) return xb::Status::ok();
  if (splitBranchLine(slc.getString("SLM22")).second.empty()) return xb::Status::ok();
  xb::RowEdit edit(slc);
  if (!edit.ok()) return edit.status();
  // Re-read under the lock: another PC may have filled line 2 meanwhile.
  if (!TrimStr(slc.getString("SLM23")).empty()) return xb::Status::ok();
  const auto [line1, line2] = splitBranchLine(slc.getString("SLM22"));
  if (line2.empty()) return xb::Status::ok();
  // Same build as addressKey(): branch lines, then head-office lines, without blanks. The moved
  // words keep their place in that sequence.
  const std::string key =
      RemoveChar(line1 + line2 + slc.getString("SLM32") + slc.getString("SLM33"), ' ');
  for (const auto& [field, value] :
       {std::pair{"SLM22", line1}, std::pair{"SLM23", line2}, std::pair{"SLM66", key}}) {
    if (xb::Status s = slc.setString(field, value); !s) return s;
  }
  *changed = true;
  return edit.commit();
}

}  // namespace

std::pair<std::string, std::string> splitBranchLine(const std::string& line1) {
  const std::vector<std::string> words = tidyWords(line1);
  // Walks back from the end while words start with a digit: "Main St 12 3" stops at 2 and gives
  // "Main St" and "12 3". With "12 34" the limit of 1 keeps "12" in place and moves "34".
  size_t split = words.size();
  while (split > 1 && StrIsDigit(words[split - 1][0])) --split;
  return {joinTidyWords(words, 0, split), joinTidyWords(words, split, words.size())};
}

xb::Status tidyBranchAddresses(ShopTables& t, const std::function<void(const TidyRun&)>& progress,
                               TidyRun* run) {
  *run = TidyRun();
  xb::Table& slc = t.slc;
  slc.setOrder(0);
  run->total = slc.recCount();
  xb::Status s = slc.goTop();
  for (; s && !slc.eof(); s = slc.skip(1)) {
    ++run->position;
    if (progress) progress(*run);
    bool changed = false;
    // Returning here leaves position on the row that failed, which is the number the stop message
    // shows.
    if (s = tidyRow(slc, &changed); !s) return s;
    if (changed) ++run->changed;
  }
  return s;
}

QString tidyStoppedText(const TidyRun& run, const xb::Status& why) {
  return QStringLiteral(
             "사업부 주소 정리를 %1 / %2 번째 자료에서 중단했습니다.\r"
             "그때까지 %3건을 정리했습니다.\r\r%4")
      .arg(run.position)
      .arg(run.total)
      .arg(run.changed)
      .arg(why.message());
}

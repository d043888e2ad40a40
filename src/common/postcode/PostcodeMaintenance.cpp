// The postcode directory's maintenance; see PostcodeMaintenance.h.
#include "common/postcode/PostcodeMaintenance.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Prepares, writes and searches the rows of the postcode directory for its windows. Row writes go
// through an xb::RowEdit: its ok() is checked first, the fields are set, and only then is it
// committed, so the first failing status is what the caller gets. ETC is derived text, recomputed
// from the row's parts by both the save and the rebuild, which keeps address searches in step with
// the fields. The rebuild puts the table's order back, while a search leaves its order and filter
// for the caller to undo.
QString shown(std::string_view cp949Text) { return cp949::toQString(cp949Text); }

xb::Status setRow(xb::Table& t, const PostcodeRow& row) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"ZIPCODE", &row.zip}, {"SIDO", &row.sido},   {"GUGUN", &row.gugun},
      {"DONG", &row.dong},   {"BUNJI", &row.bunji}, {"DDD", &row.ddd}};
  for (const auto& [name, value] : fields)
    if (xb::Status s = t.setString(name, *value); !s) return s;
  return t.setString("ETC", postcodeSearchText(row));
}

// One row's address text and area code, from the row as the lock re-read it.
xb::Status rebuildRow(xb::Table& t) {
  xb::RowEdit edit(t);
  if (!edit.ok()) return edit.status();
  const PostcodeRow row = readPostcodeRow(t);
  xb::Status s = t.setString("ETC", postcodeSearchText(row));
  if (s) s = t.setString("DDD", areaCodeFor(t.getString("SIDO"), row.gugun, row.ddd));
  return s ? edit.commit() : s;
}

// Empty text is not a postcode: a typed "-" loses its dash, fails here and is searched as address
// text.
bool digitsAndBlanks(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789 ") == std::string_view::npos;
}

}  // namespace

PostcodeRow newPostcodeRow(const PostcodeRow& current, bool autoFill) {
  if (autoFill) {
    PostcodeRow row = current;
    // Keeps the stored width of seven: "123-456" gives "123-" and three blanks, which the window
    // then selects for typing.
    row.zip = LeftStr(current.zip, 3) + "-   ";
    return row;
  }
  return {current.zip, "    ", " ", " ", " ", " "};
}

xb::Status savePostcodeRow(xb::Table& directory, const PostcodeRow& row, bool append) {
  xb::RowEdit edit = append ? xb::RowEdit::append(directory) : xb::RowEdit(directory);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = setRow(directory, row); !s) return s;
  return edit.commit();
}

xb::Status deletePostcodeRow(xb::Table& directory) { return xb::RowEdit(directory).remove(); }

QString deleteQuestion(const xb::Table& directory) {
  return shown(directory.getString("ZIPCODE")) + QStringLiteral("\r\r") +
         shown(directory.getString("ETC")) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
}

xb::Status searchPostcodes(xb::Table& directory, std::string_view typed) {
  const std::string text = TrimStr(typed);
  // The dash is dropped for this test only; "123-4" passes as "1234" but is sought as "123-4".
  if (digitsAndBlanks(RemoveChar(text, '-'))) {
    directory.setOrder(kPostcodeZipOrder);
    if (xb::Status s = directory.setFilter(""); !s) return s;
    return directory.seek(text, true);
  }
  // The filter comes before the order, so a refused filter leaves the order as it was.
  if (xb::Status s = directory.setFilter(addressFilter(text) + " .and. !deleted()"); !s) return s;
  directory.setOrder(kPostcodeAddressOrder);
  return directory.goTop();
}

RebuildReport rebuildPostcodes(xb::Table& directory,
                               const std::function<void(uint32_t recNo)>& step) {
  RebuildReport report;
  const int order = directory.order();
  // Rewriting ETC can move a row within the address index; a walk in that order could skip rows or
  // meet them twice.
  directory.setOrder(0);
  for (report.status = directory.goTop(); report.status && !directory.eof();
       report.status = directory.skip(1)) {
    step(directory.recNo());
    report.status = rebuildRow(directory);
    if (!report.status) {
      report.reachedZip = directory.getString("ZIPCODE");
      // Leaving by break avoids the loop's skip(), which would overwrite the failed status.
      break;
    }
    ++report.done;
  }
  directory.setOrder(order);
  return report;
}

QString rebuildStoppedMessage(const RebuildReport& report) {
  return report.status.message() + QStringLiteral("\r\r우편번호 ") +
         shown(TrimStr(report.reachedZip)) +
         QStringLiteral(" 에서 작업이 중단되었습니다.\r그 앞의 ") + QString::number(report.done) +
         QStringLiteral("건은 처리되었습니다.");
}

// The code lists of SLWITH.DBF; see CodeList.h.
#include "common/CodeList.h"

#include <algorithm>
#include <map>

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace {

// Entries this short are blanks or leftovers of an emptied entry.
constexpr size_t kFreeSlotBytes = 3;

}  // namespace

QString codeListCaption(std::string_view field) {
  static const std::map<std::string, QString, std::less<>> captions = {
      {"ASM03", QStringLiteral("모델")},
      {"ASM04", QStringLiteral("제품사양")},
      {"ASM10", QStringLiteral("고장증상")},
      {"ASM11", QStringLiteral("고장부분")},
      {"ASM13", QStringLiteral("고장원인(수입원)")},
      {"ASM14", QStringLiteral("조치")},
      {"ASM17", QStringLiteral("보증")},
      {"ASM19", QStringLiteral("누구")},
      {"ASM21", QStringLiteral("수리내역")},
      {"ILM23", QStringLiteral("간병인특기")},
      {"ILY20", QStringLiteral("환자구분")},
      {"IP032", QStringLiteral("가족관계")},
      {"SLB021", QStringLiteral("금전적요")},
      {"SLB022", QStringLiteral("예금적요")},
      {"SLC14", QStringLiteral("업태")},
      {"SLC15", QStringLiteral("종목")},
      {"SLM04", QStringLiteral("분류")},
      {"SLM26", QStringLiteral("직책")},
      {"WWM12", QStringLiteral("모터명")},
      {"SLLST03", QStringLiteral("거래내용")},
  };
  // The transparent comparator lets find() take the string_view without building a string first.
  auto it = captions.find(field);
  return it == captions.end() ? QStringLiteral("분류") : it->second;
}

CodeListColumns codeListColumns(std::string_view field) {
  if (field == "SLB021") return {"SLB0211", "SLB0212"};
  return {std::string(field), {}};
}

bool isFreeSlot(std::string_view value) { return TrimStr(value).size() < kFreeSlotBytes; }

CodeList::CodeList(xb::Table& table, std::string_view field)
    : table_(table), columns_(codeListColumns(field)) {}

// Tests isOpen() first, so eof() and deleted() are asked only of an open table.
bool CodeList::hasRow() const { return table_.isOpen() && !table_.eof() && !table_.deleted(); }

std::string CodeList::value() const {
  return hasRow() ? TrimStr(table_.getString(columns_.first)) : std::string();
}

std::string CodeList::value2() const {
  if (!hasRow() || !columns_.twoColumns()) return {};
  return TrimStr(table_.getString(columns_.second));
}

// Works by moving the table itself, so its position has usually changed even when the answer is 0;
// a caller that wants to stay on its row must go back to it.
uint32_t CodeList::searchTarget(std::string_view text) {
  if (text.empty()) return 0;
  if (text.front() == '/') {
    if (text.size() == 1) return 0;
    const int n = StrToIntLoose(text.substr(1));
    // The test for n < 1 comes first because the cast would turn a negative number into a huge
    // record number. With 40 records, "/12" passes and "/41" answers 0.
    if (n < 1 || uint32_t(n) > table_.recCount()) return 0;
    if (!table_.goTo(uint32_t(n)) || table_.deleted()) return 0;
    return uint32_t(n);
  }
  uint32_t last = 0;
  for (xb::Status s = table_.goTop(); s && !table_.eof(); s = table_.skip(1)) {
    // Noted before the comparison, so when the walk runs out without a match this holds the last
    // row visited; it is still 0 when the table has no rows.
    last = table_.recNo();
    if (cp949::find(table_.getString(columns_.first), text) != std::string::npos) return last;
  }
  return last;
}

uint32_t CodeList::freeSlotAfter(uint32_t from) {
  xb::Status s = from == 0 ? table_.goTop() : table_.goTo(from);
  // Steps off `from` itself, so the row the operator stands on is never offered, even when it is
  // free.
  if (s && from != 0) s = table_.skip(1);
  for (; s && !table_.eof(); s = table_.skip(1))
    if (isFreeSlot(table_.getString(columns_.first))) return table_.recNo();
  return 0;
}

// Reusing a slot writes nothing and keeps no lock, so until save() another PC can take the same
// slot; that is why save() is told about the add and looks again.
xb::Status CodeList::beginAdd(uint32_t from, uint32_t* recNo) {
  *recNo = freeSlotAfter(from);
  if (*recNo != 0) return table_.goTo(*recNo);
  // The blank row is committed at once, so it exists in the table before any value is entered.
  // When the commit fails, *recNo stays 0.
  xb::Status status = xb::RowEdit::append(table_).commit();
  if (status) *recNo = table_.recNo();
  return status;
}

// Stops at the first column that fails. For a one-column list value2 is ignored.
xb::Status CodeList::setValues(xb::Table& row, std::string_view value,
                               std::string_view value2) const {
  xb::Status status = row.setString(columns_.first, value);
  if (status && columns_.twoColumns()) status = row.setString(columns_.second, value2);
  return status;
}

// Writes through table_, so the table must stand on the row `edit` holds. *written is set only
// after the commit succeeds, which leaves save()'s 0 in place on failure.
xb::Status CodeList::writeInto(xb::RowEdit& edit, std::string_view value, std::string_view value2,
                               uint32_t* written) {
  if (!edit.ok()) return edit.status();
  const uint32_t recNo = table_.recNo();
  xb::Status status = setValues(table_, value, value2);
  if (status) status = edit.commit();
  if (status) *written = recNo;
  return status;
}

// An ordinary edit overwrites the row whatever it holds; only an add tests the slot. If an add was
// offered record 7 and another PC has since stored "현금" there (4 bytes, not free), record 7 is
// left alone and *written names the appended row.
xb::Status CodeList::save(uint32_t recNo, std::string_view value, std::string_view value2,
                          bool added, uint32_t* written) {
  *written = 0;
  if (xb::Status s = table_.goTo(recNo); !s) return s;
  {
    // The inner block ends this edit before the append below starts one on the same table.
    xb::RowEdit edit(table_);
    if (!edit.ok()) return edit.status();
    // The lock has re-read the row: another PC may have filled the slot
    // since the add was pressed. Then the slot is left to it.
    if (!added || isFreeSlot(table_.getString(columns_.first)))
      return writeInto(edit, value, value2, written);
  }
  xb::RowEdit appended = xb::RowEdit::append(table_);
  return writeInto(appended, value, value2, written);
}

// lower_bound needs values_ sorted, and inserting at the place it finds keeps it so, without
// duplicates. Toggling "B" into A, C gives A, B, C; toggling it again removes it.
void CodeCollection::toggle(std::string_view value) {
  const std::string v = TrimStr(value);
  if (v.empty()) return;
  auto it = std::lower_bound(values_.begin(), values_.end(), v);
  if (it != values_.end() && *it == v)
    values_.erase(it);
  else
    values_.insert(it, v);
}

std::string CodeCollection::joined() const {
  std::string out;
  for (const std::string& v : values_) {
    // An empty `out` means the first value, which holds because toggle() never stores an empty
    // one.
    if (!out.empty()) out += ',';
    out += v;
  }
  return out;
}

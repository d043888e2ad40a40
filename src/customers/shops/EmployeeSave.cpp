// A partner shop's employee and the employee's customer mirror row.
#include "customers/shops/EmployeeSave.h"

#include "common/xModuleText.h"
#include "customers/ChangeFields.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "platform/CodePage.h"

// Saves a shop's employee together with a mirror row in the customer table, so that both change or
// neither does. saveEmployee locks both tables, rereads the stored number, refuses one already in
// use, writes or removes the mirror, writes the employee row and commits last; each early return
// leaves before the commit. Numbers are trimmed and right-aligned first, so " 123 " becomes seven
// blanks and "123", while ten or more characters are only trimmed.
std::string padEmployeeNumber(const std::string& typed) {
  const std::string t = TrimStr(typed);
  return t.size() < 10 ? std::string(10 - t.size(), ' ') + t : t;
}

namespace {

// REQUIRES: `number` not blank, so no seek lands on a blank key.
bool seekLiveMirror(xb::Table& slm, const std::string& number) {
  // A deleted row counts as absent. On a match the row stays current, and saveEmployee reads,
  // updates or removes exactly that row.
  return slm.seek(padEmployeeNumber(number), false).isOk() && slm.found() && !slm.deleted();
}

// Drops the characters wherever they stand, not just at the ends: "02-123 45" without " -" becomes
// "0212345".
std::string withoutAny(std::string text, std::string_view drop) {
  std::erase_if(text, [drop](char c) { return drop.find(c) != std::string_view::npos; });
  return text;
}

xb::Status refusal(const char* text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(text));
}

}  // namespace

bool employeeNumberInUse(xb::Table& slm, xb::Table& slcmem, const std::string& number) {
  if (TrimStr(number).empty()) return false;
  if (seekLiveMirror(slm, number)) return true;
  // The caller's filter could hide rows of other shops that hold the number, so the count runs
  // unfiltered, and filter and row are put back whatever it gives.
  const std::string filter = slcmem.filter();
  const uint32_t recNo = slcmem.recNo();
  uint32_t count = 0;
  bool inUse = true;  // a count the engine refuses must not let a duplicate through
  if (slcmem.setFilter({}).isOk() &&
      slcmem.countWhere("SLCMEM01 = " + xb::quoteLiteral(padEmployeeNumber(number)), &count).isOk())
    inUse = count > 0;
  (void)slcmem.setFilter(filter);
  (void)slcmem.goTo(recNo);
  return inUse;
}

xb::Status saveEmployee(const std::filesystem::path& dataFolder, xb::Table& slm, xb::Table& slcmem,
                        const EmployeeShop& shop, const EmployeeEntry& entry, uint32_t changeRecNo,
                        const std::string& today) {
  const std::string number = padEmployeeNumber(entry.number);
  const bool blank = TrimStr(number).empty();
  if (entry.registered && blank) return refusal(kEmployeeNumberBlank);

  data::UnitOfWork unit(dataFolder);
  // Both tables are named before begin(), so the duplicate check and the writes happen under the
  // same locks and no other station can take the number in between.
  unit.lockTable(slm);
  unit.lockTable(slcmem);
  if (xb::Status s = unit.begin(); !s.isOk()) return s;
  std::string stored;  // the number the changed row holds now, re-read under the lock
  if (changeRecNo != 0) {
    if (xb::Status s = slcmem.goTo(changeRecNo); !s.isOk()) return s;
    if (slcmem.deleted())
      return refusal("다른 사용자가 이 사원을 삭제했습니다. 저장하지 않았습니다.");
    stored = slcmem.getString("SLCMEM01");
  }
  // An unchanged number is not checked, because the employee's own rows would count as a
  // duplicate: 123 kept as 123 passes, 123 changed to 124 is looked up. When adding, `stored` is
  // empty, so the number is looked up.
  if (entry.registered && TrimStr(number) != TrimStr(stored) &&
      employeeNumberInUse(slm, slcmem, number))
    return refusal(kEmployeeNumberTaken);

  if (entry.registered) {
    data::RowChange mirror;
    setTexts(mirror,
             {"SLM01", "SLM05", "SLM24", "SLM25", "SLM26", "SLM21", "SLM22", "SLM23", "SLM27",
              "SLM28", "SLM39"},
             {entry.name, number, shop.name, entry.department, entry.position, shop.zip, shop.line1,
              shop.line2, shop.phone, shop.fax, "1"});
    const bool exists = seekLiveMirror(slm, number);
    // Fields the employee window does not show keep what the row holds.
    const std::string slm34 = exists ? slm.getString("SLM34") : "";
    const std::string slm12 = exists ? slm.getString("SLM12") : "";
    const std::string slm04 = exists ? slm.getString("SLM04") : "";
    const std::string slm33 = exists ? slm.getString("SLM33") : "";
    // These two fields are joined copies of others, so they are rebuilt at each save. Name "Kim",
    // shop "A B" and phone "02-123" give "KimAB02123", followed by what the existing row holds in
    // the three kept fields.
    mirror
        .setText("SLM65",
                 withoutAny(entry.name + shop.name + shop.phone + slm34 + slm12 + slm04, " -"))
        .setText("SLM66", withoutAny(shop.line1 + shop.line2 + slm33, " "));
    // Set only on a new mirror, so a later change keeps the first date.
    if (!exists) mirror.setText("SLM07", today);
    if (xb::Status s = exists ? unit.update(slm, mirror) : unit.append(slm, mirror); !s.isOk())
      return s;
  } else {
    // The mirror to drop is the stored number's: the field is emptied by
    // choosing "안함".
    const std::string old = changeRecNo != 0 ? stored : number;
    if (!TrimStr(old).empty() && seekLiveMirror(slm, old))
      if (xb::Status s = unit.remove(slm); !s.isOk()) return s;
  }

  // An unregistered employee may have no number; the field then receives ten blanks.
  data::RowChange row;
  row.setText("SLCMEM01", number)
      .setText("SLCMEM02", entry.department)
      .setText("SLCMEM03", entry.position)
      .setText("SLCMEM04", entry.name)
      .setText("SLCMEM05", cp949::fromQStringLossy(entry.registered ? QStringLiteral("등록")
                                                                    : QStringLiteral("안함")))
      .setText("SLCMEM06", shop.number);
  if (changeRecNo != 0) {
    // The duplicate check may have moved `slcmem` since the first goTo, and the update applies to
    // the current row.
    if (xb::Status s = slcmem.goTo(changeRecNo); !s.isOk()) return s;
    if (xb::Status s = unit.update(slcmem, row); !s.isOk()) return s;
  } else if (xb::Status s = unit.append(slcmem, row); !s.isOk()) {
    return s;
  }
  return unit.commit();
}

// The partner-shop card's modes, drawing, browsing and seeking.
#include "customers/shops/ShopCard.h"

#include "common/grids/NextRow.h"
#include "common/xModuleDataset.h"
#include "common/xModuleText.h"
#include "customers/ProposedNumber.h"
#include "customers/shops/ShopKeys.h"
#include "customers/shops/ShopSettings.h"
#include "customers/shops/ShopTables.h"

// Keeps the card's mode and moves the shop cursor to match it. Starting a new or changed shop
// records the row the mode began on; cancel and an unsuccessful save go back to that row, while a
// completed save moves to the saved one. The writing itself is left to the save and delete
// functions, whose outcome decides whether the mode ends. Seeking another shop first runs the same
// save when an entry is pending.
QString shopOrderName(int order) {
  static const char* const kNames[] = {"업체명순",   "고객분류순", "관리번호순", "구분코드순",
                                       "구분일자순", "D.M 우편순", "사업부순",   "본사순"};
  return orderCaption(kNames, order);
}

QString renumberQuestion() {
  return QStringLiteral(
      "고객번호는\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 자동으로 부여한 후\r"
      "저장하겠습니까 ?\r");
}

QString shopModeWord(ShopMode mode) {
  static const char* const kWords[] = {"조회", "입력", "수정"};  // in ShopMode's order
  return QString::fromUtf8(kWords[size_t(mode)]);
}

ShopView ShopCard::draw() {
  ShopView view;
  // Fills just the position part of the view; without a row the entry keeps its default values.
  static_cast<CardPlace&>(view) = placeOf(t_.slc);
  if (view.hasRow) view.entry = readShop(t_.slc);
  return view;
}

xb::Status ShopCard::step(long rows) { return stepWithinTable(t_.slc, rows); }

xb::Status ShopCard::proposeNumber(std::string* highest, std::string* next) {
  return proposeCardNumber(t_.slc, highest, next);
}

xb::Status ShopCard::beginNew(const std::string& areaCode, int mailChoice, const QDate& today,
                              ShopEntry* entry, std::string* highest) {
  // Already editing counts as ok, but *entry and *highest are left untouched, so the caller must
  // not take them as a new blank card.
  if (editing()) return xb::Status::ok();
  ShopEntry blank;
  // The number is read before any member changes, so a failure leaves mode and remembered row as
  // they were.
  if (xb::Status s = proposeNumber(highest, &blank.number); !s) return s;
  blank.mobile = blank.pager = "01";
  for (std::string* tel :
       {&blank.branchTel1, &blank.branchTel2, &blank.branchTel3, &blank.branchFax, &blank.headTel1,
        &blank.headTel2, &blank.headTel3, &blank.headFax})
    *tel = areaCode;
  blank.amount = 0;
  blank.rate = 10;
  blank.byRate = false;
  blank.mailBranch = mailChoice == 1 || mailChoice == 3;
  blank.mailHead = mailChoice == 2 || mailChoice == 3;
  blank.regDate = today.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  *entry = blank;
  // With no live row to return to, 0 is kept, and cancel() and save() then leave the cursor alone.
  editRow_ = onLiveCard(t_.slc) ? t_.slc.recNo() : 0;
  editNumber_.clear();
  mode_ = ShopMode::New;
  return xb::Status::ok();
}

bool ShopCard::beginChange() {
  if (editing() || !t_.isOpen() || !onLiveCard(t_.slc)) return false;
  editRow_ = t_.slc.recNo();
  // Kept from the moment editing starts and handed to saveChangedShop() with the row number, apart
  // from whatever number the edited entry holds.
  editNumber_ = t_.slc.getString("SLM05");
  mode_ = ShopMode::Change;
  return true;
}

void ShopCard::cancel() {
  if (!editing()) return;
  mode_ = ShopMode::Browse;
  if (editRow_ != 0) (void)t_.slc.goTo(editRow_);
}

SaveResult ShopCard::save(const ShopEntry& edited, const RenumberAsk& ask, const QDateTime& now) {
  SaveResult r;
  if (mode_ == ShopMode::Change) {
    r = saveChangedShop(t_, editRow_, editNumber_, edited, now);
  } else if (mode_ == ShopMode::New) {
    // The false refuses a blank or taken number instead of replacing it; the second call passes
    // true after a yes. Without an `ask` function the NumberTaken outcome goes straight back.
    r = saveNewShop(t_, edited, false, now);
    // Asked only now, with the table lock let go: other PCs' writes to the
    // shop table must not wait on the operator.
    if (r.outcome == SaveOutcome::NumberTaken && ask && ask())
      r = saveNewShop(t_, edited, true, now);
  } else {
    return r;
  }
  if (r.outcome != SaveOutcome::Saved) {
    // The save may have moved the cursor. The mode is unchanged here, so the operator goes on
    // editing over the row the mode began on.
    if (editRow_ != 0) (void)t_.slc.goTo(editRow_);
    return r;
  }
  mode_ = ShopMode::Browse;
  (void)t_.slc.goTo(r.recNo);
  // The choice "0" to "3" is stored as a number, the form beginNew() takes as mailChoice.
  saveShopMailChoice(programLog_, StrToIntLoose(labelChoice(edited)));
  saveShopAreaCode(rememberedAreaCode(edited));
  return r;
}

xb::Status ShopCard::remove(const QDateTime& now) {
  if (editing() || !t_.isOpen() || !onLiveCard(t_.slc)) return xb::Status::ok();
  const uint32_t recNo = t_.slc.recNo();
  const xb::Status s = deleteShop(t_, recNo, t_.slc.getString("SLM05"), now);
  (void)t_.slc.goTo(recNo);
  // A delete that failed leaves the row live, so this block is skipped and the card stays on it.
  if (!onLiveCard(t_.slc)) {
    // goTo lands on the deleted row itself; the row before it in the order
    // is found by stepping back from it, the next one by stepping on.
    if (t_.slc.skip(-1).isOk() && !t_.slc.bof() && onLiveCard(t_.slc)) return s;
    (void)t_.slc.goTo(recNo);
    // The step on must start from the deleted row again, because the step back has moved the
    // cursor. If neither side has a live row, the cursor goes to the bottom.
    if (!(t_.slc.skip(1).isOk() && onLiveCard(t_.slc))) (void)t_.slc.goBottom();
  }
  return s;
}

bool ShopCard::seekShopNumber(const std::string& number, const ShopEntry& edited,
                              const RenumberAsk& ask, const QDateTime& now) {
  if (editing() && save(edited, ask, now).outcome != SaveOutcome::Saved) return false;
  // Typed and stored forms become the same key: "123" gets seven blanks in front to fill the width
  // of 10.
  const std::string key = PadLeft(TrimStr(number), 10, ' ');
  if (TrimStr(key).empty()) return false;
  const uint32_t before = t_.slc.recNo();
  if (SeekRecNo(t_.slc, "SLM05", key, true) == 0) return false;
  // The seek can land on a deleted row; that counts as not found, and the cursor returns to where
  // it was.
  if (!t_.slc.deleted()) return true;
  (void)t_.slc.goTo(before);
  return false;
}

// What the partner-shop card decides without its window: the mode word,
// which shop is current and what is drawn for it, browsing and seeking, the
// blank card and proposed number of a new shop, and the save, cancel and
// delete that end a mode. Works on the card's own cursors (ShopTables),
// which it borrows; the window turns its results into widgets and boxes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "customers/CardPlace.h"
#include "customers/shops/ShopEntry.h"
#include "customers/shops/ShopSave.h"
#include "platform/table/Status.h"

struct ShopTables;

// One drawing of the card.
struct ShopView : CardPlace {
  ShopEntry entry;
};

// The names of the SLC orders 1..8 ("업체명순" ...); empty for another order.
QString shopOrderName(int order);

// The question of a new shop whose number is blank or taken.
QString renumberQuestion();

enum class ShopMode { Browse, New, Change };
// "조회", "입력", "수정": the label text and the change log's job.
QString shopModeWord(ShopMode mode);

class ShopCard {
 public:
  // Answers the renumber question: true saves under the next free number.
  using RenumberAsk = std::function<bool()>;

  // `programLog` is the program's LOG folder, where a save leaves the D.M
  // choice for the next new shop.
  ShopCard(ShopTables& tables, std::filesystem::path programLog)
      : t_(tables), programLog_(std::move(programLog)) {}

  ShopMode mode() const { return mode_; }
  bool editing() const { return mode_ != ShopMode::Browse; }
  // The row the current mode began on (0 for none).
  uint32_t editedRow() const { return editRow_; }

  // Reads the current SLC row with its position.
  ShopView draw();
  // PgUp/PgDn: one row back or forward, staying on the first or last row.
  xb::Status step(long rows);

  // The highest shop number ("         0" for none) and the next one, read
  // under SLC's table lock; the current row and order are kept.
  xb::Status proposeNumber(std::string* highest, std::string* next);

  // F2: new mode and the blank card: "01" in mobile and pager, `areaCode`
  // in the eight telephone and fax fields, amount 0 and rate 10 paid as a
  // fixed amount, D.M boxes from `mailChoice`, `today` as the date, the
  // proposed number in *entry and the highest in *highest. Fails (browse
  // mode kept) when the number cannot be read.
  xb::Status beginNew(const std::string& areaCode, int mailChoice, const QDate& today,
                      ShopEntry* entry, std::string* highest);
  // F3: change mode on the shown shop. False (browse kept) without a live
  // current row.
  bool beginChange();
  // Esc: browse mode; the cursor goes back to the row the mode began on.
  void cancel();

  // F12. New mode: a blank or taken number asks `ask` (after every lock is
  // released); No keeps the mode and writes nothing. Change mode: the row
  // re-read under its lock. Saved: browse mode on the saved row, and the
  // D.M choice and area code remembered for the next new shop. Otherwise
  // the mode stays, nothing was written, and a failure's status says why.
  SaveResult save(const ShopEntry& edited, const RenumberAsk& ask, const QDateTime& now);

  // F4 on the shown shop: deletes it and stands on the previous live row,
  // else the next. No live current row: nothing happens (ok).
  xb::Status remove(const QDateTime& now);

  // Shows the shop `number` (stored or typed form): a pending entry is saved
  // first as by save(); when that save does not complete, or the number is
  // blank or not found, the card does not move and answers false. The
  // order is kept.
  bool seekShopNumber(const std::string& number, const ShopEntry& edited, const RenumberAsk& ask,
                      const QDateTime& now);

 private:
  ShopTables& t_;
  std::filesystem::path programLog_;
  ShopMode mode_ = ShopMode::Browse;
  uint32_t editRow_ = 0;
  std::string editNumber_;  // the number shown when change mode began
};

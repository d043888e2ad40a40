// The partner-shop renumbering unit of work.
#include "customers/shops/ShopRenumber.h"

#include <string>
#include <vector>

#include "customers/RenumberChecks.h"
#include "customers/card/CarriedRows.h"
#include "customers/pictures/PictureFile.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "data/units/ChangeLog.h"

namespace {

// Gives a shop a new number in its own row and in the rows of nine other tables, then renames its
// picture files. The order is fixed: check the request, open all the tables, change the rows, and
// touch the files last. A failure before the files returns at once, so the pictures keep the name
// that goes with the old number. These words fit the shared renumbering messages to shops.
const RenumberWords kShopWords{"관리번호", "업체는", "업체를"};

}  // namespace

xb::Status renumberShop(const std::filesystem::path& folder, const RenumberRequest& request,
                        const QDateTime& now) {
  const std::string oldNo(request.oldNumber);
  const std::string newNo(request.newNumber);
  if (xb::Status s = checkNumbersGiven(request, kShopWords); !s) return s;

  // Every table first: one that does not open stops the change before any
  // lock is taken.
  xb::Table slc, log;
  // The "C" goes with the ledger and the other details, whose owner key is the shop number
  // followed by that letter; the other tables are given without it.
  CarriedRows ledger("SLLST01", "SLLST01", "C"), details("SLCOM01", "SLCOM01", "C"),
      employees("SLCMEM06", "SLCMEM06"), closed("DRH13C", "DRH13C"), open(nullptr, "DRD13C"),
      month("PL02", "PL02"), quarter("PL02", "PL02"), half("PL02", "PL02"), year("PL02", "PL02");
  const std::pair<xb::Status (*)(xb::Table&, const std::filesystem::path&), xb::Table*> opens[] = {
      {SLCTableOpen, &slc},
      {SLEVENTTableOpen, &log},
      {SLLSTTableOpen, &ledger.table},
      {SLCOMTableOpen, &details.table},
      {SLCMEMTableOpen, &employees.table},
      {DRHTableOpen, &closed.table},
      {DRDTableOpen, &open.table},
      {PLMMTableOpen, &month.table},
      {PLYQTableOpen, &quarter.table},
      {PLYHTableOpen, &half.table},
      {PLYYTableOpen, &year.table}};
  // The first table that does not open ends the change; the engine's code is kept and its message
  // is put after the operator's text.
  for (const auto& [openTable, table] : opens) {
    if (xb::Status s = openTable(*table, folder); !s)
      return xb::Status::error(
          s.code(), QStringLiteral("다른 곳에서 업체 자료를 사용 중이어서 번호를 변경하지 "
                                   "못했습니다.%1\n%2")
                        .arg(nothingChangedText(), s.message()));
  }

  // A new number with sales rows left of a deleted shop would give closing
  // two rows for one shop and period.
  const auto noSalesOfNewNumber = [&]() -> xb::Status {
    // Just the four sales tables are tested, each with a fresh list, and a single row found under
    // the new number is enough to refuse. The test is handed to renumberRows() and not run here.
    for (CarriedRows* c : {&month, &quarter, &half, &year}) {
      std::vector<uint32_t> taken;
      if (xb::Status s = gatherRows(*c, newNo, &taken); !s) return s;
      if (!taken.empty())
        return refuseRenumber(
            QStringLiteral("관리번호 %1에는 삭제된 업체의 매출자료가 남아 있어 이 번호로 바꿀 수 "
                           "없습니다. 다른 번호를 지정하세요.")
                .arg(QString::fromStdString(numberDigits(newNo))) +
            nothingChangedText());
    }
    return xb::Status::ok();
  };
  if (xb::Status s = renumberRows(
          folder, slc, log,
          {&ledger, &details, &employees, &closed, &open, &month, &quarter, &half, &year}, request,
          kShopWords, "SLC", now, noSalesOfNewNumber);
      !s)
    return s;

  // File names are built from numberDigits() of each number, not from the numbers as the request
  // gives them.
  const std::string oldKey = numberDigits(oldNo), newKey = numberDigits(newNo);
  std::error_code ignored;
  // The result is dropped, so a shop without this file, or a rename that fails, does not change
  // the outcome.
  std::filesystem::rename(picturePath(folder, "MC" + oldKey, ".OLE"),
                          picturePath(folder, "MC" + newKey, ".OLE"), ignored);
  const std::filesystem::path jpeg = picturePath(folder, "C" + oldKey, ".JPG");
  // Tested first so that a shop without a photo does not lead to the message below.
  if (std::filesystem::exists(jpeg)) {
    std::error_code failed;
    std::filesystem::rename(jpeg, picturePath(folder, "C" + newKey, ".JPG"), failed);
    // The rows already carry the new number at this point, so the status keeps the code Ok and its
    // text alone tells of the photo. A caller that looks only at the code would miss it.
    if (failed)
      return xb::Status::error(
          xb::StatusCode::Ok,
          QStringLiteral("번호는 변경되었으나 업체 사진(C%1.JPG)의 이름을 바꾸지 못했습니다: %2")
              .arg(QString::fromStdString(oldKey), QString::fromStdString(failed.message())));
  }
  return xb::Status::ok();
}

// The partner-shop renumbering unit of work.
#include "customers/shops/ShopRenumber.h"

#include <string>
#include <vector>

#include "common/NumberChange.h"
#include "customers/card/CarriedRows.h"
#include "customers/pictures/PictureFile.h"
#include "data/units/ChangeLog.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/ShopTables.h"
#include "data/tables/TripTables.h"
#include "data/units/UnitOfWork.h"

namespace {

xb::Status refuseShop(const QString& text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, text);
}

std::string shopDigits(std::string_view number) {
  const size_t first = number.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(number.substr(first, number.find_last_not_of(' ') - first + 1));
}

const QString kNothingChanged = QStringLiteral(" 아무것도 바뀌지 않았습니다.");

}  // namespace

xb::Status renumberShop(const std::filesystem::path& folder, const RenumberRequest& request,
                        const QDateTime& now) {
  const std::string oldNo(request.oldNumber);
  const std::string newNo(request.newNumber);
  if (shopDigits(oldNo).empty())
    return refuseShop(QStringLiteral("관리번호가 비어 있는 업체는 번호를 변경할 수 없습니다."));
  if (shopDigits(newNo).empty()) return refuseShop(QStringLiteral("새 관리번호가 비어 있습니다."));

  // Every table first: one that does not open stops the change before any
  // lock is taken.
  xb::Table slc, log;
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
  for (const auto& [openTable, table] : opens) {
    if (xb::Status s = openTable(*table, folder); !s)
      return xb::Status::error(
          s.code(), QStringLiteral("다른 곳에서 업체 자료를 사용 중이어서 번호를 변경하지 "
                                   "못했습니다.%1\n%2")
                        .arg(kNothingChanged, s.message()));
  }

  CarriedRows* carried[] = {&ledger, &details, &employees, &closed, &open,
                            &month,  &quarter, &half,      &year};
  CarriedRows* sales[] = {&month, &quarter, &half, &year};
  data::UnitOfWork unit(folder);
  if (xb::Status s =
          beginRenumbering(unit, slc, log, {std::begin(carried), std::end(carried)}, oldNo);
      !s)
    return s;

  // Under the locks: the shop, the new number and the gathered rows again.
  if (xb::Status s = slc.goTo(request.recNo);
      !s || slc.deleted() || slc.getString("SLM05") != oldNo)
    return refuseShop(QStringLiteral("다른 사용자가 이 업체를 삭제했거나 번호를 바꾸었습니다.") +
                      kNothingChanged);
  if (numberInUse(slc, "SLM05", newNo))
    return refuseShop(QStringLiteral("관리번호 %1은(는) 그사이 다른 곳에서 등록되었습니다.")
                          .arg(QString::fromStdString(shopDigits(newNo))) +
                      kNothingChanged);
  for (CarriedRows* c : sales) {
    std::vector<uint32_t> taken;
    if (xb::Status s = gatherRows(*c, newNo, &taken); !s) return s;
    if (!taken.empty())
      return refuseShop(
          QStringLiteral("관리번호 %1에는 삭제된 업체의 매출자료가 남아 있어 이 번호로 바꿀 수 "
                         "없습니다. 다른 번호를 지정하세요.")
              .arg(QString::fromStdString(shopDigits(newNo))) +
          kNothingChanged);
  }
  for (CarriedRows* c : carried)
    if (xb::Status s = checkRowsUnchanged(*c, oldNo); !s) return s;

  if (xb::Status s =
          writeRenumbering(unit, slc, request.recNo, {std::begin(carried), std::end(carried)}, log,
                           "SLC", oldNo, newNo, now);
      !s)
    return s;

  const std::string oldKey = shopDigits(oldNo), newKey = shopDigits(newNo);
  std::error_code ignored;
  std::filesystem::rename(picturePath(folder, "MC" + oldKey, ".OLE"),
                          picturePath(folder, "MC" + newKey, ".OLE"), ignored);
  const std::filesystem::path jpeg = picturePath(folder, "C" + oldKey, ".JPG");
  if (std::filesystem::exists(jpeg)) {
    std::error_code failed;
    std::filesystem::rename(jpeg, picturePath(folder, "C" + newKey, ".JPG"), failed);
    if (failed)
      return xb::Status::error(
          xb::StatusCode::Ok,
          QStringLiteral("번호는 변경되었으나 업체 사진(C%1.JPG)의 이름을 바꾸지 못했습니다: %2")
              .arg(QString::fromStdString(oldKey), QString::fromStdString(failed.message())));
  }
  return xb::Status::ok();
}

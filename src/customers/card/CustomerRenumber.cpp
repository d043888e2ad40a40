// The renumbering unit of work.
#include "customers/card/CustomerRenumber.h"

#include <string>
#include <vector>

#include "customers/RenumberChecks.h"
#include "customers/card/CarriedRows.h"
#include "customers/pictures/PictureFile.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "data/units/ChangeLog.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Table.h"

namespace {

const RenumberWords kCustomerWords{"고객번호", "고객은", "고객을"};

}  // namespace

xb::Status renumberCustomer(const std::filesystem::path& folder, const RenumberRequest& request,
                            const QDateTime& now) {
  const std::string oldNo(request.oldNumber);
  const std::string newNo(request.newNumber);
  if (xb::Status s = checkNumbersGiven(request, kCustomerWords); !s) return s;

  xb::Table drm, log;
  CarriedRows drs("SLM05", "SLM05"), drh("DRH01", "DRH01"), drd("DRD01", "DRD01");
  if (xb::Status s = DRMTableOpen(drm, folder); !s) return s;
  if (xb::Status s = DRSTableOpen(drs.table, folder); !s) return s;
  if (xb::Status s = DRHTableOpen(drh.table, folder); !s) return s;
  if (xb::Status s = DRDTableOpen(drd.table, folder); !s) return s;
  if (xb::Status s = SLEVENTTableOpen(log, folder); !s) return s;

  CarriedRows* carried[] = {&drs, &drh, &drd};
  data::UnitOfWork unit(folder);
  if (xb::Status s =
          beginRenumbering(unit, drm, log, {std::begin(carried), std::end(carried)}, oldNo);
      !s)
    return s;

  // Under the locks: the card, the new number and the gathered rows again.
  if (xb::Status s = recheckCard(drm, request, kCustomerWords); !s) return s;
  for (CarriedRows* c : carried)
    if (xb::Status s = checkRowsUnchanged(*c, oldNo); !s) return s;

  if (xb::Status s =
          writeRenumbering(unit, drm, request.recNo, {std::begin(carried), std::end(carried)}, log,
                           "DRM", oldNo, newNo, now);
      !s)
    return s;

  std::error_code ignored;
  std::filesystem::rename(picturePath(folder, "M" + numberDigits(oldNo), ".OLE"),
                          picturePath(folder, "M" + numberDigits(newNo), ".OLE"), ignored);
  return xb::Status::ok();
}

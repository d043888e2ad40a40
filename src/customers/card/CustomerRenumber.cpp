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
#include "platform/table/Table.h"

namespace {

// Gives a customer a new number in stages: the request is checked, the tables are opened on
// handles local to the call, and renumberRows moves the rows. Only when that has succeeded is the
// picture renamed, because a file is no part of the unit of work.
const RenumberWords kCustomerWords{"고객번호", "고객은", "고객을"};

}  // namespace

xb::Status renumberCustomer(const std::filesystem::path& folder, const RenumberRequest& request,
                            const QDateTime& now) {
  if (xb::Status s = checkNumbersGiven(request, kCustomerWords); !s) return s;

  xb::Table drm, log;
  // Each pair is tag, then field; without a suffix the whole field must equal the number.
  CarriedRows drs("SLM05", "SLM05"), drh("DRH01", "DRH01"), drd("DRD01", "DRD01");
  if (xb::Status s = DRMTableOpen(drm, folder); !s) return s;
  if (xb::Status s = DRSTableOpen(drs.table, folder); !s) return s;
  if (xb::Status s = DRHTableOpen(drh.table, folder); !s) return s;
  if (xb::Status s = DRDTableOpen(drd.table, folder); !s) return s;
  if (xb::Status s = SLEVENTTableOpen(log, folder); !s) return s;

  if (xb::Status s =
          renumberRows(folder, drm, log, {&drs, &drh, &drd}, request, kCustomerWords, "DRM", now);
      !s)
    return s;

  // Takes the rename's error, so a customer without a picture neither throws nor turns the
  // finished renumbering into a failure.
  std::error_code ignored;
  std::filesystem::rename(picturePath(folder, "M" + numberDigits(request.oldNumber), ".OLE"),
                          picturePath(folder, "M" + numberDigits(request.newNumber), ".OLE"),
                          ignored);
  return xb::Status::ok();
}

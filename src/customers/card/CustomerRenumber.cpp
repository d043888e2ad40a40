// The renumbering unit of work.
#include "customers/card/CustomerRenumber.h"

#include <string>
#include <vector>

#include "common/NumberChange.h"
#include "customers/card/CarriedRows.h"
#include "customers/pictures/PictureFile.h"
#include "data/units/ChangeLog.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "data/units/UnitOfWork.h"
#include "platform/table/Table.h"

namespace {

xb::Status refuse(const QString& text) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, text);
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

xb::Status renumberCustomer(const std::filesystem::path& folder, const RenumberRequest& request,
                            const QDateTime& now) {
  const std::string oldNo(request.oldNumber);
  const std::string newNo(request.newNumber);
  if (blank(oldNo))
    return refuse(QStringLiteral("고객번호가 비어 있는 고객은 번호를 변경할 수 없습니다."));
  if (blank(newNo)) return refuse(QStringLiteral("새 고객번호가 비어 있습니다."));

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
  if (xb::Status s = drm.goTo(request.recNo);
      !s || drm.deleted() || drm.getString("SLM05") != oldNo)
    return refuse(
        QStringLiteral("다른 사용자가 이 고객을 삭제했거나 번호를 바꾸었습니다. "
                       "아무것도 바뀌지 않았습니다."));
  if (numberInUse(drm, "SLM05", newNo))
    return refuse(QStringLiteral("고객번호 %1은(는) 그사이 다른 곳에서 등록되었습니다. "
                                 "아무것도 바뀌지 않았습니다.")
                      .arg(QString::fromStdString(trimmed(newNo))));
  for (CarriedRows* c : carried)
    if (xb::Status s = checkRowsUnchanged(*c, oldNo); !s) return s;

  if (xb::Status s =
          writeRenumbering(unit, drm, request.recNo, {std::begin(carried), std::end(carried)}, log,
                           "DRM", oldNo, newNo, now);
      !s)
    return s;

  std::error_code ignored;
  std::filesystem::rename(picturePath(folder, "M" + trimmed(oldNo), ".OLE"),
                          picturePath(folder, "M" + trimmed(newNo), ".OLE"), ignored);
  return xb::Status::ok();
}

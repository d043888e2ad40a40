// The driver register's save and delete.
#include "dispatch/drivers/DriverRegister.h"

#include <memory>

#include "common/xModuleText.h"
#include "data/tables/AttendanceTables.h"
#include "data/units/NumberAllocator.h"
#include "data/units/RowChange.h"
#include "data/units/UnitOfWork.h"
#include "dispatch/reception/ReceptionTables.h"
#include "platform/CodePage.h"
#include "platform/table/RowEdit.h"

// Moves a driver between the table row and the edit panel's texts, and saves or deletes it.
// saveDriver checks the input, opens the month's attendance table if one is needed, locks, settles
// the number, then writes driver and attendance row in one commit. The number is settled after the
// locks so that two PCs cannot take the same one. deleteDriver works on a single locked row
// without a unit of work.
const char* const kDriverGoneMessage =
    "다른 PC에서 삭제되었거나 번호가 바뀐 드라이버입니다.\r확인 후 다시 작업바랍니다.";
const char* const kDriverNameMissingMessage = "관리번호와 성명을 반드시 입력하십시오.";

namespace {

xb::Status driverRefusal(const char* message) {
  return xb::Status::error(xb::StatusCode::InvalidArgument, QString::fromUtf8(message));
}

// The live row other than `self` that holds `number`, 0 when none.
uint32_t numberHolder(xb::Table& drn, const std::string& number, uint32_t self) {
  // Leaves `drn` on another order and possibly another row, so the caller must go back to its
  // record before updating.
  drn.setOrder("DRN01");
  for (xb::Status s = drn.seek(number, false); s && drn.found() && !drn.eof(); s = drn.skip()) {
    if (drn.getString("DRN01") != number) break;
    // The driver's own row can come first among equal numbers, so the walk goes on past it.
    if (drn.recNo() != self) return drn.recNo();
  }
  return 0;
}

}  // namespace

DriverFields driverFieldsOf(const xb::Table& drn) {
  DriverFields f;
  f.number = drn.getString("DRN01");
  f.registered = drn.getString("DRN02");
  f.name = TrimStr(drn.getString("DRN03"));
  f.car = TrimStr(drn.getString("DRN04"));
  f.carNumber = TrimStr(drn.getString("DRN05"));
  f.mobile = drn.getString("DRN06");
  f.licence = TrimStr(drn.getString("DRN07"));
  f.aptitude = TrimStr(drn.getString("DRN08"));
  // Stripping to digits first gives the same display whether or not the stored text has a hyphen;
  // saveDriver stores the digits alone.
  f.resident = CharMaskFormat(DigitsOnly(drn.getString("DRN09")), "999999-9999999");
  f.zip = drn.getString("DRN31");
  f.address1 = TrimStr(drn.getString("DRN32"));
  f.address2 = TrimStr(drn.getString("DRN33"));
  f.phone = TrimStr(drn.getString("DRN34"));
  f.percent = std::to_string(drn.getInt("DRN40"));
  f.memo = drn.getMemo("DRN88");
  return f;
}

DriverFields newDriverFields(std::string_view today) {
  DriverFields f;
  f.registered = std::string(today);
  f.mobile = "01";
  f.percent = "0";
  return f;
}

std::string driverSearchKey(std::string_view number, std::string_view name) {
  // Number "12" and name "Kim A" give "12KIMA". In CP949 the second byte of a character can equal
  // a Latin letter, so plain byte-wise upper-casing could damage Hangul.
  return cp949::upperAscii(RemoveChar(std::string(number) + std::string(name), ' '));
}

xb::Status saveDriver(xb::Table& drn, const std::filesystem::path& dataFolder,
                      std::string_view operatingDate, const DriverFields& f, uint32_t recNo,
                      bool renumber, DriverSaveResult* out) {
  *out = {};
  // With `renumber` the typed number is not used, so it may be blank.
  if (TrimStr(f.name).empty() || (!renumber && TrimStr(f.number).empty()))
    return driverRefusal(kDriverNameMissingMessage);
  const bool isNew = recNo == 0;
  std::unique_ptr<xb::Table> month;
  std::error_code ec;
  // An existing driver gets no attendance row here, so the month table is not even opened.
  if (isNew && std::filesystem::exists(monthTableOf(dataFolder, operatingDate), ec)) {
    month = std::make_unique<xb::Table>();
    // Takes the year and month out of "YYYY.MM.DD", stepping over the dot at position 5.
    const std::string yyyymm = SubStr(operatingDate, 1, 4) + SubStr(operatingDate, 6, 2);
    // A month table that will not open does not stop the save; the driver is stored and monthRow
    // stays false.
    if (!DRMONTableOpen(*month, yyyymm, dataFolder).isOk()) month.reset();
  }

  data::UnitOfWork unit(dataFolder);
  // Both tables are named before begin(), so the number check below runs with the locks held.
  unit.lockTable(drn);
  if (month) unit.lockTable(*month);
  if (xb::Status s = unit.begin(); !s) return s;
  // Right-aligned in ten, "12" becomes eight blanks and "12", so numbers sort by value in a text
  // index.
  std::string number = PadLeft(TrimStr(f.number), 10, ' ');
  if (renumber) {
    if (xb::Status s = data::nextNumber(drn, "DRN01", &number); !s) return s;
  } else if (numberHolder(drn, number, recNo) != 0) {
    out->duplicate = true;
    return xb::Status::ok();
  }
  data::RowChange row;
  row.setText("DRN01", number)
      .setText("DRN02", f.registered)
      .setText("DRN03", f.name)
      .setText("DRN04", f.car)
      .setText("DRN05", f.carNumber)
      .setText("DRN06", f.mobile)
      .setText("DRN07", f.licence)
      .setText("DRN08", f.aptitude)
      .setText("DRN09", DigitsOnly(f.resident))
      .setText("DRN31", f.zip)
      .setText("DRN32", f.address1)
      .setText("DRN33", f.address2)
      .setText("DRN34", f.phone)
      .setInt("DRN40", StrToIntLoose(f.percent))
      .setText("DRN65", driverSearchKey(number, f.name))
      .setMemo("DRN88", f.memo);
  if (isNew) {
    if (xb::Status s = unit.append(drn, row); !s) return s;
  } else {
    // The number check may have moved the cursor, and the row may have been deleted since the
    // panel was filled.
    if (!drn.goTo(recNo).isOk() || drn.eof() || drn.deleted())
      return driverRefusal(kDriverGoneMessage);
    if (xb::Status s = unit.update(drn, row); !s) return s;
  }
  // Read while the cursor is still on the driver's row.
  const uint32_t written = drn.recNo();
  if (month) {
    if (xb::Status s = unit.append(*month, data::RowChange()
                                               .setText("DRMON01", number)
                                               .setText("DRMON02", f.name)
                                               .setInt("DRMON03", 0)
                                               .setInt("DRMON04", 0));
        !s)
      return s;
  }
  // Results are filled in after the commit, so a failed save leaves `out` at its defaults.
  if (xb::Status s = unit.commit(); !s) return s;
  out->recNo = written;
  out->number = number;
  out->monthRow = month != nullptr;
  return xb::Status::ok();
}

xb::Status deleteDriver(xb::Table& drn, uint32_t recNo, std::string_view number) {
  if (!drn.goTo(recNo).isOk() || drn.eof()) return driverRefusal(kDriverGoneMessage);
  xb::RowEdit row(drn);
  // `number` is compared with the stored text, so it must come with its leading blanks. Checking
  // after the lock keeps a reused record from being deleted by mistake.
  if (!row.ok() || drn.getString("DRN01") != number) return driverRefusal(kDriverGoneMessage);
  return row.remove();
}

// The system check's precondition; see ReceptionPrecondition.h.
#include "shell/startup/ReceptionPrecondition.h"

#include "platform/Paths.h"
#include "platform/table/Table.h"

// Clears unwanted reception rows and checks one field's type, reporting both as a single answer.
bool receptionPreconditionHolds(const std::filesystem::path& dataFolder,
                                const ReceptionTableOpener& open) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(paths::resolve(dataFolder, "DRD.DBF"), ec)) return true;
  xb::Table drd;
  if (!open(drd)) return false;
  drd.setOrder(0);
  // The type is read while the table is open, and a wrong type does not stop the deletion below.
  bool textField = drd.fieldType("DRD33") == 'C';
  bool cleared = drd.deleteWhere("DRD04 = \" \" .or. DRD20 = \"Y\"").isOk();
  drd.close();
  return cleared && textField;
}

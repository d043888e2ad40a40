// A long-lived window that keeps tables open between uses. The maintenance
// bracket asks each one to let go of its tables for the time of a
// maintenance window and to take them again afterwards: a table's locks
// count every cursor of this program too, so a window's own open table
// would refuse the maintenance run its exclusive open (or be emptied or
// replaced under it). Each window that holds tables implements this.
#pragma once

class TableHolder {
 public:
  virtual ~TableHolder() = default;
  // Closes every table the window holds; nothing of the window reads them
  // until reopenTables().
  virtual void releaseTables() = 0;
  // Opens them again and shows their current rows.
  virtual void reopenTables() = 0;
};

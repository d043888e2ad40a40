// An application context over a test's temporary folder: the program folder
// is the folder itself, its LOG beside the data folder DATA.
#pragma once

#include <memory>

#include "TempDir.h"
#include "common/AppContext.h"

inline std::unique_ptr<AppContext> senderContext(const TempDir& dir, QDateTime now) {
  AppFolders folders;
  folders.program = dir.path();
  folders.programLog = dir / "LOG";
  folders.data = dir / "DATA";
  folders.dataLog = dir / "DATA" / "LOG";
  return std::make_unique<AppContext>(folders, [now] { return now; });
}

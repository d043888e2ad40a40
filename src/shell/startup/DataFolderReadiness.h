// Whether the data folder holds its tables before the first window opens,
// and the making of one on a newcomer's first start.
#pragma once

#include <QString>
#include <filesystem>

struct DataFolderReadiness {
  // The program can start on the folder.
  bool ready = false;
  // What the operator is told (Korean), empty when there is nothing to say:
  // where a new folder was made, a settings file holding passwords that
  // others could read made its owner's alone, or where the program looked
  // and how to prepare the folder when it cannot start.
  QString notice;
};

// The data folder (see platform/Paths.h) is ready when it holds the
// reception table. A missing one is made, tables and shipped templates, as
// scripts/run.sh makes it, when it is the program folder itself; a folder
// named elsewhere in LOG/SLUSER.INI (a share not mounted, say) is never
// made, only told. `shippedTemplates` may be missing: then the folder is
// made without templates. On a ready folder, LOG/SLUSER.INI (of the data
// folder and of the program folder) is left readable by its owner alone.
DataFolderReadiness prepareDataFolder(const std::filesystem::path& shippedTemplates);

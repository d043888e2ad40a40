// The intent files a process keeps between its units, so that a unit in
// the steady state makes no file and no name: it takes an idle file of its
// data folder (made the first time, its name put on the disk with its first
// record), and its commit point is the file cut back to its empty form on
// the disk (IntentFile::markEmpty()), after which the file waits for the
// next unit. An idle file stays locked by its process, so other PCs see a
// live owner with nothing to undo; once the process is gone, whoever
// recovers removes it as any dead unit's file.
//
// A few idle files are kept in all (the oldest goes first); a process made
// by fork() does not use its parent's. One thread at a time per file; the
// pool itself may be used from any thread.
#pragma once

#include <filesystem>
#include <memory>

#include "data/units/IntentFile.h"
#include "platform/table/Status.h"

namespace data {

// An idle intent file of `dataFolder`, or a new one (IntentFile::create(),
// whose failure names `savedTable`). On success *out holds it, empty.
xb::Status takeIntentFile(const std::filesystem::path& dataFolder,
                          const std::filesystem::path& savedTable,
                          std::unique_ptr<IntentFile>* out);

// Gives back a file taken above. One holding no record waits for the next
// unit of `dataFolder`; one that holds records is closed where it is (its
// lock goes, and the recovery takes it back).
void returnIntentFile(const std::filesystem::path& dataFolder, std::unique_ptr<IntentFile> file);

// Removes every idle file of this process (and an UNDO folder that leaves
// empty), as the process's end does: a data folder copied or checked
// afterwards holds no intent file of ours.
void releaseIntentFiles();

}  // namespace data

// Whether an unpacked archive member may replace a table: it must open as
// a table through the engine (in a scratch folder, so nothing of the data
// folder is touched), hold every row its header counts, have the fields of
// the table of its name, and come with its memo member when it has memo
// fields, a memo member in which every memo its rows point to can be read.
// The restore judges every table member so before it replaces anything.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace data {

// The table member `file` of the data folder's sub-folder `folder` (""
// for the data folder itself), unpacked at `unpacked`, with its memo member
// unpacked at `unpackedMemo` (empty when the archive has none). `scratch`
// is an empty folder the check may fill and leaves to its caller. Answers
// why it may not be restored, in Korean, or an empty text.
QString judgeTableMember(const std::string& folder, const std::string& file,
                         const std::filesystem::path& unpacked,
                         const std::filesystem::path& unpackedMemo,
                         const std::filesystem::path& scratch);

}  // namespace data

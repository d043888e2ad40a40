// The notice a migration copier shows when the old table had no memo field,
// so the memo texts of its rows could not be carried.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace data {

// The notice's text: `label` names the table ("업체관리(SLC.DBF)", CP949),
// `copyFolder` is the folder holding the untouched old copy.
QString memoLossNoticeText(const std::string& label, const std::filesystem::path& copyFolder);
// Shows it as an information box.
void ShowMemoLossNotice(const std::string& label, const std::filesystem::path& copyFolder);

}  // namespace data

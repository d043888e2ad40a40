// Copying the report templates the program ships into a data folder.
#pragma once

#include <filesystem>

#include "platform/table/Status.h"

namespace data {

// Copies every template file of `shippedFolder` (a name ending in ".txt",
// whatever its case) into `<dataFolder>/sys`, made when missing. A template
// the data folder already holds under the same name in any case is the
// office's own and is kept. Fails with an IoError naming the file that could
// not be copied; the templates copied before it stay.
xb::Status installShippedTemplates(const std::filesystem::path& shippedFolder,
                                   const std::filesystem::path& dataFolder);

}  // namespace data

// Whole index files written at once.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/table/index/nsx/NsxFile.h"
#include "platform/table/index/nsx/NsxTree.h"

namespace xb::nsx {

Status writeIndexFile(const std::filesystem::path& path, const std::vector<NewTag>& tags,
                      const std::vector<const SortedKeys*>& sorted, uint32_t rowCount, int threads);

}  // namespace xb::nsx

// The folders whose tables this process opens read-only.
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

#include "platform/table/Table.h"

namespace xb {

namespace {

// A folder is known by its device and inode: any spelling of its path
// (relative, with a trailing slash, through a link) names the same one.
using FolderId = std::pair<uint64_t, uint64_t>;

bool folderId(const std::filesystem::path& folder, FolderId* id) {
  struct stat st;
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
  *id = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
  return true;
}

std::mutex gMutex;
std::set<FolderId>& marked() {
  static std::set<FolderId> folders;
  return folders;
}

}  // namespace

void setFolderReadOnly(const std::filesystem::path& folder, bool readOnly) {
  FolderId id;
  if (!folderId(folder, &id)) return;
  std::lock_guard<std::mutex> hold(gMutex);
  if (readOnly)
    marked().insert(id);
  else
    marked().erase(id);
}

bool isFolderReadOnly(const std::filesystem::path& folder) {
  {
    std::lock_guard<std::mutex> hold(gMutex);
    if (marked().empty()) return false;
  }
  FolderId id;
  if (!folderId(folder, &id)) return false;
  std::lock_guard<std::mutex> hold(gMutex);
  return marked().count(id) != 0;
}

}  // namespace xb

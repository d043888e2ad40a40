// The idle intent files of this process, kept for its next units.
#include "data/units/IntentPool.h"

#include <unistd.h>

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace data {

namespace {

// Enough for the units one process runs side by side; more are made and
// removed as they come.
constexpr size_t kIdleFiles = 4;

struct Idle {
  fs::path folder;
  std::unique_ptr<IntentFile> file;
};

class Pool {
 public:
  ~Pool() { release(); }

  std::unique_ptr<IntentFile> take(const fs::path& folder) {
    std::lock_guard<std::mutex> hold(mutex_);
    forgetParents();
    for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
      if (it->folder != folder) continue;
      std::unique_ptr<IntentFile> file = std::move(it->file);
      idle_.erase(std::next(it).base());
      return file;
    }
    return nullptr;
  }

  // The file pushed out to make room, if any.
  std::unique_ptr<IntentFile> give(const fs::path& folder, std::unique_ptr<IntentFile> file) {
    std::lock_guard<std::mutex> hold(mutex_);
    forgetParents();
    idle_.push_back({folder, std::move(file)});
    if (idle_.size() <= kIdleFiles) return nullptr;
    std::unique_ptr<IntentFile> oldest = std::move(idle_.front().file);
    idle_.pop_front();
    return oldest;
  }

  void release() {
    std::deque<Idle> all;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      forgetParents();
      all.swap(idle_);
    }
    std::vector<fs::path> folders;
    for (Idle& i : all) {
      i.file->discard();
      folders.push_back(i.folder);
    }
    for (const fs::path& folder : folders) removeEmptyUndoFolder(folder);
  }

 private:
  // A child made by fork() shares its parent's descriptors and locks: the
  // files are the parent's to use and to remove.
  void forgetParents() {
    if (pid_ == ::getpid()) return;
    for (Idle& i : idle_) i.file->close();
    idle_.clear();
    pid_ = ::getpid();
  }

  std::mutex mutex_;
  pid_t pid_ = ::getpid();
  std::deque<Idle> idle_;  // the oldest first
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

xb::Status takeIntentFile(const fs::path& dataFolder, const fs::path& savedTable,
                          std::unique_ptr<IntentFile>* out) {
  std::unique_ptr<IntentFile> file = pool().take(dataFolder);
  // An idle file somebody removed (the folder deleted) is of no use.
  if (file && file->stillNamed()) {
    file->serve(savedTable);
    *out = std::move(file);
    return xb::Status::ok();
  }
  file = std::make_unique<IntentFile>();
  if (xb::Status s = file->create(dataFolder, savedTable); !s) return s;
  *out = std::move(file);
  return xb::Status::ok();
}

void returnIntentFile(const fs::path& dataFolder, std::unique_ptr<IntentFile> file) {
  if (!file || !file->isOpen()) return;
  if (!file->holdsNoRecord()) {
    file->close();
    return;
  }
  if (std::unique_ptr<IntentFile> out = pool().give(dataFolder, std::move(file))) out->discard();
}

void releaseIntentFiles() { pool().release(); }

}  // namespace data

// A disk that may lose its power at any instant, for the power-cut tests:
// it watches every change the engine asks of the files under one folder
// (xb::FileLayerWatch), starting from the folder as it is, taken as wholly
// on the disk; then it puts back into the folder what the disk may hold had
// the power gone before any one of those changes:
// - of each file, the bytes it held when last flushed, and of the writes
//   since, each one kept whole, lost, or torn (each 512-byte sector of it
//   kept or lost on its own); a cut of its length kept or lost;
// - of the names made, renamed and removed (files and folders), all up to
//   the last flush of their folder, then any number more in their order (a
//   file system writes its names in the order they came).
// Files are told apart by inode, as the engine's rollback files tell theirs;
// a file put back is the very file it was (a link to each is kept beside
// the folder), even after a check between two cuts replaced it, so run the
// workload on files that stay (no rebuilds, packs or restores).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/FileHandle.h"

namespace powercut {

class PowerCutDisk : public xb::FileLayerWatch {
 public:
  // Takes the files under `folder` as the disk holds them, and watches.
  explicit PowerCutDisk(std::filesystem::path folder);
  ~PowerCutDisk() override;
  PowerCutDisk(const PowerCutDisk&) = delete;
  PowerCutDisk& operator=(const PowerCutDisk&) = delete;

  // Stops watching, the test programs' steady disk back in its place (the
  // folder then holds the workload's last state).
  void stop();
  // How many changes were asked so far: the power may go before any of
  // them, or after the last (cut == changes()).
  size_t changes() const { return ops_.size(); }
  // The changes inside flushes asked together, which the disk finishes in
  // any order: the power going before one leaves some of their files
  // flushed and the others not. Each such group is told in turn starting
  // from another of its files, so that each file is sometimes the one
  // flushed alone.
  const std::vector<size_t>& insideGroups() const { return insideGroups_; }
  // Makes the folder hold what the disk may hold had the power gone before
  // change `cut`, the choices made by `seed`. REQUIRES: stopped, and no
  // file of the folder open.
  void putBack(size_t cut, uint32_t seed) const;
  // Change `i` as a test picks its instants by kind: the file written, cut
  // or flushed (its name relative to the folder when first seen; empty for
  // a change of names) and, for a write, its offset.
  struct Told {
    std::string file;
    bool write = false;
    uint64_t offset = 0;
  };
  Told told(size_t i) const;

  void writing(const xb::FileHandle& file, uint64_t offset, std::string_view bytes) override;
  void truncating(const xb::FileHandle& file, uint64_t size) override;
  void syncing(const xb::FileHandle& file) override;
  void syncingTogether(const std::vector<const xb::FileHandle*>& files) override;
  void made(const std::filesystem::path& path) override;
  void removing(const std::filesystem::path& path) override;
  void renaming(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void syncingFolder(const std::filesystem::path& folder) override;

 private:
  struct Content;  // one file's bytes and its life
  enum class Kind { Write, Truncate, Sync, Made, Removed, Renamed, FolderSync };
  struct Op {
    Kind kind;
    std::shared_ptr<Content> content;  // the file written, made or renamed
    uint64_t offset = 0;               // Write; Truncate: the length
    std::string bytes;
    std::string name, to;  // relative to the folder; a folder ends in '/'
  };

  std::shared_ptr<Content> contentOf(const xb::FileHandle& file) const;
  std::string relative(const std::filesystem::path& path) const;
  bool inside(const std::filesystem::path& path) const;

  // Keeps the file at `path` as `content`'s own, beside the folder.
  void keepFile(const std::filesystem::path& path, Content& content);

  std::filesystem::path folder_;
  std::filesystem::path kept_;  // a link to every file, by number
  size_t keptFiles_ = 0;
  std::map<std::string, std::shared_ptr<Content>> start_;  // name -> file; folders: null
  std::map<uint64_t, std::shared_ptr<Content>> byInode_;   // live files
  std::vector<Op> ops_;
  std::vector<size_t> insideGroups_;
  size_t groups_ = 0;
  bool watching_ = true;
};

}  // namespace powercut

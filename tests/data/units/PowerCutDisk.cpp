// The disk that may lose its power: recording the changes, then choosing
// what survives of them.
#include "PowerCutDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "SteadyDisk.h"

namespace fs = std::filesystem;

namespace powercut {

namespace {

constexpr uint64_t kSector = 512;

// Grows the file with zeros first, so the replace never changes its length. Two bytes written at
// offset 6 of a 3-byte file make it 8 long, with bytes 3 to 5 zero.
void writeInto(std::string* file, uint64_t offset, std::string_view bytes) {
  if (file->size() < offset + bytes.size()) file->resize(size_t(offset + bytes.size()), '\0');
  file->replace(size_t(offset), bytes.size(), bytes);
}

// "UNDO/" for "UNDO/A.UOW" and for "UNDO/X/"; "" at the top.
std::string folderOf(const std::string& name) {
  // The folder's own closing slash goes first, or "UNDO/X/" would be found inside itself. The
  // slash kept on the result makes it match the folder names in `start_` and in the folder
  // flushes.
  const std::string bare = !name.empty() && name.back() == '/' ? name.substr(0, name.size() - 1) : name;
  const size_t slash = bare.rfind('/');
  return slash == std::string::npos ? std::string() : bare.substr(0, slash + 1);
}

uint64_t inodeOf(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? uint64_t(st.st_ino) : 0;
}

}  // namespace

// A file's identity is this object, not its name: operations and name maps share the pointer, so
// writes follow a file through a rename. `bytes` is not changed by later writes; those stay in
// `ops_`. For a file made during the watch it starts empty.
struct PowerCutDisk::Content {
  std::string name;   // relative to the folder, when first seen
  std::string bytes;  // as the disk holds them when the watch begins
  uint64_t inode = 0;
  fs::path link;  // beside the folder: the file even once its name went
};

PowerCutDisk::PowerCutDisk(fs::path folder)
    : folder_(fs::absolute(folder).lexically_normal()),
      kept_(folder_.parent_path() / (folder_.filename().string() + ".files")) {
  // Clears links left by an earlier run. `kept_` is a sibling of the folder, so the walk below
  // doesn't meet it.
  fs::remove_all(kept_);
  fs::create_directories(kept_);
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    const std::string name = relative(entry.path());
    if (entry.is_directory()) {
      start_[name + "/"] = nullptr;
      continue;
    }
    auto content = std::make_shared<Content>();
    content->name = name;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    content->bytes.resize(size_t(entry.file_size()));
    if (fd >= 0) {
      (void)!::pread(fd, content->bytes.data(), content->bytes.size(), 0);
      byInode_[inodeOf(fd)] = content;
      ::close(fd);
    }
    keepFile(entry.path(), *content);
    start_[name] = content;
  }
  // Set last, once every starting file is known by its inode; a change to an unknown file would be
  // dropped.
  xb::setFileLayerWatch(this);
}

PowerCutDisk::~PowerCutDisk() {
  // The file layer holds a plain pointer to this object, so it must be let go before the members
  // die. The error code below keeps a failed removal from throwing out of the destructor.
  stop();
  std::error_code ec;
  fs::remove_all(kept_, ec);
}

// The hard link keeps the inode in use after the name is removed, so its number can't pass to a
// new file and confuse `byInode_`. If linking fails, `link` stays empty and putBack works by path
// alone.
void PowerCutDisk::keepFile(const fs::path& path, Content& content) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  content.inode = uint64_t(st.st_ino);
  content.link = kept_ / std::to_string(++keptFiles_);
  if (::link(path.c_str(), content.link.c_str()) != 0) content.link.clear();
}

void PowerCutDisk::stop() {
  // Acts once, so the destructor after an earlier stop() doesn't displace a watch set in between.
  if (watching_) xb::setFileLayerWatch(&steadyDisk());
  watching_ = false;
}

std::string PowerCutDisk::relative(const fs::path& path) const {
  return fs::absolute(path).lexically_normal().lexically_relative(folder_).generic_string();
}

bool PowerCutDisk::inside(const fs::path& path) const {
  const std::string name = relative(path);
  return !name.empty() && name.rfind("..", 0) != 0;
}

std::shared_ptr<PowerCutDisk::Content> PowerCutDisk::contentOf(const xb::FileHandle& file) const {
  // Looked up by inode, so a handle still finds its file after a rename. Files not known to the
  // watch give null, and the callers then record nothing.
  auto found = byInode_.find(inodeOf(file.fd()));
  return found == byInode_.end() ? nullptr : found->second;
}

void PowerCutDisk::writing(const xb::FileHandle& file, uint64_t offset, std::string_view bytes) {
  if (auto content = contentOf(file)) ops_.push_back({Kind::Write, content, offset, std::string(bytes), {}, {}});
}

void PowerCutDisk::truncating(const xb::FileHandle& file, uint64_t size) {
  if (auto content = contentOf(file)) ops_.push_back({Kind::Truncate, content, size, {}, {}, {}});
}

void PowerCutDisk::syncing(const xb::FileHandle& file) {
  if (auto content = contentOf(file)) ops_.push_back({Kind::Sync, content, 0, {}, {}, {}});
}

void PowerCutDisk::syncingTogether(const std::vector<const xb::FileHandle*>& files) {
  // With three files, the third group (`groups_` at 2) is told in the order 2, 0, 1.
  const size_t first = files.empty() ? 0 : groups_++ % files.size();
  const size_t start = ops_.size();
  for (size_t i = 0; i < files.size(); ++i) {
    // The group's first operation is left out: a cut there comes before any of its flushes, so the
    // group is not yet split.
    if (ops_.size() > start) insideGroups_.push_back(ops_.size());
    syncing(*files[(first + i) % files.size()]);
  }
}

void PowerCutDisk::made(const fs::path& path) {
  if (!inside(path)) return;
  struct stat st;
  // Needs the path to exist already, since its type and inode are read from it.
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ops_.push_back({Kind::Made, nullptr, 0, {}, relative(path) + "/", {}});
    return;
  }
  // A new file: kept beside the folder from now on.
  auto content = std::make_shared<Content>();
  content->name = relative(path);
  byInode_[uint64_t(st.st_ino)] = content;
  keepFile(path, *content);
  ops_.push_back({Kind::Made, content, 0, {}, relative(path), {}});
}

void PowerCutDisk::removing(const fs::path& path) {
  if (!inside(path)) return;
  struct stat st;
  // Folders are told once gone; a file that is not there is not removed.
  const bool file = ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  // A missing file also gets the slash here; putBack's erase then looks for a folder name and
  // leaves the file names alone.
  ops_.push_back({Kind::Removed, nullptr, 0, {}, relative(path) + (file ? "" : "/"), {}});
}

void PowerCutDisk::renaming(const fs::path& from, const fs::path& to) {
  if (inside(from)) ops_.push_back({Kind::Renamed, nullptr, 0, {}, relative(from), relative(to)});
}

void PowerCutDisk::syncingFolder(const fs::path& folder) {
  const fs::path full = fs::absolute(folder).lexically_normal();
  if (full != folder_ && !inside(full)) return;
  // The top folder is the empty string, which is what folderOf gives for names directly in it.
  const std::string name = full == folder_ ? std::string() : relative(full) + "/";
  ops_.push_back({Kind::FolderSync, nullptr, 0, {}, name, {}});
}

PowerCutDisk::Told PowerCutDisk::told(size_t i) const {
  const Op& op = ops_.at(i);
  const bool ofFile = op.kind == Kind::Write || op.kind == Kind::Truncate || op.kind == Kind::Sync;
  if (!ofFile) return {};
  return {op.content->name, op.kind == Kind::Write, op.kind == Kind::Write ? op.offset : 0};
}

// Replays the first `cut` operations in memory from the starting state, picks what survives, then
// writes that out. The maps walked while drawing are ordered by name, so the same cut and seed
// give the same result.
void PowerCutDisk::putBack(size_t cut, uint32_t seed) const {
  std::mt19937 random(seed);
  // Each file's flushed bytes and the changes since.
  struct State {
    std::string flushed, now;
    std::vector<const Op*> since;
  };
  std::map<const Content*, State> files;
  auto stateOf = [&](const std::shared_ptr<Content>& c) -> State& {
    auto [at, fresh] = files.try_emplace(c.get());
    if (fresh) at->second.flushed = at->second.now = c->bytes;
    return at->second;
  };
  // The names: every change up to the last flush of its folder must stay.
  std::vector<const Op*> names;
  std::map<std::string, size_t> lastInFolder;  // folder -> names changed in it so far
  size_t mustKeep = 0;
  for (size_t i = 0; i < cut && i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    switch (op.kind) {
      case Kind::Write:
        // `now` takes every change as if nothing were lost, so that a later flush can adopt it
        // whole; `since` keeps the changes still at risk.
        writeInto(&stateOf(op.content).now, op.offset, op.bytes);
        stateOf(op.content).since.push_back(&op);
        break;
      case Kind::Truncate:
        stateOf(op.content).now.resize(size_t(op.offset), '\0');
        stateOf(op.content).since.push_back(&op);
        break;
      case Kind::Sync: {
        State& s = stateOf(op.content);
        s.flushed = s.now;
        s.since.clear();
        break;
      }
      case Kind::Made:
      case Kind::Removed:
      case Kind::Renamed:
        names.push_back(&op);
        // Stores a count, not an index: the first that many names must survive if this folder is
        // flushed. A rename counts for both its folders, so flushing either one pins it.
        lastInFolder[folderOf(op.name)] = names.size();
        if (!op.to.empty()) lastInFolder[folderOf(op.to)] = names.size();
        break;
      case Kind::FolderSync:
        // Names survive as a prefix, so flushing one folder also pins earlier changes in others.
        // If UNDO/A is made, then B at the top, a flush of the top keeps both.
        mustKeep = std::max(mustKeep, lastInFolder[op.name]);
        break;
    }
  }
  // With 5 name changes and 2 pinned, the remainder is 0 to 3, so 2 to 5 are kept. The added 1
  // also avoids dividing by zero when all are pinned.
  const size_t kept = mustKeep + random() % (names.size() - mustKeep + 1);
  std::map<std::string, std::shared_ptr<Content>> at = start_;
  for (size_t i = 0; i < kept; ++i) {
    const Op& op = *names[i];
    if (op.kind == Kind::Made) {
      at[op.name] = op.content;
    } else if (op.kind == Kind::Removed) {
      at.erase(op.name);
    } else if (auto from = at.find(op.name); from != at.end()) {
      auto moved = from->second;
      at.erase(from);
      at[op.to] = moved;
    }
  }
  // What each file holds: its flushed bytes, and each later change kept
  // whole, lost, or (a write) torn by sectors.
  std::map<const Content*, std::string> held;
  for (const auto& [name, content] : at) {
    if (!content || held.count(content.get())) continue;
    State& s = stateOf(content);
    std::string bytes = s.flushed;
    for (const Op* op : s.since) {
      // A length change is kept half the time. A write is kept whole on 0 to 3, lost on 4 to 7 and
      // torn on 8 or 9.
      const unsigned roll = random() % 10;
      if (op->kind == Kind::Truncate) {
        if (roll < 5) bytes.resize(size_t(op->offset), '\0');
      } else if (roll < 4) {
        writeInto(&bytes, op->offset, op->bytes);
      } else if (roll >= 8) {
        // Pieces end on sector bounds of the file, not of the write: 600 bytes at offset 500 split
        // into 500-512, 512-1024 and 1024-1100, each with its own coin toss.
        for (uint64_t from = op->offset; from < op->offset + op->bytes.size();) {
          const uint64_t end = std::min<uint64_t>((from / kSector + 1) * kSector,
                                                  op->offset + op->bytes.size());
          if (random() % 2) {
            writeInto(&bytes, from,
                      std::string_view(op->bytes).substr(size_t(from - op->offset), size_t(end - from)));
          }
          from = end;
        }
      }
    }
    held[content.get()] = std::move(bytes);
  }
  // Into the folder: what is not on that disk goes, deepest first; the
  // rest is written in place.
  std::vector<fs::path> present;
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) present.push_back(entry.path());
  // Reverse order puts "UNDO/A" before "UNDO", so a folder is empty by the time fs::remove, which
  // refuses a full one, reaches it.
  std::sort(present.rbegin(), present.rend());
  std::set<std::string> wanted;
  for (const auto& [name, content] : at) {
    // A name whose folder is gone went with it.
    if (folderOf(name).empty() || at.count(folderOf(name))) wanted.insert(name);
  }
  for (const fs::path& p : present) {
    const std::string name = relative(p) + (fs::is_directory(p) ? "/" : "");
    if (!wanted.count(name)) fs::remove(p);
  }
  // The set's order puts "UNDO/" before "UNDO/A.UOW", so a folder exists before its files are
  // opened.
  for (const std::string& name : wanted) {
    const fs::path path = folder_ / name;
    if (name.back() == '/') {
      fs::create_directories(path);
      continue;
    }
    const Content& content = *at.at(name);
    // The file itself again, where a check since put another in its place.
    struct stat st;
    // Relinks only when the path is missing or holds another inode. Otherwise the file is already
    // the right one and is just rewritten.
    if (!content.link.empty() &&
        (::lstat(path.c_str(), &st) != 0 || uint64_t(st.st_ino) != content.inode)) {
      fs::remove(path);
      (void)!::link(content.link.c_str(), path.c_str());
    }
    const std::string& bytes = held[&content];
    // Truncating keeps the inode, and it empties the kept link as well, since both are one file.
    // That loses nothing, because the contents come from memory.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    (void)!::pwrite(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
  }
}

}  // namespace powercut

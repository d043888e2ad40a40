// Zip archives of the office's backups, over libzip: write a whole archive
// from a list of files, list one, and extract one member with its checks.
//
// Names inside an archive are relative, '/'-separated and UTF-8 (file names
// on this system are UTF-8). Written names carry the UTF-8 flag; a name
// without it is read as CP949, the code page older archives used. Members
// are bzip2-compressed at level 9; sizes beyond 4 GiB take Zip64 records.
// Every call answers an xb::Status whose Korean message names the file at
// fault; nothing is shown from here.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/Status.h"

namespace ziparc {

// Progress of a long call: the member being worked on, how far through it
// (0..100) and how far through the whole call (0..100). Called at least
// once per member and often enough within a large one (every few MiB).
using Progress =
    std::function<void(const std::string& member, int memberPercent, int overallPercent)>;

struct Input {
  std::filesystem::path source;  // a regular file
  std::string name;              // its name in the archive
};

// Writes `files` as a new archive at `target`. The archive is built under a
// temporary name beside `target`, every member is read back and its CRC
// checked, and only then is it renamed over `target`: an archive already
// there stands untouched until the new one is complete. On failure (a
// source that cannot be read, a full disk, a failed check) the temporary
// file is removed and `target` is as it was. Each member keeps its source's
// modification time and is stored as a plain file of mode 0644.
xb::Status writeArchive(const std::filesystem::path& target, const std::vector<Input>& files,
                        const Progress& progress = {});

struct Member {
  std::string name;       // as stored, converted to UTF-8 (see above)
  bool nameValid = true;  // false: the stored bytes decode in neither code page
  std::time_t modified = 0;
  uint64_t size = 0;  // unpacked
  uint64_t packedSize = 0;
  uint32_t crc = 0;
  bool isFolder = false;   // a name ending in '/'
  bool isSymlink = false;  // Unix attributes say "symbolic link"
  bool isSpecial = false;  // Unix attributes name a device, pipe or socket
  bool encrypted = false;
  // Percentage of the size saved by compression (0 for an empty member).
  double ratio() const;
};

class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Opens `archive` for reading and lists its members in stored order.
  // Fails with NotFound, or Corrupt for a file that is not a readable zip
  // (truncated, damaged central directory, inconsistent headers).
  xb::Status open(const std::filesystem::path& archive);
  const std::vector<Member>& members() const { return members_; }

  // Writes member `index` to the new file `target` (which must not exist;
  // its folder must), checking its size and CRC as it goes; on success the
  // file has mode 0644 and the member's time. On any failure the partial
  // file is removed: Corrupt for a damaged member, IoError for a failed
  // write. Progress reports the member's percentage and -1 for the whole
  // (the caller knows its run). REQUIRES: open() succeeded; index < members().size(); the
  // member is neither a folder nor encrypted.
  xb::Status extract(size_t index, const std::filesystem::path& target,
                     const Progress& progress = {});
  // Reads member `index` through its size and CRC checks, writing nothing.
  xb::Status verify(size_t index);

 private:
  using Sink = std::function<xb::Status(const char* bytes, size_t size)>;
  // Feeds the member's bytes to `sink` (which may stop it with a failure),
  // checking size and CRC.
  xb::Status readMember(size_t index, const Sink& sink, const Progress& progress);

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::filesystem::path path_;
  std::vector<Member> members_;
};

}  // namespace ziparc

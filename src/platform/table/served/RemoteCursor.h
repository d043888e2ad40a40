// The client's side of a Table opened through a table server: it sends the
// Table's calls to the server's cursor and keeps the copy of the current
// row that each reply brings, so reading fields asks nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/table/DbfFormat.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"

namespace xb {

class ServerLink;

class RemoteCursor {
 public:
  // A walk of more than kExactSteps skips in a row fetches kWalkBatch steps
  // at once and serves them while they follow each other within kWalkPause:
  // another PC's commit reaches such a walk within that many steps.
  static constexpr uint32_t kExactSteps = 16;
  static constexpr uint32_t kWalkBatch = 64;
  static constexpr std::chrono::microseconds kWalkPause{1000};

  // `local` is the Table's own state: position, row and layout are kept
  // there, so the Table's getters read them as for a local table.
  RemoteCursor(std::shared_ptr<ServerLink> link, Table::Impl& local);
  ~RemoteCursor();  // closes the server's cursor
  RemoteCursor(const RemoteCursor&) = delete;
  RemoteCursor& operator=(const RemoteCursor&) = delete;

  Status open(const std::filesystem::path& dbf, OpenMode mode);
  void close();

  const DbfHeader& header() const { return header_; }
  int tagCount() const { return int(tags_.size()); }
  const TagDef& tag(int number) const { return tags_[size_t(number - 1)]; }
  bool hasIndexFile() const { return hasIndexFile_; }
  bool writable() const { return writable_; }
  // The server opened the table read-only: it refuses every write.
  bool readOnly() const { return readOnly_; }
  bool tableLocked() const { return tableLocked_; }
  // The header's row count now, as a local cursor reads it.
  uint32_t recCount();

  // One request about this cursor; the reply's cursor state becomes the
  // Table's. `reply` (optional) gets the rest of the reply.
  Status call(served::Op op, std::vector<served::Arg> args = {}, served::Reply* reply = nullptr);
  // A read that leaves the position alone: a walk goes on after it.
  Status read(served::Op op, std::vector<served::Arg> args, served::Reply* reply);
  // A step or a jump: runs of skip(+1) or skip(-1) take their rows in
  // batches once the walk is long (see Table.h).
  Status skip(long count);
  Status readMemo(std::string_view field, std::string* text);
  std::string rowBytes();
  Status setFilter(std::string_view expression);
  // The server's answer to a count or position, 0 when it fails.
  uint64_t number(served::Op op);

 private:
  Status send(served::Op op, std::vector<served::Arg> args, served::Reply* reply, bool keepWalk);
  void apply(const served::CursorState& state);
  void forgetBatch();

  std::shared_ptr<ServerLink> link_;
  Table::Impl& local_;
  uint32_t id_ = 0;
  DbfHeader header_;
  std::vector<TagDef> tags_;
  bool hasIndexFile_ = false;
  bool writable_ = false;
  bool readOnly_ = false;
  bool tableLocked_ = false;
  uint32_t recCount_ = 0;

  // The walk: skip(+1)/skip(-1) calls in a row, and the states a batch
  // brought that the Table has not stood on yet (from batch_[next_]).
  uint32_t walkSteps_ = 0;
  long batchDirection_ = 0;
  std::vector<served::CursorState> batch_;
  size_t next_ = 0;
  std::chrono::steady_clock::time_point lastStep_;
  // The server's cursor went past the row the Table stands on.
  bool behind_ = false;
};

}  // namespace xb

// Many positional reads of one file in a few system calls (Linux AIO).
#include <algorithm>
#include <cstring>

#include "platform/table/FileAio.h"
#include "platform/table/FileHandle.h"

namespace xb {

namespace {

// Reads of the page cache through AIO run inside io_submit() itself: a
// batch costs two system calls whatever its size.
constexpr long kBatch = aio::kBatch;

// Reads pieces [0, n) in one batch; marks each piece that came back whole
// in `done`. False when the batch could not be submitted whole.
bool readBatch(int fd, const FileHandle::Piece* pieces, long n, bool* done) {
  iocb blocks[kBatch];
  int64_t results[kBatch];
  for (long i = 0; i < n; ++i) {
    std::memset(&blocks[i], 0, sizeof blocks[i]);
    blocks[i].aio_fildes = uint32_t(fd);
    blocks[i].aio_lio_opcode = IOCB_CMD_PREAD;
    blocks[i].aio_buf = uint64_t(reinterpret_cast<uintptr_t>(pieces[i].out));
    blocks[i].aio_nbytes = pieces[i].n;
    blocks[i].aio_offset = int64_t(pieces[i].offset);
    results[i] = -1;
  }
  const bool submitted = aio::run(blocks, n, results);
  for (long i = 0; i < n; ++i) done[i] = results[i] == int64_t(pieces[i].n);
  return submitted;
}

}  // namespace

Status FileHandle::readEach(const std::vector<Piece>& pieces) const {
  bool batches = pieces.size() > 1;
  for (size_t first = 0; first < pieces.size(); first += size_t(kBatch)) {
    long n = long(std::min(pieces.size() - first, size_t(kBatch)));
    bool done[kBatch] = {};
    if (batches && !readBatch(fd_, pieces.data() + first, n, done)) batches = false;
    // Pieces not read whole (end of file, an error, no batches) are read
    // one by one, which tells why.
    for (long i = 0; i < n; ++i) {
      const Piece& p = pieces[first + size_t(i)];
      if (done[i]) continue;
      Status s = readAt(p.offset, p.n, p.out);
      if (!s) return s;
    }
  }
  return Status::ok();
}

}  // namespace xb

// Many positional reads of one file, or writes of several, in a few system
// calls (Linux AIO).
#include <algorithm>
#include <cstring>

#include "platform/table/FileAio.h"
#include "platform/table/FileHandle.h"

namespace xb {

namespace {

// Reads and writes of the page cache through AIO run inside io_submit()
// itself: a batch costs two system calls whatever its size.
constexpr long kBatch = aio::kBatch;

// Does `pieces` in batches of blocks (blockOf(piece)), when `batches`;
// pieces not done whole (end of file, a full disk, an error, no batches)
// one by one (oneByOne(piece)), which tells why. Fails as the first of
// those that fails.
template <typename P, typename B, typename O>
Status inBatches(const std::vector<P>& pieces, bool batches, B blockOf, O oneByOne) {
  for (size_t first = 0; first < pieces.size(); first += size_t(kBatch)) {
    const long n = long(std::min(pieces.size() - first, size_t(kBatch)));
    iocb blocks[kBatch];
    int64_t results[kBatch];
    for (long i = 0; i < n; ++i) {
      blocks[i] = blockOf(pieces[first + size_t(i)]);
      results[i] = -1;
    }
    if (batches && !aio::run(blocks, n, results)) batches = false;
    for (long i = 0; i < n; ++i) {
      if (results[i] == int64_t(blocks[i].aio_nbytes)) continue;
      if (Status s = oneByOne(pieces[first + size_t(i)]); !s) return s;
    }
  }
  return Status::ok();
}

}  // namespace

Status FileHandle::readEach(const std::vector<Piece>& pieces) const {
  return inBatches(
      pieces, pieces.size() > 1,
      [&](const Piece& p) { return aio::transfer(fd_, IOCB_CMD_PREAD, p.out, p.n, p.offset); },
      [&](const Piece& p) { return readAt(p.offset, p.n, p.out); });
}

Status FileHandle::writeEach(const std::vector<WritePiece>& pieces) {
  // A watched file layer is told of each write by writeAt(), in order.
  return inBatches(
      pieces, pieces.size() > 1 && !fileLayerWatched(),
      [](const WritePiece& p) {
        return aio::transfer(p.file->fd(), IOCB_CMD_PWRITE, p.bytes.data(), p.bytes.size(),
                             p.offset);
      },
      [](const WritePiece& p) { return p.file->writeAt(p.offset, p.bytes); });
}

}  // namespace xb

// The thread's Linux AIO context, through which the file layer asks the
// kernel for many reads or writes (FileBatch.cpp) or several flushes
// (FileHandle::syncTogether()) in one go.
#pragma once

#include <linux/aio_abi.h>

#include <cstddef>
#include <cstdint>

namespace xb::aio {

// The most blocks one batch holds.
constexpr long kBatch = 128;

// Submits `blocks[0, n)` (n <= kBatch) on this thread's context and waits
// for every one submitted: results[i] gets block i's result (its aio_data
// is set to i), or stays as the caller left it when the block was not
// submitted. False when not all were submitted (no context where the
// kernel offers none, or a kind of block it refuses for the file); the
// caller then does the rest without batches. The blocks' buffers are the
// caller's and are not touched once this returns.
bool run(iocb* blocks, long n, int64_t* results);

// A block reading (IOCB_CMD_PREAD) or writing (IOCB_CMD_PWRITE) n bytes at
// `offset` of `fd` into or from `buffer`.
iocb transfer(int fd, uint16_t opcode, const void* buffer, size_t n, uint64_t offset);

}  // namespace xb::aio

// A Table's calls sent to its cursor on a table server.
#include "platform/table/served/RemoteCursor.h"

#include "platform/CodePage.h"
#include "platform/table/TableImpl.h"
#include "platform/table/served/ServedCall.h"

namespace xb {

using served::Op;
using served::Reply;
using served::Request;

// Only the reference to the Table's state is kept, so that state must outlive this object. The
// destructor does not use it.
RemoteCursor::RemoteCursor(std::shared_ptr<ServerLink> link, Table::Impl& local)
    : link_(std::move(link)), local_(local) {}

RemoteCursor::~RemoteCursor() { close(); }

Status RemoteCursor::open(const std::filesystem::path& dbf, OpenMode mode) {
  // Just the file's own name goes to the server; the folder part of the path stays here, and
  // kFolderAlias stands for the folder there.
  const std::string name = dbf.filename().string();
  Request request{Op::Open, 0, 0, {std::string(served::kFolderAlias), name, mode == OpenMode::Exclusive}};
  Reply reply;
  Status s = ServedCall::exchange(*link_, request, &reply);
  if (s) s = reply.status();
  if (!s) return namingFile(s, dbf);
  DbfHeader header;
  // Everything the reply must bring is checked before a member is set, so a failed open leaves the
  // Table's state as it was.
  if (reply.cursor == 0 || !reply.fields || !reply.tags || !reply.state) s = ServedCall::lost();
  if (s) {
    header.fields = *reply.fields;
    // The reply carries the field list alone. The header completed from it gives rowLength, the
    // measure for this first row and for each later one in apply().
    s = completeHeader(&header);
  }
  if (s && reply.state->row.size() != header.rowLength) s = ServedCall::lost();
  if (!s) return namingFile(s, dbf);
  id_ = reply.cursor;
  header_ = std::move(header);
  tags_ = std::move(*reply.tags);
  hasIndexFile_ = reply.hasIndexFile;
  readOnly_ = reply.readOnly;
  local_.path = dbf;
  // A table the server could only read is not held alone there either.
  local_.mode = readOnly_ ? OpenMode::Shared : mode;
  for (size_t i = 0; i < header_.fields.size(); ++i)
    local_.fieldByName[cp949::upperAscii(header_.fields[i].name)] = int(i);
  // Comes last because apply() compares with header_.rowLength and tagCount(), which must already
  // be those of the new table.
  apply(*reply.state);
  return Status::ok();
}

void RemoteCursor::close() {
  // Id 0 means no cursor on the server, which makes a second close, or the destructor after
  // close(), do nothing.
  if (id_ == 0) return;
  Reply reply;
  (void)ServedCall::exchange(*link_, Request{Op::Close, id_, 0, {}}, &reply);
  id_ = 0;
}

void RemoteCursor::apply(const served::CursorState& state) {
  // A row of another length would be read past its end.
  if (state.row.size() != header_.rowLength) return;
  local_.recNo = state.recNo;
  local_.bof = state.bof;
  local_.eof = state.eof;
  local_.found = state.found;
  // With 3 tags, orders 0 to 3 are kept, while 4 or -1 becomes 0, so the order kept here does not
  // point past tags_.
  local_.order = state.order >= 0 && state.order <= tagCount() ? state.order : 0;
  local_.row = state.row;
  writable_ = state.writable;
  tableLocked_ = state.tableLocked;
  recCount_ = state.recCount;
}

void RemoteCursor::forgetBatch() {
  walkSteps_ = 0;
  batch_.clear();
  next_ = 0;
  batchDirection_ = 0;
}

Status RemoteCursor::send(Op op, std::vector<served::Arg> args, Reply* reply, bool keepWalk) {
  if (id_ == 0) return local_.notOpen();
  // When the server has run ahead, the row the Table stands on goes along in `at`, and the server
  // returns there before it does the operation.
  Request request{op, id_, behind_ ? local_.recNo : 0, std::move(args)};
  Reply own;
  Reply& r = reply ? *reply : own;
  Status s = ServedCall::exchange(*link_, request, &r);
  // No reply came, so the walk, the tags and the position stay as they were.
  if (!s) return namingFile(s, local_.path);
  behind_ = false;
  if (!keepWalk) forgetBatch();
  // Tags are taken before the state, since apply() checks the state's order against their count.
  if (r.tags) {
    tags_ = std::move(*r.tags);
    hasIndexFile_ = r.hasIndexFile;
  }
  // A refused operation can bring a state too. It is applied before the error is returned, so the
  // Table shows where the server's cursor stands.
  if (r.state) apply(*r.state);
  return r.status();
}

Status RemoteCursor::call(Op op, std::vector<served::Arg> args, Reply* reply) {
  return send(op, std::move(args), reply, false);
}

Status RemoteCursor::read(Op op, std::vector<served::Arg> args, Reply* reply) {
  return send(op, std::move(args), reply, true);
}

Status RemoteCursor::skip(long count) {
  const auto now = std::chrono::steady_clock::now();
  const bool step = count == 1 || count == -1;
  // A walk that pauses takes others' commits at once, as on the folder.
  if (step && count == batchDirection_ && next_ < batch_.size() &&
      now - lastStep_ < kWalkPause) {
    apply(batch_[next_++]);
    ++walkSteps_;
    lastStep_ = now;
    behind_ = true;
    return Status::ok();
  }
  const uint32_t steps = walkSteps_ + 1;
  Status s;
  // With kExactSteps at 16, the first 16 skips go out one by one and the 17th asks for 64 steps.
  if (step && steps > kExactSteps) {
    Reply reply;
    s = send(Op::Walk, {int64_t(count), int64_t(kWalkBatch)}, &reply, true);
    batch_.clear();
    next_ = 0;
    if (s && reply.state) {
      // The reply stands on the last step; the Table goes one step.
      batch_ = std::move(reply.batch);
      // For 64 steps the reply holds 63 states in `batch` and the last in `state`. Joined, they
      // are in walking order: the first is applied now and 63 are left for later calls. send() has
      // already applied the last one, which is why the first must be applied over it.
      batch_.push_back(std::move(*reply.state));
      apply(batch_.front());
      next_ = 1;
      behind_ = batch_.size() > 1;
      batchDirection_ = count;
    }
  } else {
    s = send(Op::Skip, {int64_t(count)}, nullptr, true);
    // States fetched earlier follow on from another position and no longer fit after this skip.
    batch_.clear();
    next_ = 0;
  }
  walkSteps_ = count == 0 ? 0 : steps;
  lastStep_ = now;
  return s;
}

uint32_t RemoteCursor::recCount() {
  Reply reply;
  (void)read(Op::RecCount, {}, &reply);
  // The count arrives through the reply's state, which apply() stores; if the request fails, this
  // is the last count known.
  return recCount_;
}

Status RemoteCursor::readMemo(std::string_view field, std::string* text) {
  text->clear();
  Reply reply;
  Status s = read(Op::ReadMemo, {std::string(field)}, &reply);
  *text = std::move(reply.bytes);
  if (!s) text->clear();
  return s;
}

std::string RemoteCursor::rowBytes() {
  Reply reply;
  if (!read(Op::RowBytes, {}, &reply)) return {};
  // An empty result stands for a failed request as well as for a row of the wrong length.
  return reply.bytes.size() == header_.rowLength ? std::move(reply.bytes) : std::string();
}

Status RemoteCursor::setFilter(std::string_view expression) {
  Status s = call(Op::SetFilter, {std::string(expression)});
  if (s) {
    const bool blank = expression.find_first_not_of(' ') == std::string_view::npos;
    // The text is remembered once the server has accepted it. An expression of spaces alone, such
    // as "  ", is kept as no filter.
    local_.filterText = blank ? std::string() : std::string(expression);
  }
  return s;
}

uint64_t RemoteCursor::number(Op op) {
  Reply reply;
  // Goes through call(), so a batch in progress is dropped. A 0 can also be a true answer, so it
  // does not tell a failure apart.
  return call(op, {}, &reply) ? reply.number : 0;
}

}  // namespace xb

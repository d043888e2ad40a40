// The table server's handling of one connection's requests.
#include "platform/table/served/ServedSession.h"

#include <sys/stat.h>

#include <QRandomGenerator>
#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/table/TableImpl.h"

namespace xb {

using served::CursorState;
using served::Op;
using served::Reply;
using served::Request;

namespace {

Reply refusal(StatusCode code, const QString& message) {
  return Reply::of(Status::error(code, message));
}

// The number is filled in on success only; after a failure it stays 0, whatever the operation had
// counted so far.
Reply ofCount(Status s, uint64_t n) {
  Reply r = Reply::of(s);
  if (s) r.number = n;
  return r;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return cp949::upperAscii(a) == cp949::upperAscii(b);
}

// The name before the extension, as the engine matches a table's companion
// files (any case).
std::string stemOf(const std::string& fileName) {
  // Cut at the last dot: "orders.v2.dbf" gives "ORDERS.V2". Without a dot rfind() returns npos and
  // the whole name is the stem.
  return cp949::upperAscii(std::string_view(fileName).substr(0, fileName.rfind('.')));
}

// Whether every file of the table `dbf` (each name in its folder with the
// table's stem) may be opened on the server's behalf: a regular file that
// is no link, and whose every name lies in the folder. A link or a second
// name elsewhere could make a write through the server land outside it.
bool staysInFolder(const std::filesystem::path& dbf, std::string* offender) {
  namespace fs = std::filesystem;
  const fs::path folder = dbf.parent_path();
  const std::string stem = stemOf(dbf.filename().string());
  struct Member {
    std::string name;
    dev_t device;
    ino_t inode;
    nlink_t links;
  };
  std::vector<Member> members;
  // Holds each file of the folder, whatever its stem, because a second name of a member may be
  // spelled quite differently and still lie here.
  std::vector<std::pair<dev_t, ino_t>> everyFile;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st;
    // lstat() describes a link itself and not its target, which is what lets the S_ISREG test
    // below turn links down. An entry that can no longer be examined is passed over.
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    everyFile.emplace_back(st.st_dev, st.st_ino);
    const std::string name = it->path().filename().string();
    if (stemOf(name) != stem) continue;
    if (!S_ISREG(st.st_mode)) {
      *offender = name;
      return false;
    }
    members.push_back({name, st.st_dev, st.st_ino, st.st_nlink});
  }
  // The loop also ends when reading the folder fails. The names are then incomplete and the counts
  // below would mean nothing, so the table is refused.
  if (ec) {
    *offender = dbf.filename().string();
    return false;
  }
  for (const Member& m : members) {
    const auto namesHere =
        std::count(everyFile.begin(), everyFile.end(), std::pair(m.device, m.inode));
    // A file with 2 links and both names found here passes (2 < 2 is false). If one name lies
    // elsewhere, only 1 is found, 1 < 2 holds, and the table is refused.
    if (nlink_t(namesHere) < m.links) {
      *offender = m.name;
      return false;
    }
  }
  return true;
}

}  // namespace

ServedSession::ServedSession(const TableServerSettings& settings, ServedTableOpener opener,
                             const served::LogInKey& key)
    : settings_(settings), opener_(std::move(opener)), key_(key) {}

ServedSession::~ServedSession() = default;

uint32_t ServedSession::frameLimit() const {
  // The limit changes with the log-in, from 4096 bytes to 64 MiB, so a value fetched before
  // logIn() succeeded is out of date afterwards.
  return loggedIn_ ? served::kMaxFrameBytes : served::kMaxLogInFrameBytes;
}

Status ServedSession::tablePath(const std::filesystem::path& folder, std::string_view alias,
                                std::string_view name, std::filesystem::path* dbf) {
  const QString shown = cp949::toQString(name);
  if (!equalsIgnoringCase(alias, served::kFolderAlias)) {
    return Status::error(
        StatusCode::NotFound,
        QStringLiteral("서버에 그런 자료 폴더가 없습니다: %1").arg(cp949::toQString(alias)));
  }
  // The length 4 is given explicitly because the set contains a NUL byte; without it the set would
  // end there and lose both the NUL and the colon. Two dots in a row are refused anywhere, so
  // "A..DBF" fails although it names no parent folder.
  const bool plainName =
      !name.empty() && name.size() <= 255 &&
      name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos &&
      name.find("..") == std::string_view::npos && name.front() != '.';
  // Five bytes is the shortest name possible, as in "A.DBF". The length test must come before
  // substr(), whose start would wrap around for a name under four bytes.
  if (!plainName || name.size() < 5 || !equalsIgnoringCase(name.substr(name.size() - 4), ".DBF")) {
    return Status::error(StatusCode::InvalidArgument,
                         QStringLiteral("테이블 이름이 올바르지 않습니다: %1").arg(shown));
  }
  std::filesystem::path path = folder / std::string(name);
  std::error_code ec;
  // A link could lead out of the folder: only a file that is there itself.
  if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::regular) {
    return Status::error(
        StatusCode::NotFound,
        QStringLiteral("서버의 자료 폴더에 그런 테이블이 없습니다: %1").arg(shown));
  }
  // The table's own file has passed by now; this looks at its companions and at further names of
  // the same files. `dbf` is written only after it, so a caller gets no path from a refusal.
  if (std::string offender; !staysInFolder(path, &offender)) {
    return Status::error(
        StatusCode::InvalidArgument,
        QStringLiteral("자료 폴더 밖의 파일과 이어진 테이블은 서버에서 열지 않습니다: %1")
            .arg(cp949::fileNameText(offender)));
  }
  *dbf = std::move(path);
  return Status::ok();
}

Reply ServedSession::handle(const Request& request, bool* end) {
  *end = false;
  // Cleared on each request, so the flag speaks of the latest one alone.
  refusedLogIn_ = false;
  // These two must be reachable before the log-in, so they come ahead of the loggedIn_ test. Every
  // other operation sent too early ends the connection.
  if (request.op == Op::Challenge) return challenge(request, end);
  if (request.op == Op::LogIn) return logIn(request, end);
  if (!loggedIn_) {
    *end = true;
    return refusal(StatusCode::InvalidArgument, QStringLiteral("서버에 로그인하지 않았습니다."));
  }
  // Belongs to the connection and not to a cursor, so it is answered before the cursor lookup and
  // without a state. The new wait applies from the next request on.
  if (request.op == Op::SetLockWait) {
    lockWait_ = std::chrono::milliseconds(request.integer(0));
    return Reply();
  }
  // Locks taken for this client wait as long as the client would wait.
  const ThreadLockTimeout clientWait(lockWait_);
  // Open has no cursor yet and must come before the lookup, but after the lock wait is set, so
  // that opening waits as this client asked.
  if (request.op == Op::Open) return open(request);
  auto it = cursors_.find(request.cursor);
  if (it == cursors_.end()) {
    return refusal(StatusCode::NotOpen, QStringLiteral("테이블이 열려 있지 않습니다."));
  }
  if (request.op == Op::Close) {
    // Erasing destroys the Table, so the reply has to leave here, before the code below would read
    // a state from it.
    cursors_.erase(it);
    return Reply();
  }
  Table& table = *it->second;
  // The client stands inside a walk batch: the cursor goes back there.
  Status back;
  // The row number alone does not settle the position: a cursor at eof or bof is moved even if its
  // number matches.
  if (request.at != 0 && (table.recNo() != request.at || table.eof() || table.bof())) {
    back = table.goTo(request.at);
  }
  // If the way back fails, the operation is not run at all; on the wrong row it could read or
  // change another record.
  Reply reply = back ? onCursor(table, request) : Reply::of(back);
  // Refusals get a state as well, so the client's copy follows the cursor even after an error. A
  // walk has set its own state already.
  if (!reply.state) reply.state = stateOf(table);
  return reply;
}

namespace {

Reply otherVersion(int64_t theirs) {
  return refusal(StatusCode::InvalidArgument,
                 QStringLiteral("서버와 프로그램의 통신 규약 판이 다릅니다 (서버 %1, 프로그램 %2). "
                                "같은 판의 프로그램을 설치하십시오.")
                     .arg(kServerProtocolVersion)
                     .arg(theirs));
}

}  // namespace

Reply ServedSession::challenge(const Request& request, bool* end) {
  *end = true;
  // A connection gets one challenge. A second request is refused and ends it, so a client cannot
  // draw fresh challenges until one suits it.
  if (loggedIn_ || !challenge_.empty()) {
    return refusal(StatusCode::InvalidArgument, QStringLiteral("이미 로그인한 연결입니다."));
  }
  if (request.integer(0) != kServerProtocolVersion) return otherVersion(request.integer(0));
  // The string must have its full length first, since generate() fills the elements that exist and
  // adds none.
  challenge_.resize(served::kChallengeBytes);
  QRandomGenerator::system()->generate(challenge_.begin(), challenge_.end());
  *end = false;
  Reply reply;
  // Salt and rounds go along because the client needs both to derive the same key from the
  // password; the challenge then makes its proof fit this connection alone.
  reply.bytes = challenge_;
  reply.salt = key_.salt;
  reply.rounds = key_.rounds;
  return reply;
}

// `end` is set at the start and taken back on success, so each early return closes the connection
// without saying so itself.
Reply ServedSession::logIn(const Request& request, bool* end) {
  *end = true;
  if (loggedIn_) {
    return refusal(StatusCode::InvalidArgument, QStringLiteral("이미 로그인한 연결입니다."));
  }
  // An older program sends its log-in first: it is told to update.
  if (request.integer(0) != kServerProtocolVersion) return otherVersion(request.integer(0));
  // Stored before the proof is checked, so user_ may name someone who was refused; loggedIn_ is
  // what tells.
  user_ = request.bytes(1);
  // Without a challenge of this connection no proof can be right.
  const bool right =
      !challenge_.empty() && equalsIgnoringCase(user_, served::kServerUser) &&
      served::sameProof(request.bytes(2), served::logInProof(key_, challenge_, user_));
  if (!right) {
    // Set for a wrong user or proof, not for a version mismatch or a repeated log-in. The one
    // message covers user and password alike, so the reply does not tell which was wrong.
    refusedLogIn_ = true;
    return refusal(StatusCode::InvalidArgument,
                   QStringLiteral("데이타베이스 서버의 사용자 또는 암호가 맞지 않습니다."));
  }
  *end = false;
  loggedIn_ = true;
  return Reply();
}

Reply ServedSession::open(const Request& request) {
  const int most = settings_.limits.cursorsPerConnection;
  // With a limit of 8, the ninth table is refused. The max() turns a negative limit into 0; cast
  // directly to size_t it would become a huge number and lift the limit.
  if (cursors_.size() >= size_t(std::max(most, 0))) {
    return refusal(
        StatusCode::InvalidArgument,
        QStringLiteral("한 연결에서 열 수 있는 테이블이 너무 많습니다 (%1개).").arg(most));
  }
  std::filesystem::path dbf;
  Status s = tablePath(settings_.folder, request.bytes(0), request.bytes(1), &dbf);
  if (!s) return Reply::of(s);
  const OpenMode mode = request.flag(2) ? OpenMode::Exclusive : OpenMode::Shared;
  auto table = std::make_unique<Table>();
  s = opener_ ? opener_(*table, dbf, mode) : table->open(dbf, mode);
  // An opener may report success without having opened the table, which leaves the opening to this
  // line; the same happens in effect when no opener is set.
  if (s && !table->isOpen()) s = table->open(dbf, mode);
  if (!s) return Reply::of(s);
  // Taken after the table has opened, so a failed open uses up no id. Closing does not give an id
  // back, so a late request for a closed cursor finds nothing and not another table.
  const uint32_t id = nextCursor_++;
  Reply reply = withTags(*table, Reply());
  reply.cursor = id;
  reply.readOnly = table->isReadOnly();
  reply.fields = table->layout();
  reply.state = stateOf(*table);
  // Must come last: the move empties `table`, which the lines above still read.
  cursors_.emplace(id, std::move(table));
  return reply;
}

Reply ServedSession::withTags(Table& table, Reply reply) {
  std::vector<TagDef> tags;
  // Tags are numbered from 1, and the list sent keeps that order: tag 1 is element 0, as the
  // client's tag() expects.
  for (int i = 1; i <= table.tagCount(); ++i) tags.push_back(table.tag(i));
  // The list is added to a failed reply too. The client replaces its own with it, so both sides
  // agree on the tags even after an index operation that went wrong.
  reply.tags = std::move(tags);
  reply.hasIndexFile = table.hasIndexFile();
  return reply;
}

// Each state carries a full copy of the row, so that the client can read fields without asking.
// The lock flag, the right to write and the row come from the Table's inner state.
CursorState ServedSession::stateOf(Table& table) {
  const Table::Impl& d = *table.d_;
  CursorState s;
  s.recNo = table.recNo();
  s.bof = table.bof();
  s.eof = table.eof();
  s.found = table.found();
  s.writable = table.isOpen() && d.canWrite();
  s.tableLocked = d.tableLocked;
  s.recCount = table.recCount();
  s.order = table.order();
  s.row = d.row;
  return s;
}

Reply ServedSession::walk(Table& table, int64_t direction, int64_t steps) {
  // Besides bounding the reply, at least one step is what guarantees that `batch` has a last
  // element further down.
  if ((direction != 1 && direction != -1) || steps < 1 || steps > served::kMaxWalkBatch) {
    return refusal(StatusCode::InvalidArgument, QStringLiteral("잘못된 요청입니다."));
  }
  Reply reply;
  for (int64_t i = 0; i < steps; ++i) {
    Status s = table.skip(long(direction));
    if (!s) {
      // The steps made stand; the failing one is told when asked alone.
      if (i == 0) return Reply::of(s);
      break;
    }
    reply.batch.push_back(stateOf(table));
    // The state at the edge is recorded before the walk stops. From row 10 of 12, going forward in
    // plain row order, 64 steps yield rows 11 and 12 and then eof: two states in `batch`, the
    // third in `state`.
    if (table.eof() || table.bof()) break;
  }
  // The last step is where the cursor stands.
  reply.state = std::move(reply.batch.back());
  reply.batch.pop_back();
  return reply;
}

// Called with the cursor already on the client's row. Most replies leave the state unset, and
// handle() adds it after the operation, so it shows the result.
Reply ServedSession::onCursor(Table& t, const Request& q) {
  switch (q.op) {
    case Op::SetOrder:
      // Clamped while still 64 bits wide, since narrowing first could turn a large number into a
      // valid order: 70000 becomes 65535 and -1 becomes 0.
      t.setOrder(int(std::clamp<int64_t>(q.integer(0), 0, 0xFFFF)));
      return Reply();
    case Op::GoTop:
      return Reply::of(t.goTop());
    case Op::GoBottom:
      return Reply::of(t.goBottom());
    case Op::Skip:
      return Reply::of(t.skip(long(q.integer(0))));
    case Op::GoTo:
      return Reply::of(t.goTo(uint32_t(q.integer(0))));
    case Op::Walk:
      return walk(t, q.integer(0), q.integer(1));
    case Op::KeyPosition:
      return ofCount(Status::ok(), t.keyPosition());
    case Op::KeyCount:
      return ofCount(Status::ok(), t.keyCount());
    case Op::Seek:
      return Reply::of(t.seek(q.bytes(0), q.flag(1)));
    case Op::SetFilter:
      return Reply::of(t.setFilter(q.bytes(0)));
    case Op::SetRowSet: {
      // Rows beyond the table are outside the set anyway (rows appended
      // later are); dropping them bounds what a client makes us hold.
      std::vector<uint32_t> rows;
      const uint32_t count = t.recCount();
      for (uint32_t r : q.rows(0))
        if (r >= 1 && r <= count) rows.push_back(r);
      t.setRowSet(rows);
      return Reply();
    }
    case Op::ClearRowSet:
      t.clearRowSet();
      return Reply();
    case Op::SetScope:
      t.setScope(q.bytes(0), q.bytes(1));
      return Reply();
    case Op::ClearScope:
      t.clearScope();
      return Reply();
    case Op::ScopeRows: {
      Reply r;
      Status s = t.scopeRows(&r.rows);
      // A fresh reply is built for the failure, so rows gathered before it are not sent.
      if (!s) return Reply::of(s);
      return r;
    }
    case Op::CountWhere: {
      uint32_t n = 0;
      Status s = t.countWhere(q.bytes(0), &n);
      return ofCount(s, n);
    }
    case Op::DeleteWhere: {
      uint32_t n = 0;
      Status s = t.deleteWhere(q.bytes(0), &n);
      return ofCount(s, n);
    }
    case Op::ReadMemo: {
      std::string text;
      Status s = t.readMemo(q.bytes(0), &text);
      Reply r = Reply::of(s);
      // The text goes out whatever the status; the client's readMemo() empties it when the status
      // is an error.
      r.bytes = std::move(text);
      return r;
    }
    case Op::AppendBlank:
      return Reply::of(t.appendBlank());
    case Op::Lock:
      return Reply::of(t.lock());
    case Op::LockTable:
      return Reply::of(t.lockTable());
    case Op::Unlock:
      return Reply::of(t.unlock());
    case Op::UnlockRow:
      // Releases one row through the Table's inner state, where Unlock goes through the Table
      // itself. The reply is Ok in each case.
      t.d_->releaseRow(uint32_t(q.integer(0)));
      return Reply();
    case Op::SetString:
      return Reply::of(t.setString(q.bytes(0), q.bytes(1)));
    case Op::SetInt:
      return Reply::of(t.setInt(q.bytes(0), q.integer(1)));
    case Op::SetDouble:
      return Reply::of(t.setDouble(q.bytes(0), q.real(1)));
    case Op::SetBool:
      return Reply::of(t.setBool(q.bytes(0), q.flag(1)));
    case Op::SetMemo:
      return Reply::of(t.setMemo(q.bytes(0), q.bytes(1)));
    case Op::Commit:
      return Reply::of(t.commit());
    case Op::Discard:
      t.discard();
      return Reply();
    case Op::DeleteRecord:
      return Reply::of(t.deleteRecord());
    case Op::Recall:
      return Reply::of(t.recall());
    case Op::RowBytes: {
      Reply r;
      r.bytes = t.rowBytes();
      return r;
    }
    case Op::RestoreRow:
      return Reply::of(t.restoreRow(q.bytes(0)));
    case Op::SetIntEach:
      return Reply::of(t.setIntEach(q.bytes(0), q.rowValues(1)));
    case Op::DropLastRow:
      return Reply::of(t.dropLastRow(uint32_t(q.integer(0))));
    case Op::IndexTag: {
      // The arguments fill TagDef by position, three strings and then two flags, so the request's
      // order is tied to the order of its members.
      Status s = t.indexTag(TagDef{q.bytes(0), q.bytes(1), q.bytes(2), q.flag(3), q.flag(4)});
      return withTags(t, Reply::of(s));
    }
    case Op::Zap:
      // The argument is evaluated before withTags() runs, so the tags are read after the operation
      // and describe the table as it is then. Pack relies on the same order.
      return withTags(t, Reply::of(t.zap()));
    case Op::Pack:
      return withTags(t, Reply::of(t.pack()));
    case Op::RecCount:
      return Reply();  // the state has it
    // handle() answers these five itself, so they do not arrive here from it. Listing them in
    // place of a default lets a compiler warn about a new Op without a case.
    case Op::Challenge:
    case Op::LogIn:
    case Op::Open:
    case Op::Close:
    case Op::SetLockWait:
      break;
  }
  return refusal(StatusCode::InvalidArgument, QStringLiteral("잘못된 요청입니다."));
}

}  // namespace xb

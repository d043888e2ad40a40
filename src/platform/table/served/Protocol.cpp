// Encoding and checked decoding of the table server's frames.
#include "platform/table/served/Protocol.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/CodePage.h"

namespace xb::served {

namespace {

// Translates the table server's requests and replies between structs and CBOR, and computes the
// proof that a log-in sends. A request is an array of operation, cursor, position and arguments;
// the table below gives one kind letter per argument, by which decodeRequest checks their count
// and types. A reply is a map from which unset parts are left out, and decodeReply leaves such a
// part of the caller's Reply as it was. Decoders stop at the first mismatch and may leave their
// output partly filled. For a log-in, answerChallenge derives or looks up a key and hands it to
// logInProof.
struct OpInfo {
  const char* name;
  const char* kinds;
};

// Indexed by the operation's number.
constexpr OpInfo kOps[] = {
    {"", ""},
    {"LogIn", "iss"},
    {"Open", "ssb"},
    {"Close", ""},
    {"SetOrder", "i"},
    {"GoTop", ""},
    {"GoBottom", ""},
    {"Skip", "i"},
    {"GoTo", "u"},
    {"Walk", "ii"},
    {"KeyPosition", ""},
    {"KeyCount", ""},
    {"Seek", "sb"},
    {"SetFilter", "s"},
    {"SetRowSet", "r"},
    {"ClearRowSet", ""},
    {"SetScope", "ss"},
    {"ClearScope", ""},
    {"ScopeRows", ""},
    {"CountWhere", "s"},
    {"DeleteWhere", "s"},
    {"ReadMemo", "s"},
    {"AppendBlank", ""},
    {"Lock", ""},
    {"LockTable", ""},
    {"Unlock", ""},
    {"UnlockRow", "u"},
    {"SetString", "ss"},
    {"SetInt", "si"},
    {"SetDouble", "sd"},
    {"SetBool", "sb"},
    {"SetMemo", "ss"},
    {"Commit", ""},
    {"Discard", ""},
    {"DeleteRecord", ""},
    {"Recall", ""},
    {"RowBytes", ""},
    {"RestoreRow", "s"},
    {"SetIntEach", "sp"},
    {"DropLastRow", "u"},
    {"IndexTag", "sssbb"},
    {"Zap", ""},
    {"Pack", ""},
    {"RecCount", ""},
    {"SetLockWait", "i"},
    {"Challenge", "i"},
};
// The extra 1 is the unused entry 0. Only the number of entries is checked here, not their order:
// a new operation needs its row at the very position of its number.
static_assert(std::size(kOps) == size_t(Op::Last) + 1);

// Reply map keys.
enum Key : int {
  // These numbers go over the wire, so a key inserted in the middle would renumber the ones after
  // it for a peer built with the old list. decodeReply takes kRetry as the highest key; one added
  // behind it must take its place there.
  kCode = 0,
  kMessage,
  kState,
  kCursor,
  kFields,
  kTags,
  kHasIndex,
  kNumber,
  kBytes,
  kRows,
  kBatch,
  kReadOnly,
  kSalt,
  kRounds,
  kRetry
};

// State flag bits.
constexpr int64_t kBof = 1, kEof = 2, kFound = 4, kWritable = 8, kTableLocked = 16;

// Both helpers copy by explicit length, so zero bytes inside keys, salts and rows survive.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
std::string stringOf(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }

// The single CBOR item `body` holds; false when it is not exactly one
// well-formed item.
bool parseOne(std::string_view body, QCborValue* out, std::string* why) {
  // fromRawData borrows the bytes instead of copying them; `body` has to stay alive while the
  // reader is in use.
  QByteArray data = QByteArray::fromRawData(body.data(), qsizetype(body.size()));
  QCborStreamReader reader(data);
  *out = QCborValue::fromCbor(reader);
  if (reader.lastError() != QCborError::NoError) {
    *why = "not CBOR: " + reader.lastError().toString().toStdString();
    return false;
  }
  // fromCbor stops after one item, so a body of two valid items parses without an error and only
  // the offset shows that something is left.
  if (reader.currentOffset() != qsizetype(body.size())) {
    *why = "bytes after the body";
    return false;
  }
  return true;
}

bool unsigned32(const QCborValue& v, uint32_t* out) {
  if (!v.isInteger()) return false;
  qint64 n = v.toInteger();
  // Tested as a signed 64-bit number before narrowing: otherwise -1 would turn into 4294967295 and
  // 4294967296 into 0.
  if (n < 0 || n > qint64(std::numeric_limits<uint32_t>::max())) return false;
  *out = uint32_t(n);
  return true;
}

// The kind letter picks both the CBOR type demanded and the alternative stored in `out`. A letter
// without a case leaves the switch and is refused.
bool decodeArg(char kind, const QCborValue& v, Arg* out) {
  switch (kind) {
    case 'i':
      if (!v.isInteger()) return false;
      *out = int64_t(v.toInteger());
      return true;
    case 'u': {
      // Stored as int64_t just like kind 'i', but limited to 0 through 4294967295.
      uint32_t n = 0;
      if (!unsigned32(v, &n)) return false;
      *out = int64_t(n);
      return true;
    }
    case 'd':
      // A double may also arrive as a CBOR integer, so 3 is read as 3.0. The reverse does not
      // hold: kind 'i' refuses a double.
      if (v.isDouble()) {
        *out = v.toDouble();
      } else if (v.isInteger()) {
        *out = double(v.toInteger());
      } else {
        return false;
      }
      return true;
    case 'b':
      if (!v.isBool()) return false;
      *out = v.toBool();
      return true;
    case 's':
      if (!v.isByteArray()) return false;
      *out = stringOf(v.toByteArray());
      return true;
    case 'r': {
      if (!v.isArray()) return false;
      const QCborArray a = v.toArray();
      std::vector<uint32_t> rows;
      rows.reserve(size_t(a.size()));
      for (const QCborValue& e : a) {
        uint32_t n = 0;
        if (!unsigned32(e, &n)) return false;
        rows.push_back(n);
      }
      *out = std::move(rows);
      return true;
    }
    case 'p': {
      if (!v.isArray()) return false;
      const QCborArray a = v.toArray();
      // The pairs lie flat, row before value: [7, 100, 9, 200] gives (7, 100) and (9, 200). An odd
      // count would leave the last row without its value.
      if (a.size() % 2 != 0) return false;
      RowValues pairs;
      pairs.reserve(size_t(a.size() / 2));
      for (qsizetype i = 0; i < a.size(); i += 2) {
        uint32_t r = 0;
        if (!unsigned32(a.at(i), &r) || !a.at(i + 1).isInteger()) return false;
        pairs.emplace_back(r, int64_t(a.at(i + 1).toInteger()));
      }
      *out = std::move(pairs);
      return true;
    }
  }
  return false;
}

// The kind letter is not sent along; the receiver finds it by the operation's number. Rows and
// pairs must therefore come out in the flat form that decodeArg reads, and a new alternative of
// Arg needs an overload here.
QCborValue encodeArg(const Arg& arg) {
  struct Visit {
    QCborValue operator()(int64_t v) const { return QCborValue(qint64(v)); }
    QCborValue operator()(double v) const { return QCborValue(v); }
    QCborValue operator()(bool v) const { return QCborValue(v); }
    QCborValue operator()(const std::string& v) const { return QCborValue(bytesOf(v)); }
    QCborValue operator()(const std::vector<uint32_t>& v) const {
      QCborArray a;
      for (uint32_t r : v) a.append(qint64(r));
      return a;
    }
    QCborValue operator()(const RowValues& v) const {
      QCborArray a;
      for (const auto& [r, n] : v) {
        a.append(qint64(r));
        a.append(qint64(n));
      }
      return a;
    }
  };
  return std::visit(Visit{}, arg);
}

QCborArray encodeState(const CursorState& s) {
  // A writable cursor at the end of the file, with no other flag set, gives 2 + 8 = 10.
  int64_t flags = (s.bof ? kBof : 0) | (s.eof ? kEof : 0) | (s.found ? kFound : 0) |
                  (s.writable ? kWritable : 0) | (s.tableLocked ? kTableLocked : 0);
  return QCborArray{qint64(s.recNo), qint64(flags), qint64(s.recCount), qint64(s.order),
                    bytesOf(s.row)};
}

bool decodeState(const QCborValue& v, CursorState* out) {
  if (!v.isArray()) return false;
  const QCborArray a = v.toArray();
  if (a.size() != 5 || !a.at(1).isInteger() || !a.at(3).isInteger() || !a.at(4).isByteArray())
    return false;
  if (!unsigned32(a.at(0), &out->recNo) || !unsigned32(a.at(2), &out->recCount)) return false;
  const qint64 flags = a.at(1).toInteger();
  const qint64 order = a.at(3).toInteger();
  // 31 is the sum of the five flag bits, so an unknown bit is refused; a sixth flag has to raise
  // this bound. `out` already holds the record number and count here, which is why decodeReply
  // decodes into a local and keeps it only on success.
  if (flags < 0 || flags > 31 || order < 0 || order > 0xFFFF) return false;
  out->bof = flags & kBof;
  out->eof = flags & kEof;
  out->found = flags & kFound;
  out->writable = flags & kWritable;
  out->tableLocked = flags & kTableLocked;
  out->order = int(order);
  out->row = stringOf(a.at(4).toByteArray());
  return true;
}

bool decodeFields(const QCborValue& v, Layout* out) {
  if (!v.isArray()) return false;
  for (const QCborValue& e : v.toArray()) {
    // toArray gives an empty array for a value of another type, so it may run ahead of the isArray
    // test.
    const QCborArray f = e.toArray();
    if (!e.isArray() || f.size() != 4 || !f.at(0).isByteArray() || !f.at(1).isInteger() ||
        !f.at(2).isInteger() || !f.at(3).isInteger())
      return false;
    const qint64 type = f.at(1).toInteger(), width = f.at(2).toInteger(),
                 decimals = f.at(3).toInteger();
    // Checked before the casts below: the type must be a printable ASCII character, and width and
    // decimals must each fit in a byte.
    if (type < 32 || type > 126 || width < 1 || width > 255 || decimals < 0 || decimals > 255)
      return false;
    out->push_back(
        FieldDef{stringOf(f.at(0).toByteArray()), char(type), int(width), int(decimals)});
  }
  return true;
}

bool decodeTags(const QCborValue& v, std::vector<TagDef>* out) {
  if (!v.isArray()) return false;
  for (const QCborValue& e : v.toArray()) {
    // The five parts stand in the order encodeReply writes them; the two flags at the end are both
    // booleans, so swapping them on one side would go unnoticed.
    const QCborArray t = e.toArray();
    if (!e.isArray() || t.size() != 5 || !t.at(0).isByteArray() || !t.at(1).isByteArray() ||
        !t.at(2).isByteArray() || !t.at(3).isBool() || !t.at(4).isBool())
      return false;
    out->push_back(TagDef{stringOf(t.at(0).toByteArray()), stringOf(t.at(1).toByteArray()),
                          stringOf(t.at(2).toByteArray()), t.at(3).toBool(), t.at(4).toBool()});
  }
  return true;
}

// Adds to `out` without clearing it, so rows decoded before a bad entry stay there when this
// returns false.
bool decodeRows(const QCborValue& v, std::vector<uint32_t>* out) {
  if (!v.isArray()) return false;
  for (const QCborValue& e : v.toArray()) {
    uint32_t r = 0;
    if (!unsigned32(e, &r)) return false;
    out->push_back(r);
  }
  return true;
}

}  // namespace

std::string frameHeader(uint32_t n) {
  // Highest byte first, each cast keeping the low 8 bits of the shifted number: 258 gives the
  // bytes 0, 0, 1, 2.
  return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

uint32_t frameLength(const char h[kFrameHeaderBytes]) {
  // Each byte passes through uint8_t because char may be signed: 0x80 would otherwise widen to
  // 0xFFFFFF80 and spoil the higher bytes.
  return uint32_t(uint8_t(h[0])) << 24 | uint32_t(uint8_t(h[1])) << 16 |
         uint32_t(uint8_t(h[2])) << 8 | uint32_t(uint8_t(h[3]));
}

std::string_view argumentKinds(Op op) {
  const auto n = size_t(op);
  // A number outside the table gives the same empty string as an operation without arguments, so
  // decodeRequest checks the range before it asks.
  return n >= 1 && n < std::size(kOps) ? kOps[n].kinds : "";
}

const char* opName(Op op) {
  const auto n = size_t(op);
  return n >= 1 && n < std::size(kOps) ? kOps[n].name : "?";
}

LogInKey LogInKey::derive(std::string_view password, std::string salt, int rounds) {
  LogInKey made;
  // PBKDF2 with SHA-256, yielding 32 bytes. The result depends on password, salt and rounds alike,
  // so both ends need the same three to arrive at the same key.
  const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
      QCryptographicHash::Sha256, QByteArray(password.data(), qsizetype(password.size())),
      QByteArray(salt.data(), qsizetype(salt.size())), rounds, 32);
  // Moved only after the derivation above has read it.
  made.salt = std::move(salt);
  made.rounds = rounds;
  made.key = stringOf(key);
  return made;
}

// An HMAC with SHA-256 over the purpose line, the challenge and the user name as upperAscii
// returns it, in that order. Whoever checks a proof must feed the same bytes in the same order.
// The purpose line sets these proofs apart from other uses of the key.
std::string logInProof(const LogInKey& key, std::string_view challenge, std::string_view user) {
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, bytesOf(key.key));
  static constexpr std::string_view kPurpose = "pelmor log-in\n";
  mac.addData(kPurpose.data(), qsizetype(kPurpose.size()));
  mac.addData(challenge.data(), qsizetype(challenge.size()));
  const std::string upper = cp949::upperAscii(user);
  mac.addData(upper.data(), qsizetype(upper.size()));
  return stringOf(mac.result());
}

namespace {
// Atomic, so that it can be read and changed from several threads without a lock. It starts at the
// highest value that acceptLogInRoundsFrom can set.
std::atomic<int> gFewestRoundsAccepted{kLogInRounds};
}  // namespace

int fewestLogInRoundsAccepted() { return gFewestRoundsAccepted.load(); }

void acceptLogInRoundsFrom(int rounds) {
  // A number outside the range is moved to its nearer end, so no caller can bring the minimum
  // below kFewestLogInRounds. The setting holds for the whole process.
  gFewestRoundsAccepted = std::clamp(rounds, kFewestLogInRounds, kLogInRounds);
}

std::string answerChallenge(std::string_view password, const Reply& challenge,
                            std::string_view user) {
  // Checked before any derivation: too few rounds would make the password cheap to guess from the
  // proof, too many would keep this side computing for long. The caller gets an empty string for a
  // refused challenge.
  if (challenge.rounds < fewestLogInRoundsAccepted() || challenge.rounds > kMostLogInRounds ||
      challenge.salt.size() != kLogInSaltBytes)
    return {};
  // A few keys at most: a process logs in to one server, tests to several.
  constexpr size_t kKeysKept = 8;
  static std::mutex mutex;
  static std::map<std::tuple<std::string, std::string, int>, std::string> derived;
  // Password, salt and rounds all belong to the lookup key; without one of them, a changed value
  // would bring back a key derived from the old one.
  auto which = std::make_tuple(std::string(password), challenge.salt, challenge.rounds);
  LogInKey key{challenge.salt, challenge.rounds, {}};
  {
    std::lock_guard<std::mutex> hold(mutex);
    if (auto it = derived.find(which); it != derived.end()) key.key = it->second;
  }
  // The mutex is not held during the slow derivation, so two threads may derive the same key at
  // once. Both get equal results, and emplace keeps the entry already there.
  if (key.key.empty()) {
    key = LogInKey::derive(password, challenge.salt, challenge.rounds);
    std::lock_guard<std::mutex> hold(mutex);
    // begin() is the lowest entry in the map's order, not the oldest. Dropping it costs no more
    // than deriving that key again.
    if (derived.size() >= kKeysKept) derived.erase(derived.begin());
    derived.emplace(std::move(which), key.key);
  }
  // Only the key is cached; the proof covers this challenge's bytes and so is computed on each
  // call.
  return logInProof(key, challenge.bytes, user);
}

bool sameProof(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  // Collects the differences of all the bytes instead of stopping at the first, so the time taken
  // does not tell how many leading bytes were right.
  for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

QByteArray encodeRequest(const Request& request) {
  // These three fill indexes 0 to 2, so the arguments start at index 3, where decodeRequest looks
  // for them.
  QCborArray a{qint64(request.op), qint64(request.cursor), qint64(request.at)};
  for (const Arg& arg : request.args) a.append(encodeArg(arg));
  return a.toCborValue().toCbor();
}

bool decodeRequest(std::string_view body, Request* out, std::string* why) {
  QCborValue v;
  if (!parseOne(body, &v, why)) return false;
  if (!v.isArray()) {
    *why = "the body is not an array";
    return false;
  }
  const QCborArray a = v.toArray();
  if (a.size() < 3 || !a.at(0).isInteger()) {
    *why = "no operation, cursor and position";
    return false;
  }
  const qint64 op = a.at(0).toInteger();
  // Tested on the 64-bit number before the cast to Op, so a huge value cannot be narrowed to a
  // valid operation.
  if (op < 1 || op > qint64(Op::Last)) {
    *why = "unknown operation " + std::to_string(op);
    return false;
  }
  out->op = Op(op);
  if (!unsigned32(a.at(1), &out->cursor) || !unsigned32(a.at(2), &out->at)) {
    *why = "a bad cursor or position";
    return false;
  }
  const std::string_view kinds = argumentKinds(out->op);
  // Seek has the kinds "sb", so its array must hold exactly 3 + 2 = 5 items. Extra arguments are
  // refused just as missing ones are.
  if (size_t(a.size()) != 3 + kinds.size()) {
    *why = std::string(opName(out->op)) + ": " + std::to_string(a.size() - 3) +
           " arguments, expected " + std::to_string(kinds.size());
    return false;
  }
  out->args.assign(kinds.size(), Arg{});
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (!decodeArg(kinds[i], a.at(qsizetype(3 + i)), &out->args[i])) {
      *why = std::string(opName(out->op)) + ": argument " + std::to_string(i + 1) +
             " is not of kind " + kinds[i];
      return false;
    }
  }
  // Stands after the loop because only there is argument 0 known to be an integer, the table
  // giving SetLockWait the kind "i".
  if (out->op == Op::SetLockWait && (out->integer(0) < 0 || out->integer(0) > kMaxLockWaitMs)) {
    *why = "SetLockWait: a wait out of range";
    return false;
  }
  return true;
}

QByteArray encodeReply(const Reply& r) {
  QCborMap m;
  // The one key written for every reply, since decodeReply demands it even when all else is left
  // out.
  m.insert(kCode, qint64(r.code));
  if (!r.message.isEmpty()) m.insert(kMessage, r.message);
  if (r.state) m.insert(kState, encodeState(*r.state));
  if (r.cursor != 0) m.insert(kCursor, qint64(r.cursor));
  if (r.readOnly) m.insert(kReadOnly, true);
  if (r.fields) {
    QCborArray fields;
    for (const FieldDef& f : *r.fields)
      fields.append(QCborArray{bytesOf(f.name), qint64(uint8_t(f.type)), f.width, f.decimals});
    m.insert(kFields, fields);
  }
  // Tests whether the list is set, not whether it has entries: an empty list is still sent, so the
  // receiver can tell a table without tags from a reply that says nothing of them.
  if (r.tags) {
    QCborArray tags;
    for (const TagDef& t : *r.tags)
      tags.append(QCborArray{bytesOf(t.name), bytesOf(t.key), bytesOf(t.condition), t.descending,
                             t.unique});
    m.insert(kTags, tags);
    // Written even when false, because decodeReply refuses tags that come without this flag.
    m.insert(kHasIndex, r.hasIndexFile);
  }
  if (r.number != 0) m.insert(kNumber, qint64(r.number));
  if (!r.bytes.empty()) m.insert(kBytes, bytesOf(r.bytes));
  if (!r.rows.empty()) {
    QCborArray rows;
    for (uint32_t n : r.rows) rows.append(qint64(n));
    m.insert(kRows, rows);
  }
  if (!r.batch.empty()) {
    QCborArray batch;
    for (const CursorState& s : r.batch) batch.append(encodeState(s));
    m.insert(kBatch, batch);
  }
  if (!r.salt.empty()) m.insert(kSalt, bytesOf(r.salt));
  if (r.rounds != 0) m.insert(kRounds, qint64(r.rounds));
  if (r.retry) m.insert(kRetry, true);
  return m.toCborValue().toCbor();
}

bool decodeReply(std::string_view body, Reply* out, std::string* why) {
  QCborValue v;
  if (!parseOne(body, &v, why)) return false;
  *why = "a malformed reply";
  if (!v.isMap()) return false;
  const QCborMap m = v.toMap();
  // An unknown key refuses the whole reply instead of being skipped, so a peer that sends a new
  // key needs a receiver that knows it.
  for (auto it = m.begin(); it != m.end(); ++it) {
    if (!it.key().isInteger() || it.key().toInteger() < kCode || it.key().toInteger() > kRetry)
      return false;
  }
  const QCborValue code = m.value(kCode);
  // A missing code is refused here too, as value() then gives an undefined value, which is no
  // integer. NotOpen serves as the highest status number; one numbered above it would be turned
  // down.
  if (!code.isInteger() || code.toInteger() < 0 || code.toInteger() > qint64(StatusCode::NotOpen))
    return false;
  out->code = StatusCode(code.toInteger());
  if (m.contains(kMessage)) {
    if (!m.value(kMessage).isString()) return false;
    out->message = m.value(kMessage).toString();
  }
  if (m.contains(kState)) {
    CursorState s;
    if (!decodeState(m.value(kState), &s)) return false;
    out->state = std::move(s);
  }
  if (m.contains(kCursor) && !unsigned32(m.value(kCursor), &out->cursor)) return false;
  if (m.contains(kReadOnly)) {
    if (!m.value(kReadOnly).isBool()) return false;
    out->readOnly = m.value(kReadOnly).toBool();
  }
  if (m.contains(kFields)) {
    Layout fields;
    if (!decodeFields(m.value(kFields), &fields)) return false;
    out->fields = std::move(fields);
  }
  if (m.contains(kTags)) {
    std::vector<TagDef> tags;
    if (!decodeTags(m.value(kTags), &tags) || !m.value(kHasIndex).isBool()) return false;
    out->tags = std::move(tags);
    out->hasIndexFile = m.value(kHasIndex).toBool();
  }
  if (m.contains(kNumber)) {
    // A negative number would become a huge one in the cast to uint64_t below.
    if (!m.value(kNumber).isInteger() || m.value(kNumber).toInteger() < 0) return false;
    out->number = uint64_t(m.value(kNumber).toInteger());
  }
  if (m.contains(kBytes)) {
    if (!m.value(kBytes).isByteArray()) return false;
    out->bytes = stringOf(m.value(kBytes).toByteArray());
  }
  if (m.contains(kRows) && !decodeRows(m.value(kRows), &out->rows)) return false;
  if (m.contains(kBatch)) {
    if (!m.value(kBatch).isArray()) return false;
    for (const QCborValue& e : m.value(kBatch).toArray()) {
      CursorState s;
      if (!decodeState(e, &s)) return false;
      out->batch.push_back(std::move(s));
    }
  }
  if (m.contains(kSalt)) {
    if (!m.value(kSalt).isByteArray()) return false;
    out->salt = stringOf(m.value(kSalt).toByteArray());
  }
  if (m.contains(kRounds)) {
    const QCborValue rounds = m.value(kRounds);
    // encodeReply leaves out a count of 0, so one that arrives must be at least 1. The minimum
    // that this process accepts is applied later, in answerChallenge.
    if (!rounds.isInteger() || rounds.toInteger() < 1 || rounds.toInteger() > kMostLogInRounds)
      return false;
    out->rounds = int(rounds.toInteger());
  }
  if (m.contains(kRetry)) {
    if (!m.value(kRetry).isBool()) return false;
    out->retry = m.value(kRetry).toBool();
  }
  // Takes back the message set ahead of the checks, which the early returns since then have left
  // for the caller.
  why->clear();
  return true;
}

}  // namespace xb::served

// The table server's wire format: the frames on the TCP stream and the
// requests and replies they carry (CBOR bodies), with decoders that check
// every field. docs/table-server-protocol.md describes the same format.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/table/Schema.h"
#include "platform/table/Status.h"

namespace xb::served {

// A frame is a 4-byte big-endian body length, then the body.
constexpr size_t kFrameHeaderBytes = 4;
// Longest body once logged in (a row set of a million rows fits), and
// before: a log-in needs little, and nobody unknown makes the server
// allocate much.
constexpr uint32_t kMaxFrameBytes = 64u << 20;
constexpr uint32_t kMaxLogInFrameBytes = 4096;
// Longest walk batch a client may ask for.
constexpr int64_t kMaxWalkBatch = 256;
// Longest lock wait (milliseconds) a client may ask the server to apply to
// its requests (SetLockWait).
constexpr int64_t kMaxLockWaitMs = 10 * 60 * 1000;
// The alias the data folder is opened by.
inline constexpr std::string_view kFolderAlias = "PELMOR";
inline constexpr std::string_view kServerUser = "SYSDBA";

// Bytes of the challenge a server sends before a log-in.
constexpr size_t kChallengeBytes = 32;

// The key a log-in proves knowledge of: PBKDF2-HMAC-SHA-256 of the password
// over the server's salt (one per data folder) with `rounds` rounds, so that
// a log-in recorded off the network costs that much per guessed password.
constexpr int kLogInRounds = 30000;  // about 50 ms on an office PC
// What a server may be set to: fewer rounds would make a proof cheap to
// guess from, more would hold a client for minutes.
constexpr int kFewestLogInRounds = 1000;
constexpr int kMostLogInRounds = 10000000;
// The fewest rounds a client of this process derives its proof with:
// kLogInRounds, so that a server (or one posing as it) asking fewer gets
// no proof cheaper to guess from than the office's own. Tests serving with
// fewer rounds, for speed, lower it for their process.
int fewestLogInRoundsAccepted();
void acceptLogInRoundsFrom(int rounds);
constexpr size_t kLogInSaltBytes = 16;

struct Reply;

struct LogInKey {
  std::string salt;
  int rounds = kLogInRounds;
  std::string key;  // the derived key (32 bytes)

  static LogInKey derive(std::string_view password, std::string salt, int rounds);
};

// What a client sends to log in instead of its password: HMAC-SHA-256 keyed
// with the derived key over the server's challenge and the user (upper
// case), so no password byte crosses the network and an answer seen once
// opens no later connection.
std::string logInProof(const LogInKey& key, std::string_view challenge, std::string_view user);
// The proof a client answers a Challenge's reply with; the key derived for
// the same password, salt and rounds before is taken again (a process logs
// in to one server many times, the derivation is slow by design). Empty for
// a reply whose salt or rounds a client does not accept.
std::string answerChallenge(std::string_view password, const Reply& challenge,
                            std::string_view user);
// Compares two proofs in a time that does not tell where they differ.
bool sameProof(std::string_view a, std::string_view b);

// The four length bytes in front of a body.
std::string frameHeader(uint32_t bodyBytes);
uint32_t frameLength(const char header[kFrameHeaderBytes]);

enum class Op : uint8_t {
  LogIn = 1,
  Open,
  Close,
  SetOrder,
  GoTop,
  GoBottom,
  Skip,
  GoTo,
  Walk,
  KeyPosition,
  KeyCount,
  Seek,
  SetFilter,
  SetRowSet,
  ClearRowSet,
  SetScope,
  ClearScope,
  ScopeRows,
  CountWhere,
  DeleteWhere,
  ReadMemo,
  AppendBlank,
  Lock,
  LockTable,
  Unlock,
  UnlockRow,
  SetString,
  SetInt,
  SetDouble,
  SetBool,
  SetMemo,
  Commit,
  Discard,
  DeleteRecord,
  Recall,
  RowBytes,
  RestoreRow,
  SetIntEach,
  DropLastRow,
  IndexTag,
  Zap,
  Pack,
  RecCount,
  SetLockWait,
  Challenge,
  Last = Challenge
};

using RowValues = std::vector<std::pair<uint32_t, int64_t>>;
// One argument of a request: a whole number, a real number, a flag, bytes
// (names, CP949 values, keys), a list of row numbers, a list of (row, value).
using Arg = std::variant<int64_t, double, bool, std::string, std::vector<uint32_t>, RowValues>;

struct Request {
  Op op = Op::LogIn;
  uint32_t cursor = 0;  // the cursor it is about; 0 for log-in and open
  // The row the client stands on inside a walk batch it was sent, when the
  // server's cursor went further; 0: where the server's cursor is.
  uint32_t at = 0;
  std::vector<Arg> args;

  // The typed arguments; decodeRequest() has checked each kind.
  int64_t integer(size_t i) const { return std::get<int64_t>(args[i]); }
  double real(size_t i) const { return std::get<double>(args[i]); }
  bool flag(size_t i) const { return std::get<bool>(args[i]); }
  const std::string& bytes(size_t i) const { return std::get<std::string>(args[i]); }
  const std::vector<uint32_t>& rows(size_t i) const {
    return std::get<std::vector<uint32_t>>(args[i]);
  }
  const RowValues& rowValues(size_t i) const { return std::get<RowValues>(args[i]); }
};

// The kinds of an operation's arguments, one letter each: i whole number,
// u row number (0..2^32-1), d real, b flag, s bytes, r row numbers,
// p (row, value) pairs. Empty for an operation that is not known.
std::string_view argumentKinds(Op op);
const char* opName(Op op);

QByteArray encodeRequest(const Request& request);
// False, with `why` (for the log), for a body that is no well-formed
// request: not CBOR, an unknown operation, a missing or extra argument, an
// argument of another kind or out of range (a SetLockWait beyond
// 0..kMaxLockWaitMs included).
bool decodeRequest(std::string_view body, Request* out, std::string* why);

// Where a cursor stands, sent with every reply about a cursor: the client
// reads fields from this copy of the row without asking.
struct CursorState {
  uint32_t recNo = 0;
  bool bof = true, eof = true, found = false;
  bool writable = false;     // the current row may be edited (locked)
  bool tableLocked = false;  // the cursor holds the table lock
  uint32_t recCount = 0;
  int order = 0;
  std::string row;  // the row buffer, pending edits included
};

struct Reply {
  StatusCode code = StatusCode::Ok;
  QString message;
  std::optional<CursorState> state;
  // Per operation (see the protocol document).
  uint32_t cursor = 0;                      // Open
  bool readOnly = false;                    // Open: the server opened the table read-only
  std::optional<Layout> fields;             // Open
  std::optional<std::vector<TagDef>> tags;  // Open, IndexTag, Zap, Pack
  bool hasIndexFile = false;                // with tags
  uint64_t number = 0;                      // counts and positions
  std::string bytes;                        // ReadMemo, RowBytes
  std::vector<uint32_t> rows;               // ScopeRows
  std::vector<CursorState> batch;           // Walk: the state after each step
  std::string salt;                         // Challenge: the key's salt
  int rounds = 0;                           // Challenge: the key's rounds
  // The request was not done (the server had no memory for it now): the
  // client sends it again a moment later.
  bool retry = false;

  Status status() const {
    return code == StatusCode::Ok ? Status::ok() : Status::error(code, message);
  }
  static Reply of(const Status& s) {
    Reply r;
    r.code = s.code();
    r.message = s.message();
    return r;
  }
};

QByteArray encodeReply(const Reply& reply);
bool decodeReply(std::string_view body, Reply* out, std::string* why);

}  // namespace xb::served

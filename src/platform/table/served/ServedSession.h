// One client connection's side of the table server: its log-in and the
// cursors it opened, each a real Table of this process, so that its locks
// belong to that cursor as they would on a PC.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/table/served/Protocol.h"
#include "platform/table/served/TableServer.h"

namespace xb {

class ServedSession {
 public:
  // `key`: the password's derived key the log-in's proof is checked with
  // (derived once per server, it outlives the session).
  ServedSession(const TableServerSettings& settings, ServedTableOpener opener,
                const served::LogInKey& key);
  ~ServedSession();  // closes every cursor: their locks are released
  ServedSession(const ServedSession&) = delete;
  ServedSession& operator=(const ServedSession&) = delete;

  // The longest request body the session takes now: little before log-in.
  uint32_t frameLimit() const;
  // The reply to one decoded request. `end` is set when the connection
  // closes after the reply: a refused log-in, or any request before it.
  served::Reply handle(const served::Request& request, bool* end);

  bool loggedIn() const { return loggedIn_; }
  // Whether the last request was a log-in refused for its user or password.
  bool refusedLogIn() const { return refusedLogIn_; }
  // The user of the log-in, as sent (CP949 bytes); empty before one.
  const std::string& user() const { return user_; }
  size_t cursorCount() const { return cursors_.size(); }

  // The path of table `name` (no folder part) of the data folder behind
  // `alias`; a Korean refusal for any other name, and for a table one of
  // whose files (the .DBF, its memo, its index, any file of its name) is a
  // link, not a regular file, or has a name outside the folder.
  static Status tablePath(const std::filesystem::path& folder, std::string_view alias,
                          std::string_view name, std::filesystem::path* dbf);

 private:
  served::Reply challenge(const served::Request& request, bool* end);
  served::Reply logIn(const served::Request& request, bool* end);
  served::Reply open(const served::Request& request);
  served::Reply onCursor(Table& table, const served::Request& request);
  served::Reply walk(Table& table, int64_t direction, int64_t steps);
  static served::CursorState stateOf(Table& table);
  static served::Reply withTags(Table& table, served::Reply reply);

  TableServerSettings settings_;
  ServedTableOpener opener_;
  const served::LogInKey& key_;
  bool loggedIn_ = false;
  bool refusedLogIn_ = false;
  std::string user_;
  std::string challenge_;  // sent to the client; empty before
  // The client's own lock wait (SetLockWait), applied on the serving thread
  // to each of its later requests; none: the server's.
  std::optional<std::chrono::milliseconds> lockWait_;
  uint32_t nextCursor_ = 1;
  std::map<uint32_t, std::unique_ptr<Table>> cursors_;
};

}  // namespace xb

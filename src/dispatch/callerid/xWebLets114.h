// The internet telephone directory: who a landline number belongs to.
// Look-ups run asynchronously through Qt Network with a time-out; results
// go into a cache that lives as long as the program.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QNetworkAccessManager;

// One directory answer, CP949 texts.
struct DirectoryEntry {
  std::string name;  // business name
  std::string address;
  std::string category;  // business category
  bool operator==(const DirectoryEntry&) const = default;
};

// The directory's pages are large; the wanted table lies far down and the
// search for it starts at this byte (0-based).
inline constexpr size_t kTableInfoSearchStart = 63818;

// Reads the entry out of a directory page (UTF-8): from "table_info" (searched
// from kTableInfoSearchStart on) the next three "<td>...</td" cells are the
// category, the name and the address. Nothing when the mark or a cell is
// missing or the name is empty.
std::optional<DirectoryEntry> LookupDirectoryPage(std::string_view page);

// Turns the dashes of an address into blanks, except the last dash before a
// final digit (a lot number such as 12-3 keeps its dash). An address shorter
// than 2 bytes, and the last byte, are left alone.
void CleanAddressDashes(std::string& address);

// The directory address: [SET] DRS_CID114URL of DRTYPE.INI, the part before
// the number (the number becomes the last path segment). Empty: look-ups are
// off.
QString directoryBaseUrl();

// Results by number, exactly as the caller-ID log holds it. The first result
// of a number is kept.
class DirectoryCache {
 public:
  // FindCachedDirectoryEntry: the entry of `number`, its address cleaned
  // when `clean` is true; nothing when not cached.
  std::optional<DirectoryEntry> find(const std::string& number, bool clean) const;
  void store(const std::string& number, DirectoryEntry entry);

 private:
  std::map<std::string, DirectoryEntry> entries_;
};

// Starts look-ups; each one fetches baseUrl + "/" + number and stores a
// found entry in the cache, then signals `stored`. A failing request (no
// answer in time, a status other than 200, a page without the entry) stores
// nothing and shows nothing. Several look-ups may run at once, but only one
// per number: a number asked for again while its look-up runs is not sent
// again (the window asks at every row change).
class DirectoryLookup : public QObject {
  Q_OBJECT
 public:
  DirectoryLookup(DirectoryCache& cache, QString baseUrl, int timeoutMs = 10000,
                  QObject* parent = nullptr);
  ~DirectoryLookup() override;

  // Does nothing when no directory address is set or while a look-up of
  // `number` runs.
  void start(const std::string& number);
  int pending() const { return int(running_.size()); }

 signals:
  // A look-up stored an entry for `number` (CP949 bytes in a QByteArray).
  void stored(const QByteArray& number);
  // A look-up ended, stored or not.
  void finished();

 private:
  DirectoryCache& cache_;
  QString baseUrl_;
  int timeoutMs_;
  std::set<std::string> running_;  // numbers whose look-up has not ended
  QNetworkAccessManager* network_;
};

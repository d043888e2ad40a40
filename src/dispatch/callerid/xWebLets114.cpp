// Telephone-directory look-up over HTTP.
#include "dispatch/callerid/xWebLets114.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "dispatch/callerid/CidPortSettings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

// Looks up who a telephone number belongs to by fetching a page over HTTP and cutting three table
// cells out of it. start() sends one request per number at a time; when the reply finishes, its
// page is parsed here and a found entry goes into the shared cache before stored is emitted, so a
// receiver can read it with find() at once. Addresses are cached as received and cleaned only in
// the copy that find() returns.
std::optional<DirectoryEntry> LookupDirectoryPage(std::string_view page) {
  if (page.size() <= kTableInfoSearchStart) return std::nullopt;
  size_t pos = page.find("table_info", kTableInfoSearchStart);
  if (pos == std::string_view::npos) return std::nullopt;
  std::string cells[3];
  for (std::string& cell : cells) {
    size_t open = page.find("<td>", pos);
    if (open == std::string_view::npos) return std::nullopt;
    open += 4;
    size_t close = page.find("</td", open);
    if (close == std::string_view::npos) return std::nullopt;
    cell = cp949::fromUtf8Lossy(page.substr(open, close - open));
    pos = close + 4;
  }
  if (cells[1].empty()) return std::nullopt;
  return DirectoryEntry{cells[1], cells[2], cells[0]};
}

void CleanAddressDashes(std::string& address) {
  if (address.size() < 2) return;
  const size_t last = address.size() - 1;
  // With a final digit the first dash met from the end survives: "1-2-3" becomes "1 2-3". With any
  // other last byte every earlier dash turns blank.
  bool keepOne = address[last] >= '0' && address[last] <= '9';
  // Scanning backwards from the second-last byte: dashes are ASCII and never
  // a trail byte of a Hangul syllable (those are 0x41 and up).
  for (size_t i = last; i-- > 0;) {
    if (address[i] != '-') continue;
    if (keepOne) {
      keepOne = false;
      continue;
    }
    address[i] = ' ';
  }
}

QString directoryBaseUrl() {
  return cp949::toQString(IniFile(cidSettingsFile()).readString("SET", "DRS_CID114URL", ""));
}

std::optional<DirectoryEntry> DirectoryCache::find(const std::string& number, bool clean) const {
  auto it = entries_.find(number);
  if (it == entries_.end()) return std::nullopt;
  DirectoryEntry entry = it->second;
  if (clean) CleanAddressDashes(entry.address);
  return entry;
}

void DirectoryCache::store(const std::string& number, DirectoryEntry entry) {
  entries_.emplace(number, std::move(entry));
}

DirectoryLookup::DirectoryLookup(DirectoryCache& cache, QString baseUrl, int timeoutMs,
                                 QObject* parent)
    : QObject(parent),
      cache_(cache),
      baseUrl_(std::move(baseUrl)),
      timeoutMs_(timeoutMs),
      network_(new QNetworkAccessManager(this)) {}

DirectoryLookup::~DirectoryLookup() = default;

void DirectoryLookup::start(const std::string& number) {
  // The address test comes first, so a switched-off directory leaves no number marked as running.
  // The insert both tests for and records the running look-up.
  if (baseUrl_.isEmpty() || !running_.insert(number).second) return;
  QString base = baseUrl_;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QUrl url(base + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(number))));
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply* reply = network_->get(request);
  QByteArray key(number.data(), qsizetype(number.size()));
  // With this as context, the handler is dropped if the look-up object is destroyed first.
  connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
    reply->deleteLater();
    // Unmarked before any signal, so a slot may start the same number again and pending() no
    // longer counts it.
    running_.erase(key.toStdString());
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200) {
      QByteArray page = reply->readAll();
      if (auto entry = LookupDirectoryPage(std::string_view(page.constData(), page.size()))) {
        cache_.store(key.toStdString(), std::move(*entry));
        emit stored(key);
      }
    }
    emit finished();
  });
}

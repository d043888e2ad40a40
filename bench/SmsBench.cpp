// Speed of the text-message senders: the recipient list over 100,000
// customers of which 10% repeat a number, and a run of 10,000 "S1" requests
// from the TCP sender window to a loopback stand-in of the service.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/AppContext.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "sms/RecipientList.h"
#include "sms/asian/uSMSSend.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "pelmor-bench-sms";
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// `rows` customers, with a tag as the customer table has (its .NSX lets the
// engine keep what it read); every tenth repeats the number of the row
// before it. Walked in natural order, as a selection filter leaves it.
fs::path customers(int rows) {
  const fs::path file = folder() / ("C" + std::to_string(rows) + ".DBF");
  if (fs::exists(file)) return file;
  xb::Table t;
  if (!xb::createTable(file, {{"SLM01", 'C', 10}, {"SLM12", 'C', 14}}, 3).isOk() ||
      !t.open(file, xb::OpenMode::Exclusive).isOk() ||
      !t.indexTag({"SLM01", "SLM01", "", false, false}).isOk() || !t.lockTable().isOk())
    std::abort();
  for (int i = 1; i <= rows; ++i) {
    const int number = i % 10 == 0 ? i - 1 : i;
    if (!t.appendBlank().isOk() || !t.setString("SLM01", "N" + std::to_string(i)).isOk() ||
        !t.setString("SLM12", "010-" + std::to_string(10000000 + number)).isOk() ||
        !t.commit().isOk())
      std::abort();
  }
  (void)t.unlock();
  return file;
}

void RecipientList100k(benchmark::State& state) {
  xb::Table table;
  if (!table.open(customers(100000)).isOk()) std::abort();
  size_t entries = 0;
  for (auto _ : state) entries = sms::listFromTable(table, "SLM01", "SLM12").entries.size();
  state.counters["entries"] = double(entries);
}
BENCHMARK(RecipientList100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine's own walk over the same rows, the floor under the list.
void WalkOnly(benchmark::State& state) {
  xb::Table table;
  if (!table.open(customers(100000)).isOk()) std::abort();
  for (auto _ : state) {
    int n = 0;
    for (auto s = table.goTop(); s.isOk() && !table.eof(); s = table.skip(1)) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(WalkOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

class Quiet : public MessagePresenter {
 public:
  bool present(MessageKind, const QString&, const QString&) override { return true; }
};

// Answers the login and counts the "S1" lines.
class Service : public QObject {
 public:
  Service() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          buffer_ += socket->readAll();
          qsizetype end;
          while ((end = buffer_.indexOf("\r\n")) >= 0) {
            if (buffer_.startsWith("CI"))
              socket->write(
                  "ci\x03"
                  "0\x03n\x03t\x03"
                  "c\x03"
                  "e\x03x\x03"
                  "99999\x03\r\n");
            if (buffer_.startsWith("S1")) ++sends;
            buffer_.remove(0, end + 2);
          }
        });
    });
  }
  uint16_t port() const { return server_.serverPort(); }
  int sends = 0;

 private:
  QTcpServer server_;
  QByteArray buffer_;
};

void TcpRun10k(benchmark::State& state) {
  Service service;
  const fs::path log = folder() / "LOG";
  fs::create_directories(log);
  std::ofstream(log / "SLUSER.INI") << "[SMS1]\r\nHost=127.0.0.1\r\nPort=" << service.port()
                                    << "\r\n[Member]\r\nSMSID=a\r\nSMSPASS=b\r\n";
  AppFolders folders{folder(), log, folder().string(), folder(), log};
  AppContext context(folders);
  xb::Table table;
  if (!table.open(customers(11111)).isOk()) std::abort();  // 10,000 distinct numbers
  for (auto _ : state) {
    TFormSMSSend window(context);
    window.DataSet = &table;
    window.NameField = "SLM01";
    window.PhoneField = "SLM12";
    window.InitialMessage = "bench";
    window.show();
    if (!QTest::qWaitFor([&] { return window.sendButton()->isEnabled(); }, 10000)) std::abort();
    service.sends = 0;
    QElapsedTimer clock;
    clock.start();
    window.SendBtnClick();
    if (!QTest::qWaitFor([&] { return !window.sending() && service.sends >= 10000; }, 60000))
      std::abort();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    window.reject();
  }
  state.counters["sends"] = service.sends;
}
BENCHMARK(TcpRun10k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setMessagePresenter(std::make_unique<Quiet>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

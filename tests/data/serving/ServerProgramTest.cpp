// pelmor-server seen from outside: it serves a data folder to a PC's link
// until SIGTERM, and refuses a command line it cannot serve.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <thread>

#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "data/serving/LinkSettings.h"
#include "data/serving/ServedTables.h"
#include "data/tables/CustomerTables.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/Socket.h"

namespace {

// With the variable unset this would give `/pelmor-server`, so every test asserts that
// PELMOR_BIN_DIR is present before it starts the program.
QString serverProgram() {
  return QString::fromLocal8Bit(qgetenv("PELMOR_BIN_DIR")) + "/pelmor-server";
}

// pelmor-server on a free loopback port over `folder`; what it said so far
// is kept in `said`.
class RunningServer {
 public:
  // Starts the server and reads its error output until the port appears, for about 20 seconds at
  // most (200 waits of up to 100 ms). A constructor cannot use the fatal assertions, so failure
  // leaves `port_` at 0 and each test asserts on that. `descriptors` of 0 keeps the inherited
  // limit.
  explicit RunningServer(const std::filesystem::path& folder, rlim_t descriptors = 0) {
    if (descriptors) {
      // Runs in the child between fork and exec, so the test process keeps its own limit. The hard
      // limit is lowered along with the soft one, so an unprivileged server cannot raise it back.
      process_.setChildProcessModifier([descriptors] {
        const rlimit low{descriptors, descriptors};
        ::setrlimit(RLIMIT_NOFILE, &low);
      });
    }
    // Port 0 lets the system pick a free port, so servers of tests running side by side do not
    // collide; the number is then read from the output.
    process_.start(serverProgram(), {"--address", "127.0.0.1", "--port", "0",
                                     QString::fromStdString(folder.string())});
    if (!process_.waitForStarted()) return;
    QRegularExpressionMatch port;
    for (int i = 0; i < 200 && !port.hasMatch(); ++i) {
      process_.waitForReadyRead(100);
      // Output can arrive in pieces, for example `127.0.` in one read and the rest in the next, so
      // the match runs over all text gathered so far.
      said_ += process_.readAllStandardError();
      port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"))
                 .match(QString::fromUtf8(said_));
    }
    if (port.hasMatch()) port_ = port.captured(1).toInt();
  }
  int port() const { return port_; }
  QProcess& process() { return process_; }
  // Waits up to 20 ms for more output and returns the whole log since the start, including what
  // the constructor read, so callers can poll it for a text.
  QString said() {
    process_.waitForReadyRead(20);
    said_ += process_.readAllStandardError();
    return QString::fromUtf8(said_);
  }
  // Makes a new connection on each call, which lets one test play several PCs. It logs in with the
  // default password, so it suits only folders without their own. The flood test takes a null
  // result as a failed attempt.
  std::shared_ptr<xb::ServerLink> link(xb::Status* status = nullptr) {
    std::shared_ptr<xb::ServerLink> made;
    xb::Status s =
        xb::ServerLink::connect("127.0.0.1", port_, "SYSDBA", data::kDefaultServerPassword,
                                std::chrono::seconds(10), &made);
    if (status) *status = s;
    return made;
  }

 private:
  QProcess process_;
  QByteArray said_;
  int port_ = 0;
};

TEST(ServerProgram, ServesTheFolderUntilTerminated) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
  QProcess server;
  server.start(serverProgram(), {"--address", "127.0.0.1", "--port", "0",
                                 QString::fromStdString(folder.path().string())});
  ASSERT_TRUE(server.waitForStarted());
  // Its first line names the port it serves on.
  QByteArray said;
  QRegularExpressionMatch port;
  // Up to 100 waits of 100 ms, so a server that never names its port fails the test after about 10
  // seconds.
  for (int i = 0; i < 100 && !port.hasMatch(); ++i) {
    server.waitForReadyRead(100);
    said += server.readAllStandardError();
    port =
        QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(said));
  }
  ASSERT_TRUE(port.hasMatch()) << said.toStdString();

  std::shared_ptr<xb::ServerLink> link;
  XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", port.captured(1).toInt(), "SYSDBA",
                                       data::kDefaultServerPassword, std::chrono::seconds(10),
                                       &link));
  xb::Table drm;
  XB_ASSERT_OK(data::OpenServerTable(drm, link, folder / "DRM.DBF"));
  EXPECT_EQ(drm.order(), data::drmTable().orderAfterOpen);

  // On Unix `terminate` sends SIGTERM, the ordinary request to stop.
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(10000));
  // A process killed by an unhandled SIGTERM would be reported as a crash, so a normal exit with
  // code 0 shows that the server caught the signal and shut itself down.
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_FALSE(drm.goTop().isOk());  // told at the next call, not hung
}

TEST(ServerProgram, OnTheSharedDefaultPasswordItSaysSoInItsLog) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir plain, own;
  XB_ASSERT_OK(data::giveOwnServerPassword(own / "LOG"));
  for (auto* folder : {&plain, &own}) {
    RunningServer server(folder->path());
    ASSERT_NE(server.port(), 0) << server.said().toStdString();
    // Comparing the two truth values checks both directions: the notice must appear for the folder
    // without a password and must be absent for the one given its own.
    EXPECT_EQ(server.said().contains(QStringLiteral("기본 암호")), folder == &plain)
        << server.said().toStdString();
  }
}

TEST(ServerProgram, ItMakesTheSettingsFileOwnerOnlyAtStartAndSaysSo) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  const std::filesystem::path file = folder / "LOG" / "SLUSER.INI";
  IniFile(file).writeString("SERVER", "LINKPASS", data::kDefaultServerPassword);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  std::string salt;
  // Two starts over the same folder: the first finds mode 0644 and mends it, the second finds 0600
  // and must not report a repair.
  for (bool mended : {true, false}) {
    SCOPED_TRACE(mended ? "readable by others" : "already owner-only");
    RunningServer server(folder.path());
    ASSERT_NE(server.port(), 0) << server.said().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(server.said().contains(QStringLiteral("소유자만 읽도록 고쳤습니다")), mended)
        << server.said().toStdString();
    // The link is dropped at once; only the log-in matters, showing that the password in the file
    // still works after the file was changed.
    XB_EXPECT_OK([&] {
      xb::Status s;
      server.link(&s);
      return s;
    }());
    // The folder keeps the one salt it was given at the first start.
    const std::string now = data::readLinkSettings(folder / "LOG").salt;
    EXPECT_FALSE(now.empty());
    if (!mended) {
      EXPECT_EQ(now, salt);
    }
    salt = now;
    // The first server is stopped before the next pass, so the second start finds a folder that
    // nobody is serving.
    server.process().terminate();
    server.process().waitForFinished(20000);
  }
}

TEST(ServerProgram, AStopEndsAConnectionWaitingForALock) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
  addRow(folder / "DRM.DBF", {{"SLM05", "         1"}});
  RunningServer server(folder.path());
  ASSERT_NE(server.port(), 0) << server.said().toStdString();
  xb::Table holder;
  XB_ASSERT_OK(data::OpenServerTable(holder, server.link(), folder / "DRM.DBF"));
  XB_ASSERT_OK(holder.goTop());
  // This lock is held for the rest of the test, so the second connection has nothing to end its
  // wait but the server's stop.
  XB_ASSERT_OK(holder.lock());
  // Another PC waits for the row as long as the server lets it.
  std::atomic<bool> waiting{false};
  xb::Status waited;
  std::thread waiter([&] {
    // Ten minutes is far beyond the 20 seconds allowed for the stop, so a lock that merely timed
    // out cannot be mistaken for one ended by the shutdown. It is set up inside the waiting
    // thread.
    const xb::ThreadLockTimeout patient(std::chrono::minutes(10));
    xb::Table t;
    waited = t.openServed(server.link(), folder / "DRM.DBF");
    // Each step runs only if the one before succeeded, but `waiting` is set either way, or the
    // main thread would loop forever after a failed open.
    if (waited) waited = t.goTop();
    waiting = true;
    if (waited) waited = t.lock();
  });
  while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The flag goes up just before `lock` is called, so this pause gives the request time to reach
  // the server and start waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server.process().terminate();
  // Not a fatal assertion: returning here would destroy a thread that is still joinable, which
  // ends the whole test program.
  EXPECT_TRUE(server.process().waitForFinished(20000)) << server.said().toStdString();
  // `waited` is a plain variable written by the other thread, so it may be read only after the
  // join.
  waiter.join();
  EXPECT_FALSE(waited.isOk()) << server.said().toStdString();
  EXPECT_EQ(server.process().exitCode(), 0);
}

TEST(ServerProgram, UnderALowDescriptorLimitARealClientGetsInAfterAFlood) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  XB_ASSERT_OK(DRMTableCreate(folder / "DRM.DBF"));
  // The server may have 64 descriptors for everything it opens, against 300 connections below.
  RunningServer server(folder.path(), 64);
  ASSERT_NE(server.port(), 0) << server.said().toStdString();
  {
    // Connections that never log in, far more than the server may hold.
    std::vector<xb::served::Socket> flood;
    for (int i = 0; i < 300; ++i) {
      // Not waiting for each: a full backlog must not hold the test.
      xb::served::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(uint16_t(server.port()));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      (void)::connect(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a);
      // Kept in the vector so that each connection stays open and counts against the server until
      // the block ends.
      flood.push_back(std::move(s));
    }
    // Waits for the server to log a refused connection, which proves the limit was really reached
    // before the flood is let go.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.said().contains(QStringLiteral("연결 거절")) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(server.said().contains(QStringLiteral("연결 거절"))) << server.said().toStdString();
  }  // the flood leaves
  // The server needs time to notice that the flood has closed, so early attempts may fail; they
  // are repeated every 100 ms until one succeeds or 30 seconds have passed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  xb::Status s;
  std::shared_ptr<xb::ServerLink> link;
  while (!(link = server.link(&s)) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(link) << s.message().toStdString() << "\n" << server.said().toStdString();
  xb::Table drm;
  XB_EXPECT_OK(data::OpenServerTable(drm, link, folder / "DRM.DBF"));
  server.process().terminate();
  server.process().waitForFinished(20000);
}

// In the second case the folder is valid, so the port `x` is the only thing to refuse. Exit code 2
// sets a refusal apart from the 0 of an ordinary stop.
TEST(ServerProgram, ACommandLineItCannotServeEndsWithTheUsage) {
  ASSERT_FALSE(qgetenv("PELMOR_BIN_DIR").isEmpty()) << "run through ctest";
  TempDir folder;
  for (const QStringList& args :
       {QStringList{},
        QStringList{"--port", "x", QString::fromStdString(folder.path().string())}}) {
    QProcess server;
    server.start(serverProgram(), args);
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 2);
    EXPECT_TRUE(server.readAllStandardError().contains("pelmor-server"))
        << args.join(' ').toStdString();
  }
}

}  // namespace

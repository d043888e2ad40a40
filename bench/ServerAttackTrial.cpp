// An attacker's trial against a real pelmor-server on loopback: a data
// folder made by pelmor-mkdata, the server started on it as the office
// starts it, and then, one after the other:
//  1. connections that never log in, 4 from each of 40 addresses of
//     127.0.0.0/8, while a PC of the office logs in 20 times (each within 2 s);
//  2. wrong passwords from 8 addresses in a loop for 10 s, while the PC logs
//     in 20 times: how many guesses got an answer, and whether the PC waited;
//  3. frames announced too large before and after the log-in, and 4 requests
//     of 64 MiB left half-sent by one PC while another works;
//  4. links to a file outside the folder placed at every name the engine
//     builds under while a PC zaps, packs and indexes a table through the
//     server: the file outside keeps its bytes.
// Usage: ServerAttackTrial [folder of pelmor-server and pelmor-mkdata]
// (default: the build folder above this program's). Prints one line per
// figure and "FAULT: ..." for each promise broken; exits 1 when any was.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackFlood.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServerLink.h"
#include "platform/table/served/Socket.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using xb::served::Op;

int gFaults = 0;

void fault(const std::string& what) {
  std::printf("FAULT: %s\n", what.c_str());
  ++gFaults;
}

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string hashOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

bool sendAll(int fd, const std::string& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

std::string request(Op op, std::vector<xb::served::Arg> args, uint32_t cursor = 0) {
  const QByteArray body = xb::served::encodeRequest({op, cursor, 0, std::move(args)});
  return xb::served::frameHeader(uint32_t(body.size())) + body.toStdString();
}

std::optional<xb::served::Reply> replyOn(int fd, std::chrono::milliseconds wait) {
  std::string body;
  if (xb::served::readFrame(fd, xb::served::kMaxFrameBytes, wait, &body) != xb::served::FrameRead::Ok)
    return std::nullopt;
  xb::served::Reply r;
  std::string why;
  if (!xb::served::decodeReply(body, &r, &why)) return std::nullopt;
  return r;
}

// Whether the server closed `fd` within `wait`.
bool closedWithin(int fd, std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int left = int(std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  until - Clock::now())
                                                  .count()));
    if (::poll(&p, 1, left) != 1) return false;
    char buffer[4096];
    if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

// Logs in on a raw connection; the log-in's reply, or none.
std::optional<xb::served::Reply> rawLogIn(int fd, const std::string& password,
                                          std::chrono::milliseconds wait) {
  if (!sendAll(fd, request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)}))) return {};
  std::optional<xb::served::Reply> challenge = replyOn(fd, wait);
  if (!challenge || challenge->code != xb::StatusCode::Ok) return {};
  if (!sendAll(fd, request(Op::LogIn, {int64_t(xb::kServerProtocolVersion), std::string("SYSDBA"),
                                       xb::served::answerChallenge(password, *challenge, "SYSDBA")})))
    return {};
  return replyOn(fd, wait);
}

struct Server {
  fs::path bin, folder, log;
  std::string password;
  int port = 0;
  pid_t pid = -1;

  bool start() {
    {
      const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t n = sizeof a;
      ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &n);
      port = ntohs(a.sin_port);
      ::close(probe);
    }
    pid = ::fork();
    if (pid == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 2);
      const std::string portText = std::to_string(port);
      ::execl((bin / "pelmor-server").c_str(), "pelmor-server", "--address", "127.0.0.1", "--port",
              portText.c_str(), folder.c_str(), nullptr);
      _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      const int fd = connectFrom(port, "127.0.0.1");
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t n = sizeof err;
      const bool up = ::poll(&p, 1, 100) == 1 &&
                      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &n) == 0 && err == 0;
      ::close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }
  bool alive() const { return pid > 0 && ::kill(pid, 0) == 0; }
};

// A PC of the office logging in `times` times: how many got in within 2 s,
// and the slowest.
void officeLogsIn(const Server& server, int times, const char* during) {
  int in = 0;
  double slowest = 0;
  for (int i = 0; i < times; ++i) {
    std::shared_ptr<xb::ServerLink> link;
    const auto began = Clock::now();
    const xb::Status s = xb::ServerLink::connect("127.0.0.1", server.port, "SYSDBA",
                                                 server.password, std::chrono::seconds(2), &link);
    const double took = msSince(began);
    slowest = std::max(slowest, took);
    xb::Table t;
    if (s && took < 2000 && t.openServed(link, server.folder / "DRD.DBF") && t.goTop()) ++in;
  }
  std::printf("%s: %d of %d office log-ins in within 2 s, slowest %.0f ms\n", during, in, times,
              slowest);
  if (in != times) fault(std::string(during) + ": the office was shut out");
}

void trialFlood(const Server& server) {
  LoopbackFlood flood(server.port, 40, 4);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  officeLogsIn(server, 20, "40 addresses never logging in");
  std::printf("  never-logging-in connections pushed out and opened again: %d\n", flood.reopened());
}

void trialGuessing(const Server& server) {
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0}, letIn{0};
  std::vector<std::thread> guessers;
  for (int g = 0; g < 8; ++g) {
    guessers.emplace_back([&, g] {
      const std::string from = "127.0.1." + std::to_string(1 + g);
      for (int n = 0; !stop; ++n) {
        const int fd = connectFrom(server.port, from);
        std::optional<xb::served::Reply> r =
            rawLogIn(fd, "guess" + std::to_string(g) + "-" + std::to_string(n), std::chrono::seconds(12));
        if (r) ++answered;
        if (r && r->code == xb::StatusCode::Ok) ++letIn;
        ::close(fd);
      }
    });
  }
  const auto began = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  officeLogsIn(server, 20, "8 addresses guessing passwords");
  while (msSince(began) < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  for (std::thread& t : guessers) t.join();
  std::printf("  guesses answered in %.0f s from 8 addresses: %d\n", msSince(began) / 1000,
              answered.load());
  if (letIn > 0) fault("a wrong password was let in");
}

void trialFrames(const Server& server) {
  // Announced beyond the limits: refused and closed, before and after the log-in.
  {
    const int fd = connectFrom(server.port, "127.0.2.1");
    sendAll(fd, xb::served::frameHeader(xb::served::kMaxLogInFrameBytes + 1));
    std::printf("a frame too large before the log-in: %s\n",
                closedWithin(fd, std::chrono::seconds(5)) ? "closed" : "NOT closed");
    ::close(fd);
  }
  {
    const int fd = connectFrom(server.port, "127.0.2.2");
    std::optional<xb::served::Reply> in = rawLogIn(fd, server.password, std::chrono::seconds(5));
    if (!in || in->code != xb::StatusCode::Ok) fault("the trial could not log in");
    sendAll(fd, xb::served::frameHeader(0xFFFFFFFFu));
    std::printf("a frame of 4 GiB after the log-in: %s\n",
                closedWithin(fd, std::chrono::seconds(5)) ? "closed" : "NOT closed");
    ::close(fd);
  }
  // One PC leaves 4 requests of 64 MiB half-sent while another works.
  std::vector<int> stalled;
  for (int i = 0; i < 4; ++i) {
    const int fd = connectFrom(server.port, "127.0.2.3");
    std::optional<xb::served::Reply> in = rawLogIn(fd, server.password, std::chrono::seconds(5));
    if (!in || in->code != xb::StatusCode::Ok) fault("the trial could not log in");
    sendAll(fd, xb::served::frameHeader(xb::served::kMaxFrameBytes - 16) + std::string(16 << 20, 'x'));
    stalled.push_back(fd);
  }
  const auto began = Clock::now();
  int done = 0, tries = 0;
  std::shared_ptr<xb::ServerLink> link;
  xb::Status s = xb::ServerLink::connect("127.0.0.1", server.port, "SYSDBA", server.password,
                                         std::chrono::seconds(5), &link);
  xb::Table t;
  if (s) s = t.openServed(link, server.folder / "DRD.DBF");
  for (; s && tries < 200; ++tries) {
    xb::Status step = t.goTop();
    if (step) step = t.skip();
    if (step) ++done;
  }
  std::printf("4 requests of 64 MiB half-sent: another PC did %d of %d requests (%.0f ms)\n", done,
              200, msSince(began));
  if (done != 200) fault("a half-sent request took another PC's room");
  int dropped = 0;
  for (int fd : stalled) dropped += closedWithin(fd, std::chrono::seconds(40)) ? 1 : 0;
  std::printf("  half-sent requests dropped after %.0f s: %d of 4\n", msSince(began) / 1000, dropped);
  if (dropped != 4) fault("a half-sent request was kept");
  for (int fd : stalled) ::close(fd);
}

void trialLinks(const Server& server, const fs::path& outside) {
  const fs::path victim = outside / "VICTIM";
  std::ofstream(victim, std::ios::binary) << std::string(1 << 16, 'v');
  const std::string before = hashOf(victim);
  const fs::path dbf = server.folder / "TRIAL.DBF";
  if (!xb::createTable(dbf, {{"NO", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}, 4)) {
    fault("the trial's table could not be made");
    return;
  }
  // Links at the names anyone could guess, placed again and again while the
  // server works; in the second half also at the index's own name whenever
  // it is missing (the table is then refused, the file outside untouched).
  const std::string pid = std::to_string(server.pid);
  std::atomic<bool> stop{false}, atIndex{false};
  std::thread placing([&] {
    std::error_code ec;
    while (!stop) {
      for (const char* name : {"TRIAL.DBF.tmp", "TRIAL.NSX.tmp"}) {
        fs::create_symlink(victim, server.folder / (name + pid), ec);
      }
      fs::create_symlink(victim, server.folder / "TRIAL.SMT.new", ec);
      if (atIndex && !fs::exists(fs::symlink_status(server.folder / "TRIAL.NSX", ec)))
        fs::create_symlink(victim, server.folder / "TRIAL.NSX", ec);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::shared_ptr<xb::ServerLink> link;
  xb::Status s = xb::ServerLink::connect("127.0.0.1", server.port, "SYSDBA", server.password,
                                         std::chrono::seconds(10), &link);
  int ran[2] = {0, 0}, refused[2] = {0, 0};
  QString firstRefusal[2];
  for (int round = 0; s && round < 20; ++round) {
    const int half = round < 10 ? 0 : 1;
    atIndex = half == 1;
    xb::Table t;
    xb::Status r = t.openServed(link, dbf, xb::OpenMode::Exclusive);
    if (r) r = t.indexTag({"NO", "NO", "", false, false});
    for (int i = 0; r && i < 50; ++i) {
      r = t.appendBlank();
      if (r) r = t.setString("NO", std::to_string(i));
      if (r) r = t.setMemo("NOTE", std::string(600, 'm'));
      if (r) r = t.commit();
      if (r && i % 3 == 0) r = t.deleteRecord();
    }
    if (r) r = t.pack();
    if (r) r = t.zap();
    t.close();
    // The index goes, as an attacker deleting it would have it: the next
    // round makes it anew (or, in the second half, finds a link there).
    std::error_code gone;
    fs::remove(server.folder / "TRIAL.NSX", gone);
    if (!r && firstRefusal[half].isEmpty()) firstRefusal[half] = r.message();
    (r ? ran[half] : refused[half])++;
  }
  stop = true;
  placing.join();
  std::printf("links at the engine's temporary names: %d rounds of index, pack and zap done, %d "
              "refused %s\n",
              ran[0], refused[0], firstRefusal[0].toStdString().c_str());
  std::printf("  and at the index's own name: %d done, %d refused %s\n", ran[1], refused[1],
              firstRefusal[1].toStdString().c_str());
  if (ran[0] == 0) fault("a table was refused for links at names the engine does not use");
  if (hashOf(victim) != before) fault("the file outside the folder was written");
  if (!server.alive()) fault("the server died");
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path bin = argc > 1 ? fs::path(argv[1])
                                : fs::canonical("/proc/self/exe").parent_path().parent_path();
  char pattern[] = "/tmp/pelmor-attack-XXXXXX";
  if (!::mkdtemp(pattern)) return 2;
  const fs::path work = pattern;
  Server server;
  server.bin = bin;
  server.folder = work / "data";
  server.log = work / "server.log";
  fs::create_directories(work / "outside");
  const std::string mkdata = (bin / "pelmor-mkdata").string() + " " + server.folder.string() +
                             " > " + (work / "mkdata.log").string() + " 2>&1";
  if (std::system(mkdata.c_str()) != 0) {
    std::fprintf(stderr, "pelmor-mkdata failed: see %s\n", (work / "mkdata.log").c_str());
    return 2;
  }
  server.password =
      IniFile(server.folder / "LOG" / "SLUSER.INI").readString("SERVER", "LINKPASS", "");
  if (!server.start()) {
    std::fprintf(stderr, "pelmor-server did not start: see %s\n", server.log.c_str());
    return 2;
  }
  trialFlood(server);
  trialGuessing(server);
  trialFrames(server);
  trialLinks(server, work / "outside");
  if (!server.alive()) fault("the server died");
  server.stop();
  std::printf("server log: %s\n%s\n", server.log.c_str(),
              gFaults ? "FAULTS FOUND" : "every promise kept");
  return gFaults ? 1 : 0;
}

// The table server against a hostile network: connections that never log
// in, guessed passwords, a password read off the wire, frames announced
// large or left half-sent, many addresses filling the waiting places, files
// of a table linked out of the folder or links placed where the engine
// writes, and one client opening table after table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <atomic>
#include <fstream>
#include <thread>

#include "LoopbackFlood.h"
#include "RawClient.h"
#include "ServedFixture.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "platform/table/served/LogInThrottle.h"
#include "platform/table/served/ServedSession.h"
#include "platform/table/served/WaitingRoom.h"

namespace {

using servedtest::RawClient;
using servedtest::request;
using servedtest::ServedFolder;
using xb::served::Op;

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A table of one row with a memo, and its index.
void makeTable(const std::filesystem::path& dbf) {
  XB_ASSERT_OK(xb::createTable(dbf, {{"NO", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}, 4));
  xb::Table t;
  XB_ASSERT_OK(t.open(dbf, xb::OpenMode::Exclusive));
  XB_ASSERT_OK(t.indexTag({"NO", "NO", "", false, false}));
  XB_ASSERT_OK(t.appendBlank());
  XB_ASSERT_OK(t.setString("NO", "1"));
  XB_ASSERT_OK(t.setMemo("NOTE", "memo"));
  XB_ASSERT_OK(t.commit());
}

xb::TableServerLimits limitsWith(std::function<void(xb::TableServerLimits&)> change) {
  xb::TableServerLimits limits;
  change(limits);
  return limits;
}

TEST(ServerDefence, AConnectionThatDoesNotLogInIsClosedAfterItsLimit) {
  ServedFolder served(nullptr,
                      limitsWith([](auto& l) { l.logInWithin = std::chrono::milliseconds(300); }));
  RawClient silent(served.port());
  // One byte now and then does not keep a connection either.
  RawClient trickling(served.port());
  std::atomic<bool> closed{false};
  std::thread trickle([&] {
    const std::string challenge = request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)});
    for (size_t i = 0; i < challenge.size() && !closed; ++i) {
      if (::send(trickling.fd(), &challenge[i], 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  });
  EXPECT_TRUE(silent.closedByServer());
  EXPECT_TRUE(trickling.closedByServer());
  closed = true;
  trickle.join();
  EXPECT_TRUE(served.log().contains(QStringLiteral("안에 로그인하지 않음")))
      << served.log().toStdString();
  // A client that logs in at once is not hurried.
  xb::Table t;
  makeTable(served / "T.DBF");
  auto link = served.link();
  XB_ASSERT_OK(t.openServed(link, served / "T.DBF"));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  XB_EXPECT_OK(t.goTop());
}

TEST(ServerDefence, ConnectionsWaitingForTheirLogInAreCappedPerAddress) {
  ServedFolder served(nullptr, limitsWith([](auto& l) {
                        l.waitingPerAddress = 3;
                        l.logInWithin = std::chrono::seconds(60);
                      }));
  makeTable(served / "T.DBF");
  std::vector<std::unique_ptr<RawClient>> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(std::make_unique<RawClient>(served.port()));
  // Each is being served: it answers a challenge.
  std::vector<xb::served::Reply> challenges;
  for (auto& c : waiting) {
    c->send(request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)}));
    std::optional<xb::served::Reply> r = c->reply();
    ASSERT_TRUE(r.has_value());
    challenges.push_back(*r);
  }
  RawClient beyond(served.port());
  EXPECT_TRUE(beyond.closedByServer());
  EXPECT_TRUE(served.log().contains(QStringLiteral("연결 거절: 127.0.0.1:")))
      << served.log().toStdString();
  // One that logs in leaves the waiting ones' count: another may come.
  waiting[0]->send(request(
      Op::LogIn, {int64_t(xb::kServerProtocolVersion), std::string("SYSDBA"),
                  xb::served::answerChallenge(servedtest::kPassword, challenges[0], "SYSDBA")}));
  std::optional<xb::served::Reply> in = waiting[0]->reply();
  ASSERT_TRUE(in && in->code == xb::StatusCode::Ok);
  RawClient next(served.port());
  next.logInRight();
  // The waiting ones leave; a real PC gets in and works.
  waiting.clear();
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), served / "T.DBF"));
  XB_EXPECT_OK(t.goTop());
}

TEST(ServerDefence, ManyAddressesHoldingEveryWaitingPlaceShutNoPCOut) {
  ServedFolder served;
  makeTable(served / "T.DBF");
  LoopbackFlood flood(served.port(), 40, 4);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!served.log().contains(QStringLiteral("로그인을 기다리는")) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(served.log().contains(QStringLiteral("로그인을 기다리는")))
      << "the places never filled";
  // A PC of the office, new to the server the first time, known after.
  int in = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    std::shared_ptr<xb::ServerLink> link;
    const auto began = std::chrono::steady_clock::now();
    const xb::Status s =
        xb::ServerLink::connect("127.0.0.1", served.port(), "SYSDBA", servedtest::kPassword,
                                std::chrono::seconds(2), &link);
    EXPECT_TRUE(s.isOk()) << s.message().toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    if (!s) continue;
    xb::Table t;
    if (t.openServed(link, served / "T.DBF") && t.goTop()) ++in;
  }
  EXPECT_EQ(in, 20);
  EXPECT_GT(flood.reopened(), 0) << "the flood was never pushed out";
}

TEST(ServerDefence, TheWaitingPlaceTakenWhenFullIsAStrangersHoldingTheMost) {
  using Room = xb::served::WaitingRoom;
  using V = Room::Verdict;
  const auto now = Room::Clock::time_point() + std::chrono::hours(48);
  Room::Places places;
  places.connections = 20;
  places.waiting = 4;
  places.reserved = 2;
  places.perAddress = 3;
  struct Case {
    const char* name;
    std::vector<Room::Waiting> waiting;  // oldest first
    int open;                            // connections open, waiting ones included
    std::string newcomer;
    V verdict;
    size_t closing;
  };
  const Room::Waiting a{"10.0.0.1", false}, b{"10.0.0.2", false}, c{"10.0.0.3", false},
      office{"10.0.0.9", true}, office2{"10.0.0.8", true};
  const Case cases[] = {
      {"room left", {a, b}, 2, "10.0.0.4", V::Admit, 0},
      {"full: the oldest of the address holding the most",
       {a, b, b, c},
       4,
       "10.0.0.4",
       V::AdmitClosingOne,
       1},
      {"full, a tie: the address whose oldest came first",
       {b, a, a, b},
       4,
       "10.0.0.4",
       V::AdmitClosingOne,
       0},
      {"full: even the newcomer's own address when it holds the most",
       {a, a, b, c},
       4,
       "10.0.0.1",
       V::AdmitClosingOne,
       0},
      {"an address at its share", {a, a, a}, 3, "10.0.0.1", V::Refuse, 0},
      {"full: the office's PCs keep their places",
       {office, a, office, b},
       4,
       "10.0.0.4",
       V::AdmitClosingOne,
       1},
      {"full of the office's PCs: a stranger waits outside",
       {office, office, office2, office2},
       4,
       "10.0.0.4",
       V::Refuse,
       0},
      {"full for strangers: a known PC has places of its own",
       {a, b, c, a},
       4,
       "10.0.0.9",
       V::Admit,
       0},
      {"all connections taken: a waiting stranger's place",
       {a},
       20,
       "10.0.0.9",
       V::AdmitClosingOne,
       0},
      {"all connections logged in", {}, 20, "10.0.0.9", V::Refuse, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Room room;
    room.loggedIn("10.0.0.9", now - std::chrono::hours(23));
    room.loggedIn("10.0.0.8", now - std::chrono::hours(1));
    room.loggedIn("10.0.0.4", now - std::chrono::hours(25));  // too long ago to count
    const Room::Decision d = room.admit(places, k.open, k.waiting, k.newcomer, now);
    EXPECT_EQ(d.verdict, k.verdict);
    if (d.verdict == V::AdmitClosingOne) {
      EXPECT_EQ(d.closing, k.closing);
    }
  }
}

TEST(ServerDefence, ALogInRefusedIsLoggedWithItsAddressAndHeldBackLonger) {
  ServedFolder served;
  std::vector<std::chrono::steady_clock::duration> took;
  for (int i = 0; i < 3; ++i) {
    std::shared_ptr<xb::ServerLink> link;
    const auto started = std::chrono::steady_clock::now();
    xb::Status s = xb::ServerLink::connect("127.0.0.1", served.port(), "SYSDBA", "guess",
                                           std::chrono::seconds(20), &link);
    took.push_back(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(s.message().contains(QStringLiteral("사용자 또는 암호가 맞지 않습니다")))
        << s.message().toStdString();
  }
  // The third refusal is held back at least as the throttle says.
  EXPECT_GE(took[2], xb::served::LogInThrottle::kFirstWait * 4);
  const QString log = served.log();
  EXPECT_EQ(log.count(QStringLiteral("로그인 거절 127.0.0.1:")), 3) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("3번째"))) << log.toStdString();
  // The right password still gets in, and is logged with its address.
  ASSERT_TRUE(served.link());
  EXPECT_TRUE(served.log().contains(QStringLiteral("로그인 127.0.0.1:")))
      << served.log().toStdString();
}

TEST(ServerDefence, TheThrottleDoublesPerRefusalUpToItsLimitAndForgets) {
  using std::chrono::milliseconds;
  using xb::served::LogInThrottle;
  LogInThrottle throttle;
  const auto t0 = LogInThrottle::Clock::time_point() + std::chrono::hours(1);
  struct Step {
    const char* address;
    std::chrono::steady_clock::duration after;  // since t0
    milliseconds held;
  };
  const Step steps[] = {
      {"10.0.0.1", {}, milliseconds(250)},
      {"10.0.0.1", std::chrono::seconds(1), milliseconds(500)},
      {"10.0.0.2", std::chrono::seconds(1), milliseconds(250)},  // each address its own count
      {"10.0.0.1", std::chrono::seconds(2), milliseconds(1000)},
      {"10.0.0.1", std::chrono::seconds(3), milliseconds(2000)},
      {"10.0.0.1", std::chrono::seconds(4), milliseconds(4000)},
      {"10.0.0.1", std::chrono::seconds(5), milliseconds(8000)},
      {"10.0.0.1", std::chrono::seconds(6), milliseconds(10000)},
      {"10.0.0.1", std::chrono::seconds(7), milliseconds(10000)},
      {"10.0.0.1", std::chrono::minutes(20), milliseconds(250)},  // quiet long enough
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.address + std::string(" after ") +
                 std::to_string(std::chrono::duration_cast<std::chrono::seconds>(s.after).count()));
    EXPECT_EQ(throttle.refused(s.address, t0 + s.after), s.held);
  }
  throttle.accepted("10.0.0.2");
  EXPECT_EQ(throttle.refused("10.0.0.2", t0 + std::chrono::seconds(8)), milliseconds(250));
}

// Carries a connection both ways and keeps what the client sent.
class RecordingRelay {
 public:
  explicit RecordingRelay(int serverPort) : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    EXPECT_EQ(::bind(listener_.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(listener_.fd(), 1), 0);
    ::getsockname(listener_.fd(), reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, serverPort] { carry(serverPort); });
  }
  ~RecordingRelay() {
    ::shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
  }
  int port() const { return port_; }
  std::string sent() {
    std::lock_guard<std::mutex> hold(mutex_);
    return sent_;
  }

 private:
  void carry(int serverPort) {
    xb::served::Socket client(::accept(listener_.fd(), nullptr, nullptr));
    if (!client.isOpen()) return;
    RawClient server(serverPort);
    char buffer[4096];
    for (;;) {
      pollfd p[2] = {{client.fd(), POLLIN, 0}, {server.fd(), POLLIN, 0}};
      if (::poll(p, 2, 5000) <= 0) return;
      for (int i = 0; i < 2; ++i) {
        if (!p[i].revents) continue;
        const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        if (i == 0) {
          std::lock_guard<std::mutex> hold(mutex_);
          sent_.append(buffer, size_t(n));
        }
        ::send(p[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL);
      }
    }
  }

  xb::served::Socket listener_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string sent_;
};

TEST(ServerDefence, NoPasswordByteCrossesTheWireAndAnAnswerSeenOnceOpensNothing) {
  ServedFolder served;
  makeTable(served / "T.DBF");
  std::string sent;
  {
    RecordingRelay relay(served.port());
    std::shared_ptr<xb::ServerLink> link;
    XB_ASSERT_OK(xb::ServerLink::connect("127.0.0.1", relay.port(), "SYSDBA", servedtest::kPassword,
                                         std::chrono::seconds(5), &link));
    xb::Table t;
    XB_ASSERT_OK(t.openServed(link, served / "T.DBF"));
    link->close();
    sent = relay.sent();
  }
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.find(servedtest::kPassword), std::string::npos);
  // Not even a part of it: no run of 4 of its bytes.
  const std::string password = servedtest::kPassword;
  for (size_t i = 0; i + 4 <= password.size(); ++i)
    EXPECT_EQ(sent.find(password.substr(i, 4)), std::string::npos) << password.substr(i, 4);
  // What the client sent, sent again, is refused: the challenge is new.
  RawClient replay(served.port());
  replay.send(sent);
  std::optional<xb::served::Reply> challenge = replay.reply();
  ASSERT_TRUE(challenge && challenge->code == xb::StatusCode::Ok);
  std::optional<xb::served::Reply> logIn = replay.reply();
  ASSERT_TRUE(logIn.has_value());
  EXPECT_EQ(logIn->code, xb::StatusCode::InvalidArgument);
  EXPECT_TRUE(replay.closedByServer());
}

TEST(ServerDefence, ALogInSeenOnTheWireIsCheckedOnlyThroughTheSlowDerivation) {
  using xb::served::LogInKey;
  TempDir folder;
  const std::string password = "taxi2024";  // a weak one
  const std::string salt = "0123456789abcdef";
  xb::TableServerSettings settings;
  settings.folder = folder.path();
  settings.address = "127.0.0.1";
  settings.port = 0;
  settings.password = password;
  settings.logInSalt = salt;
  settings.log = [](const QString&) {};
  xb::TableServer server(settings, nullptr);
  XB_ASSERT_OK(server.start());
  // What one sees of a log-in on the network.
  RawClient client(server.port());
  client.send(request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)}));
  std::optional<xb::served::Reply> challenge = client.reply();
  ASSERT_TRUE(challenge && challenge->code == xb::StatusCode::Ok);
  EXPECT_EQ(challenge->salt, salt);
  EXPECT_EQ(challenge->rounds, xb::served::kLogInRounds);
  const std::string proof = xb::served::answerChallenge(password, *challenge, "SYSDBA");
  client.send(
      request(Op::LogIn, {int64_t(xb::kServerProtocolVersion), std::string("SYSDBA"), proof}));
  std::optional<xb::served::Reply> in = client.reply();
  ASSERT_TRUE(in && in->code == xb::StatusCode::Ok);

  // A guess checked with the password as the key, as a fast check would,
  // does not give the proof.
  QMessageAuthenticationCode fast(QCryptographicHash::Sha256, QByteArray::fromStdString(password));
  fast.addData(QByteArray("pelmor log-in\n"));
  fast.addData(QByteArray::fromStdString(challenge->bytes));
  fast.addData(QByteArray("SYSDBA"));
  EXPECT_NE(fast.result().toStdString(), proof);
  // Only the right password through the folder's salt and every round does.
  struct Guess {
    const char* name;
    std::string password, salt;
    int rounds;
    bool gives;
  };
  const Guess guesses[] = {
      {"the password, salt and rounds", password, salt, xb::served::kLogInRounds, true},
      {"a round fewer", password, salt, xb::served::kLogInRounds - 1, false},
      {"another folder's salt", password, "fedcba9876543210", xb::served::kLogInRounds, false},
      {"another password", "taxi2025", salt, xb::served::kLogInRounds, false},
  };
  for (const Guess& g : guesses) {
    SCOPED_TRACE(g.name);
    const LogInKey key = LogInKey::derive(g.password, g.salt, g.rounds);
    EXPECT_EQ(xb::served::logInProof(key, challenge->bytes, "SYSDBA") == proof, g.gives);
  }
  // What each guess costs: one derivation, against one HMAC of the fast check.
  using Clock = std::chrono::steady_clock;
  auto fastest = Clock::duration::max();
  const LogInKey known = LogInKey::derive(password, salt, xb::served::kLogInRounds);
  for (int i = 0; i < 200; ++i) {
    const auto began = Clock::now();
    (void)xb::served::logInProof(known, challenge->bytes, "SYSDBA");
    fastest = std::min(fastest, Clock::now() - began);
  }
  const auto began = Clock::now();
  (void)LogInKey::derive("guess", salt, xb::served::kLogInRounds);
  const auto derivation = Clock::now() - began;
  const auto us = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  };
  std::printf("one guess: derivation %lld us, the proof's HMAC alone %lld us\n",
              static_cast<long long>(us(derivation)), static_cast<long long>(us(fastest)));
  EXPECT_GT(derivation, fastest * 5000);
}

// A server (or one posing as the office's) asking fewer rounds than the
// program's own gets no proof: it would be cheaper to guess the password from.
TEST(ServerDefence, AClientGivesNoProofForFewerRoundsThanItsOwn) {
  TempDir folder;
  struct Case {
    int rounds;
    bool in;
  };
  const Case cases[] = {
      {xb::served::kFewestLogInRounds, false},
      {xb::served::kLogInRounds - 1, false},
      {xb::served::kLogInRounds, true},
  };
  xb::served::acceptLogInRoundsFrom(xb::served::kLogInRounds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rounds);
    xb::TableServerSettings settings;
    settings.folder = folder.path();
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.password = servedtest::kPassword;
    settings.logInRounds = c.rounds;
    QString log;
    settings.log = [&log](const QString& line) { log += line + QLatin1Char('\n'); };
    xb::TableServer server(settings, nullptr);
    XB_ASSERT_OK(server.start());
    std::shared_ptr<xb::ServerLink> link;
    const xb::Status s = xb::ServerLink::connect("127.0.0.1", server.port(), "SYSDBA",
                                                 servedtest::kPassword, std::chrono::seconds(5), &link);
    EXPECT_EQ(s.isOk(), c.in) << s.message().toStdString();
    server.stop();
    EXPECT_EQ(log.contains(QStringLiteral("로그인 127.0.0.1")), c.in) << log.toStdString();
  }
  xb::served::acceptLogInRoundsFrom(xb::served::kFewestLogInRounds);
}

TEST(ServerDefence, AFrameAnnouncedLargeHoldsOnlyWhatArrivedAndAllRequestsShareABound) {
  constexpr size_t kFirstPart = 64 * 1024;  // what a frame may take before its bytes come
  ServedFolder served(nullptr, limitsWith([](auto& l) { l.requestMemory = 4 * kFirstPart; }));
  makeTable(served / "T.DBF");
  // Three clients announce 64 MiB each and send five bytes.
  std::vector<std::unique_ptr<RawClient>> announcing;
  for (int i = 0; i < 3; ++i) {
    announcing.push_back(std::make_unique<RawClient>(served.port()));
    announcing.back()->logInRight();
    announcing.back()->send(xb::served::frameHeader(xb::served::kMaxFrameBytes) + "12345");
  }
  // Little was taken for them: a real client's work goes on.
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), served / "T.DBF"));
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(t.lock());
  XB_EXPECT_OK(t.setMemo("NOTE", std::string(1000, 'm')));
  XB_EXPECT_OK(t.commit());
  // A request that would take more than all may hold at once is refused
  // in words once its first part has come.
  RawClient large(served.port());
  large.logInRight();
  large.send(xb::served::frameHeader(1 << 20) + std::string(kFirstPart, 'x'));
  std::optional<xb::served::Reply> r = large.reply();
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->message.contains(QStringLiteral("메모리가 모자랍니다")))
      << r->message.toStdString();
  // Those who wait for their bytes hold no more than before.
  announcing.clear();
  XB_EXPECT_OK(t.goTop());
}

TEST(ServerDefence, RequestsHalfSentByOneClientTakeNoOneElsesRoomAndAreDroppedAfterTheLimit) {
  ServedFolder served(nullptr, limitsWith([](auto& l) {
                        l.requestMemory = 16u << 20;
                        l.requestMemoryPerAddress = 4u << 20;
                        l.frameWithin = std::chrono::milliseconds(1500);
                      }));
  makeTable(served / "T.DBF");
  // A logged-in client begins four large requests and sends part of each.
  std::vector<std::unique_ptr<RawClient>> stalled;
  for (int i = 0; i < 4; ++i) {
    stalled.push_back(std::make_unique<RawClient>(served.port(), "127.0.0.2"));
    stalled.back()->logInRight();
    stalled.back()->send(xb::served::frameHeader(xb::served::kMaxFrameBytes) +
                         std::string(6u << 20, 'x'));
  }
  // Two other PCs work meanwhile, large memos included.
  const std::string memo(1u << 20, 'm');
  xb::Status failed[2];
  std::thread pcs[2];
  for (int pc = 0; pc < 2; ++pc) {
    pcs[pc] = std::thread([&, pc] {
      xb::Table t;
      xb::Status s = t.openServed(served.link(), served / "T.DBF");
      for (int i = 0; i < 10 && s; ++i) {
        std::string back;
        s = t.goTop();
        if (s) s = t.lock();
        if (s) s = t.setMemo("NOTE", memo);
        if (s) s = t.commit();
        if (s) s = t.readMemo("NOTE", &back);
        if (s && back != memo)
          s = xb::Status::error(xb::StatusCode::Corrupt, QStringLiteral("memo"));
      }
      failed[pc] = s;
    });
  }
  for (std::thread& t : pcs) t.join();
  XB_EXPECT_OK(failed[0]);
  XB_EXPECT_OK(failed[1]);
  // The requests begun and never finished are dropped with their
  // connections (after the replies that asked for them again).
  for (auto& c : stalled) {
    while (c->reply()) {
    }
    EXPECT_TRUE(c->closedByServer());
  }
  EXPECT_TRUE(served.log().contains(QStringLiteral("요청이 1.5초 안에 다 오지 않음")))
      << served.log().toStdString();
}

TEST(ServerDefence, ARequestThatFindsNoMemoryIsSentAgainAndDoneOnceThereIs) {
  ServedFolder served(nullptr, limitsWith([](auto& l) {
                        l.requestMemory = 1u << 20;
                        l.frameWithin = std::chrono::milliseconds(1000);
                      }));
  makeTable(served / "T.DBF");
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), served / "T.DBF"));
  // Another client's request, begun and stalled, holds all there is.
  RawClient stalled(served.port(), "127.0.0.2");
  stalled.logInRight();
  stalled.send(xb::served::frameHeader(xb::served::kMaxFrameBytes) + std::string(600u << 10, 'x'));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // This PC's work waits for the memory on its connection, then is done.
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(t.lock());
  XB_ASSERT_OK(t.setString("NO", "2"));
  XB_ASSERT_OK(t.commit());
  while (stalled.reply()) {
  }
  EXPECT_TRUE(stalled.closedByServer());
  xb::Table again;
  XB_ASSERT_OK(again.open(served / "T.DBF"));
  XB_ASSERT_OK(again.goTop());
  EXPECT_EQ(again.getString("NO"), "2     ");
}

TEST(ServerDefence, AFrameReadGrowsAsItsBytesArrive) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  xb::served::Socket reading(ends[0]), writing(ends[1]);
  const std::string sent = xb::served::frameHeader(xb::served::kMaxFrameBytes) + "12345";
  ASSERT_EQ(::send(writing.fd(), sent.data(), sent.size(), 0), ssize_t(sent.size()));
  writing.close();
  xb::served::FrameMemory memory(1 << 20);
  xb::served::FrameShare share(&memory);
  std::string body;
  EXPECT_EQ(xb::served::readFrame(reading.fd(), xb::served::kMaxFrameBytes, std::chrono::seconds(5),
                                  &body, &share),
            xb::served::FrameRead::Closed);
  EXPECT_LE(body.capacity(), size_t(1 << 20));
  share.clear();
  EXPECT_TRUE(memory.take(1 << 20));  // all given back
}

// How one file of a table stands in the served folder.
enum class Placed { Copy, LinkOut, DanglingLink, SecondNameOut, Missing };

void place(const std::filesystem::path& outside, const std::filesystem::path& here, Placed how) {
  namespace fs = std::filesystem;
  switch (how) {
    case Placed::Copy:
      fs::copy_file(outside, here);
      break;
    case Placed::LinkOut:
      fs::create_symlink(outside, here);
      break;
    case Placed::DanglingLink:
      fs::create_symlink(outside.parent_path() / "NEW.NSX", here);
      break;
    case Placed::SecondNameOut:
      fs::create_hard_link(outside, here);
      break;
    case Placed::Missing:
      break;
  }
}

TEST(ServerDefence, TheFilesOfATableLinkedOutOfTheFolderAreNotOpened) {
  ServedFolder served;
  TempDir outside;
  makeTable(outside / "OUT.DBF");
  const std::string memoBefore = contentsOf(outside / "OUT.SMT");
  struct Case {
    const char* name;
    Placed dbf, smt, nsx;
    const char* nsxName;  // the index's name, in the case it is found in
  };
  const Case cases[] = {
      {"its memo a link out", Placed::Copy, Placed::LinkOut, Placed::Copy, ".NSX"},
      {"its index a link out", Placed::Copy, Placed::Copy, Placed::LinkOut, ".nsx"},
      {"a dangling link where its index would be made", Placed::Copy, Placed::Copy,
       Placed::DanglingLink, ".NSX"},
      {"its memo a second name of a file outside", Placed::Copy, Placed::SecondNameOut,
       Placed::Missing, ".NSX"},
      {"the table itself a second name of a file outside", Placed::SecondNameOut, Placed::Missing,
       Placed::Missing, ".NSX"},
  };
  auto link = served.link();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string stem = "M" + std::to_string(i);
    place(outside / "OUT.DBF", served / (stem + ".DBF"), c.dbf);
    place(outside / "OUT.SMT", served / (stem + ".SMT"), c.smt);
    place(outside / "OUT.NSX", served / (stem + c.nsxName), c.nsx);
    xb::Table t;
    xb::Status s = t.openServed(link, served / (stem + ".DBF"));
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("자료 폴더 밖의 파일")))
        << s.message().toStdString();
  }
  EXPECT_EQ(contentsOf(outside / "OUT.SMT"), memoBefore);
  EXPECT_FALSE(std::filesystem::exists(outside / "NEW.NSX"));
  // Two names both in the folder lead nowhere else: the table opens and works.
  makeTable(served / "IN.DBF");
  std::filesystem::create_hard_link(served / "IN.DBF", served / "INCOPY.DBF");
  xb::Table t;
  XB_ASSERT_OK(t.openServed(link, served / "IN.DBF"));
  XB_ASSERT_OK(t.goTop());
  XB_ASSERT_OK(t.lock());
  XB_EXPECT_OK(t.setMemo("NOTE", "changed"));
  XB_EXPECT_OK(t.commit());
}

TEST(ServerDefence, TablesOneConnectionHoldsOpenAreCapped) {
  ServedFolder served(nullptr, limitsWith([](auto& l) { l.cursorsPerConnection = 3; }));
  makeTable(served / "T.DBF");
  auto link = served.link();
  std::vector<xb::Table> tables(4);
  for (int i = 0; i < 3; ++i) XB_ASSERT_OK(tables[size_t(i)].openServed(link, served / "T.DBF"));
  xb::Status s = tables[3].openServed(link, served / "T.DBF");
  EXPECT_FALSE(s.isOk());
  EXPECT_TRUE(s.message().contains(QStringLiteral("테이블이 너무 많습니다 (3개)")))
      << s.message().toStdString();
  // Another PC is not held to this one's count; a table closed makes room.
  xb::Table other;
  XB_EXPECT_OK(other.openServed(served.link(), served / "T.DBF"));
  tables[0].close();
  XB_EXPECT_OK(tables[3].openServed(link, served / "T.DBF"));
}

TEST(ServerDefence, AConnectionIsLoggedWithItsAddressUserAndWhyItEnded) {
  ServedFolder served;
  served.link()->close();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!served.log().contains(QStringLiteral("연결 끝")) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const QString log = served.log();
  EXPECT_TRUE(log.contains(QStringLiteral("로그인 127.0.0.1:"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral(
      "연결 끝 127\\.0\\.0\\.1:\\d+ \\(사용자 SYSDBA, \\d+초 동안\\): 클라이언트가 연결을 끊음"))))
      << log.toStdString();
}

// The address space the process uses now, from /proc.
rlim_t addressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return rlim_t(std::stoull(line.substr(7))) * 1024;
  return 0;
}

TEST(ServerDefence, AConnectionWhoseThreadCannotStartIsRefusedAndTheServerGoesOn) {
  TempDir folder;
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    xb::TableServerSettings settings;
    settings.folder = folder.path();
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.password = servedtest::kPassword;
    settings.log = [](const QString&) {};
    xb::TableServer server(settings, nullptr);
    int port = server.start() ? server.port() : 0;
    // Room for a few connections' threads, not for forty.
    const rlim_t room = addressSpaceInUse() + (rlim_t(120) << 20);
    const rlimit tight{room, room};
    ::setrlimit(RLIMIT_AS, &tight);
    (void)!::write(report[1], &port, sizeof port);
    ::pause();
    _exit(0);
  }
  ::close(report[1]);
  int port = 0;
  ASSERT_EQ(::read(report[0], &port, sizeof port), ssize_t(sizeof port));
  ::close(report[0]);
  ASSERT_NE(port, 0);
  {
    std::vector<std::unique_ptr<RawClient>> many;
    for (int i = 0; i < 40; ++i) {
      many.push_back(std::make_unique<RawClient>(port));
      many.back()->send(request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)}));
    }
    int answered = 0;
    for (auto& c : many) answered += c->reply().has_value() ? 1 : 0;
    EXPECT_LT(answered, 40);  // some were refused: the limit did bite
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the server ended";
  }
  // Once they have gone, a real client gets in.
  std::shared_ptr<xb::ServerLink> link;
  xb::Status s;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    s = xb::ServerLink::connect("127.0.0.1", port, "SYSDBA", servedtest::kPassword,
                                std::chrono::seconds(5), &link);
  } while (!s && std::chrono::steady_clock::now() < until &&
           (std::this_thread::sleep_for(std::chrono::milliseconds(100)), true));
  XB_EXPECT_OK(s);
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the server ended";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(ServerDefence, AKoreanTableNameIsToldInKorean) {
  ServedFolder served;
  const std::string name = cp949::fromUtf8Lossy("고객") + ".DBF";
  xb::Table t;
  xb::Status s = t.openServed(served.link(), served / name);
  EXPECT_FALSE(s.isOk());
  EXPECT_TRUE(s.message().contains(QStringLiteral("고객.DBF"))) << s.message().toStdString();
  EXPECT_FALSE(s.message().contains(QChar(0xFFFD))) << s.message().toStdString();
}

// Links placed in the served folder by anyone who may write it, to make the
// server write a file outside: at the names the engine builds replacements
// under, and swapped in while the server opens a table.
// Through a fresh connection the server still opens and reads the table.
void serverGoesOn(const ServedFolder& served, const std::filesystem::path& dbf) {
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), dbf));
  XB_EXPECT_OK(t.goTop());
}

TEST(ServerDefence, ALinkAtANameTheEngineBuildsUnderIsNotFollowed) {
  ServedFolder served;
  TempDir outside;
  const std::filesystem::path victim = outside / "VICTIM";
  std::ofstream(victim, std::ios::binary) << std::string(4096, 'v');
  const std::string before = contentsOf(victim);
  const std::filesystem::path dbf = served / "T.DBF";
  makeTable(dbf);
  // The names a replacement was built under: known to anyone, the server's
  // process number being no secret.
  const std::string pid = std::to_string(::getpid());
  const std::filesystem::path guessed[] = {served / ("T.DBF.tmp" + pid), served / ("T.NSX.tmp" + pid),
                              served / "T.SMT.new"};
  struct Case {
    const char* name;
    std::function<xb::Status(xb::Table&)> run;
  };
  const Case cases[] = {
      {"a tag made", [](xb::Table& t) { return t.indexTag({"N2", "NO", "", true, false}); }},
      {"an index made anew",
       [&](xb::Table& t) {
         t.close();
         std::filesystem::remove(served / "T.NSX");
         xb::Status s = t.openServed(served.link(), dbf, xb::OpenMode::Exclusive);
         return s ? t.indexTag({"NO", "NO", "", false, false}) : s;
       }},
      {"a pack", [](xb::Table& t) { return t.pack(); }},
      {"a zap", [](xb::Table& t) { return t.zap(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::filesystem::path& name : guessed) {
      std::filesystem::remove(name);
      std::filesystem::create_symlink(victim, name);
    }
    xb::Table t;
    XB_ASSERT_OK(t.openServed(served.link(), dbf, xb::OpenMode::Exclusive));
    (void)c.run(t);
    t.close();
    EXPECT_TRUE(contentsOf(victim) == before) << "the file outside was written";
    serverGoesOn(served, dbf);
  }
}

TEST(ServerDefence, ALinkSwappedInWhileTheServerOpensTheTableLeadsNowhere) {
  ServedFolder served;
  TempDir outside;
  const std::filesystem::path dbf = served / "T.DBF";
  makeTable(dbf);
  // Outside, a copy of the table: its memo and index in the folder fit it.
  std::filesystem::copy_file(dbf, outside / "OUT.DBF");
  const std::string before = contentsOf(outside / "OUT.DBF");
  // A second name of the table in the folder, to swap the table back in.
  std::filesystem::create_hard_link(dbf, served / "T.KEEP");
  std::atomic<bool> stop{false};
  std::thread swapping([&] {
    std::error_code ec;
    while (!stop) {
      std::filesystem::create_symlink(outside / "OUT.DBF", served / "L", ec);
      std::filesystem::rename(served / "L", dbf, ec);
      std::filesystem::create_hard_link(served / "T.KEEP", served / "R", ec);
      std::filesystem::rename(served / "R", dbf, ec);
    }
  });
  int written = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto link = served.link();
  while (std::chrono::steady_clock::now() < until) {
    xb::Table t;
    xb::Status s = t.openServed(link, dbf);
    if (s) s = t.goTop();
    if (s) s = t.lock();
    if (s) s = t.setString("NO", std::to_string(written % 1000));
    if (s) s = t.commit();
    if (s) ++written;
  }
  stop = true;
  swapping.join();
  EXPECT_TRUE(contentsOf(outside / "OUT.DBF") == before) << "the file outside was written";
  std::filesystem::rename(served / "T.KEEP", dbf);
  serverGoesOn(served, dbf);
}

TEST(ServerDefence, ALinkPlacedUnderAnOpenCursorLeadsNowhere) {
  ServedFolder served;
  TempDir outside;
  const std::filesystem::path dbf = served / "T.DBF";
  makeTable(dbf);
  xb::Table t;
  XB_ASSERT_OK(t.openServed(served.link(), dbf));
  // Outside, a copy of the index that fits the table; the index itself is
  // put aside and a link to the copy placed at its name, the cursor open.
  std::filesystem::copy_file(served / "T.NSX", outside / "OUT.NSX");
  const std::string before = contentsOf(outside / "OUT.NSX");
  std::filesystem::rename(served / "T.NSX", served / "T.KEEP");
  std::filesystem::create_symlink(outside / "OUT.NSX", served / "T.NSX");
  // Adding a row writes the index, which the cursor finds gone from its name.
  xb::Status s = t.appendBlank();
  if (s) s = t.setString("NO", "2");
  if (s) s = t.commit();
  EXPECT_FALSE(s.isOk()) << "a row went into the index outside";
  t.close();
  EXPECT_TRUE(contentsOf(outside / "OUT.NSX") == before) << "the file outside was written";
  std::filesystem::remove(served / "T.NSX");
  std::filesystem::rename(served / "T.KEEP", served / "T.NSX");
  serverGoesOn(served, dbf);
}

}  // namespace

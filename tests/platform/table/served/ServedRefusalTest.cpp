// What the table server refuses, and what happens to connections that end:
// a bad request closes only its own connection, a dropped client's locks
// go at once, and a server that went away is told at the next call.
#include <gtest/gtest.h>

#include "RawClient.h"
#include "ServedFixture.h"
#include "platform/table/served/Protocol.h"
#include "platform/table/served/ServedSession.h"
#include "platform/table/served/Socket.h"
#include "table/TableFixture.h"

namespace servedrefusaltest {

using servedtest::frame;
using servedtest::RawClient;
using servedtest::request;
using servedtest::ServedFolder;
using xb::served::Op;

using servedtest::kTrips;

void makeShortTrips(const std::filesystem::path& path, int rows) {
  std::vector<tabletest::Trip> trips;
  for (int i = 1; i <= rows; ++i) trips.push_back({tabletest::tripNumber(i), "d", "t", "D", i, ""});
  tabletest::makeTrips(path, {{"NO", "NO", "", false, false}}, trips);
}

// A log-in as an older program sends it, the password in clear.
std::string oldLogIn() {
  return request(Op::LogIn,
                 {int64_t(1), std::string("SYSDBA"), std::string(servedtest::kPassword)});
}

class ServedRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTimeout_ = xb::lockTimeout();
    makeShortTrips(served_ / kTrips, 20);
  }
  void TearDown() override { xb::setLockTimeout(oldTimeout_); }

  ServedFolder served_;
  std::chrono::milliseconds oldTimeout_{};
};

TEST_F(ServedRefusalTest, EachBadRequestIsRefusedOnItsOwnConnection) {
  // A client already at work keeps working through every refusal below.
  xb::Table working;
  XB_ASSERT_OK(working.openServed(served_.link(), served_ / kTrips));

  std::string oversized = xb::served::frameHeader(1u << 20) + std::string(64, 'x');
  std::string truncated = oldLogIn().substr(0, 9);
  const std::string challenge = request(Op::Challenge, {int64_t(xb::kServerProtocolVersion)});
  const std::string inClear =
      request(Op::LogIn, {int64_t(xb::kServerProtocolVersion), std::string("SYSDBA"),
                          std::string(servedtest::kPassword)});
  enum class First { Nothing, WrongPassword, WrongUser, LogIn };
  struct Case {
    const char* name;
    First first;
    std::vector<std::string> sent;  // after which the connection must close
    const char* told;               // the refusal's words; "" none sent
  };
  const Case cases[] = {
      {"wrong password", First::WrongPassword, {}, "사용자 또는 암호가 맞지 않습니다"},
      {"wrong user", First::WrongUser, {}, "사용자 또는 암호가 맞지 않습니다"},
      {"the password in clear",
       First::Nothing,
       {challenge, inClear},
       "사용자 또는 암호가 맞지 않습니다"},
      {"a log-in without a challenge",
       First::Nothing,
       {inClear},
       "사용자 또는 암호가 맞지 않습니다"},
      {"an older program", First::Nothing, {oldLogIn()}, "통신 규약 판이 다릅니다"},
      {"a challenge of another version",
       First::Nothing,
       {request(Op::Challenge, {int64_t(1)})},
       "통신 규약 판이 다릅니다"},
      {"work before log-in", First::Nothing, {request(Op::GoTop, {}, 1)}, "로그인하지 않았습니다"},
      {"a challenge after log-in", First::LogIn, {challenge}, "이미 로그인한 연결입니다"},
      {"unknown operation",
       First::LogIn,
       {frame(QByteArray::fromHex("8318630000"))},
       "잘못된 요청입니다"},
      {"a missing argument", First::LogIn, {request(Op::LogIn, {int64_t(1)})}, "잘못된 요청입니다"},
      {"an argument of another kind",
       First::LogIn,
       {frame(QByteArray::fromHex("860200006341424340f4"))},
       "잘못된 요청입니다"},
      {"not CBOR", First::LogIn, {frame("\xff\xff\xff")}, "잘못된 요청입니다"},
      {"a lock wait below zero",
       First::LogIn,
       {request(Op::SetLockWait, {int64_t(-1)})},
       "잘못된 요청입니다"},
      {"a lock wait over ten minutes",
       First::LogIn,
       {request(Op::SetLockWait, {int64_t(600001)})},
       "잘못된 요청입니다"},
      {"bytes after the body",
       First::LogIn,
       {frame(xb::served::encodeRequest({Op::GoTop, 1, 0, {}}) + "x")},
       "잘못된 요청입니다"},
      {"oversized frame", First::Nothing, {oversized}, "요청이 너무 큽니다"},
      {"oversized before log-in",
       First::Nothing,
       {xb::served::frameHeader(5000)},
       "요청이 너무 큽니다"},
      {"truncated frame", First::Nothing, {truncated}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(served_.port());
    if (c.first == First::LogIn) client.logInRight();
    if (c.first == First::WrongPassword) client.logIn("guess");
    if (c.first == First::WrongUser) client.logIn(servedtest::kPassword, "ADMIN");
    for (const std::string& bytes : c.sent) client.send(bytes);
    if (std::string(c.name) == "truncated frame") client.endWriting();
    std::optional<xb::served::Reply> r = client.reply();
    if (r && r->code == xb::StatusCode::Ok) r = client.reply();  // the challenge's
    if (*c.told) {
      ASSERT_TRUE(r.has_value());
      EXPECT_NE(r->code, xb::StatusCode::Ok);
      EXPECT_TRUE(r->message.contains(QString::fromUtf8(c.told))) << r->message.toStdString();
    }
    EXPECT_TRUE(client.closedByServer());
    XB_EXPECT_OK(working.skip(1));
    EXPECT_FALSE(working.eof());
  }
}

TEST_F(ServedRefusalTest, OnlyTablesOfTheFolderOpenAndARefusalKeepsTheConnection) {
  std::filesystem::create_directories(served_ / "SUB");
  makeShortTrips(served_ / "SUB" / kTrips, 3);
  writeFile(served_ / "NOTES.TXT", "x");
  std::filesystem::create_symlink(served_ / "SUB" / kTrips, served_ / "LINKED.DBF");
  auto link = served_.link();
  struct Case {
    std::string name;
    xb::StatusCode code;
  };
  const Case cases[] = {
      {"SUB/TRIPS.DBF", xb::StatusCode::InvalidArgument},
      {"../TRIPS.DBF", xb::StatusCode::InvalidArgument},
      {"..", xb::StatusCode::InvalidArgument},
      {"SUB\\TRIPS.DBF", xb::StatusCode::InvalidArgument},
      {"NOTES.TXT", xb::StatusCode::InvalidArgument},
      {"MISSING.DBF", xb::StatusCode::NotFound},
      {"LINKED.DBF", xb::StatusCode::NotFound},
      {"SUB", xb::StatusCode::InvalidArgument},
  };
  xb::Table t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path dbf;
    xb::Status s = xb::ServedSession::tablePath(served_.folder(), "PELMOR", c.name, &dbf);
    EXPECT_EQ(s.code(), c.code) << s.message().toStdString();
    EXPECT_FALSE(s.message().isEmpty());
  }
  // Through the link: the refusal is told and the link goes on.
  xb::Status s = t.openServed(link, "SUB/../MISSING.DBF");
  EXPECT_EQ(s.code(), xb::StatusCode::NotFound) << s.message().toStdString();
  XB_ASSERT_OK(t.openServed(link, served_ / kTrips));
  EXPECT_EQ(t.recCount(), 20u);
  std::filesystem::path dbf;
  EXPECT_EQ(xb::ServedSession::tablePath(served_.folder(), "OTHER", kTrips, &dbf).code(),
            xb::StatusCode::NotFound);
  XB_EXPECT_OK(xb::ServedSession::tablePath(served_.folder(), "pelmor", kTrips, &dbf));
  EXPECT_EQ(dbf, served_ / kTrips);
}

TEST_F(ServedRefusalTest, ADroppedClientsLocksGoAtOnce) {
  xb::setLockTimeout(std::chrono::seconds(3));
  xb::Table waiter;
  XB_ASSERT_OK(waiter.openServed(served_.link(), served_ / kTrips));
  XB_ASSERT_OK(waiter.goTo(5));

  // One client holds row 5 through an orderly link, another the table
  // lock on a connection that is reset.
  {
    RawClient crashed(served_.port());
    crashed.logInRight();
    crashed.send(request(Op::Open, {std::string("PELMOR"), std::string(kTrips), false}));
    crashed.send(request(Op::LockTable, {}, 1));
    for (int i = 0; i < 2; ++i) {
      auto r = crashed.reply();
      ASSERT_TRUE(r && r->code == xb::StatusCode::Ok) << i;
    }
    auto started = std::chrono::steady_clock::now();
    xb::setLockTimeout(std::chrono::milliseconds(100));
    EXPECT_EQ(waiter.lock().code(), xb::StatusCode::LockBusy);
    xb::setLockTimeout(std::chrono::seconds(3));
    crashed.reset();
    started = std::chrono::steady_clock::now();
    XB_EXPECT_OK(waiter.lock());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    XB_EXPECT_OK(waiter.unlock());
  }
  auto link = served_.link();
  xb::Table holder;
  XB_ASSERT_OK(holder.openServed(link, served_ / kTrips));
  XB_ASSERT_OK(holder.goTo(5));
  XB_ASSERT_OK(holder.lock());
  link->close();
  const auto started = std::chrono::steady_clock::now();
  XB_EXPECT_OK(waiter.lock());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(ServedRefusalTest, AServerRestartIsToldAtTheNextCall) {
  auto link = served_.link();
  xb::Table t;
  XB_ASSERT_OK(t.openServed(link, served_ / kTrips));
  XB_ASSERT_OK(t.goTo(3));
  served_.stop();
  served_.start();
  const char* lost = "데이타베이스 서버와의 연결이 끊어졌습니다.";
  for (auto call : {+[](xb::Table& x) { return x.skip(1); }, +[](xb::Table& x) { return x.lock(); },
                    +[](xb::Table& x) { return x.goTop(); }}) {
    xb::Status s = call(t);
    EXPECT_EQ(s.code(), xb::StatusCode::IoError);
    EXPECT_TRUE(s.message().startsWith(QString::fromUtf8(lost))) << s.message().toStdString();
    EXPECT_TRUE(s.message().endsWith(QStringLiteral("(TRIPS.DBF)"))) << s.message().toStdString();
  }
  EXPECT_EQ(t.recNo(), 3u);  // the last row read stays readable
  EXPECT_EQ(t.getInt("FARE"), 3);
  EXPECT_FALSE(link->isOpen());
  t.close();
  // A new link reaches the restarted server.
  XB_ASSERT_OK(t.openServed(served_.link(), served_ / kTrips));
  EXPECT_EQ(t.recCount(), 20u);
}

TEST_F(ServedRefusalTest, ConnectingIsRefusedInKorean) {
  std::shared_ptr<xb::ServerLink> link;
  xb::Status s = xb::ServerLink::connect("127.0.0.1", served_.port(), "SYSDBA", "guess",
                                         std::chrono::seconds(2), &link);
  EXPECT_FALSE(link);
  EXPECT_TRUE(s.message().contains(QStringLiteral("암호가 맞지 않습니다"))) << s.message().toStdString();
  served_.stop();
  s = xb::ServerLink::connect("127.0.0.1", served_.port(), "SYSDBA", servedtest::kPassword,
                              std::chrono::seconds(2), &link);
  EXPECT_EQ(s.code(), xb::StatusCode::IoError);
  EXPECT_TRUE(s.message().startsWith(QStringLiteral("데이타베이스 서버(127.0.0.1:"))) << s.message().toStdString();
}

}  // namespace servedrefusaltest

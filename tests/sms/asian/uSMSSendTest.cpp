// The TCP sender window against the loopback fake service: login codes,
// runs, refusals, a server closing mid-run, a stop, the keep-alive, the
// direct mode's Sent, the test message.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <map>
#include <sstream>

#include "FakeAsianServer.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "ThreadedAsianPeer.h"
#include "platform/table/Table.h"
#include "sms/asian/uSMSSend.h"
#include "sms/asian/xDataProcess.h"

namespace {

using namespace std::string_literals;

struct SMSSendTest : ::testing::Test {
  TempDir dir;
  FakeAsianServer server;
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  xb::Table table;

  void SetUp() override {
    context = senderContext(dir, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    server.configure(dir / "LOG", "[Member]\r\nSMSID=Office\r\nSMSPASS=Secret\r\n");
  }

  void fill(int rows) {
    ASSERT_TRUE(xb::createTable(dir / "R.DBF", {{"NAME", 'C', 10}, {"TEL", 'C', 14}}, 3).isOk());
    ASSERT_TRUE(table.open(dir / "R.DBF").isOk());
    for (int i = 0; i < rows; ++i)
      addRow(table,
             {{"NAME", "N" + std::to_string(i)}, {"TEL", "0101000" + std::to_string(1000 + i)}});
  }

  // A list long enough that a run lasts over many event-loop turns, and an
  // account that pays for it.
  void fillLongRun() {
    fill(5000);
    server.loginReply = std::string(
                            "ci\x03"
                            "0\x03n\x03t\x03"
                            "c\x03"
                            "e\x03x\x03") +
                        "99999\x03";
  }

  std::unique_ptr<TFormSMSSend> openList() {
    auto window = std::make_unique<TFormSMSSend>(*context);
    window->DataSet = &table;
    window->NameField = "NAME";
    window->PhoneField = "TEL";
    window->InitialMessage = cp("[[성명]]님 안녕하세요");
    window->show();
    return window;
  }
  static bool loggedIn(const TFormSMSSend& window) {
    return QTest::qWaitFor([&] { return window.sendButton()->isEnabled(); }, 5000);
  }
};

TEST_F(SMSSendTest, LoginCodesAndTheirMessages) {
  struct Case {
    char code;
    QString message;
  };
  const Case cases[] = {
      {'1', QStringLiteral("2027.12.31일자로 계약기간이 종료되었습니다.")},
      {'2', QStringLiteral("[남은건수]가 없습니다.")},
      {'3', QStringLiteral("회원ID및 비밀번호가 틀립니다.")},
      {'4', QStringLiteral("Office 회원ID는 사용중 입니다.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    server.loginReply = "ci\x03"s + c.code +
                        "\x03n\x03t\x03"
                        "c\x03"
                        "e\x03"
                        "2027.12.31\x03"
                        "5\x03";
    auto window = std::make_unique<TFormSMSSend>(*context);
    window->DirectMode = true;
    window->RecipientPhone = "01012345678";
    const size_t before = boxes.shown().size();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() > before; }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(boxes.shown().size(), before + 1) << "no close message follows a refused login";
    EXPECT_TRUE(boxes.shown().back().text.startsWith(c.message))
        << boxes.shown().back().text.toStdString();
    EXPECT_TRUE(window->connectButton()->isEnabled());
    EXPECT_FALSE(window->sendButton()->isEnabled());
    EXPECT_EQ(window->passwordBox()->text(), QStringLiteral("Secret"));
    window->reject();
  }
  EXPECT_EQ(server.lines.front(),
            "CI\x03"
            "3\x03office\x03secret\x03");
}

TEST_F(SMSSendTest, LoginFillsTheAccountAndABlankCallback) {
  fill(1);
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  EXPECT_EQ(window->remainingLabel()->text(), QStringLiteral("1,000"));
  EXPECT_EQ(window->callbackBox()->text(), QStringLiteral("0212345678"));
  EXPECT_EQ(window->counterLabel()->text(), QStringLiteral(" 전송 대상 : 1"));
}

TEST_F(SMSSendTest, ARunSendsOneMessagePerNumberInOrder) {
  fill(3);
  addRow(table, {{"NAME", "DUP"}, {"TEL", "010-1000-1000"}});  // the first row's number
  addRow(table, {{"NAME", "SHORT"}, {"TEL", "123456"}});
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  window->callbackBox()->setText(QStringLiteral("02-555-1234"));
  // 100 bytes: the message is cut to 80 and a blank.
  window->memo()->setPlainText(QString(10, QChar(u'가')) + QString(80, QChar('x')));
  window->SendBtnClick();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.sends().size() == 3 && !window->sending(); }, 5000));
  const std::string text = cp("가가가가가가가가가가") + std::string(60, 'x') + " ";
  EXPECT_EQ(server.sends(), (std::vector<std::string>{"S1\x03"
                                                      "01010001000\x03"
                                                      "025551234\x03" +
                                                          text + "\x03",
                                                      "S1\x03"
                                                      "01010001001\x03"
                                                      "025551234\x03" +
                                                          text + "\x03",
                                                      "S1\x03"
                                                      "01010001002\x03"
                                                      "025551234\x03" +
                                                          text + "\x03"}));
  EXPECT_EQ(boxes.texts().back(),
            QStringLiteral("전달완료!\r\n3건을 통신망으로 넘겼습니다(문자 서비스의 수신 확인은 "
                           "없습니다).\r\n문자메세지를 이용해 주셔서 감사합니다.\r\n(주)아시안소프트"));
  EXPECT_EQ(window->remainingLabel()->text(), QStringLiteral("997"));
  EXPECT_FALSE(window->Sent);
}

TEST_F(SMSSendTest, RefusalsSendNothing) {
  fill(3);
  struct Case {
    const char* what;
    std::string login;
    QString message;
    QString prefix;
  };
  const std::vector<Case> cases = {
      {"two left for three",
       "ci\x03"
       "0\x03n\x03t\x03"
       "c\x03"
       "e\x03x\x03"
       "2\x03",
       "hello",
       QStringLiteral("문자메세지 남은건수가 부족합니다\r\r남은건수   : 2\r\r발송할건수 : 3")},
      {"empty message", server.loginReply, "",
       QStringLiteral("보낼 메세지가 없습니다. 확인 요망.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.loginReply = c.login;
    auto window = openList();
    ASSERT_TRUE(loggedIn(*window));
    window->memo()->setPlainText(c.message);
    window->SendBtnClick();
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts().back(), c.prefix);
    EXPECT_TRUE(server.sends().empty());
    window->reject();
  }
  table.close();
  auto empty = std::make_unique<TFormSMSSend>(*context);
  empty->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return empty->testButton()->isEnabled(); }, 5000));
  empty->sendButton()->setEnabled(true);
  empty->SendBtnClick();
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("발송할 고객자료가 없습니다"));
}

// The send log's recipient lines: (outcome word, phone) in list order.
std::vector<std::pair<std::string, std::string>> logLines(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::string>> out;
  std::stringstream text(readFile(file));
  std::string line;
  std::getline(text, line);  // the count, the callback and the message
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    const size_t tab2 = line.find('\t', tab + 1);
    if (tab == std::string::npos || tab2 == std::string::npos) {
      ADD_FAILURE() << "not a recipient line: " << line;
      continue;
    }
    out.emplace_back(line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1));
  }
  return out;
}

std::string phoneOf(const std::string& s1Line) {
  return s1Line.substr(3, s1Line.find('\x03', 3) - 3);
}

// The service drops the connection after about 300 messages: the count told
// is what the service acknowledged, it is told once, and the log lists every
// recipient: those acknowledged as sent, the few written whose arrival was
// never acknowledged as unconfirmed, the rest as not sent.
TEST_F(SMSSendTest, AServerClosingMidRunTellsOnceWhatWentOutAndLogsTheRest) {
  fillLongRun();
  server.closeAfterSends = 300;
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  const qsizetype before = boxes.texts().size();
  window->SendBtnClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->sending(); }, 20000));
  QTest::qWait(100);  // a late close or error must tell nothing more
  const size_t received = server.sends().size();
  ASSERT_GE(received, 300u);
  ASSERT_EQ(boxes.texts().size(), before + 1) << boxes.texts().join("|").toStdString();
  EXPECT_FALSE(window->sendButton()->isEnabled());
  EXPECT_TRUE(window->connectButton()->isEnabled());

  ASSERT_FALSE(window->sendLog().empty());
  EXPECT_EQ(window->sendLog().parent_path(), dir / "DATA" / "LOG");
  const auto logged = logLines(window->sendLog());
  ASSERT_EQ(logged.size(), 5000u);
  size_t sent = 0, unconfirmed = 0;
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i].second, "0101000" + std::to_string(1000 + i)) << i;
    const std::string& word = logged[i].first;
    // In list order: handed over, then unconfirmed, then not sent.
    if (word == cp("전달")) {
      EXPECT_EQ(unconfirmed, 0u) << i;
      EXPECT_EQ(i, sent);
      ++sent;
    } else if (word == cp("확인안됨")) {
      ++unconfirmed;
      EXPECT_EQ(i, sent + unconfirmed - 1);
    } else {
      EXPECT_EQ(word, cp("미발송")) << i;
    }
  }
  // Nothing counted that the service did not receive; whatever it received
  // beyond the count is among the unconfirmed.
  EXPECT_LE(sent, received);
  EXPECT_LE(received, sent + unconfirmed);
  EXPECT_LE(unconfirmed, 64u);
  for (size_t i = 0; i < received; ++i) EXPECT_EQ(phoneOf(server.sends()[i]), logged[i].second);
  const std::string count = std::to_string(sent) + cp("건 ");
  EXPECT_EQ(readFile(window->sendLog()).substr(0, count.size()), count);
  const QString told = boxes.texts().back();
  EXPECT_TRUE(told.contains(QStringLiteral("%1건 전달 후 중단되었습니다").arg(sent)))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("발송하지 못한 %1건").arg(5000 - sent - unconfirmed)))
      << told.toStdString();
  if (unconfirmed > 0) {
    EXPECT_TRUE(told.contains(QStringLiteral("%1건은 도착이 확인되지 않았습니다").arg(unconfirmed)));
  }
}

// Runs against a service on a thread of its own; the run's send log and
// the one box it told.
struct PeerRun {
  std::vector<std::pair<std::string, std::string>> logged;
  std::vector<std::string> received;
  QString told;
  std::string logFile;
  size_t sent = 0, unconfirmed = 0, notSent = 0;
};

struct SMSSendPeerTest : SMSSendTest {
  PeerRun run(ThreadedAsianPeer& peer, std::chrono::milliseconds stallLimit) {
    writeFile(dir / "LOG" / "SLUSER.INI",
              "[SMS1]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(peer.port()) +
                  "\r\n[Member]\r\nSMSID=Office\r\nSMSPASS=Secret\r\n");
    PeerRun out;
    auto window = openList();
    window->setStallLimit(stallLimit);
    if (!loggedIn(*window)) {
      ADD_FAILURE() << "no login";
      return out;
    }
    const qsizetype before = boxes.texts().size();
    window->SendBtnClick();
    if (!QTest::qWaitFor([&] { return !window->sending(); }, 60000)) {
      ADD_FAILURE() << "the run never ended";
      return out;
    }
    QTest::qWait(50);  // a late close or error must tell nothing more
    EXPECT_EQ(boxes.texts().size(), before + 1) << boxes.texts().join("|").toStdString();
    out.told = boxes.texts().back();
    out.received = peer.sends();
    out.logged = logLines(window->sendLog());
    out.logFile = window->sendLog().string();
    for (const auto& [word, phone] : out.logged) {
      if (word == cp("전달")) ++out.sent;
      else if (word == cp("확인안됨")) ++out.unconfirmed;
      else if (word == cp("미발송")) ++out.notSent;
      else ADD_FAILURE() << word;
    }
    // What the service read was logged as sent or unconfirmed, never as
    // not sent, so sending the rest again reaches nobody twice.
    std::map<std::string, std::string> byPhone(out.logged.begin(), out.logged.end());
    for (const std::string& line : out.received)
      EXPECT_NE(byPhone[phoneOf(line)], cp("미발송")) << phoneOf(line);
    EXPECT_LE(out.received.size(), out.sent + out.unconfirmed);
    EXPECT_TRUE(window->connectButton()->isEnabled());
    EXPECT_FALSE(window->sendButton()->isEnabled());
    return out;
  }
};

// A service that closes or resets right after reading the 300th message,
// while the window writes the next: whatever left is unconfirmed, never
// not sent, and the box's counts are the log's.
TEST_F(SMSSendPeerTest, AServiceEndingAtOnceNeverHasItsMessagesLoggedNotSent) {
  fill(1000);
  for (ThreadedAsianPeer::End end : {ThreadedAsianPeer::End::Close, ThreadedAsianPeer::End::Reset}) {
    for (int attempt = 0; attempt < 6; ++attempt) {
      SCOPED_TRACE(testing::Message() << (end == ThreadedAsianPeer::End::Close ? "close" : "reset")
                                      << " attempt " << attempt);
      ThreadedAsianPeer peer(300, end);
      const PeerRun r = run(peer, std::chrono::seconds(30));
      ASSERT_EQ(r.logged.size(), 1000u);
      EXPECT_EQ(r.received.size(), 300u);
      EXPECT_TRUE(r.told.contains(QStringLiteral("%1건 전달 후 중단되었습니다").arg(r.sent)))
          << r.told.toStdString();
      EXPECT_TRUE(r.told.contains(QStringLiteral("발송하지 못한 %1건").arg(r.notSent)))
          << r.told.toStdString();
      if (r.unconfirmed > 0) {
        EXPECT_TRUE(
            r.told.contains(QStringLiteral("%1건은 도착이 확인되지 않았습니다").arg(r.unconfirmed)));
      }
    }
  }
}

// A service that stops reading after 300 messages but keeps the connection:
// once its system takes nothing more for the stall limit the run stops,
// says what was handed to the network without claiming the service
// confirmed it, and logs the rest.
TEST_F(SMSSendPeerTest, AServiceThatStopsReadingIsTimedOut) {
  fill(3000);
  ThreadedAsianPeer peer(300, ThreadedAsianPeer::End::StopReading, 4096);
  const PeerRun r = run(peer, std::chrono::milliseconds(1500));
  ASSERT_EQ(r.logged.size(), 3000u);
  EXPECT_EQ(r.received.size(), 300u);
  EXPECT_GT(r.notSent, 0u);
  EXPECT_EQ(r.told,
            QStringLiteral("문자 서비스가 1초 동안 메세지를 받지 않아 발송을 중단했습니다.\r\n"
                           "%1건을 통신망으로 넘겼습니다(문자 서비스의 수신 확인은 없습니다).")
                    .arg(r.sent) +
                (r.unconfirmed > 0
                     ? QStringLiteral("\r\n%1건은 도착이 확인되지 않았습니다.").arg(r.unconfirmed)
                     : QString()) +
                QStringLiteral("\r\n발송하지 못한 %1건은 발송기록에 있습니다: ").arg(r.notSent) +
                QString::fromStdString(r.logFile));
}

// A service that stops reading after 300 of 1,000 messages while the line
// still takes some more: no message is logged as sent ("발송" is for a
// service's own receipt, which this one never gives), and the box claims
// no more than a hand-over.
TEST_F(SMSSendPeerTest, MessagesTheLineTookAreLoggedHandedOverNeverSent) {
  fill(1000);
  ThreadedAsianPeer peer(300, ThreadedAsianPeer::End::StopReading, 4096);
  const PeerRun r = run(peer, std::chrono::milliseconds(1500));
  ASSERT_EQ(r.logged.size(), 1000u);
  EXPECT_EQ(r.received.size(), 300u);
  EXPECT_GE(r.sent, 300u);
  for (const auto& [word, phone] : r.logged) EXPECT_NE(word, cp("발송")) << phone;
  EXPECT_FALSE(r.told.contains(QStringLiteral("발송완료"))) << r.told.toStdString();
  EXPECT_TRUE(r.told.contains(QStringLiteral("%1건을 통신망으로 넘겼습니다").arg(r.sent)))
      << r.told.toStdString();
}

// A service that stops reading for a while and answers bytes it should not
// during a run: the run waits, goes on, and every message reaches it once.
TEST_F(SMSSendTest, AStallAndGarbageDuringARunLoseNothing) {
  fill(600);
  server.stallAfterSends = 100;
  server.stallMs = 300;
  server.garbageAfterSends = 250;
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  window->SendBtnClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->sending(); }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.sends().size() == 600; }, 5000));
  EXPECT_TRUE(boxes.texts().back().contains(QStringLiteral("600건을 통신망으로 넘겼습니다")))
      << boxes.texts().back().toStdString();
  const auto logged = logLines(window->sendLog());
  ASSERT_EQ(logged.size(), 600u);
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i].first, cp("전달")) << i;
    EXPECT_EQ(phoneOf(server.sends()[i]), logged[i].second) << i;
  }
  EXPECT_EQ(window->remainingLabel()->text(), QStringLiteral("400"));
}

// A login answered in a way the protocol does not know is told, and the
// window comes back to its connect state.
TEST_F(SMSSendTest, AnUnknownLoginReplyIsToldAndTheWindowCanConnectAgain) {
  for (const std::string& reply : {"zz\x03" "0\x03"s, "ci\x03" "7\x03"s, "\x01\xff"s}) {
    SCOPED_TRACE(reply);
    server.loginReply = reply;
    fill(1);
    const size_t before = boxes.shown().size();
    auto window = openList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() > before; }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_TRUE(boxes.shown().back().text.contains(QStringLiteral("알 수 없는 응답")));
    EXPECT_TRUE(window->connectButton()->isEnabled());
    EXPECT_TRUE(window->idBox()->isEnabled());
    EXPECT_TRUE(window->passwordBox()->parentWidget()->isEnabled());
    EXPECT_FALSE(window->sendButton()->isEnabled());
    window->reject();
    table.close();
    std::filesystem::remove(dir / "R.DBF");
  }
}

TEST_F(SMSSendTest, QuitDuringARunStopsAfterTheCurrentMessage) {
  fillLongRun();
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  QSignalSpy finished(window.get(), &QDialog::finished);
  window->SendBtnClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.sends().empty(); }, 5000));
  window->QuitClick();
  if (window->sending()) {
    EXPECT_NE(ProgressWindow(), nullptr);  // "문자메세지 발송 중단" while the run ends
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
  EXPECT_EQ(ProgressWindow(), nullptr);
  QTest::qWait(50);
  EXPECT_LT(server.sends().size(), 5000u);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(boxes.texts().join("|").contains(QStringLiteral("전달완료")));
}

TEST_F(SMSSendTest, ClosingDuringTheListBuildStopsItAndSendsNothing) {
  fillLongRun();
  auto window = std::make_unique<TFormSMSSend>(*context);
  window->DataSet = &table;
  window->NameField = "NAME";
  window->PhoneField = "TEL";
  window->show();  // queues the first activation, which builds the list
  QTimer::singleShot(0, window.get(), [&] { window->QuitClick(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
  QTest::qWait(50);
  EXPECT_FALSE(window->listReady());
  EXPECT_FALSE(window->sendButton()->isEnabled());
  EXPECT_TRUE(server.sends().empty());
}

TEST_F(SMSSendTest, KeepAliveOnlyWhileConnectedAndIdle) {
  fill(1);
  auto window = openList();
  ASSERT_TRUE(loggedIn(*window));
  window->keepAliveTimer()->setInterval(20);
  window->keepAliveTimer()->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("ZZ") >= 2; }, 5000));
  EXPECT_EQ(server.lines.back(), "ZZ\x03");
}

TEST_F(SMSSendTest, DirectModeSetsSentOnlyAfterAWrittenMessage) {
  auto window = std::make_unique<TFormSMSSend>(*context);
  window->DirectMode = true;
  window->RecipientName = cp("최기사");
  window->RecipientPhone = "010-5555-6666";
  window->CallbackNumber = "0311234567";
  window->InitialMessage = cp("배차 [[성명]]");
  window->show();
  ASSERT_TRUE(loggedIn(*window));
  EXPECT_EQ(window->counterLabel()->text(), QStringLiteral(" 전송 대상 : 최기사"));
  window->SendBtnClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
  EXPECT_TRUE(window->Sent);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.sends().size() == 1; }, 5000));
  EXPECT_EQ(server.sends()[0],
            "S1\x03"
            "01055556666\x03"
            "0311234567\x03" +
                cp("배차 최기사 ") + "\x03");
  // Closing saved the account and the message.
  EXPECT_EQ(readFile(dir / "LOG" / "SMSMEMO.INI"), cp("배차 [[성명]]\r\n"));
}

TEST_F(SMSSendTest, TestMessageGoesToTheCallbackAndIsKept) {
  auto window = std::make_unique<TFormSMSSend>(*context);
  window->InitialMessage = cp("[[성명]] [[나이]]");
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->testButton()->isEnabled(); }, 5000));
  window->TestSendBtnClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.sends().size() == 1; }, 5000));
  EXPECT_EQ(server.sends()[0],
            "S1\x03"
            "0212345678\x03"
            "0212345678\x03Owner 28 \x03");
  EXPECT_EQ(window->remainingLabel()->text(), QStringLiteral("999"));
  EXPECT_TRUE(boxes.texts().back().startsWith(QStringLiteral("전달완료!\r\n1건을 통신망으로")));
  EXPECT_EQ(readFile(dir / "tests_sms.sms"), cp("[[성명]] [[나이]]\r\n"));
}

}  // namespace

namespace {

TEST_F(SMSSendTest, AServiceThatCannotBeReachedIsTold) {
  for (const std::string& service : {"[SMS1]\r\n"s, "[SMS1]\r\nHost=127.0.0.1\r\nPort=1\r\n"s}) {
    writeFile(dir / "LOG" / "SLUSER.INI", service + "[Member]\r\nSMSID=a\r\nSMSPASS=b\r\n");
    auto window = std::make_unique<TFormSMSSend>(*context);
    const size_t before = boxes.shown().size();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() > before; }, 5000));
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("접속오류 잠시후 다시 접속해 주세요."));
    EXPECT_TRUE(window->connectButton()->isEnabled());
    EXPECT_FALSE(window->testButton()->isEnabled());
    window->reject();
  }
}

}  // namespace

// The second service's sender window over the HTTP adapter and a loopback
// fake: login codes, a list run with its summary and log, the balance
// check, Sent per outcome, the typed number, reservations, MMS, Alt+F12.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "FakeSureMServer.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "platform/IniFile.h"
#include "platform/table/Table.h"
#include "sms/surem/HttpSureMService.h"
#include "sms/surem/uSMSSureM.h"

namespace {

// The service is built from the server's address and the windows work on `context`, `service` and
// `table` owned here, so a window must be gone before the fixture is. Tests script the fake
// through `server.answers` and read back what was posted with `ofOp`.
struct SMSSureMTest : ::testing::Test {
  TempDir dir;
  FakeSureMServer server;
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<sms::HttpSureMService> service;
  xb::Table table;

  void SetUp() override {
    // A fixed clock: the log's file name, the preset reservation time and the refusal of past
    // times are all checked against 10:30.
    context = senderContext(dir, QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    // Written before any window opens, because the window takes its login from here.
    writeFile(dir / "LOG" / "SLUSER.INI", "[Member]\r\nSMSID=office\r\nSMSPASS=secret\r\n");
    // Long enough for a loopback answer on a busy machine: only the silent
    // server's cases wait it out.
    service = std::make_unique<sms::HttpSureMService>(server.url(), 3000);
  }

  void fill(const std::vector<const char*>& phones) {
    ASSERT_TRUE(xb::createTable(dir / "R.DBF", {{"NAME", 'C', 10}, {"TEL", 'C', 14}}, 3).isOk());
    ASSERT_TRUE(table.open(dir / "R.DBF").isOk());
    // Names are numbered from 1 in row order, so N1 in a sent message points to the first row. The
    // table file has one fixed name, so a test calls this once.
    int n = 0;
    for (const char* phone : phones)
      addRow(table, {{"NAME", "N" + std::to_string(++n)}, {"TEL", std::string(phone)}});
  }
  std::unique_ptr<TFormSMSSureM> open(bool direct) {
    auto window = std::make_unique<TFormSMSSureM>(*context, *service);
    window->DirectMode = direct;
    // List mode needs the table and its two column names; direct mode leaves them unset and sends
    // to a typed number.
    if (!direct) {
      window->DataSet = &table;
      window->NameField = "NAME";
      window->PhoneField = "TEL";
    }
    window->CallbackNumber = "02-555-1234";
    window->InitialMessage = cp("[[성명]]님 감사합니다");
    // Shown last, since the login started by the first activation must find the properties above
    // already set.
    window->show();
    // The first activation runs from a queued call; the service answers
    // synchronously within it.
    QCoreApplication::processEvents();
    return window;
  }
};

TEST_F(SMSSureMTest, LoginCodes) {
  struct Case {
    int code;
    QString message;
    bool passwordCleared;
  };
  const Case cases[] = {
      {21, QStringLiteral("접속 실패, 윈도우 방화벽 또는 인터넷 회선 및 서버 연결 이상"), false},
      {41, QStringLiteral("미가입 사용자입니다. 확인후 재접속 요망"), false},
      {88, QStringLiteral("암호 이상, 확인후 재입력 요망"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    server.answers["login"] = "code=" + std::to_string(c.code) + "\n";
    auto window = open(true);
    QTest::qWait(20);
    EXPECT_EQ(boxes.texts().back(), c.message);
    // A failed login leaves sending locked but the connect button usable for another try.
    EXPECT_FALSE(window->sendButton()->isEnabled());
    EXPECT_TRUE(window->connectButton()->isEnabled());
    // Only code 88, the wrong password, empties the password box; a lost connection or an unknown
    // user keeps what was typed.
    EXPECT_EQ(window->passwordBox()->text().isEmpty(), c.passwordCleared);
    window->reject();
  }
  EXPECT_EQ(server.ofOp("login").back().fields.at("password"), "secret");
}

TEST_F(SMSSureMTest, ListRunSendsOncePerNumberSummarisesAndLogs) {
  fill({"010-1111-2222", "01011112222", "031-123-4567", "12345"});
  auto window = open(false);
  ASSERT_TRUE(window->sendButton()->isEnabled());
  EXPECT_EQ(window->balanceLabel()->text(), QStringLiteral("1,000"));
  // The counter gives the rows of the table, before duplicates are dropped, so it shows 4 although
  // two messages go out.
  EXPECT_EQ(window->counterLabel()->text(), QStringLiteral(" 전송대상 : 4"));
  server.answers["sms"] = "code=1\nbalance=960\n";
  window->SendBtnClick();
  const auto sent = server.ofOp("sms");
  // The first two rows are one number, once with hyphens and once without. Comparing digits makes
  // them a single send.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].fields.at("phone1") + sent[0].fields.at("phone2") + sent[0].fields.at("phone3"),
            "01011112222");
  // The placeholder is filled with each recipient's own name, and a line break is added at the
  // end.
  EXPECT_EQ(sent[0].fields.at("message"), cp("N1님 감사합니다\r\n"));
  // The sender's number 02-555-1234 is cut as 025, 55, 1234, the same split as for recipients.
  EXPECT_EQ(sent[1].fields.at("callback2"), "55");
  // All zeros in date and time stand for sending at once, without a reservation.
  EXPECT_EQ(sent[1].fields.at("date"), "00000000");
  EXPECT_EQ(sent[1].fields.at("time"), "000000");
  EXPECT_EQ(boxes.texts().back(),
            QStringLiteral(
                "발송건수 : 2건\r\n실패건수 : 0건\r\n\r\n문자메세지를 이용해 주셔서 감사합니다."));
  EXPECT_TRUE(window->Sent);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->sendLog().filename(), "xSMS202612121030.TXT");
  // The log holds the count, the sender's digits and the text as written, with the placeholder
  // unfilled, so no recipient's name gets into it.
  EXPECT_EQ(readFile(window->sendLog()),
            "2" + cp("건 ") + "025551234 " + cp("[[성명]]님 감사합니다"));
  IniFile ini(dir / "LOG" / "SLUSER.INI");
  // The default "?" would come back if the key were missing; an empty text proves the account was
  // noted with no value.
  EXPECT_EQ(ini.readString("SMSLOG", "office", "?"), "");
}

TEST_F(SMSSureMTest, RefusalsBeforeARunSendNothing) {
  fill({"01011112222", "01033334444", "01055556666"});
  struct Case {
    const char* what;
    std::string query;
    QString message;
  };
  // A balance of 30 at price 20 is 1.5 messages, rounded to 2, one short of the three rows. Price
  // 0 gives no count to compare, so it has its own message.
  const std::vector<Case> cases = {
      {"1.5 rounds to 2 for 3", "code=1\nbalance=30\nprice=20\n",
       QStringLiteral("일괄 전송에 필요한 남은 건수가 부족합니다. 추가 충전요망\r\r남은 건수 : "
                      "2건\r전송 건수 : 3건")},
      {"price 0", "code=1\nbalance=1000\nprice=0\n",
       QStringLiteral("건당 요금을 알 수 없어 발송할 수 없습니다. 재접속 요망")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answers["query"] = c.query;
    auto window = open(false);
    window->SendBtnClick();
    EXPECT_EQ(boxes.texts().back(), c.message);
    // The refusal covers the whole run: the affordable part of the list is not sent either, and
    // the window stays open.
    EXPECT_TRUE(server.ofOp("sms").empty());
    EXPECT_FALSE(window->Sent);
    EXPECT_TRUE(window->isVisible());
    window->reject();
  }
}

TEST_F(SMSSureMTest, DirectSendSetsSentOnlyForCodesThatCountAsSent) {
  struct Case {
    const char* answer;
    bool sent;
    QString told;
  };
  const Case cases[] = {
      {"code=1\n", true, {}},
      {"code=79\n", true, {}},
      {"code=67\n", false, QStringLiteral("[코드:67] 잔액 부족, 잔액 확인 요망")},
      {"code=84\n", false, QStringLiteral("[코드:84] 예약일자 이상, 확인요망")},
      {nullptr, false, QStringLiteral("[코드:21] 통신 연결실패, 잠시후 재접속 요망")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "time-out");
    // Built by hand and not with `open`, because the recipient's name and number must be set
    // before the window is shown.
    auto window = std::make_unique<TFormSMSSureM>(*context, *service);
    window->DirectMode = true;
    window->RecipientName = cp("최기사");
    window->RecipientPhone = "010-5555-6666";
    window->CallbackNumber = "0311234567";
    window->InitialMessage = "go";
    window->show();
    // Each pass logs in afresh, and the button is enabled only after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->sendButton()->isEnabled(); }, 10000));
    EXPECT_EQ(window->counterLabel()->text(), QStringLiteral(" 전송대상 : 최기사"));
    const size_t before = boxes.shown().size();
    // The server goes silent only after the login, so that the time-out hits the send itself. It
    // is switched back right after the click, or the next window could not log in.
    server.silent = !c.answer;
    if (c.answer) server.answers["sms"] = c.answer;
    window->SendBtnClick();
    server.silent = false;
    EXPECT_EQ(window->Sent, c.sent);
    // In direct mode the window closes whatever the outcome, so `Sent` is what tells the caller
    // whether the message went.
    EXPECT_FALSE(window->isVisible());
    if (c.told.isEmpty()) {
      // A success is silent; the box count taken before the click shows that nothing was added.
      EXPECT_EQ(boxes.shown().size(), before);
    } else {
      ASSERT_EQ(boxes.shown().size(), before + 1);
      EXPECT_EQ(boxes.texts().back(), c.told);
    }
  }
  EXPECT_EQ(server.ofOp("sms").back().fields.at("name"), cp("최기사"));
}

TEST_F(SMSSureMTest, TypedNumberIsSentOncePerPress) {
  auto window = open(true);
  ASSERT_TRUE(window->numberBox()->isEnabled());
  EXPECT_EQ(window->numberBox()->text(), QStringLiteral("01"));
  EXPECT_EQ(window->counterLabel()->text(), QStringLiteral(" 전송대상 : 1"));
  // The box starts with "01", and this prefix alone counts as no number: the press asks for one
  // and sends nothing.
  window->SendBtnClick();
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("발송할 전송번호를 입력해주십시오."));
  // An empty subject does not stop a plain text message; only MMS needs one.
  window->subjectBox()->clear();
  window->numberBox()->setText(QStringLiteral("010-7777-8888"));
  window->SendBtnClick();
  const auto sent = server.ofOp("sms");
  // Exactly one send in total, so the refused first press left nothing behind that would go out
  // now.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields.at("name"), cp("직접전송"));
  EXPECT_EQ(sent[0].fields.at("phone3"), "8888");
  EXPECT_TRUE(window->Sent);
}

TEST_F(SMSSureMTest, ATypedSixDigitNumberIsPassedOnForTheServiceToAnswer) {
  auto window = open(true);
  window->subjectBox()->clear();
  window->numberBox()->setText(QStringLiteral("123456"));
  server.answers["sms"] = "code=11\n";
  window->SendBtnClick();
  const auto sent = server.ofOp("sms");
  ASSERT_EQ(sent.size(), 1u);
  // Six digits are too few for the three-way split, so all three parts go out empty. The window
  // does not refuse the number itself but shows the service's answer, code 11.
  EXPECT_EQ(sent[0].fields.at("phone1") + sent[0].fields.at("phone2") + sent[0].fields.at("phone3"),
            "");
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("[코드:11] 전화번호 이상, 번호 확인요망"));
  EXPECT_FALSE(window->Sent);
}

TEST_F(SMSSureMTest, ReservationsAreCheckedAskedAndPassed) {
  auto window = open(true);
  window->numberBox()->setText(QStringLiteral("01077778888"));
  window->reserveBox()->setChecked(true);
  EXPECT_EQ(window->reserveDate()->date(), QDate(2026, 12, 12));
  // Ticking the box presets the next full hour, 11:00 for a clock at 10:30.
  EXPECT_EQ(window->reserveTime()->time(), QTime(11, 0));
  // Exactly the current time is refused; one minute later is accepted and leads to the question.
  window->reserveTime()->setTime(QTime(10, 30));
  window->SendBtnClick();
  EXPECT_TRUE(boxes.texts().back().endsWith(
      QStringLiteral("예약전송일자는 현재시간 이후로 설정해야 합니다. 변경요망")));
  window->reserveTime()->setTime(QTime(10, 31));
  window->SendBtnClick();  // answered No
  EXPECT_EQ(boxes.texts().back(),
            QStringLiteral("예약 전송 : 20261212 - 1031\r\r예약 전송하시겠습니까?"));
  EXPECT_TRUE(server.ofOp("sms").empty());
  boxes.answer(true);
  window->SendBtnClick();
  // The typed number of the two refused presses is not sent again.
  ASSERT_EQ(server.ofOp("sms").size(), 1u);
  EXPECT_EQ(server.ofOp("sms")[0].fields.at("date"), "20261212");
  // The seconds are filled in as 00, so 10:31 goes out as 103100.
  EXPECT_EQ(server.ofOp("sms")[0].fields.at("time"), "103100");
}

TEST_F(SMSSureMTest, LongMessagesGoAsMms) {
  fill({"01011112222"});
  const QString longText = QString(46, QChar(u'가'));  // 92 bytes
  {
    auto window = open(false);
    window->memo()->setPlainText(longText);
    // Nobody ticks the MMS box: the length of the text alone switches the window over.
    EXPECT_TRUE(window->mmsBox()->isChecked());
    EXPECT_EQ(window->lengthLabel()->text(), QStringLiteral("MMS 전송"));
    // A subject of blanks counts as none, so the run is refused before anything is posted.
    window->subjectBox()->setText(QStringLiteral("   "));
    window->SendBtnClick();
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("MMS 전송 제목을 입력하세요. 확인요망"));
    EXPECT_TRUE(server.ofOp("mms").empty());
    window->reject();
  }
  auto window = open(true);
  window->numberBox()->setText(QStringLiteral("01077778888"));
  window->memo()->setPlainText(longText);
  window->reserveBox()->setChecked(true);
  boxes.answer(true);
  window->SendBtnClick();
  const auto sent = server.ofOp("mms");
  ASSERT_EQ(sent.size(), 1u);
  // With the subject left alone, the preset is sent: the sender's digits followed by a fixed word.
  EXPECT_EQ(sent[0].fields.at("subject"), "025551234" + cp(" 메세지"));
  EXPECT_EQ(sent[0].fields.at("date"), "20261212110000");
  // MMS takes the number whole, where a text message has it in three parts.
  EXPECT_EQ(sent[0].fields.at("phone"), "01077778888");
}

TEST_F(SMSSureMTest, AltF12ShowsTheBalance) {
  auto window = open(true);
  // Only the release is sent, so the balance must be shown on letting the key go, not on pressing
  // it.
  QTest::keyRelease(window.get(), Qt::Key_F12, Qt::AltModifier);
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("남은잔액 : 1,000"));
}

}  // namespace

namespace {

TEST_F(SMSSureMTest, ClosingKeepsTheSettingsExceptForTheDealersAccount) {
  struct Case {
    const char* id;
    bool accountSaved;
  };
  for (const Case c : {Case{"office", true}, Case{"vantorel", false}}) {
    SCOPED_TRACE(c.id);
    // The first case leaves this file behind, which would spoil the check that the second case
    // writes none. The settings file below is rewritten for the same reason.
    std::filesystem::remove(dir / "LOG" / "SMSMEMO.INI");
    writeFile(dir / "LOG" / "SLUSER.INI",
              "[Member]\r\nSMSID=" + std::string(c.id) + "\r\nSMSPASS=secret\r\n");
    TFormSMSSureM window(*context, *service);
    window.show();
    QCoreApplication::processEvents();
    window.autoLoginBox()->setChecked(false);
    window.callbackBox()->setText(QStringLiteral("0311234567"));
    window.passwordBox()->setText(QStringLiteral("changed"));
    window.reject();
    IniFile ini(dir / "LOG" / "SLUSER.INI");
    // For the second account the changed password is dropped and the old one stays in the file.
    EXPECT_EQ(ini.readString("Member", "SMSPASS", ""), c.accountSaved ? "changed" : "secret");
    // The login choice and the sender's number are saved for both accounts; just the password, the
    // memo file and the account note depend on which one it is.
    EXPECT_EQ(ini.readString("Member", "SMSAUTO", ""), "N");
    EXPECT_EQ(ini.readString("Member", "SMSREQ", ""), "0311234567");
    EXPECT_EQ(std::filesystem::exists(dir / "LOG" / "SMSMEMO.INI"), c.accountSaved);
    // A list-mode window notes its account, never its password.
    EXPECT_EQ(ini.keyExists("SMSLOG", c.id), c.accountSaved);
    EXPECT_EQ(ini.readString("SMSLOG", c.id, ""), "");
  }
}

}  // namespace

// The membership windows of the TCP service against the loopback fake: the
// checks in order, the requests' bytes, the replies' messages, "CU" on the
// connection of "CI" "1", and the one waiting window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QValidator>

#include "FakeAsianServer.h"
#include "ScriptedMessageBoxes.h"
#include "platform/CodePage.h"
#include "SenderContext.h"
#include "TestText.h"
#include "sms/asian/MemberChecks.h"
#include "sms/asian/uMemberJoin.h"
#include "sms/asian/uMemberSearch.h"
#include "sms/asian/uMemberUpdate.h"
#include "sms/asian/xDataProcess.h"

namespace {

using namespace std::string_literals;

// Drives the sign-up, search and change windows against a fake service on the loopback, after
// testing their input checks and the shared waiting window alone. A window checks its fields first
// and shows a refusal without connecting; otherwise it sends one request line, and the scripted
// reply ends in a message box or in filled fields. The fixture holds the server, the recorded
// boxes and the context, and the settings pointing to the server must be written before a window
// connects. Replies arrive through the event loop, so the tests wait for their effect.
TEST(MemberChecks, SignUpChecksInOrder) {
  struct Case {
    const char *id, *password, *again, *resident, *email;
    const char* message;  // nullptr: accepted
  };
  // Rows with several faults show which check comes first: an empty password is told as blank, not
  // as too short, and a mismatch is told before the missing resident number. Thirteen blanks count
  // as no resident number, but "800101" and seven blanks pass that check and fail at the e-mail,
  // which has no @.
  const Case cases[] = {
      {"", "abcd", "abcd", "8001011234567", "a@b", "회원ID에 공백이 있어선 안됩니다."},
      {"my id", "abcd", "abcd", "8001011234567", "a@b", "회원ID에 공백이 있어선 안됩니다."},
      {"id", "", "", "", "", "비밀번호에 공백이 있어선 안됩니다."},
      {"id", "abcd", "abce", "", "", "비밀번호와 비밀번호확인이 틀립니다."},
      {"id", "abc", "abc", "", "", "비밀번호는 네자 이상 입력해야 합니다"},
      {"id", "abcd", "abcd", "             ", "", "주민번호를 입력해 주세요."},
      {"id", "abcd", "abcd", "800101       ", "nomail", "이메일 주소를 입력해 주세요."},
      {"id", "abcd", "abcd", "8001011234567", "a@b", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "accepted");
    auto refusal = sms::member::joinRefusal(c.id, c.password, c.again, c.resident, c.email);
    ASSERT_EQ(refusal.has_value(), c.message != nullptr);
    if (refusal) {
      EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    }
  }
  // The change window has its own wording for the mismatch and takes neither an ID nor a resident
  // number.
  EXPECT_EQ(sms::member::changeRefusal("abcd", "abce", "a@b")->message,
            QStringLiteral("비밀번호변경과 비밀번호확인이 틀립니다."));
}

TEST(MemberChecks, KeysAndResidentNumber) {
  QObject owner;
  int at = 0;
  // validate takes its text and position by non-const reference, so both must be variables.
  QString text = QStringLiteral("ab_1");
  EXPECT_EQ(sms::member::idValidator(&owner)->validate(text, at), QValidator::Acceptable);
  // Invalid, unlike Intermediate, makes a line edit refuse the key, so capitals and blanks cannot
  // be typed into an ID.
  for (QString bad : {QStringLiteral("Ab"), QStringLiteral("a b")})
    EXPECT_EQ(sms::member::idValidator(&owner)->validate(bad, at), QValidator::Invalid);
  QString underscore = QStringLiteral("a_");
  EXPECT_EQ(sms::member::passwordValidator(&owner)->validate(underscore, at), QValidator::Invalid);
  EXPECT_EQ(sms::member::residentCharacters(QStringLiteral("800101-1234567")), "8001011234567");
  // The dash is dropped but the blanks stay, so a half-filled number still has 6 + 7 = 13
  // characters.
  EXPECT_EQ(sms::member::residentCharacters(QStringLiteral("800101-       ")), "800101       ");
  EXPECT_EQ(sms::member::residentShown("8001011234567"), QStringLiteral("800101-1234567"));
}

TEST(DataProcess, OneWaitingWindowKeepsItsFirstCaption) {
  ShowProgress(0, 60, QStringLiteral("first"), QStringLiteral("text"));
  QWidget* window = ProgressWindow();
  ASSERT_NE(window, nullptr);
  ShowProgress(0, 80, QStringLiteral("second"), QStringLiteral("other"));
  EXPECT_EQ(ProgressWindow(), window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("first"));
  StepProgress();
  // One call closes the window although ShowProgress ran twice: the calls are not counted.
  HideProgress();
  EXPECT_EQ(ProgressWindow(), nullptr);
  StepProgress();  // nothing shown: nothing happens
  HideProgress();
}

struct MemberWindowTest : ::testing::Test {
  TempDir dir;
  FakeAsianServer server;
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context = senderContext(dir, QDateTime::currentDateTime());
  void SetUp() override { server.configure(dir / "LOG"); }
  // Counts the boxes since the fixture began, so a test with earlier boxes must pass their number
  // plus one. The wait runs the event loop, without which no reply would arrive.
  bool told(size_t count) {
    return QTest::qWaitFor([&] { return boxes.shown().size() >= count; }, 5000);
  }
};

TEST_F(MemberWindowTest, SignUpSendsTheFieldsAndTellsTheReply) {
  struct Case {
    char code;
    QString message;
    bool closes;
  };
  const Case cases[] = {
      {'0', QStringLiteral("회원가입을 축하합니다"), true},
      {'1', QStringLiteral("newid 회원ID는 이미 등록 되었습니다"), false},
      {'2', QStringLiteral("알수없는 오류발생\r잠시후 다시 등록해 주세요"), false},
      {'3', QStringLiteral("800101-1234567 주민번호는 이미 등록 되었습니다"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The s suffix makes this a string; adding a char to a plain literal would move the pointer
    // instead.
    server.replies["CC"] = "cc\x03"s + c.code + "\x03";
    TfmMemberJoin window(*context);
    window.show();
    window.idBox()->setText(QStringLiteral("newid"));
    window.passwordBox()->setText(QStringLiteral("pass1"));
    window.againBox()->setText(QStringLiteral("pass1"));
    window.nameBox()->setText(QStringLiteral("홍길동"));
    QTest::keyClicks(window.residentBox(), QStringLiteral("8001011234567"));
    window.emailBox()->setText(QStringLiteral("a@b.kr"));
    const size_t before = boxes.shown().size();
    window.JoinClick();
    ASSERT_TRUE(told(before + 1));
    EXPECT_EQ(boxes.texts().back(), c.message);
    // Code 0 alone closes the window. After the others it stays open with its button enabled, so
    // the operator can correct the fields and try again.
    EXPECT_EQ(window.isVisible(), !c.closes);
    EXPECT_TRUE(window.joinButton()->isEnabled() || c.closes);
    EXPECT_EQ(ProgressWindow(), nullptr);
  }
  // Telephone, company and address were left empty, yet each still sends its ETX. Without it the
  // later fields would move up one place.
  EXPECT_EQ(server.lines.back(), "CC\x03newid\x03pass1\x03" + cp("홍길동") +
                                     "\x03\x03"
                                     "8001011234567\x03\x03"
                                     "a@b.kr\x03\x03vantorel\x03vantorel\x03");
}

// Text committed by the input method, one character at a time, as Hangul
// is typed.
void typeHangul(QLineEdit* box, const QString& text) {
  // One commit for each character, so that the limit is applied to a box that is already partly
  // filled, as in real typing.
  for (QChar ch : text) {
    QInputMethodEvent commit;
    commit.setCommitString(QString(ch));
    QApplication::sendEvent(box, &commit);
  }
}

// The service takes its member fields in bytes: Hangul typed stops at half
// the count of ASCII letters (the change window shares the sign-up's
// fields).
TEST_F(MemberWindowTest, MemberFieldsCountBytes) {
  TfmMemberJoin join(*context);
  TfmMemberSearch search(*context);
  TfmMemberUpdate update(*context);
  struct Case {
    const char* name;
    QLineEdit* box;
    int bytes;
  };
  // These limits are bytes. A Hangul syllable takes two and an ASCII letter one, so a plain
  // character limit would let through twice the bytes.
  const Case cases[] = {{"join name", join.nameBox(), 12},
                        {"join telephone", join.telephoneBox(), 16},
                        {"join company", join.companyBox(), 30},
                        {"join address", join.addressBox(), 60},
                        {"join email", join.emailBox(), 40},
                        {"search name", search.nameBox(), 15},
                        {"account id", update.idBox(), 15}};
  // 40 syllables are 80 bytes and the 70 letters below are 70, both beyond the widest box of 60,
  // so each box is filled to its limit.
  const QString hangul = QString(40, QChar(0xAC00));  // "가" x 40
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typeHangul(c.box, hangul);
    EXPECT_EQ(c.box->text(), QString(c.bytes / 2, QChar(0xAC00)));
    QTest::keyClicks(c.box, QStringLiteral("abc"));
    // With an odd limit one byte is left over: 15 bytes hold 7 syllables, which make 14, and then
    // the "a" of "abc" but not the "b". With 12 bytes, 6 syllables fill the box and no letter
    // fits.
    EXPECT_EQ(cp949::fromQStringLossy(c.box->text()).size(), size_t(c.bytes));
    c.box->clear();
    QTest::keyClicks(c.box, QString(70, QLatin1Char('x')));
    EXPECT_EQ(c.box->text().size(), c.bytes);
  }
}

// A text the window put in itself (the service's own member data) goes
// back cut to the field's bytes, never inside a character.
TEST_F(MemberWindowTest, SignUpSendsNoFieldBeyondItsBytes) {
  server.replies["CC"] = "cc\x03"
                         "0\x03";
  TfmMemberJoin window(*context);
  window.show();
  window.idBox()->setText(QStringLiteral("newid"));
  window.passwordBox()->setText(QStringLiteral("pass1"));
  window.againBox()->setText(QStringLiteral("pass1"));
  // setText goes round the typing limit, so the cut has to happen when the request is made. The
  // name may take 12 bytes: up to "마" it is 2 + 1 + 2 + 2 + 2 + 2 = 11, and "바" would make 13. It
  // is left out whole rather than split.
  window.nameBox()->setText(QStringLiteral("가a나다라마바사"));
  QTest::keyClicks(window.residentBox(), QStringLiteral("8001011234567"));
  window.emailBox()->setText(QStringLiteral("a@b.kr"));
  window.JoinClick();
  ASSERT_TRUE(told(1));
  const std::string head = "CC\x03newid\x03pass1\x03" + cp("가a나다라마") + "\x03\x03";
  // Compares the start of the line up to the empty telephone field; the ETX right after "마" shows
  // that nothing of "바" was sent.
  EXPECT_EQ(server.lines.back().substr(0, head.size()), head);
}

TEST_F(MemberWindowTest, SignUpRefusesAShortPasswordWithoutConnecting) {
  TfmMemberJoin window(*context);
  window.idBox()->setText(QStringLiteral("id"));
  window.passwordBox()->setText(QStringLiteral("abc"));
  window.againBox()->setText(QStringLiteral("abc"));
  window.JoinClick();
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("비밀번호는 네자 이상 입력해야 합니다"));
  // Lets the event loop run for a moment, so that a connection started by mistake would be
  // counted.
  QTest::qWait(20);
  EXPECT_EQ(server.connections, 0);
}

TEST_F(MemberWindowTest, SearchShowsTheAccountOrTellsItIsUnknown) {
  server.replies["CS"] =
      "cs\x03"
      "0\x03myid\x03mypw\x03";
  TfmMemberSearch window(*context);
  window.show();
  window.nameBox()->setText(QStringLiteral("홍길동"));
  QTest::keyClicks(window.residentBox(), QStringLiteral("8001011234567"));
  window.ConnectClick();
  // A found account is shown in the labels without a box, so the wait is for the label. That is
  // also why told(1) below means the first box of this test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.idLabel()->text().isEmpty(); }, 5000));
  EXPECT_EQ(window.passwordLabel()->text(), QStringLiteral("mypw"));
  EXPECT_TRUE(window.connectButton()->isEnabled());
  EXPECT_EQ(server.lines.back(), "CS\x03" + cp("홍길동") +
                                     "\x03"
                                     "8001011234567\x03");

  server.replies["CS"] =
      "cs\x03"
      "1\x03";
  window.ConnectClick();
  ASSERT_TRUE(told(1));
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("등록되어 있지 않습니다"));
}

TEST_F(MemberWindowTest, UpdateReadsThenChangesOnTheSameConnection) {
  server.loginReply =
      "ci\x03"
      "0\x03"
      "Kim\x03"
      "021234\x03"
      "Co\x03"
      "k@x.kr\x03u\x03u\x03u\x03"
      "Addr\x03"
      "8001011234567\x03";
  server.replies["CU"] =
      "cu\x03"
      "0\x03";
  TfmMemberUpdate window(*context);
  window.show();
  window.idBox()->setText(QStringLiteral("office"));
  window.passwordBox()->setText(QStringLiteral("oldpw"));
  window.ConnectClick();
  // The change button becomes enabled once the member's data has arrived, so it marks the end of
  // the first request.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.changeButton()->isEnabled(); }, 5000));
  EXPECT_TRUE(window.lowerPanel()->isEnabled());
  EXPECT_EQ(window.nameBox()->text(), QStringLiteral("Kim"));
  EXPECT_EQ(window.residentBox()->displayText(), QStringLiteral("800101-1234567"));
  // The new password starts as the one used to connect, so a change of other details alone keeps
  // it.
  EXPECT_EQ(window.newPasswordBox()->text(), QStringLiteral("oldpw"));
  window.newPasswordBox()->setText(QStringLiteral("newpw"));
  window.againBox()->setText(QStringLiteral("newpw"));
  window.ChangeClick();
  ASSERT_TRUE(told(1));
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("회원정보를 변경했습니다"));
  EXPECT_FALSE(window.isVisible());
  // CU carries the new password and the details but no member ID, so it has to follow on the
  // connection that CI opened.
  EXPECT_EQ(server.connections, 1);
  EXPECT_EQ(server.lines.front(),
            "CI\x03"
            "1\x03office\x03oldpw\x03");
  EXPECT_EQ(server.lines.back(),
            "CU\x03newpw\x03Kim\x03"
            "021234\x03"
            "8001011234567\x03"
            "Co\x03k@x.kr\x03"
            "Addr\x03");
}

TEST_F(MemberWindowTest, UpdateAfterAWrongPasswordFindsTheNewPasswordBlank) {
  server.loginReply =
      "ci\x03"
      "3\x03";
  TfmMemberUpdate window(*context);
  window.show();
  window.idBox()->setText(QStringLiteral("office"));
  window.passwordBox()->setText(QStringLiteral("bad"));
  window.ConnectClick();
  ASSERT_TRUE(told(1));
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("회원ID및 비밀번호가 틀립니다."));
  EXPECT_TRUE(window.connectButton()->isEnabled());
  // The button is enabled even after a refused login, so the field check has to stop the change:
  // the new password was never filled in. That refusal is shown within ChangeClick, so no wait is
  // needed.
  ASSERT_TRUE(window.changeButton()->isEnabled());
  window.ChangeClick();
  EXPECT_EQ(boxes.texts().back(), QStringLiteral("비밀번호에 공백이 있어선 안됩니다."));
}

}  // namespace

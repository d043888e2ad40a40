// Which sender a request opens, the fields it hands over, and the main
// menu's direct message reaching the second service's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TempDir.h"
#include "TestText.h"
#include "sms/OpenSmsSender.h"
#include "sms/surem/uSMSSureM.h"

namespace {

// Checks the choice of sender window and then one direct message through to the real window. The
// choice weighs three sources: an explicitly requested window, the request's own smsType, and
// DRS_SMSTYPE in DRTYPE.INI. A missing file or key counts like 1 and gives the second service,
// while a key that is present but blank gives Tcp, as any other value does.
TEST(OpenSmsSender, ChoosesBySettingUnlessTheSecondServiceIsAsked) {
  struct Case {
    const char* what;
    const char* ini;  // DRTYPE.INI, nullptr: no file
    std::optional<std::string> smsType;
    SmsSendRequest::Window window;
    sms::SenderWindow expected;
  };
  using W = SmsSendRequest::Window;
  using S = sms::SenderWindow;
  const Case cases[] = {
      {"no file", nullptr, {}, W::BySetting, S::SecondService},
      {"key missing", "[SET]\r\nOTHER=2\r\n", {}, W::BySetting, S::SecondService},
      {"1", "[SET]\r\nDRS_SMSTYPE=1\r\n", {}, W::BySetting, S::SecondService},
      {"2", "[SET]\r\nDRS_SMSTYPE=2\r\n", {}, W::BySetting, S::Tcp},
      {"blank", "[SET]\r\nDRS_SMSTYPE=\r\n", {}, W::BySetting, S::Tcp},
      {"other", "[SET]\r\nDRS_SMSTYPE=x\r\n", {}, W::BySetting, S::Tcp},
      {"desk's copy wins", "[SET]\r\nDRS_SMSTYPE=1\r\n", "2", W::BySetting, S::Tcp},
      {"second service asked",
       "[SET]\r\nDRS_SMSTYPE=2\r\n",
       {},
       W::SecondService,
       S::SecondService},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so the case without a file cannot find an earlier one.
    TempDir dir;
    if (c.ini) writeFile(dir / "DRTYPE.INI", c.ini);
    SmsSendRequest request;
    request.smsType = c.smsType;
    request.window = c.window;
    EXPECT_EQ(sms::chooseSender(request, dir.path()), c.expected);
  }
}

TEST(OpenSmsSender, DirectMessageOpensTheSecondServiceForATypedNumber) {
  TempDir dir;
  auto context = senderContext(dir, QDateTime::currentDateTime());
  writeFile(dir / "LOG" / "SLUSER.INI", "[Member]\r\nSMSID=a\r\nSMSPASS=b\r\n");
  ScriptedMessageBoxes boxes;
  QString counter, memo;
  bool numberOpen = false;
  // runDirectMessage blocks while its window is open, so the checks run from a timer inside that
  // modal loop. Values are copied out because the window is closed before the call returns.
  QTimer::singleShot(100, [&] {
    auto* window = qobject_cast<TFormSMSSureM*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    counter = window->counterLabel()->text();
    memo = window->memo()->toPlainText();
    numberOpen = window->numberBox()->isEnabled();
    window->reject();
  });
  // Closing without sending gives false.
  EXPECT_FALSE(sms::runDirectMessage(nullptr, *context));
  EXPECT_EQ(counter, QStringLiteral(" 전송대상 : 1"));
  EXPECT_EQ(memo, QStringLiteral("메세지"));
  EXPECT_TRUE(numberOpen);
  // No [SMS2] Url: the login answers code 21.
  ASSERT_FALSE(boxes.texts().isEmpty());
  EXPECT_EQ(boxes.texts().front(),
            QStringLiteral("접속 실패, 윈도우 방화벽 또는 인터넷 회선 및 서버 연결 이상"));
}

}  // namespace

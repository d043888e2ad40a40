// From both selection windows to the loopback TCP service through the
// shell's sender link: the marked recipients' messages arrive as "S1" lines
// with their numbers and personalised texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "DataFolderFixture.h"
#include "FakeAsianServer.h"
#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TestText.h"
#include "common/edit/xEdit.h"
#include "customers/selection/uCorpScope.h"
#include "sms/OpenSmsSender.h"
#include "sms/selection/uCorpSMS.h"
#include "sms/selection/uDRGuestSMS.h"
#include "sms/asian/uSMSSend.h"

namespace {

struct SelectionSendTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  FakeAsianServer server;
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context;

  void SetUp() override {
    ASSERT_TRUE(fixture::buildSampleDataFolder(dir / "DATA").isOk());
    context = senderContext(dir, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    server.configure(dir / "LOG", "[Member]\r\nSMSID=Office\r\nSMSPASS=Secret\r\n");
    writeFile(dir / "LOG" / "DRTYPE.INI", "[SET]\r\nDRS_SMSTYPE=2\r\n");
  }

  // When F9 opens the TCP sender: log in, send the list as it stands, and
  // close once the service has read `messages` lines.
  void sendOnceOpened(size_t messages) {
    QTimer::singleShot(0, [this, messages] {
      auto* sender = qobject_cast<TFormSMSSend*>(QApplication::activeModalWidget());
      ASSERT_NE(sender, nullptr);
      const bool ready = QTest::qWaitFor([&] { return sender->sendButton()->isEnabled(); }, 5000);
      if (ready) {
        sender->SendBtnClick();
        (void)QTest::qWaitFor(
            [&] { return !sender->sending() && server.sends().size() >= messages; }, 5000);
      }
      sender->reject();
      ASSERT_TRUE(ready);
    });
  }
  // The "S1" line to `phone` with the account's callback and `text` (UTF-8).
  static std::string s1(const char* phone, const char* text) {
    return std::string("S1\x03") + phone + "\x03" + "0212345678\x03" + cp(text) + " \x03";
  }
};

TEST_F(SelectionSendTest, TheMarkedCustomerGetsHisMessage) {
  TFormDRGuestSMS window(*context, sms::smsSenderLink(*context));
  window.show();
  window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));  // 김철수
  QTest::keyClick(window.grid(), Qt::Key_Return);
  sendOnceOpened(1);
  QTest::keyClick(&window, Qt::Key_F9);
  EXPECT_EQ(server.sends(), std::vector{s1("01012345678", "김철수 메세지를 적으세요.")});
}

TEST_F(SelectionSendTest, TheShopsTheConditionsMarkedGetTheirMessages) {
  TFormCorpSMS window(*context, sms::smsSenderLink(*context));
  window.show();
  QTimer::singleShot(0, [] {
    auto* scope = qobject_cast<TFormCorpScope*>(QApplication::activeModalWidget());
    ASSERT_NE(scope, nullptr);
    scope->tickBox(ShopScopeKey::SLM01)->setChecked(true);
    scope->fromField(ShopScopeKey::SLM01)->SetText(cp("빛"));  // both shops
    scope->accept();
  });
  QTest::keyClick(&window, Qt::Key_F11);
  sendOnceOpened(1);
  QTest::keyClick(&window, Qt::Key_F9);
  // The hotel's land line falls out; the bar's representative has no name.
  EXPECT_EQ(server.sends(), std::vector{s1("01098765432", " 메세지를 적으세요.")});
}

}  // namespace

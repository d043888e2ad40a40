// The desk's closing commands: the drive rule, the exact questions, and
// what the operator is told after a close-all that did not close everything.
#include "../../support/ScriptedMessageBoxes.h"
#include "ClosingFixture.h"
#include "dispatch/closing/ClosingCommands.h"

// Runs the commands on the fixture's tables with scripted message boxes: a question counts as No
// unless answer(true) came before, and texts() keeps what was shown, in order.
class ClosingCommandsTest : public ClosingFixture {
 protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    AppFolders f;
    f.program = dir.path();
    f.data = dir.path();
    // The data folder is held twice, as a path and as text; the drive rule looks at both, so they
    // must agree here.
    f.dataText = dir.path().string();
    context = std::make_unique<AppContext>(f, [this] { return now(); });
    context->setOperatingDate(kDate);
    context->setPopupEnabled(true);
  }
  std::unique_ptr<AppContext> context;
  ScriptedMessageBoxes boxes;
};

TEST_F(ClosingCommandsTest, TheDriveRuleRefusesANetworkFolder) {
  AppFolders f = context->folders();
  EXPECT_TRUE(closingAllowedHere(f));
  // Only the text changes, the path stays local: the leading double backslash alone is enough to
  // refuse.
  f.dataText = "\\\\SERVER\\DATA";
  EXPECT_FALSE(closingAllowedHere(f));
  // Starts again from the good folders, so that the next refusal can come only from the data path.
  f = context->folders();
  f.data = "/proc";  // another file system
  EXPECT_FALSE(closingAllowedHere(f));
}

TEST_F(ClosingCommandsTest, TheSingleCloseAsksWithTheReceptionAndClosesOnYes) {
  const uint32_t rec = addReception({{"DRD02", cp("김철수")},
                                     {"DRD12", std::string("010-1234-5678")},
                                     {"DRD11", int64_t(1234567)},
                                     {"DRD13", cp("한빛호텔")},
                                     {"DRD21", cp("가나다라마바사아자차카타파하")}});
  EXPECT_FALSE(closeCurrentReceptionCommand(*closing, t, rec, *context));  // No
  EXPECT_EQ(liveCount(t.drd), 1);
  ASSERT_EQ(boxes.texts().size(), 1);
  // The fare gets thousands separators, the name keeps its trailing blanks, and the remarks are
  // cut to the first 12 of their 14 syllables.
  EXPECT_EQ(
      boxes.texts()[0].toStdString(),
      QStringLiteral("접수번호 : 2612100001\r고객성명 : 김철수    \r운행요금 : 1,234,567\r"
                     "업 소 명  : 한빛호텔                \r비     고  : 가나다라마바사아자차카타"
                     "\r\r\r확실히 현재위치의 접수자료를 마감하겠습니까 ?\r\r자료를 마감하면 "
                     "접수자료에서 운행마감자료로 이동하며,\r매출 및 고객마일리지도 "
                     "일괄적으로 처리됩니다.")
          .toStdString());
  boxes.answer(true);
  EXPECT_TRUE(closeCurrentReceptionCommand(*closing, t, rec, *context));
  EXPECT_EQ(liveCount(t.drh), 1);
  EXPECT_TRUE(context->popupEnabled());
  // Record 0 stands for no current reception: the command returns false and tells the operator
  // that there is nothing to close.
  EXPECT_FALSE(closeCurrentReceptionCommand(*closing, t, 0, *context));
  EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(kNothingToCloseMessage));
}

TEST_F(ClosingCommandsTest, CloseAllNeverSaysSuccessAfterAFailure) {
  addReception({{"DRD30", std::string("2612100001")}});
  // This fare keeps the second reception from closing, while the first one closes normally.
  addReception({{"DRD30", std::string("2612100002")}, {"DRD11", int64_t(99999999)}});
  boxes.answer(true);
  // The command returns true although one row failed, so the result says only that the closing
  // ran; the failure is told in the second box.
  EXPECT_TRUE(closeAllReceptionsCommand(*closing, t, *context));
  const QStringList texts = boxes.texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("마감대상 자료수(배차된 운행 접수자료) : 2 건")));
  // The report gives 1 closed and 1 left open, and names the reception left, so the operator can
  // find and correct it.
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("마감 처리 : 1 건, 마감하지 못한 자료 : 1 건")));
  EXPECT_TRUE(texts[1].contains("2612100002"));
  EXPECT_FALSE(texts[1].contains(QString::fromUtf8(kCloseAllDoneMessage)));

  // Then only the row that failed is left: it is fixed and closed.
  XB_ASSERT_OK(t.drd.goTop());
  XB_ASSERT_OK(t.drd.lock());
  // 9000 replaces the fare that stopped the closing. It is committed before the second run, which
  // then has no failure and may show the plain success message.
  XB_ASSERT_OK(t.drd.setInt("DRD11", 9000));
  XB_ASSERT_OK(t.drd.commit());
  XB_ASSERT_OK(t.drd.unlock());
  boxes.answer(true);
  EXPECT_TRUE(closeAllReceptionsCommand(*closing, t, *context));
  EXPECT_EQ(boxes.texts().back(), QString::fromUtf8(kCloseAllDoneMessage));
}

TEST_F(ClosingCommandsTest, CloseAllWithOnlyCancelledRowsStillRemovesThem) {
  // "Y" in DRD20 marks the reception as cancelled. With no assigned row to count, the first box
  // shows another text, but a Yes still removes the row, and nothing reaches the archive.
  addReception({{"DRD20", std::string("Y")}});
  boxes.answer(true);
  EXPECT_TRUE(closeAllReceptionsCommand(*closing, t, *context));
  EXPECT_EQ(boxes.texts()[0], QString::fromUtf8(kNoAssignedReceptionsMessage));
  EXPECT_EQ(liveCount(t.drd), 0);
  EXPECT_EQ(liveCount(t.drh), 0);
}

TEST_F(ClosingCommandsTest, TheRecalculationAsksFirstThenRebuildsTheLedgers) {
  addRow(t.drh, {{"DRH13C", std::string(shopNo())},
                 {"DRH04", std::string("2024.05.02")},
                 {"DRH11", int64_t(10000)}});
  ShopLedgers& l = closing->ledgers();
  EXPECT_FALSE(recalculateShopSalesCommand(l, t.drh, nullptr));
  // After a No the ledger must still be empty, which shows that the question comes before any
  // rebuilding.
  EXPECT_EQ(liveCount(l.plmm), 0);
  EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(kRecalcQuestion)});
  boxes.answer(true);
  EXPECT_TRUE(recalculateShopSalesCommand(l, t.drh, nullptr));
  // The ledger key is the shop number followed by year and month: the trip of 2024.05.02 lands
  // under 202405.
  EXPECT_EQ(ledger(l.plmm)[std::string(shopNo()) + "202405"],
            (std::vector<int64_t>{0, 10000, 10000}));
}

// The message-box layer: texts shown and scripted answers.
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QDate>

#include "ScriptedMessageBoxes.h"

namespace {

TEST(MessageBoxes, InfoTextFollowsTheValueKind) {
  EXPECT_EQ(infoText(QString()), QStringLiteral("[변수값 미지정]"));
  EXPECT_EQ(infoText(true), QStringLiteral("True"));
  EXPECT_EQ(infoText(42), QStringLiteral("42"));
  EXPECT_EQ(infoText(qint64(-7)), QStringLiteral("-7"));
  EXPECT_EQ(infoText(2.5), QStringLiteral("2.5"));
  EXPECT_EQ(infoText(QDate(2024, 3, 5)), QStringLiteral("2024.03.05"));
  EXPECT_EQ(infoText(QStringLiteral("자료")), QStringLiteral("자료"));
}

TEST(MessageBoxes, ScriptAnswersQuestionsAndRecordsCaptions) {
  ScriptedMessageBoxes boxes;
  boxes.answer(true);
  EXPECT_TRUE(AskYesNo(QStringLiteral("삭제할까요?")));
  EXPECT_FALSE(AskYesNo(QStringLiteral("또?")));  // script ran out: No, as Esc
  ShowInfo(QStringLiteral("완료"));
  ASSERT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("확인"));
  EXPECT_EQ(boxes.shown()[2].caption, QStringLiteral("정보"));
  EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("완료"));
}

}  // namespace

// The message-box layer: texts shown and scripted answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ScriptedMessageBoxes.h"
#include "platform/MessageBoxes.h"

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

// Runs `show` on the real Qt boxes; while the box is up, records its
// caption and button texts and presses the button labelled `press`.
struct SeenBox {
  QString caption;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};
SeenBox runRealBox(const std::function<void()>& show, const QString& press) {
  SeenBox seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.caption = box->windowTitle();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      seen.buttons << button->text();
      if (button->text() == press) button->click();
    }
  });
  show();
  return seen;
}

TEST(MessageBoxes, RealBoxesLabelEveryButtonInKorean) {
  setApplicationTitle(QStringLiteral("콜택시"));
  struct Case {
    std::function<void()> show;
    QString press;
    QString caption;
    QStringList buttons;
    QMessageBox::Icon icon;
  };
  bool answer = true;
  const Case cases[] = {
      {[] { ShowPlain(QStringLiteral("보냈습니다")); },
       QStringLiteral("확인"),
       QStringLiteral("콜택시"),
       {QStringLiteral("확인")},
       QMessageBox::Information},
      {[] { ShowInfo(QStringLiteral("완료")); },
       QStringLiteral("확인"),
       QStringLiteral("정보"),
       {QStringLiteral("확인")},
       QMessageBox::Information},
      {[] { ShowError(QStringLiteral("실패")); },
       QStringLiteral("확인"),
       QStringLiteral("정보"),
       {QStringLiteral("확인")},
       QMessageBox::Warning},
      {[&] { answer = ConfirmYesNo(QStringLiteral("삭제?")); },
       QStringLiteral("아니오"),
       QStringLiteral("확인"),
       {QStringLiteral("예"), QStringLiteral("아니오")},
       QMessageBox::Question},
      {[&] { answer = AskYesNo(QStringLiteral("계속?")); },
       QStringLiteral("아니오 (&N)"),
       QStringLiteral("확인"),
       {QStringLiteral("예 (&Y)"), QStringLiteral("아니오 (&N)")},
       QMessageBox::Question},
  };
  for (const Case& c : cases) {
    answer = true;
    SeenBox seen = runRealBox(c.show, c.press);
    EXPECT_EQ(seen.caption, c.caption) << c.press.toStdString();
    EXPECT_EQ(seen.icon, c.icon) << c.caption.toStdString();
    QStringList expected = c.buttons;
    seen.buttons.sort();
    expected.sort();
    EXPECT_EQ(seen.buttons, expected) << c.caption.toStdString();
    EXPECT_FALSE(seen.buttons.contains(QStringLiteral("OK")));
  }
  EXPECT_FALSE(answer);  // the last box was answered No
  setApplicationTitle(QString());
}

// Y and N answer every question from the keyboard, the plain letter alone,
// whether or not a button's caption marks it; Esc answers No.
TEST(MessageBoxes, YAndNAnswerEveryQuestion) {
  struct Case {
    bool (*ask)(const QString&);
    Qt::Key key;
    bool answer;
  };
  const Case cases[] = {
      {ConfirmYesNo, Qt::Key_N, false}, {ConfirmYesNo, Qt::Key_Y, true},
      {AskYesNo, Qt::Key_N, false},     {AskYesNo, Qt::Key_Y, true},
      {ConfirmYesNo, Qt::Key_Escape, false},
  };
  for (const Case& c : cases) {
    bool pressed = false;
    QTimer closer;  // a key that answers nothing leaves the box open: closed as Esc
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      // The keys go to the box the operator sees in front, once it is.
      if (!box || QApplication::activeWindow() != box) return;
      if (!pressed) {
        pressed = true;
        QTest::keyClick(box, c.key);
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    closer.start();
    const bool answered = c.ask(QStringLiteral("확실히 삭제하겠습니까?"));
    closer.stop();
    EXPECT_EQ(answered, c.answer) << int(c.key);
  }
}

// The program's texts break their lines with a carriage return, as the
// office's messages always have; a box must show those lines, not one run-on
// line with the breaks dropped, whether or not the desktop's style lets the
// text be selected (which lays it out another way).
TEST(MessageBoxes, RealBoxesBreakLinesWhereTheTextDoes) {
  const std::function<void()> shows[] = {
      [] { ShowInfo(QStringLiteral("첫째 줄\r\r셋째 줄\r넷째 줄")); },
      [] { ShowError(QStringLiteral("첫째 줄\r\n\r\n셋째 줄\r\n넷째 줄")); },
      [] { AskYesNo(QStringLiteral("첫째 줄\r\r셋째 줄\r넷째 줄")); },
  };
  for (Qt::TextInteractionFlags flags : {Qt::NoTextInteraction, Qt::TextSelectableByMouse}) {
    for (const auto& show : shows) {
      int lines = 0;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
          label->setTextInteractionFlags(flags);
          label->setWordWrap(false);  // only the text's own breaks count
          lines = qRound(double(label->sizeHint().height()) / label->fontMetrics().lineSpacing());
        }
        box->reject();
      });
      show();
      EXPECT_EQ(lines, 4) << int(flags);
    }
  }
}

}  // namespace

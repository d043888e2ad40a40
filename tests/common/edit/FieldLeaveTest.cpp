// F12 and the F12 button apply the leave rules of the field being typed in
// before the window saves, and a rule that refuses stops the save.
#include "common/edit/FieldLeave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "ScriptedMessageBoxes.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"

namespace {

// A window that saves with F12 (previewed, as the office's windows do) or
// its "저장[F12]" button, with a fare field whose leave rule turns 1..100
// into thousands, an amount in number mode and a field that must hold two
// digits.
class SaveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    fare = new QLineEdit(&window);
    amount = new TxEdit(&window);
    amount->SetTextFormat("999,999,999");
    code = new TxEdit(&window);
    code->SetTextFormat("00");
    save = new QPushButton(QStringLiteral("저장[F12]"), &window);
    save->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : {static_cast<QWidget*>(fare), static_cast<QWidget*>(amount),
                       static_cast<QWidget*>(code), static_cast<QWidget*>(save)})
      layout->addWidget(w);
    QObject::connect(fare, &QLineEdit::editingFinished, [this] {
      const int v = fare->text().toInt();
      if (v >= 1 && v <= 100) fare->setText(QString::number(v * 1000));
    });
    QObject::connect(save, &QPushButton::clicked, [this] { record(); });
    installKeyPreview(&window, [this](QObject*, QKeyEvent* key) {
      if (key->key() != Qt::Key_F12) return false;
      record();
      return true;
    });
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Keys reach the window once the window system has it up.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void record() {
    saved.push_back(fare->text() + "|" + QString::fromLatin1(amount->Text()).trimmed());
  }

  QDialog window;
  QLineEdit* fare = nullptr;
  TxEdit* amount = nullptr;
  TxEdit* code = nullptr;
  QPushButton* save = nullptr;
  QStringList saved;
};

struct SaveCase {
  const char* label;
  bool inFare;     // typed into the fare, else into the amount
  bool byButton;   // the button, else F12
};

class LeaveBeforeSave : public SaveWindow, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(LeaveBeforeSave, TheFieldIsLeftAsByEnterBeforeTheSaveReadsIt) {
  const SaveCase& c = GetParam();
  QWidget* typedInto = c.inFare ? static_cast<QWidget*>(fare) : static_cast<QWidget*>(amount);
  typedInto->setFocus();
  QTest::keyClicks(typedInto, c.inFare ? QStringLiteral("10") : QStringLiteral("1234"));
  if (c.byButton)
    QTest::mouseClick(save, Qt::LeftButton);
  else
    QTest::keyClick(typedInto, Qt::Key_F12);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0], c.inFare ? QStringLiteral("10000|") : QStringLiteral("|1,234"));
  EXPECT_TRUE(typedInto->hasFocus());  // the operator goes on where he was
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveBeforeSave,
                         ::testing::Values(SaveCase{"fareByKey", true, false},
                                           SaveCase{"fareByButton", true, true},
                                           SaveCase{"amountByKey", false, false},
                                           SaveCase{"amountByButton", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveWindow, AFieldThatRefusesToBeLeftStopsTheSave) {
  ScriptedMessageBoxes boxes;
  code->setFocus();
  QTest::keyClicks(code, QStringLiteral("1"));
  QTest::keyClick(code, Qt::Key_F12);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(saved.isEmpty());
  EXPECT_EQ(boxes.texts().size(), 2);
  EXPECT_TRUE(code->hasFocus());
  QTest::keyClicks(code, QStringLiteral("2"));
  QTest::keyClick(code, Qt::Key_F12);
  EXPECT_EQ(saved.size(), 1);
}

}  // namespace

// The cancel dialog: no reason, no cancel, neither by OK nor by F12.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../support/ScriptedMessageBoxes.h"
#include "ReceptionFixture.h"
#include "dispatch/desk/uDRDayCancel.h"
#include "platform/table/RowEdit.h"

using uDRDayCancelTest = ReceptionFixture;

// The dialog works on the current row of the tables it is given; confirming writes "Y" to DRD20
// and the reason to DRD21. The first test tries OK and F12 without a reason, then F12 with one.
// The second deletes the row through another set of tables while the dialog is open and expects a
// message in place of an accepted result.
TEST_F(uDRDayCancelTest, ConfirmedOnlyWithAReason) {
  ScriptedMessageBoxes boxes;
  addRow(t.drd, {{"DRD04", std::string(kDate)},
                 {"DRD30", std::string("2612100001")},
                 {"DRD11", int64_t(15000)}});
  TFormDRDayCancel dialog(t);
  dialog.show();
  for (const char* typed : {"", "   "}) {
    dialog.reasonEdit()->setText(typed);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_F12);
    dialog.okButton()->click();
    // 0 is QDialog::Rejected and also the result of a dialog nobody has finished, so this shows
    // just that it was not accepted. The empty DRD20 shows that nothing was written.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(drd(1, "DRD20"), "");
  }
  dialog.reasonEdit()->setText(QString::fromUtf8("고객 취소"));
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(drd(1, "DRD20"), "Y");
  EXPECT_EQ(drd(1, "DRD21"), cp("고객 취소"));
  EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(uDRDayCancelTest, ARowClosedMeanwhileIsToldAndNotConfirmed) {
  ScriptedMessageBoxes boxes;
  addRow(t.drd, {{"DRD04", std::string(kDate)}, {"DRD30", std::string("2612100001")}});
  TFormDRDayCancel dialog(t);
  dialog.show();
  ReceptionTables other;
  reopen(other);
  ASSERT_TRUE(other.drd.goTo(1).isOk());
  {
    xb::RowEdit row(other.drd);
    XB_ASSERT_OK(row.remove());
  }
  dialog.reasonEdit()->setText(QString::fromUtf8("취소"));
  QTest::keyClick(&dialog, Qt::Key_F12);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(boxes.texts().size(), 1);
  EXPECT_EQ(boxes.texts()[0], QString::fromUtf8(kReceptionGoneMessage));
}

// The order dialog applies its order at once; "1".."4" choose and close.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QTest>

#include "ReceptionFixture.h"
#include "dispatch/desk/uDRDaySort.h"

using uDRDaySortTest = ReceptionFixture;

// The dialog reads the table's current order to check its button, so the order is set before the
// dialog is built. A click reorders the table and leaves the dialog open; a digit also accepts and
// closes it.
TEST_F(uDRDaySortTest, AClickAppliesAndADigitChoosesAndCloses) {
  t.drd.setOrder("DRD30");
  TFormDRDaySort dialog(t.drd);
  EXPECT_TRUE(dialog.choices()->button(2)->isChecked());
  dialog.show();
  dialog.choices()->button(1)->click();
  EXPECT_EQ(t.drd.orderName(), "DRD10");
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClick(&dialog, Qt::Key_4);
  EXPECT_EQ(t.drd.orderName(), "DRD0407");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

// The calendar opens only for a blank date field and fills it on OK.
#include "common/calendar/xModulePickDate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QTimer>

#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"

namespace {

// Accepts the modal window that opens next and notes that one opened.
void acceptNextModal(bool* opened) {
  QTimer::singleShot(0, [opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      *opened = true;
      dialog->accept();
    }
  });
}

TEST(PickDateIfBlank, FillsABlankDateWithThePickedDay) {
  TxEdit edit;
  edit.SetTextFormat("9999.99.99");
  bool opened = false;
  acceptNextModal(&opened);
  ASSERT_TRUE(PickDateIfBlank(&edit));
  EXPECT_TRUE(opened);
  EXPECT_EQ(edit.Text(), DateToDateStr(QDate::currentDate()));
}

TEST(PickDateIfBlank, LeavesAFilledDateAlone) {
  TxEdit edit;
  edit.SetTextFormat("9999.99.99");
  edit.SetText("2024.03.15");
  EXPECT_FALSE(PickDateIfBlank(&edit));
  EXPECT_EQ(edit.Text(), "2024.03.15");
  EXPECT_FALSE(PickDateIfBlank(nullptr));
}

}  // namespace

// The entry panel hands back every field it shows: an entry shown and read
// again is the same entry.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "../ReceptionFixture.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/desk/ReceptionSettings.h"
#include "dispatch/reception/ReceptionEntryModel.h"

namespace {

// Types `text` key by key, as a keyboard whose keys carry Hangul does.
void type(QWidget* w, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
}

// The rightmost column inside the box's frame where something dark is
// drawn: the end of the text (or the caret after it).
int inkRight(QLineEdit* edit) {
  const QImage image = edit->grab().toImage();
  for (int x = image.width() - 4; x >= 3; --x)
    for (int y = 3; y < image.height() - 3; ++y)
      if (qGray(image.pixel(x, y)) < 128) return x;
  return -1;
}

class DeskEntryPanelTest : public ReceptionFixture {
 protected:
  ReceptionSettings settings;
};

TEST_F(DeskEntryPanelTest, AnEntryShownAndReadAgainIsTheSameEntry) {
  ReceptionEntryModel model{t, settings};
  DeskEntryPanel panel(model, {});
  ReceptionEntry& e = model.entry();
  e.number = "A12";
  e.memberNo = "M7";
  e.name = cp("김철수");
  e.vehicle = cp("서울12가");
  e.departure = cp("역전");
  e.departureDetail = cp("2번 출구");
  e.destination = cp("시청");
  e.destinationDetail = cp("정문");
  e.remarks = cp("조용히");
  e.shopName = cp("한빛호텔");
  e.fare = 15000;
  e.deposit = 14000;
  e.extraFare = 2000;
  e.shopPay = 1000;
  e.points = 300;
  e.via = cp("경유");
  e.freeService = true;
  e.noSms = true;
  const ReceptionEntry shown = e;
  panel.showEntry();
  e = ReceptionEntry{};
  panel.readEntry();
  for (auto field : {&ReceptionEntry::number, &ReceptionEntry::memberNo, &ReceptionEntry::name,
                     &ReceptionEntry::vehicle, &ReceptionEntry::departure,
                     &ReceptionEntry::departureDetail, &ReceptionEntry::destination,
                     &ReceptionEntry::destinationDetail, &ReceptionEntry::remarks,
                     &ReceptionEntry::shopName, &ReceptionEntry::via})
    EXPECT_EQ(e.*field, shown.*field);
  for (auto field : {&ReceptionEntry::fare, &ReceptionEntry::deposit, &ReceptionEntry::extraFare,
                     &ReceptionEntry::shopPay, &ReceptionEntry::points})
    EXPECT_EQ(e.*field, shown.*field);
  EXPECT_TRUE(e.freeService);
  EXPECT_TRUE(e.noSms);
}


// Typing stops at the stored width counted in CP949 bytes: a Hangul syllable
// takes two, so a field shows no more than it will save.
TEST_F(DeskEntryPanelTest, TypingStopsAtTheStoredWidthInBytes) {
  ReceptionEntryModel model{t, settings};
  DeskEntryPanel panel(model, {});
  panel.showEntry();
  const struct {
    const char* edit;
    int bytes;
  } fields[] = {{"xEditDRD02", 10}, {"xEditDRD03", 26}, {"xEditDRD06", 12}, {"xEditDRM01", 40},
                {"xEditDRD08", 12}, {"xEditDRM02", 28}, {"xEditDRD13", 24}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.edit);
    auto* edit = panel.findChild<QLineEdit*>(QString::fromLatin1(f.edit));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    type(edit, QString(f.bytes / 2 + 1, QChar(0xAC00)));  // 가
    EXPECT_EQ(edit->text(), QString(f.bytes / 2, QChar(0xAC00)));
    edit->clear();
    type(edit, QString(f.bytes + 1, QLatin1Char('a')));
    EXPECT_EQ(edit->text().size(), f.bytes);
  }
}

// Each amount holds what the closed trip's field does (7 digits): the
// widest value typed whole is shown with its separators and read back
// whole, one more digit is refused as it is typed.
TEST_F(DeskEntryPanelTest, AmountsTypedWholeAreKeptWholeAndADigitMoreIsRefused) {
  ReceptionEntryModel model{t, settings};
  DeskEntryPanel panel(model, {});
  panel.showEntry();
  const struct {
    const char* edit;
    int64_t ReceptionEntry::*field;
  } amounts[] = {{"xEditDRD11", &ReceptionEntry::fare},
                 {"xEditDRD14", &ReceptionEntry::deposit},
                 {"xEditDRD24", &ReceptionEntry::extraFare},
                 {"xEditDRD23", &ReceptionEntry::shopPay}};
  for (const auto& a : amounts) {
    // The widest value, and with one digit more.
    for (const char* typed : {"123456", "9999999", "99999999"}) {
      SCOPED_TRACE(std::string(a.edit) + " " + typed);
      auto* edit = panel.findChild<QLineEdit*>(QString::fromLatin1(a.edit));
      ASSERT_NE(edit, nullptr);
      edit->clear();
      type(edit, QString::fromLatin1(typed));
      if (std::string_view(typed).size() > 7) typed = "9999999";
      panel.readEntry();
      EXPECT_EQ(model.entry().*a.field, std::stoll(typed));
      panel.showEntry();  // as shown after leaving the field
      EXPECT_EQ(edit->text().trimmed().remove(QLatin1Char(',')), QString::fromLatin1(typed));
      panel.readEntry();
      EXPECT_EQ(model.entry().*a.field, std::stoll(typed));
    }
  }
}

// An amount stands in the same place while it is typed and after the
// field is left: its digits end at the same column of the drawn box both
// times (the caret drawn beside them while typing aside).
TEST_F(DeskEntryPanelTest, AmountsKeepTheirPlaceBetweenTypingAndLeaving) {
  ReceptionEntryModel model{t, settings};
  DeskEntryPanel panel(model, {});
  panel.show();
  QApplication::setActiveWindow(&panel);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  panel.showEntry();
  for (const char* name : {"xEditDRD11", "xEditDRD14", "xEditDRD24", "xEditDRD23"}) {
    SCOPED_TRACE(name);
    QLineEdit* edit = panel.edit(name);
    edit->setFocus();
    edit->clear();
    type(edit, QStringLiteral("12000"));
    const int typedEnd = inkRight(edit);
    panel.edit("xEditDRD02")->setFocus();  // leaves the amount
    ASSERT_FALSE(edit->hasFocus());
    EXPECT_NEAR(inkRight(edit), typedEnd, 3) << edit->text().toStdString();
  }
}

}  // namespace

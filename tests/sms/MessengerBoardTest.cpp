// TFormSMS: the messenger spreadsheet read back (heading, text cells, the
// name after the cut, duplicates file and notice) and the board file (our
// format kept, an unreadable file set aside and never saved over).
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "ScriptedMessageBoxes.h"
#include "SenderContext.h"
#include "TableRows.h"
#include "TestText.h"
#include "XlsxCells.h"
#include "platform/table/Table.h"
#include "sms/MessengerExport.h"
#include "sms/SmsBoardFile.h"
#include "sms/uSMS.h"

namespace {

// Checks the messenger export and the message board, first as plain functions and then through
// TFormSMS on a small customer table. Board files must survive a save and load unchanged, and
// unreadable ones are renamed instead of lost. The window tests set DataSet and the field names
// before show(), export to a spreadsheet and read its cells back. Closing by reject() is what
// stores the board and the window's position.
TEST(MessengerExport, TextIsCutTo80BytesWithoutCrLf) {
  EXPECT_EQ(sms::messengerText("a\r\nb"), "ab");
  EXPECT_EQ(sms::messengerText(std::string(85, 'x')), std::string(80, 'x'));
  // "x" and 39 syllables make 79 bytes; the 40th would straddle byte 80.
  const std::string fourteen = cp("가나다라마바사아자차카타파하");
  EXPECT_EQ(sms::messengerText("x" + fourteen + fourteen + fourteen),
            "x" + fourteen + fourteen + fourteen.substr(0, 22));
}

TEST(SmsBoardFile, KeepsMessagesAndSetsAnUnreadableFileAside) {
  TempDir dir;
  const auto file = dir / "LOG" / "SMS.INI";
  // A line break, a backslash and an empty last entry are the texts a line-based file could most
  // easily lose.
  const std::vector<std::string> messages = {cp("안녕하세요"), "two\nlines", "back\\slash", ""};
  ASSERT_TRUE(sms::saveBoard(file, messages));
  sms::Board board = sms::loadBoard(file);
  EXPECT_EQ(board.messages, messages);
  EXPECT_TRUE(board.writable);

  writeFile(file, "TPF0 binary grid\x01\x02");
  board = sms::loadBoard(file);
  EXPECT_TRUE(board.messages.empty());
  EXPECT_TRUE(board.writable);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(readFile(dir / "LOG" / "SMS.INI.BAD"), "TPF0 binary grid\x01\x02");
  // The heading is right but the escape is not, so the file is refused too. The name .BAD is
  // taken, so this one becomes .BAD2 and the first copy stays.
  writeFile(file, "PELMOR SMS BOARD 1\r\nbad \\x escape\r\n");
  sms::loadBoard(file);
  EXPECT_EQ(readFile(dir / "LOG" / "SMS.INI.BAD"), "TPF0 binary grid\x01\x02");
  EXPECT_TRUE(std::filesystem::exists(dir / "LOG" / "SMS.INI.BAD2"));
}

// The folder comes first because the override and the context are built from it. The four rows
// hold one number in two spellings, one that is too short and one valid landline.
struct MessengerWindowTest : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride program{dir.path()};
  ScriptedMessageBoxes boxes;
  std::unique_ptr<AppContext> context = senderContext(dir, QDateTime::currentDateTime());
  xb::Table table;

  void SetUp() override {
    ASSERT_TRUE(xb::createTable(dir / "C.DBF", {{"SLM01", 'C', 10}, {"SLM12", 'C', 14}}, 3).isOk());
    ASSERT_TRUE(table.open(dir / "C.DBF").isOk());
    addRow(table, {{"SLM01", cp("김철수")}, {"SLM12", "010-1111-2222"}});
    addRow(table, {{"SLM01", cp("이영희")}, {"SLM12", "01011112222"}});
    addRow(table, {{"SLM01", "SHORT"}, {"SLM12", "123"}});
    addRow(table, {{"SLM01", "LEE"}, {"SLM12", "02-555-1234"}});
  }
};

TEST_F(MessengerWindowTest, ExportWritesTextCellsAndListsDuplicates) {
  std::filesystem::create_directories(dir / "DATA");
  // Export walks the table, so it starts from a row other than the first to show that the position
  // is restored.
  ASSERT_TRUE(table.goTo(3).isOk());
  TFormSMS window(*context);
  window.DataSet = &table;
  window.NameField = "SLM01";
  window.PhoneField = "SLM12";
  window.show();
  // Counts all rows, before short and duplicate numbers are dropped.
  EXPECT_EQ(window.counterLabel()->text(), QStringLiteral("전송 대상 : 총 4"));
  window.callbackBox()->setText(QStringLiteral("031-123-4567"));
  const size_t before = boxes.shown().size();
  // 76 letters, 6 for .NAME. and 2 for the syllable make 84 bytes, above the limit of 80.
  window.memo()->setPlainText(QString(76, QChar('x')) + QStringLiteral(".NAME.님"));
  ASSERT_GT(boxes.shown().size(), before);  // 80 bytes or more: the length notice
  ASSERT_TRUE(window.ExportTo(dir / "out.xlsx"));
  EXPECT_EQ(table.recNo(), 3u);

  const auto cells = ReadXlsxCells(dir / "out.xlsx");
  EXPECT_EQ(cells.at("A1").text, QStringLiteral("대그룹"));
  EXPECT_EQ(cells.at("E1").text, QStringLiteral(" 휴대폰 번호"));
  EXPECT_EQ(cells.at("G1").text, QStringLiteral("전송결과"));
  EXPECT_EQ(cells.at("C2").text, QStringLiteral("김철수"));
  EXPECT_EQ(cells.at("D2").text, QStringLiteral("0311234567"));
  EXPECT_EQ(cells.at("E2").text, QStringLiteral("01011112222"));
  // Stored as text, since a number cell would lose the leading zero.
  EXPECT_FALSE(cells.at("D2").number);
  EXPECT_FALSE(cells.at("E2").number);
  // The 80-byte cut falls inside ".NAME.", so nothing is replaced.
  EXPECT_EQ(cells.at("F2").text, QString(76, QChar('x')) + QStringLiteral(".NAM"));
  // Rows 2 and 3 of the table are skipped, the duplicate and the short number, so LEE follows
  // directly and row 4 stays empty.
  EXPECT_EQ(cells.at("C3").text, QStringLiteral("LEE"));
  EXPECT_EQ(cells.count("C4"), 0u);
  EXPECT_EQ(cells.count("A2"), 0u);

  const auto duplicates = dir / "DATA" / std::filesystem::path(u8"중복자료.TXT");
  EXPECT_EQ(readFile(duplicates), "01011112222\r\n");
  EXPECT_TRUE(
      boxes.texts().back().startsWith(QStringLiteral("확인 : 중복된 전화번호가 1건입니다.")));
}

TEST_F(MessengerWindowTest, NameIsFilledAfterTheCutAndTheBoardIsKept) {
  TFormSMS window(*context);
  window.DataSet = &table;
  window.NameField = "SLM01";
  window.PhoneField = "SLM12";
  window.show();
  window.memo()->setPlainText(QStringLiteral(".NAME.님 안녕하세요"));
  // Takes the memo's text over into the board, which reject() then saves.
  window.CommitClick();
  ASSERT_TRUE(window.ExportTo(dir / "two.xlsx"));
  // The name is filled in for the export only; the board keeps the .NAME. mark.
  EXPECT_EQ(ReadXlsxCells(dir / "two.xlsx").at("F3").text, QStringLiteral("LEE님 안녕하세요"));
  window.reject();
  EXPECT_EQ(sms::loadBoard(dir / "DATA" / "LOG" / "SMS.INI").messages,
            std::vector<std::string>{cp(".NAME.님 안녕하세요")});
}

TEST_F(MessengerWindowTest, OpensWhereItWasClosed) {
  {
    // The inner scope destroys the first window, so the second can know the position only from
    // what was stored.
    TFormSMS window(*context);
    window.DataSet = &table;
    window.show();
    window.move(window.pos() + QPoint(40, 30));
    window.reject();
  }
  TFormSMS window(*context);
  window.DataSet = &table;
  window.show();
  EXPECT_EQ(window.pos(), QPoint(300 + 40, 250 + 30));  // first opened at left 300, top 250
}

}  // namespace

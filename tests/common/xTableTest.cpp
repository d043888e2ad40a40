// The code-list picker's window and TxTable.Execute on a fixture SLWITH.DBF:
// grid, states and captions, keys, search, the answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedMessageBoxes.h"
#include "StatusAssertions.h"
#include "TableRows.h"
#include "TempDir.h"
#include "TestText.h"
#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xTable.h"
#include "data/tables/CodeTables.h"
#include "platform/table/Table.h"

namespace {

// Gives each test its own SLWITH.DBF and, on request, a picker window over it. The member order
// matters: the folder override comes before the context that resolves the folders, and table, list
// and form stand so that the form goes first, then the list it shows, then the table.
struct PickerWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  std::filesystem::path dbf = dir / "SLWITH.DBF";
  xb::Table table;
  std::unique_ptr<CodeList> list;
  std::unique_ptr<TFormTable> form;

  void SetUp() override {
    XB_ASSERT_OK(SLWITHTableCreate(dbf));
    // Records are numbered in this order, from 현금 as 1 to VIP as 5, and the row below is 6. The
    // tests rely on those numbers. Class rows and remark rows share the one table and fill
    // different fields.
    for (const char* v : {"현금", "나", "다", "가", "VIP"}) addRow(dbf, {{"SLM04", cp(v)}});
    addRow(dbf, {{"SLB0211", cp("식대  ")}, {"SLB0212", cp("지출")}});
  }
  std::string cell(uint32_t recNo, const char* field = "SLM04") {
    xb::Table t;
    // A separate handle reads the record back, so the checks see what was stored and not what the
    // picker holds.
    XB_EXPECT_OK(t.open(dbf));
    XB_EXPECT_OK(t.goTo(recNo));
    return t.getTrimmed(field);
  }
  // The picker's window over the class list (SLM04), not shown yet.
  TFormTable& picker() {
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a reference.
    EXPECT_TRUE(SLWITHTableOpen(table, dir.path()).isOk());
    list = std::make_unique<CodeList>(table, "SLM04");
    form = std::make_unique<TFormTable>(*list, false);
    return *form;
  }
  // Runs `act` on the picker once it is shown modally.
  static void whenShown(std::function<void(TFormTable&)> act) {
    // Execute blocks in its own event loop, so the action has to be queued before it; the timer
    // fires once that loop runs.
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<TFormTable*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      act(*form);
      // An action that leaves the window open would keep Execute from ever returning, so the
      // window is closed here.
      if (form->isVisible()) form->reject();
    });
  }
  static void key(TFormTable& form, int k) { QTest::keyClick(form.grid(), Qt::Key(k)); }
  static QString cellText(TFormTable& form, int row, int column, int role = Qt::DisplayRole) {
    auto* model = form.grid()->model();
    return model->data(model->index(row, column), role).toString();
  }
};

TEST_F(PickerWindow, GridShowsTheYellowRecordNumberAndTheList) {
  TFormTable& form = picker();
  EXPECT_EQ(cellText(form, 0, 0), QStringLiteral(" 1"));
  EXPECT_EQ(cellText(form, 0, 1), QStringLiteral("현금"));
  EXPECT_EQ(form.grid()
                ->model()
                ->data(form.grid()->model()->index(0, 0), Qt::BackgroundRole)
                .value<QColor>(),
            QColor(Qt::yellow));
  // One column for the record number and one for the class. The second edit field stays hidden, as
  // this list has a single field.
  EXPECT_EQ(form.grid()->model()->columnCount(), 2);
  EXPECT_FALSE(form.dataEdit2()->isVisibleTo(&form));
  EXPECT_EQ(form.dataEdit1()->Text(), cp("현금"));
  form.show();
  EXPECT_EQ(form.searchEdit()->text(), QStringLiteral(" "));
  // The blank is selected, so the first typed character replaces it.
  EXPECT_EQ(form.searchEdit()->selectedText(), QStringLiteral(" "));
}

TEST_F(PickerWindow, AddEditsASlotWithSwappedCaptionsAndSavesIt) {
  TFormTable& form = picker();
  form.show();
  key(form, Qt::Key_F2);  // "나" (two bytes) is the first free slot after row 1
  ASSERT_TRUE(form.editing());
  EXPECT_EQ(form.currentRecNo(), 2u);
  EXPECT_EQ(form.addButton()->text(), QStringLiteral("내용저장[F2]"));
  EXPECT_EQ(form.changeButton()->text(), QStringLiteral("저장취소[F3]"));
  EXPECT_FALSE(form.okButton()->isEnabled());
  EXPECT_FALSE(form.cancelButton()->isEnabled());
  EXPECT_FALSE(form.dataEdit1()->isReadOnly());
  key(form, Qt::Key_Escape);  // Cancel is disabled: the window stays
  EXPECT_TRUE(form.isVisible());
  form.dataEdit1()->setText(QStringLiteral("법인"));
  // While a row is edited the two keys change their meaning: F2 saves and F3 gives up, as the
  // swapped captions say.
  key(form, Qt::Key_F2);
  EXPECT_FALSE(form.editing());
  EXPECT_EQ(form.addButton()->text(), QStringLiteral("빈칸추가[F2]"));
  EXPECT_EQ(form.changeButton()->text(), QStringLiteral("내용변경[F3]"));
  EXPECT_TRUE(form.okButton()->isEnabled());
  EXPECT_TRUE(form.dataEdit1()->isReadOnly());
  // The first check reads the stored record and the second the grid, since one could change
  // without the other.
  EXPECT_EQ(cell(2), cp("법인"));
  EXPECT_EQ(cellText(form, 1, 1), QStringLiteral("법인"));
}

TEST_F(PickerWindow, ChangeThenF3LeavesTheRowUnsaved) {
  TFormTable& form = picker();
  form.show();
  key(form, Qt::Key_F3);
  ASSERT_TRUE(form.editing());
  EXPECT_EQ(form.currentRecNo(), 1u);
  form.dataEdit1()->setText(QStringLiteral("카드"));
  key(form, Qt::Key_F3);
  EXPECT_FALSE(form.editing());
  EXPECT_EQ(cell(1), cp("현금"));
  // Cancelling also puts the stored text back into the edit field.
  EXPECT_EQ(form.dataEdit1()->Text(), cp("현금"));
}

TEST_F(PickerWindow, SearchMovesTheGridOrLeavesItWhereItIs) {
  TFormTable& form = picker();
  form.show();
  // A slash and a number go to that record, and other text is looked up in the list. A number with
  // no record leaves the current row where it was.
  form.searchEdit()->setText(QStringLiteral("/3"));
  EXPECT_EQ(form.currentRecNo(), 3u);
  EXPECT_EQ(form.dataEdit1()->Text(), cp("다"));
  form.searchEdit()->setText(QStringLiteral("/99999"));
  EXPECT_EQ(form.currentRecNo(), 3u);
  form.searchEdit()->setText(QStringLiteral("VI"));
  EXPECT_EQ(form.currentRecNo(), 5u);
  QTest::keyClick(form.searchEdit(), Qt::Key_Up);  // moves the grid and gives it the focus
  EXPECT_EQ(form.currentRecNo(), 4u);
}

TEST_F(PickerWindow, ExecuteAnswersTheChosenRowOrFalseOnCancel) {
  TxTable picker(context, SLWITHTableOpen);
  whenShown([](TFormTable& form) {
    form.searchEdit()->setText(QStringLiteral("/3"));
    // Return in the search field takes the found row straight away, without a move to the grid.
    QTest::keyClick(form.searchEdit(), Qt::Key_Return);
  });
  ASSERT_TRUE(picker.Execute("SLM04"));
  EXPECT_EQ(picker.Value, cp("다"));
  whenShown([](TFormTable& form) { key(form, Qt::Key_Escape); });
  EXPECT_FALSE(picker.Execute("SLM04"));
}

TEST_F(PickerWindow, TwoColumnListAnswersBothTrimmed) {
  TxTable picker(context, SLWITHTableOpen);
  whenShown([](TFormTable& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("금전적요"));
    EXPECT_TRUE(form.dataEdit2()->isVisibleTo(&form));
    // Grid rows count from 0, so row 5 is record 6, the one with the two SLB021 fields.
    form.grid()->selectRow(5);
    // Emitting the signal does what a double click would, without needing the row's place on the
    // screen.
    emit form.grid()->doubleClicked(form.grid()->currentIndex());
  });
  ASSERT_TRUE(picker.Execute("SLB021"));
  // The record was stored with two blanks after 식대, which the answer no longer has.
  EXPECT_EQ(picker.Value, cp("식대"));
  EXPECT_EQ(picker.Value2, cp("지출"));
}

TEST_F(PickerWindow, MultiSelectCollectsWithSpaceAndOkAloneTakesTheCurrentRow) {
  TxTable picker(context, SLWITHTableOpen);
  picker.MultiSelect = true;
  whenShown([](TFormTable& form) {
    EXPECT_EQ(form.dataEdit2()->text(),
              QStringLiteral(" SpaceBar 키를 사용하면 다중선택이 가능합니다."));
    // The rows are picked as 다, 나, 가, yet the answer reads 가, 나, 다. Three presses on row 3 still
    // leave a single 가 in it.
    for (int row : {2, 1, 3, 3, 3}) {
      form.grid()->selectRow(row);
      key(form, Qt::Key_Space);
    }
    EXPECT_EQ(form.dataEdit1()->Text(), cp("가,나,다"));
    key(form, Qt::Key_Return);
  });
  ASSERT_TRUE(picker.Execute("SLM04"));
  EXPECT_EQ(picker.Value, cp("가,나,다"));
  // With nothing collected by Space, Return answers the current row. The second run also shows
  // that the earlier choice is not carried over.
  whenShown([](TFormTable& form) {
    form.grid()->selectRow(4);
    key(form, Qt::Key_Return);
  });
  ASSERT_TRUE(picker.Execute("SLM04"));
  EXPECT_EQ(picker.Value, "VIP");
}

TEST_F(PickerWindow, AnEmptyListAnswersNothingOnOk) {
  std::filesystem::remove(dbf);
  XB_ASSERT_OK(SLWITHTableCreate(dbf));
  TxTable picker(context, SLWITHTableOpen);
  bool stayed = false;
  whenShown([&stayed](TFormTable& form) {
    key(form, Qt::Key_Return);
    // Noted inside the action, because whenShown closes a window that is still open right
    // afterwards. That closing is what makes Execute answer false.
    stayed = form.isVisible();
  });
  EXPECT_FALSE(picker.Execute("SLM04"));
  EXPECT_TRUE(stayed);
}

TEST_F(PickerWindow, AMissingCodeListIsToldAndAnswersFalse) {
  std::filesystem::remove(dbf);
  // No action is queued, since no picker window is expected: the one message is caught by the
  // scripted boxes and Execute returns.
  TxTable picker(context, SLWITHTableOpen);
  EXPECT_FALSE(picker.Execute("SLM04"));
  EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace

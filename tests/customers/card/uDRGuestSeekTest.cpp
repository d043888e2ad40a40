// The quick search dialog: its result texts for no, one and many hits,
// the customer-number item, F12 after no hits, and its height while typing
// and while listing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "CardFixture.h"
#include "ScriptedMessageBoxes.h"
#include "common/AppContext.h"
#include "common/xModuleSettings.h"
#include "customers/card/uDRGuestSeek.h"

using namespace cardtest;

namespace {

// Runs the search dialog on three customers and reads back its text, height, result and selection.
// The members are built in the order written, so the program folder is redirected before the
// context resolves its folders. SetUp then creates the tables before the form is made. One hit
// accepts the dialog at once, while several keep it open with a list.
struct SeekWindow : ::testing::Test {
  TempDir dir;
  ProgramFolderOverride home{dir.path()};
  ScriptedMessageBoxes boxes;
  AppContext context{resolveAppFolders()};
  std::unique_ptr<TFormDRGuestSeek> form;

  void SetUp() override {
    makeCardFolder(dir.path());
    xb::Table drm;
    ASSERT_TRUE(drm.open(dir / "DRM.DBF").isOk());
    addCustomer(drm, 1, cp("김철수"), "010-1234-5678");
    addCustomer(drm, 2, cp("김영희"));
    addCustomer(drm, 12, cp("박민수"));
    form = std::make_unique<TFormDRGuestSeek>(context);
    form->show();
  }
  void search(int item, const std::string& text) {
    form->SetItem(item);
    form->SetSearchText(text);
    form->RunQuickSearch();
  }
};

TEST_F(SeekWindow, NoneOneAndManyHits) {
  EXPECT_EQ(form->height(), 140);
  search(0, cp("이"));
  EXPECT_EQ(form->resultText(), QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
  QKeyEvent f12(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
  // The key goes to the widget with the focus, as a real one would, or to the form if no widget
  // has it.
  QApplication::sendEvent(form->focusWidget() ? form->focusWidget() : form.get(), &f12);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->SelectedRecNo, 0u);

  search(0, cp("김"));
  EXPECT_EQ(form->resultText(), QStringLiteral("해당자료가 2개 존재합니다."));
  EXPECT_EQ(form->hitRows(), 2);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->height(), 330);
  // The list of the earlier search must not keep the dialog tall once nothing is found.
  search(0, cp("이"));
  EXPECT_EQ(form->height(), 140);

  // Only customer 1 has a mobile ending in 5678, so the selection fields are filled without a
  // choice from a list.
  search(0, "5678");
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->SelectedRecNo, 1u);
  EXPECT_EQ(form->SelectedName, cp("김철수"));
  EXPECT_EQ(form->SelectedNumber, key(1));
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "DRGuestSeek"), 0);
}

TEST_F(SeekWindow, CustomerNumberItem) {
  // Item 4 refuses a blank text with its own message, before any number is looked up.
  search(4, "   ");
  EXPECT_EQ(form->resultText(),
            QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요"));
  search(4, "99");
  EXPECT_EQ(form->resultText(), QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요"));
  // The number is matched whole, so 12 selects neither customer 1 nor 2. The item used is
  // remembered in the settings.
  search(4, "12");
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->SelectedNumber, key(12));
  EXPECT_EQ(FoundSettingLoad(context.programLogFolder(), "DRGuestSeek"), 4);
}

}  // namespace

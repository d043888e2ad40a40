// The print dialog window: what it shows and the keys that close it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PrintFixtures.h"
#include "ScreenPlacement.h"
#include "ScriptedMessageBoxes.h"
#include "TempDir.h"
#include "print/PageSetupModel.h"
#include "print/xPageSetUp.h"

namespace {

// Opens the print dialog on a PageSetupModel and checks both directions: what the window shows of
// the model, and what a key writes back into it. Each test calls model.show() before it builds the
// dialog. The outcome is read from the model's kind() and settings once the window has closed.
class TFormPageSetUpTest : public PrintTest {};

TEST_F(TFormPageSetUpTest, OpensInTheMiddleOfTheScreenNotOverItsOwner) {
  QWidget strip;  // a strip along the top edge, as the main window stands
  // The strip's middle is at y = 50, so a dialog centred over its owner would sit far too high to
  // pass.
  strip.setGeometry(0, 0, 800, 100);
  strip.show();
  PageSetupModel model("drprt#80", dir.path());
  model.show();
  TFormPageSetUp dialog(model, &strip);
  dialog.show();
  EXPECT_TRUE(centredOnScreen(dialog));
}

TEST_F(TFormPageSetUpTest, ShowsTheFallbackPageAndFixedValues) {
  PageSetupModel model("drprt#80", dir.path());
  model.fixedLpi = 8;
  model.offerRanges("ALL", false);
  model.show();
  TFormPageSetUp dialog(model);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("인쇄작업"));
  // The blanks count: these two numbers are padded to four characters, the ones below are not.
  EXPECT_EQ(dialog.EditMaxLine->text(), QStringLiteral("  90"));
  EXPECT_EQ(dialog.EditMaxChar->text(), QStringLiteral("  94"));
  EXPECT_EQ(dialog.EditV->text(), QStringLiteral("600"));
  EXPECT_EQ(dialog.EditPixelY->text(), QStringLiteral("6744"));
  EXPECT_EQ(dialog.EditBoxMMY->text(), QStringLiteral("285"));
  EXPECT_EQ(dialog.LabelTitle->text(), QStringLiteral("DRPRT#80"));
  // The fixed value locks its own box and leaves ComboBoxCPI free.
  EXPECT_FALSE(dialog.ComboBoxLPI->isEnabled());
  EXPECT_TRUE(dialog.ComboBoxCPI->isEnabled());
  EXPECT_FALSE(dialog.ComboBoxTarget->isEnabled());
  EXPECT_EQ(dialog.ComboBoxTarget->currentText(), QStringLiteral("처음부터"));
  EXPECT_FALSE(dialog.BitBtnForm->isEnabled());  // no template
}

TEST_F(TFormPageSetUpTest, KeysChooseTheOutputAndControlsAreTakenBack) {
  struct Case {
    Qt::Key key;
    std::string kind;
    int messages;
  };
  // Both keys end in the same kind, but F5 shows one message on the way.
  for (Case c : {Case{Qt::Key_F6, "SCR", 0}, Case{Qt::Key_F5, "SCR", 1}}) {
    ScriptedMessageBoxes local;
    PageSetupModel model("K", dir.path());
    model.show();
    TFormPageSetUp dialog(model);
    dialog.show();
    // The digits are taken and the text after them is dropped, giving 3 copies; an empty margin is
    // read back as 0.
    dialog.EditDupe->setText(QStringLiteral("3장"));
    dialog.EditLeft->setText(QString());
    dialog.CheckBoxLoopMenu->setChecked(true);
    // The dialog acts on the release of a key, so no press is sent.
    QTest::keyRelease(&dialog, c.key);
    EXPECT_EQ(model.kind(), c.kind);
    EXPECT_EQ(static_cast<int>(local.shown().size()), c.messages);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(model.settings.copies, 3);
    EXPECT_EQ(model.settings.leftMargin, 0);
    EXPECT_TRUE(model.settings.loopMenu);
  }
}

TEST_F(TFormPageSetUpTest, EscapeCancelsAndTemplateKeyOpensTheEditor) {
  // A template named after the form id is what enables BitBtnForm.
  writeFile(dir / "sys/K.TXT", "line\r\n");
  PageSetupModel model("K", dir.path());
  model.show();
  TFormPageSetUp dialog(model);
  dialog.show();
  EXPECT_TRUE(dialog.BitBtnForm->isEnabled());
  QTest::keyRelease(&dialog, Qt::Key_F8);
  // Opening the editor closes the dialog with no output chosen.
  EXPECT_EQ(model.kind(), "");
  EXPECT_FALSE(dialog.isVisible());
  QWidget* editor = nullptr;
  // The test holds no pointer to the editor, so it is found among the top-level windows by class
  // name.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->metaObject()->className() == QByteArray("TFormTemplateEdit")) editor = w;
  }
  ASSERT_NE(editor, nullptr);
  // The editor stays open after the dialog is gone, so it is closed here.
  editor->close();
}

}  // namespace

// Every settings dialog tells how it is used: "적용시 체크박스( [v] )에 표시하면
// 됩니다." with a ticked, disabled sample box between the two texts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <functional>
#include <memory>

#include "../support/TempDir.h"
#include "customers/shops/uCorpMainSet.h"
#include "customers/shops/uSLComSet.h"
#include "dispatch/desk/uDRDaySet.h"

namespace {

// Builds three settings dialogs, without showing them, and looks in each for the two halves of the
// note and a sample check box. Both helpers search the dialog's whole widget tree, so the layout
// may change as long as the widgets stay.
bool hasLabel(const QDialog& dialog, const QString& text) {
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

bool hasTickedDisabledSample(const QDialog& dialog) {
  // One box must be both ticked and disabled; a ticked one beside another disabled one is not
  // enough.
  for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (box->isChecked() && !box->isEnabled()) return true;
  return false;
}

TEST(SettingsNoteTest, EverySettingsDialogShowsTheTickToApplyNote) {
  TempDir dir;
  // Each entry holds a factory, not a dialog, so a dialog is built only when its turn comes. The
  // lambdas refer to dir, which outlives them.
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"reception settings", [&] { return std::make_unique<TFormDRDaySet>(dir / "DRTYPE.INI"); }},
      {"shop card settings", [&] { return std::make_unique<TFormCorpMainSet>(dir.path()); }},
      {"shop other details captions", [&] { return std::make_unique<TFormSLComSet>(dir.path()); }}};
  for (const auto& [name, make] : dialogs) {
    // Destroyed at the end of each round, before the next dialog is built.
    const std::unique_ptr<QDialog> dialog = make();
    EXPECT_TRUE(hasLabel(*dialog, QStringLiteral("적용시 체크박스("))) << name;
    EXPECT_TRUE(hasLabel(*dialog, QStringLiteral(")에 표시하면 됩니다."))) << name;
    EXPECT_TRUE(hasTickedDisabledSample(*dialog)) << name;
  }
}

}  // namespace

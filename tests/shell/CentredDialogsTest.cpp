// The shell's dialogs open in the middle of the screen, not over the main
// window's strip along the top edge.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "ScreenPlacement.h"
#include "TempDir.h"
#include "shell/startup/uLogo.h"
#include "shell/startup/uLogoZOR.h"
#include "shell/passwords/xPass.h"
#include "shell/passwords/xPassBack.h"
#include "shell/passwords/xPassOk.h"
#include "shell/server/xServer.h"
#include "shell/passwords/xSuperPass.h"

// Opens each shell dialog in turn and checks that it stands in the middle of the screen, not of
// its parent. The parent is a strip away from the centre, so a dialog placed over it would fail;
// the splash has no parent. The table holds makers instead of windows, so each dialog is built
// just before its check and destroyed after it.
TEST(CentredDialogs, ShellDialogsOpenInTheMiddleOfTheScreen) {
  TempDir program;
  ProgramFolderOverride home{program.path()};
  // Stands where the main window stands: a strip along the top edge.
  QWidget strip;
  // Only the bottom edge moves, up by 500 pixels, which puts the strip's centre 250 above the
  // screen's.
  strip.setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 0, -500));
  strip.move(0, 0);
  strip.show();
  const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
      {"splash", [] { return std::make_unique<TFormLogo>(); }},
      {"about", [&] { return std::make_unique<TFormLogoZOR>(&strip); }},
      {"password prompt",
       [&] {
         return std::make_unique<TFormPassOk>(PasswordRequest{"ab", "", false}, &strip);
       }},
      {"password change", [&] { return std::make_unique<TFormPass>(program / "LOG", &strip); }},
      {"administrator password", [&] { return std::make_unique<TFormPassBack>(program / "LOG", &strip); }},
      {"access code", [&] { return std::make_unique<TFormSuperPass>(&strip); }},
      {"server folder", [&] { return std::make_unique<TFormServer>(&strip); }},
  };
  for (const auto& [name, make] : windows) {
    std::unique_ptr<QWidget> window = make();
    window->show();
    EXPECT_TRUE(centredOnScreen(*window)) << name;
    window->hide();
  }
}

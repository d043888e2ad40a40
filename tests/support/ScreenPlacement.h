// Where a window stands on its screen, for window tests.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

// Success when the shown window's frame stands in the middle of its screen
// (within 2 pixels, for odd sizes); the failure names both places.
inline ::testing::AssertionResult centredOnScreen(const QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return ::testing::AssertionFailure() << "no screen";
  const QRect frame = window.frameGeometry();
  const QRect area = screen->geometry();
  const QPoint off =
      (frame.topLeft() + frame.bottomRight()) - (area.topLeft() + area.bottomRight());
  if (window.isVisible() && std::abs(off.x()) <= 4 && std::abs(off.y()) <= 4)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << window.windowTitle().toStdString() << (window.isVisible() ? "" : " (hidden)") << " at "
         << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
         << " on a screen of " << area.width() << "x" << area.height();
}

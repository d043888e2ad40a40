// Rules every window of the program keeps, applied once for the whole
// application rather than window by window.
#pragma once

class QPoint;
class QSize;
class QWidget;

// Installs, once, the rules on every window shown from now on:
// - a window opens inside the screen's free area where it fits there, and
//   is brought back inside it when it grows past its edge;
// - a window opens wide enough to show every column of its grids, where
//   its screen has room for them all;
// - Enter belongs to the fields: no push button of ours is a default
//   button (a message box's own buttons keep theirs);
// - Tab and Shift+Tab move the focus out of a memo box, as out of every
//   other field, instead of typing a tab into it;
// - when a window closes, the window that was active before it opened is
//   active again with the focus on the control that had it, so its keys
//   work without a click;
// - every window but the base window (below) is shown staying on top, so
//   the window shown last stands in front of those before it, the
//   caller-ID log (which stays on top) included, and none opens behind it;
// - the place the rules (or the window system) put a window at as it
//   showed is noted, so that only a place the operator chose is kept
//   (placedByOperator).
void installWindowRules();

// Makes `window` the program's base window, the one window that stays
// below the others: the main menu strip. Its menu is never covered by a
// window placed from a saved place (savedPlaceCoversMainMenu).
void markBaseWindow(QWidget* window);

// True when `window` stands where the operator put it: moved since the
// rules and the window system placed it as it showed. False for a window
// that stands where it was placed, at its given place or where the screen
// rule moved it.
bool placedByOperator(const QWidget* window);

// True when a window of `size` whose frame's top-left corner is `at` would
// cover the menu of the shown base window (or its title bar above it).
bool savedPlaceCoversMainMenu(const QPoint& at, const QSize& size);

// Moves a shown top-level window inside the free area of its screen where
// it fits; a window larger than the screen keeps its top-left corner on it.
void keepOnScreen(QWidget* window);

// Rules every window of the program keeps, applied once for the whole
// application rather than window by window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QAbstractItemView;
class QHeaderView;
class QWidget;

// Installs, once, the rules on every window shown from now on:
// - a window opens inside the screen's free area where it fits there, and
//   is brought back inside it when it grows past its edge;
// - a window opens wide enough to show every column of its grids and of
//   its lists in columns (a file dialog's name, size, kind and date), where
//   its screen has room for them all;
// - Enter belongs to the fields: no push button of ours is a default
//   button (a message box's own buttons keep theirs);
// - Tab and Shift+Tab move the focus out of a memo box, as out of every
//   other field, instead of typing a tab into it;
// - when a window closes, the window that was active before it opened is
//   active again with the focus on the control that had it, so its keys
//   work without a click;
// - no window stays on top of the other programs on the desktop: every
//   window without an owner of its own is owned by the base window (below),
//   so that it stands above the main menu strip only; a window shown comes
//   up in front, raised and active, over the caller-ID log too;
// - a question or notice (an application-modal window) is owned by the
//   window in front (frontWindow), so it stands over an open card whichever
//   window asked it;
// - the place the rules (or the window system) put a window at as it
//   showed is noted, so that only a place the operator chose is kept
//   (placedByOperator).
void installWindowRules();

// The visible window the rules brought forward last (as it showed or became
// active): the one in front of the program's others. The base window only
// when no other window shows; null when none does.
QWidget* frontWindow();

// Makes `window` the program's base window, the one window that stays
// below the others: the main menu strip. Its menu and toolbar are never
// covered by a window placed from a saved place (openingPlace).
void markBaseWindow(QWidget* window);

// True when `window` stands where the operator put it: moved since the
// rules and the window system placed it as it showed. False for a window
// that stands where it was placed, at its given place or where the screen
// rule moved it.
bool placedByOperator(const QWidget* window);

// The main window's strip no saved place may hide: from the top of the
// shown base window's frame (its title bar) to the bottom of its menu and
// toolbar, as wide as the base window. Empty when no base window shows.
QRect mainStrip();

// Where a window whose frame is `size` opens: at its `saved` place (none at
// the first start) unless that hides some of `strip`; else at `fallback`,
// the window's own default, or just below the strip at the fallback's left
// when the default hides some of it too. A place forced on another screen
// would otherwise cover the menu and toolbar on every start.
QPoint openingPlace(std::optional<QPoint> saved, QPoint fallback, QSize size, const QRect& strip);

// Has the rules check again, as `window` first shows, that it hides none of
// the main strip (not yet laid out, or framed by the window system, when a
// long-lived window is created), moving it as openingPlace would with its
// default `fallback`.
void keepClearOfMainStrip(QWidget* window, QPoint fallback);

// Whether a window whose frame stands at `frame`, moved there by the
// operator, keeps that place for the next start: it fits the screen's free
// `area` and hides none of `strip`. A window too large for its screen
// stands where the screen forced it, not where anyone chose.
bool placeWorthSaving(const QRect& frame, const QRect& area, const QRect& strip);

// Moves a shown top-level window inside the free area of its screen where
// it fits; a window larger than the screen keeps its top-left corner on it.
void keepOnScreen(QWidget* window);

// The column header of a grid, or of a list in columns (a file dialog's
// files with their sizes, kinds and dates); null for other views.
const QHeaderView* columnHeader(const QAbstractItemView& view);

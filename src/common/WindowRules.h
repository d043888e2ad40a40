// Rules every window of the program keeps, applied once for the whole
// application rather than window by window.
#pragma once

class QWidget;

// Installs, once, the rules on every window shown from now on:
// - a window opens inside the screen's free area where it fits there, and
//   is brought back inside it when it grows past its edge;
// - Enter belongs to the fields: no push button of ours is a default
//   button (a message box's own buttons keep theirs);
// - Tab and Shift+Tab move the focus out of a memo box, as out of every
//   other field, instead of typing a tab into it;
// - when a window closes, the window that was active before it opened is
//   active again with the focus on the control that had it, so its keys
//   work without a click.
void installWindowRules();

// Moves a shown top-level window inside the free area of its screen where
// it fits; a window larger than the screen keeps its top-left corner on it.
void keepOnScreen(QWidget* window);

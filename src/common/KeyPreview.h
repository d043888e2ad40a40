// The office's windows are driven by function keys wherever the focus is:
// the window sees every key pressed in it before the control with the focus.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

class QKeyEvent;
class QObject;
class QWidget;

// Answers true when it has dealt with the key (the control then never sees
// it). `target` is the control the key was pressed in.
using KeyHandler = std::function<bool(QObject* target, QKeyEvent* key)>;

// Which half of a keystroke a window acts on: most act when the key goes
// down; a few act when it comes up (the controls themselves swallow the
// release, so only a preview can hand it to the window).
enum class KeyEdge { Press, Release };

// Offers every key press (or release) in `window` and in each of its
// controls, also those added after this call, to `handler` first, once per
// keystroke, also when the control passes the key on to the window. Keys in
// another window (a dialog this window owns) are not offered. The window
// owns what this installs.
void installKeyPreview(QWidget* window, KeyHandler handler, KeyEdge edge = KeyEdge::Press);

// For windows that act on keys in keyReleaseEvent: hands each key release
// in one of its controls to the window first (a line edit takes every
// release it sees, so the window would never hear of it); a release the
// window accepts goes no further.
void passKeyReleasesToWindow(QWidget* window);

// A key and the command it runs, for windows whose keys are plain commands.
struct KeyAction {
  int key;
  std::function<void()> run;
};
// Runs the command listed for `key`; false when none is.
bool runKeyAction(std::initializer_list<KeyAction> actions, int key);
bool runKeyAction(const std::vector<KeyAction>& actions, int key);
// A window whose keys are plain commands: offers each key (press or
// release, as `edge` says) to the table of `actions` first, as
// installKeyPreview does; a key the table lists goes no further.
void installKeyActions(QWidget* window, std::vector<KeyAction> actions,
                       KeyEdge edge = KeyEdge::Press);

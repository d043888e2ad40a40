// The office's windows are driven by function keys wherever the focus is:
// the window sees every key pressed in it before the control with the focus.
#pragma once

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QObject;
class QWidget;

// Answers true when it has dealt with the key (the control then never sees
// it). `target` is the control the key was pressed in.
using KeyHandler = std::function<bool(QObject* target, QKeyEvent* key)>;

// Offers every key press in `window` (and in each of its children existing
// now) to `handler` first, once per press, also when the control passes the
// key on to the window. The window owns what this installs.
void installKeyPreview(QWidget* window, KeyHandler handler);

// A key and the command it runs, for windows whose keys are plain commands.
struct KeyAction {
  int key;
  std::function<void()> run;
};
// Runs the command listed for `key`; false when none is.
bool runKeyAction(std::initializer_list<KeyAction> actions, int key);

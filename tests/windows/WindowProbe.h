// What the window contract test looks at in a shown window: where it stands
// on the screen, its key buttons and fields, its grids' columns, and a
// fingerprint that tells whether a command did anything.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QWidget;

namespace probe {

// Faults of the window's frame and buttons against the screen; empty when
// it lies inside the screen with every button on it (or in a scrolling
// area, which brings it on the screen) and asks to stay on top of no other
// program on it (the window rules clear that wish as a window shows, so a
// window asking for it is caught here, in its own flags).
QStringList screenFaults(QWidget* window);

// Columns of the window's grids whose caption or widest typical value is
// cut (the values of the rows shown, widened to the widest of their kind:
// amounts to as many digits as their field holds, at most 999,999,999,
// telephone numbers to 010-9876-5432, dates to 2024.09.01, times to 23:59).
// A column the model says shows a long text by its start is not measured.
// A grid over a table model is, column by column, at least as wide as the
// grid layer's width rule makes it in the grid's fonts.
QStringList columnFaults(QWidget* window);

// Grids and lists in columns (a file dialog's) whose last columns lie
// beyond their right edge although the window, widened to the screen's
// width, would show them all.
QStringList sideFaults(QWidget* window);

// Single-line fields of up to 30 bytes too narrow for the widest value
// their length holds (as many digits or half as many Hangul syllables) or
// for the text they show; a longer field too narrow for its text where the
// window, widened to the screen's width, would show it whole.
QStringList editFaults(QWidget* window);

// A push button whose caption names a key ("[F12]", "(Esc)", ...) and the key.
struct KeyButton {
  QPointer<QAbstractButton> button;
  int key;
  QString caption;
};
std::vector<KeyButton> keyButtons(QWidget* window);

// One field of each kind (line edit, list, combo box, spin box, text box)
// and every grid that takes the focus, in focus order: the places a key is
// tried from.
std::vector<QPointer<QWidget>> fieldsOfEachKind(QWidget* window);
// Every single-line field that takes the focus.
std::vector<QPointer<QWidget>> lineFields(QWidget* window);

// Whether Enter in the field moves the focus to the next control.
bool movesOnEnter(const QWidget* field);

// A name a failure can give a control.
QString nameOf(const QWidget* widget);

// Everything the operator could see change: the window's controls, the
// windows shown, the messages and print windows shown so far (`told`).
QString fingerprint(QWidget* window, int told);

// Waits until `window` is the active window with the focus inside it (when
// it has a control that takes the focus), as it is for the operator's first
// key: the window system brings a shown window up in its own time, later on
// a busy machine, and a key sent before lands elsewhere. False when the
// window is gone or does not come up within a generous bound.
bool waitUntilActive(QWidget* window);

// While alive, closes every modal window and popup other than `window`
// as soon as it appears, after handing it to `seen` (once per window).
class OtherWindowCloser {
 public:
  OtherWindowCloser(QWidget* window, std::function<void(QWidget*)> seen);
  ~OtherWindowCloser();
  // The windows closed, or shown meanwhile if more.
  int closed() const;

 private:
  void sweep();
  QPointer<QWidget> window_;
  std::function<void(QWidget*)> seen_;
  QTimer timer_;
  int closed_ = 0;
  int shown_ = 0;
  std::unique_ptr<QObject> showWatch_;
  std::vector<QWidget*> topLevelsBefore_;
};

}  // namespace probe

// The OK and cancel buttons at the foot of the look-up dialogs.
#pragma once

#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QString;
class QWidget;

// A row, right-aligned, of "확인[F12]" and "취소[Esc]" (rejects `dialog`),
// neither a default button; the caller connects OK's click.
struct OkCancelRow {
  QHBoxLayout* row;  // owned by whoever the caller adds it to
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancelRow okCancelRow(QDialog* dialog);

// okCancelRow, named "BitBtnOK" and "BitBtnCancel", of "확인[F12]" (runs `ok`, which decides whether the
// dialog closes) and "취소[Esc]" (rejects). Neither takes the focus or
// answers Enter by itself: the dialogs' keys decide.
QHBoxLayout* okCancelButtons(QDialog* dialog, std::function<void()> ok);

// A row of `widgets` in order; kStretch stands for a stretch, which pushes
// what follows it to the right.
inline QWidget* const kStretch = nullptr;
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets);

// Adds to `layout` a row of `buttons` in order, none of which answers Enter
// by itself: the dialogs' keys decide.
void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons);

// Connects each button's click to its command on `window`.
template <typename Window>
void connectClicks(Window* window,
                   std::initializer_list<std::pair<QPushButton*, void (Window::*)()>> clicks) {
  for (const auto& [button, command] : clicks)
    QObject::connect(button, &QPushButton::clicked, window, command);
}

// The foot of an access-code dialog: "확인", disabled until `entry` holds
// `code` whole (it then stays enabled), and a close button captioned
// `closeCaption` that rejects `dialog`, added to `layout` as addButtonRow
// does. The caller connects OK's click.
struct CodeGateButtons {
  QPushButton* ok;
  QPushButton* close;
};
CodeGateButtons addCodeGateButtons(QDialog* dialog, QBoxLayout* layout, QLineEdit* entry,
                                   const char* code, const QString& closeCaption);

// The settings dialogs' note "적용시 체크박스( [v] )에 표시하면 됩니다.",
// with a ticked, disabled sample box, as a left-aligned row.
QHBoxLayout* tickToApplyNote();

// The OK and cancel buttons at the foot of the look-up dialogs.
#pragma once

#include <functional>

class QDialog;
class QHBoxLayout;

// A row, right-aligned, of "확인[F12]" (runs `ok`, which decides whether the
// dialog closes) and "취소[Esc]" (rejects). Neither takes the focus or
// answers Enter by itself: the dialogs' keys decide.
QHBoxLayout* okCancelButtons(QDialog* dialog, std::function<void()> ok);

// The settings dialogs' note "적용시 체크박스( [v] )에 표시하면 됩니다.",
// with a ticked, disabled sample box, as a left-aligned row.
QHBoxLayout* tickToApplyNote();

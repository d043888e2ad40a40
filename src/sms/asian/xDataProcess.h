// TfmData_Process, the waiting window of the TCP service's windows: one at a
// time for the whole program, on top of every window, a caption, a text and
// a progress bar. Lives between ShowProgress and HideProgress.
#pragma once

#include <QString>

class QWidget;

// Shows the waiting window unless one is shown (then nothing changes: the
// first caption and range stay).
void ShowProgress(int min, int max, const QString& caption, const QString& text);
// Steps the bar by one when the window is shown.
void StepProgress();
// Hides and frees the window when one is shown.
void HideProgress();
// The shown waiting window, or null.
QWidget* ProgressWindow();

// Places dialogs in the middle of the screen instead of over their owner:
// the main window is a strip along the top edge, so a dialog centred on it
// would open half off the top.
#pragma once

class QWidget;

// From now on, each time `window` is shown it is moved so that it stands in
// the middle of its screen, with the size its layout gave it. The first
// showing is placed before the window appears; a maximised window is left
// alone. The window owns what this installs (a child object).
// REQUIRES: `window` is a top-level window.
void centreOnScreen(QWidget* window);

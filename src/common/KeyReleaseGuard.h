// A key released in another window than the one it was pressed in.
#pragma once

// Many windows act when a key comes up. A key pressed in one window (Enter
// in a file dialog, a function key that closed a dialog) is often released
// after that window closed, in the window below it, which never saw it go
// down: that release must run nothing there. Installs, once per
// application, a filter that drops such releases; a release whose press was
// never seen (a synthetic one) passes.
void installKeyReleaseGuard();

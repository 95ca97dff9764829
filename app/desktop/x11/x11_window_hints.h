#pragma once

#include <QStringList>

class QWindow;

namespace quorvinel::x11 {

// Whether the app runs on an X11 display (every call below does nothing
// elsewhere).
bool isX11();

// Adds or removes one _NET_WM_STATE atom (for example
// "_NET_WM_STATE_SKIP_TASKBAR"): asked of the window manager for a mapped
// window, written into the property for one not mapped yet.
void setNetWmState(QWindow* window, const char* atomName, bool on);
// The window's _NET_WM_STATE atoms as the X server holds them.
QStringList netWmState(QWindow* window);

// _GTK_THEME_VARIANT: "dark" or "light"; window managers that honour it
// draw the title bar to match.
void setThemeVariant(QWindow* window, bool dark);

}  // namespace quorvinel::x11

#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QWindow;

namespace quorvinel::x11 {

// Whether the app runs on an X11 display (every call below does nothing
// elsewhere).
bool isX11();

// Adds or removes one _NET_WM_STATE atom (for example
// "_NET_WM_STATE_SKIP_TASKBAR"): asked of the window manager for a mapped
// window, written into the property for one not mapped yet.
void setNetWmState(QWindow* window, const char* atomName, bool on);
// Asks the window manager again for the full-screen or maximised state the
// window holds (a freshly mapped window may lose it to the manager).
void askWindowStates(QWindow* window);
// The window's _NET_WM_STATE atoms as the X server holds them.
QStringList netWmState(QWindow* window);

// _GTK_THEME_VARIANT: "dark" or "light"; window managers that honour it
// draw the title bar to match.
void setThemeVariant(QWindow* window, bool dark);

// Whether a mouse button is down at the X server now (a round trip), or
// nothing off X11.
std::optional<bool> pointerButtonDown();

// Tells `onChange` whenever another window comes to cover the whole of
// `window` (true) or uncovers some of it (false): Qt counts a covered
// window as exposed and draws its frames on. Read from the X server's
// visibility events; any expose of the window counts as uncovered.
void watchObscured(QWindow* window, std::function<void(bool obscured)> onChange);

}  // namespace quorvinel::x11

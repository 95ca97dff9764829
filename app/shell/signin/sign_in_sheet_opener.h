#pragma once

// The sign-in sheet opened from C++: over the window of `host`, and
// `signedIn` runs once after an account was signed in there.

#include <functional>

class QQuickItem;

namespace quorvinel {

// False when `host` is not shown in a QML engine's window or the sheet
// could not be made.
bool openSignInSheet(QQuickItem* host, std::function<void()> signedIn, bool startInRegistration = false);

}  // namespace quorvinel

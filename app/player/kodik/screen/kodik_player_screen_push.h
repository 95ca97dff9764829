#pragma once

// Showing the voice-over player screen from C++: the screen is pushed on a
// navigator with its arguments whole (the voice-over record included, which
// a map of plain values cannot carry), and the call completes when it has
// closed. The app registers this as the watch tab's voice-over launcher.

#include "core/async/task.h"
#include "player/kodik/kodik_player_screen_arguments.h"

#include <QMetaType>

class QQuickItem;

Q_DECLARE_METATYPE(quorvinel::KodikPlayerScreenArguments)

namespace quorvinel {

// The key of the screen's arguments map that holds them whole.
inline constexpr const char* kKodikScreenArgumentsKey = "screenArguments";

// Pushes the screen on `navigator` (a StackView) and completes once the
// pushed screen is gone; at once without a navigator or when the push gave
// no screen.
Task<void> pushKodikPlayerScreen(KodikPlayerScreenArguments arguments, QQuickItem* navigator);

}  // namespace quorvinel

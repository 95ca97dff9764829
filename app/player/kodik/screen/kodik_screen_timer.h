#pragma once

// The voice-over player screen's cancellable one-shot timers, on the app
// clock: started again a timer replaces its pending shot; stopped by stop()
// and by its destructor.

#include "core/async/one_shot_timer.h"

namespace quorvinel {

using KodikScreenTimer = OneShotTimer;

}  // namespace quorvinel

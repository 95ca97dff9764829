#pragma once

// The stored resume entry of a title for the voice-over player and the
// catalog screens.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"

#include <optional>

namespace quorvinel {

// The title's leading entry in the current progress scope, else the legacy
// unscoped one when the scope owns it and neither the title nor the entry's
// slot is suppressed. With `requirePosition` only an entry past 2 s counts.
// None for a title id below 1.
Task<std::optional<KodikWatchProgress>> loadKodikResumeEntry(qint64 animeId, bool requirePosition);

// The entry whatever its position.
Task<std::optional<KodikWatchProgress>> readLatestTitleProgress(qint64 animeId);

}  // namespace quorvinel

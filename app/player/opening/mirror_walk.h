#pragma once

// The walk over the other player mirrors after an open or a playback
// failed: which mirrors, in which order, each load excluding the mirrors
// tried before it.

#include "core/async/task.h"
#include "player/sources/playback_mirror_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {
class ServerMirrors;
}

namespace quorvinel::player {

struct MirrorWalkPlan {
    // The mirror of the current source (else of the link), when it is one.
    std::optional<int> current;
    // The mirrors tried for the episode and the current one, ascending.
    QList<int> tried;
    // The mirrors to load from, in order: ServerMirrors::probeOrder without
    // the tried ones, asked from the mirror after the current one.
    QList<int> candidates;
};

// The plan of one walk, fixed when it starts. `mirrors` null: the
// process-wide registry.
MirrorWalkPlan planMirrorWalk(const PlaybackMirrorState& state, const QString& link,
                              ServerMirrors* mirrors = nullptr);

// Calls `load` (candidate, mirrors to exclude) for each candidate in the
// plan's order until one returns true; a candidate that fails joins the
// excluded ones. False when none loaded. A load's failure propagates.
using MirrorLoad = std::function<Task<bool>(int candidate, QList<int> excluded)>;
Task<bool> walkMirrors(MirrorWalkPlan plan, MirrorLoad load);

}  // namespace quorvinel::player

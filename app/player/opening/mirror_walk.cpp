#include "player/opening/mirror_walk.h"

#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "player/sources/media_links.h"

#include <algorithm>

namespace quorvinel::player {

MirrorWalkPlan planMirrorWalk(const PlaybackMirrorState& state, const QString& link, ServerMirrors* mirrors) {
    MirrorWalkPlan plan;
    plan.current = playerMirrorIndexOf(state.currentSourceUrl.value_or(link));
    QSet<int> tried = state.triedMirrors;
    if (plan.current) tried.insert(*plan.current);
    plan.tried = tried.values();
    std::sort(plan.tried.begin(), plan.tried.end());
    const std::optional<int> requested = plan.current ? std::optional<int>(*plan.current + 1) : std::nullopt;
    plan.candidates = (mirrors ? *mirrors : ServerMirrors::instance()).probeOrder(plan.tried, requested);
    return plan;
}

Task<bool> walkMirrors(MirrorWalkPlan plan, MirrorLoad load) {
    QList<int> excluded = plan.tried;
    for (const int candidate : plan.candidates) {
        if (co_await load(candidate, excluded)) co_return true;
        if (!excluded.contains(candidate)) {
            excluded.append(candidate);
            std::sort(excluded.begin(), excluded.end());
        }
    }
    co_return false;
}

}  // namespace quorvinel::player

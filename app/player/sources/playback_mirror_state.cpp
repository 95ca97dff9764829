#include "player/sources/playback_mirror_state.h"

#include "core/net/server_mirrors.h"
#include "player/sources/media_links.h"

namespace quorvinel::player {

void PlaybackMirrorState::noteSource(const QString& url) {
    currentSourceUrl = url;
    if (const std::optional<int> index = playerMirrorIndexOf(url)) triedMirrors.insert(*index);
}

void PlaybackMirrorState::reset() {
    currentSourceUrl.reset();
    triedMirrors.clear();
    mirrorFallbackActive = false;
}

// Through playerMirrorIndexOf, so an unreadable mirror table is no mirror
// rather than a failure of the start.
void noteOpenSucceeded(const QString& playedUrl, ServerMirrors* mirrors) {
    if (const std::optional<int> index = playerMirrorIndexOf(playedUrl)) {
        (mirrors ? *mirrors : ServerMirrors::instance()).markHealthy(*index);
    }
}

void noteOpenFailed(const QString& playedUrl, ServerMirrors* mirrors) {
    if (const std::optional<int> index = playerMirrorIndexOf(playedUrl)) {
        (mirrors ? *mirrors : ServerMirrors::instance()).markFailed(*index);
    }
}

}  // namespace quorvinel::player

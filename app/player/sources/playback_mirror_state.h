#pragma once

// The mirror bookkeeping of one episode's playback: the source the player
// was given, the mirrors tried for it and whether a walk over the other
// mirrors runs. The watch tab holds one and clears it whenever playback of
// an episode is reset.

#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {
class ServerMirrors;
}

namespace quorvinel::player {

struct PlaybackMirrorState {
    std::optional<QString> currentSourceUrl;
    QSet<int> triedMirrors;
    bool mirrorFallbackActive = false;

    // The URL becomes the current source; its player mirror, when it has
    // one, counts as tried. Called for the source and for the quality URL
    // before the player opens.
    void noteSource(const QString& url);
    void reset();
};

// After the player opened `playedUrl`: its mirror is healthy again.
void noteOpenSucceeded(const QString& playedUrl, ServerMirrors* mirrors = nullptr);
// After opening `playedUrl` failed: its mirror rests.
void noteOpenFailed(const QString& playedUrl, ServerMirrors* mirrors = nullptr);

}  // namespace quorvinel::player

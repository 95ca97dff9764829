#pragma once

// Offline players without picture or sound output (vo=null, ao=null), for
// the developer tool and tests: they decode as the app's players do, and a
// frame of the newest one can be saved to a file.

#include "player/downloads/offline_episode_opener.h"

#include <QPointer>

#include <memory>

namespace quorvinel {

class HeadlessOfflinePlayers {
public:
    HeadlessOfflinePlayers();

    // Factories for OfflineEpisodeOpener; the server starts as the app's does.
    OfflinePlayers players() const;

    // Saves the video frame the newest player shows (libmpv's
    // "screenshot-to-file … video"); fails when none is open.
    Task<void> saveFrame(QString file) const;

private:
    struct Newest;
    std::shared_ptr<Newest> newest_;
};

}  // namespace quorvinel

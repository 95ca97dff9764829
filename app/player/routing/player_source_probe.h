#pragma once

// Finding a player mirror that really serves a media link: each mirror in
// probe order gets the link moved onto it and answers a HEAD (or a ranged
// GET); a playlist is followed down to its first segment. Every request uses
// a client of its own, closed afterwards.

#include "core/async/task.h"
#include "core/net/server_mirrors.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quorvinel::player {

// A probe reads no more of a playlist than this; its first entry is at the top.
inline constexpr qint64 kProbePlaylistByteLimit = 8 * 1024 * 1024;
inline constexpr std::chrono::milliseconds kDefaultProbeTimeout{6000};

// The working link on the first mirror that serves it; the mirror is marked
// healthy, every mirror that failed on the way is marked failed. Fails with
// the last mirror's failure, or "Player source is unavailable" when no mirror
// was left to try. `mirrors` defaults to the process-wide registry.
Task<QString> probeSource(QString link, std::optional<int> requested = std::nullopt, QList<int> excluded = {},
                          std::chrono::milliseconds timeout = kDefaultProbeTimeout,
                          ServerMirrors* mirrors = nullptr);

// One candidate: false when it is no http or https address; a failing
// status throws MirrorProbeStatusException. The time-out bounds each answer
// and the reading of a playlist.
Task<bool> probeMediaUrl(QString candidate, std::chrono::milliseconds timeout);

}  // namespace quorvinel::player

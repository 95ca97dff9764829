#pragma once

// Opens the player of a downloaded episode: a fragmented-MP4 playlist through
// a loopback LocalHlsServer to the HLS controller, everything else (a
// prepared playlist, a single media file) through the platform player.
// The watch tab calls it with a test of its own generations; an open that
// is no longer current releases what it made and fails as stale.

#include "core/async/task.h"
#include "core/errors.h"
#include "player/downloads/local_hls_server.h"
#include "player/engine/episode_video_controller.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/opening/platform_attempts.h"
#include "player/platform/platform_video_player.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvinel {

// The players an open makes; every member left empty is the app's own.
struct OfflinePlayers {
    using MpvOptions = QList<std::pair<QString, QString>>;
    // The platform player of a source; `options` go after the handle's base
    // options. None: libmpv's platform player with its picture.
    std::function<std::unique_ptr<player::PlatformVideoPlayer>(player::PlatformVideoSource, MpvOptions options)>
        platformPlayer;
    // The HLS controller's player. None: the controller's own.
    player::hls::WindowsHlsVideoController::PlayerFactory hlsPlayer;
    // Starts the loopback server of a playlist. None: LocalHlsServer::start.
    std::function<std::optional<OfflinePlaybackSource>(const QString& playlistPath)> startServer;
};

// The end of an episode as the watch tab sees it: not playing, not
// buffering, no error, the duration known and the position within 250 ms of
// it.
inline constexpr std::chrono::milliseconds kEpisodeEndTolerance{250};
bool showsEpisodeEnd(const player::PlayerValue& value);

class OfflineEpisodeOpener {
public:
    using Micros = std::chrono::microseconds;
    using IsCurrent = std::function<bool()>;

    static constexpr int kPlatformAttempts = 2;
    static constexpr std::chrono::seconds kPlatformInitTimeout{28};
    static constexpr std::chrono::milliseconds kRetryPause{280};

    explicit OfflineEpisodeOpener(OfflinePlayers players = {});

    // The controller for `path` (a downloaded fragmented-MP4 playlist, a
    // prepared playlist or a media file), paused. `isCurrent` is asked after
    // every wait; once it answers false the open releases its controller and
    // fails with StalePlayerInitialization.
    Task<std::shared_ptr<player::EpisodeVideoController>> _openOfflineController(QString path,
                                                                                 std::optional<Micros> start,
                                                                                 IsCurrent isCurrent);

    // The HLS controller over a LocalHlsServer of the playlist's folder, which
    // stops when the controller is disposed, or at once when the open fails;
    // without a server, over the playlist's file URL.
    Task<std::shared_ptr<player::hls::WindowsHlsVideoController>> _openThroughLocalServer(std::optional<Micros> start,
                                                                                          QString playlist);

    // What the platform player opens for a path: a playlist as its file URL
    // with the HLS hint, anything else as a file.
    static player::PlatformVideoSource platformSource(const QString& path);
    // The handle options a local playlist is opened with; none for other files.
    static OfflinePlayers::MpvOptions platformOptions(const QString& path);

private:
    static Task<std::shared_ptr<player::hls::WindowsHlsVideoController>> openThroughServer(
        std::shared_ptr<const OfflinePlayers> players, std::optional<Micros> start, QString playlist);
    static Task<std::shared_ptr<player::EpisodeVideoController>> openController(
        std::shared_ptr<const OfflinePlayers> players, QString path, std::optional<Micros> start, IsCurrent isCurrent);

    std::shared_ptr<const OfflinePlayers> players_;
};

}  // namespace quorvinel

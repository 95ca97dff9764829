#include "player/downloads/offline_episode_opener.h"

#include "core/async/async.h"
#include "core/texts/translate.h"
#include "player/downloads/offline_playlist_checks.h"
#include "player/hls/hls_source_rules.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/platform/mpv_platform_video_player.h"

#include <QFileInfo>
#include <QUrl>

namespace quorvinel {
namespace {

using Micros = std::chrono::microseconds;
using player::EpisodeVideoController;
using player::PlatformVideoPlayer;
using player::PlatformVideoSource;
using player::hls::WindowsHlsVideoController;

std::shared_ptr<const OfflinePlayers> withDefaults(OfflinePlayers players) {
    if (!players.platformPlayer) {
        players.platformPlayer = [](PlatformVideoSource source, OfflinePlayers::MpvOptions options) {
            return std::unique_ptr<PlatformVideoPlayer>(new player::MpvPlatformVideoPlayer(
                player::hls::loadMpvBackend(), std::move(source), true, std::move(options)));
        };
    }
    if (!players.startServer) {
        players.startServer = [](const QString& playlist) { return LocalHlsServer::start(playlist); };
    }
    return std::make_shared<const OfflinePlayers>(std::move(players));
}

}  // namespace

bool showsEpisodeEnd(const player::PlayerValue& value) {
    if (value.isPlaying || value.isBuffering || value.hasError()) return false;
    if (value.duration <= Micros{0}) return false;
    return value.position >= value.duration - kEpisodeEndTolerance;
}

OfflineEpisodeOpener::OfflineEpisodeOpener(OfflinePlayers players) : players_(withDefaults(std::move(players))) {}

PlatformVideoSource OfflineEpisodeOpener::platformSource(const QString& path) {
    if (isLocalPlaylistPath(path)) return PlatformVideoSource::network(localFileUrl(path), {}, true);
    return PlatformVideoSource::file(path.trimmed());
}

OfflinePlayers::MpvOptions OfflineEpisodeOpener::platformOptions(const QString& path) {
    if (!isLocalPlaylistPath(path)) return {};
    // Debian 12's libavformat refuses keys and segments whose names it does
    // not expect (a "….key", segments that kept a URL's ".png" or ".bin"),
    // and a file URL gets the handle's network-only protocol list. Lifted for
    // our own local playlists only, whose references prepareOfflinePlaylist
    // keeps inside the episode folder.
    return {{QStringLiteral("demuxer-lavf-o"), player::hls::lavfDemuxerOptions(localFileUrl(path))}};
}

Task<std::shared_ptr<WindowsHlsVideoController>> OfflineEpisodeOpener::_openThroughLocalServer(
    std::optional<Micros> start, QString playlist) {
    return openThroughServer(players_, start, std::move(playlist));
}

Task<std::shared_ptr<EpisodeVideoController>> OfflineEpisodeOpener::_openOfflineController(
    QString path, std::optional<Micros> start, IsCurrent isCurrent) {
    return openController(players_, std::move(path), start, std::move(isCurrent));
}

Task<std::shared_ptr<WindowsHlsVideoController>> OfflineEpisodeOpener::openThroughServer(
    std::shared_ptr<const OfflinePlayers> players, std::optional<Micros> start, QString playlist) {
    WindowsHlsVideoController::OpenOptions options;
    options.createPlayer = players->hlsPlayer;
    const std::optional<OfflinePlaybackSource> server = players->startServer(playlist);
    if (!server) co_return co_await WindowsHlsVideoController::open({}, start, localFileUrl(playlist), {}, options);

    const std::function<void()> stop = server->stop;
    std::exception_ptr failure;
    try {
        co_return co_await WindowsHlsVideoController::open(
            {}, start, server->url,
            [stop]() -> Task<void> {
                stop();
                co_return;
            },
            options);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        stop();
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

Task<std::shared_ptr<EpisodeVideoController>> OfflineEpisodeOpener::openController(
    std::shared_ptr<const OfflinePlayers> players, QString path, std::optional<Micros> start, IsCurrent isCurrent) {
    const bool playlist = isLocalPlaylistPath(path);
    std::exception_ptr kept;
    if (playlist) {
        const bool fragmented = isFragmentedMp4Playlist(path);
        if (!isCurrent()) throw StalePlayerInitialization();
        if (fragmented) {
            std::shared_ptr<WindowsHlsVideoController> controller;
            try {
                controller = co_await openThroughServer(players, start, path);
            } catch (...) {
                kept = std::current_exception();
            }
            if (controller && !isCurrent()) {
                co_await async::ignoringFailure(controller->dispose());
                throw StalePlayerInitialization();
            }
            if (controller) co_return controller;
        }
    }

    const PlatformVideoSource source = platformSource(path);
    const OfflinePlayers::MpvOptions options = platformOptions(path);
    player::PlatformAttemptPlan plan;
    plan.attempts = kPlatformAttempts;
    plan.initTimeout = kPlatformInitTimeout;
    plan.pauses.assign(std::size_t(kPlatformAttempts - 1), kRetryPause);
    plan.hls = playlist;
    plan.noFailureText = translateText(QStringLiteral("Не удалось открыть офлайн-видео."));
    co_return co_await player::openPlatformController(
        plan, [players, source, options] { return players->platformPlayer(source, options); },
        [isCurrent] {
            if (!isCurrent()) throw StalePlayerInitialization();
        },
        kept);
}

}  // namespace quorvinel

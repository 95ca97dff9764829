#include "player/opening/internal_player_opener.h"

#include "player/hls/mpv_windows_hls_player.h"
#include "player/opening/play_url_check.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/sources/media_links.h"
#include "player/sources/player_failure_text.h"

namespace quorvinel::player {
namespace {

Task<std::shared_ptr<EpisodeVideoController>> openHlsController(hls::WindowsHlsVideoController::PlayerFactory factory,
                                                                QHash<QString, QString> headers,
                                                                std::optional<Micros> start, QString url) {
    hls::WindowsHlsVideoController::OpenOptions options;
    options.createPlayer = std::move(factory);
    co_return co_await hls::WindowsHlsVideoController::open(std::move(headers), start, std::move(url), {}, options);
}

std::shared_ptr<const InternalPlayers> withDefaults(InternalPlayers players) {
    if (!players.openHls) {
        players.openHls = [factory = players.hlsPlayer](QHash<QString, QString> headers, std::optional<Micros> start,
                                                        QString url) {
            return openHlsController(factory, std::move(headers), start, std::move(url));
        };
    }
    if (!players.platformPlayer) {
        players.platformPlayer = [](PlatformVideoSource source) {
            return std::unique_ptr<PlatformVideoPlayer>(
                new MpvPlatformVideoPlayer(hls::loadMpvBackend(), std::move(source), true));
        };
    }
    if (!players.disposeController) {
        players.disposeController = [](std::shared_ptr<EpisodeVideoController> controller) {
            return disposeController(std::move(controller), false);
        };
    }
    return std::make_shared<const InternalPlayers>(std::move(players));
}

QHash<QString, QString> headerMap(const HttpHeaders& headers) {
    QHash<QString, QString> map;
    for (const auto& [name, value] : headers) map.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return map;
}

}  // namespace

InternalPlayerOpener::InternalPlayerOpener(InternalPlayers players, IsMounted isMounted)
    : players_(withDefaults(std::move(players))), isMounted_(std::move(isMounted)) {}

PlatformAttemptPlan InternalPlayerOpener::platformPlan(bool hls) {
    PlatformAttemptPlan plan;
    plan.attempts = kPlatformAttempts;
    plan.initTimeout = kPlatformInitTimeout;
    for (int n = 1; n < kPlatformAttempts; ++n) plan.pauses.push_back(n * kRetryPauseStep);
    plan.hls = hls;
    plan.noFailureText = slowPlayerText();
    return plan;
}

Task<std::shared_ptr<EpisodeVideoController>> InternalPlayerOpener::_openInternalPlayer(
    QString url, HttpHeaders headers, std::optional<Micros> startAt, IsStale isStale) {
    return open(players_, isMounted_, std::move(url), std::move(headers), startAt, std::move(isStale));
}

Task<std::shared_ptr<EpisodeVideoController>> InternalPlayerOpener::open(
    std::shared_ptr<const InternalPlayers> players, IsMounted isMounted, QString url, HttpHeaders headers,
    std::optional<Micros> startAt, IsStale isStale) {
    // The load checks its link first; this keeps any other caller from
    // handing libmpv a file, a socket or a script.
    if (!playableStreamUrl(url)) throw MessageException(unusableLinkText());
    const bool stream = isHlsLink(url);
    std::exception_ptr kept;
    if (stream) {
        std::shared_ptr<EpisodeVideoController> controller;
        try {
            controller = co_await players->openHls(headerMap(headers), startAt, url);
        } catch (...) {
            kept = std::current_exception();
        }
        if (controller) {
            if (!isStale()) co_return controller;
            co_await players->disposeController(controller);
            throw StalePlayerInitialization();
        }
        if (isStale()) throw StalePlayerInitialization();
    }

    const PlatformVideoSource source = PlatformVideoSource::network(url, headers, stream);
    co_return co_await openPlatformController(
        platformPlan(stream), [players, source] { return players->platformPlayer(source); },
        [isStale, isMounted] {
            if (isStale()) throw StalePlayerInitialization();
            if (isMounted && !isMounted()) throw StateException(QString::fromLatin1(kPlayerWidgetNotMounted));
        },
        kept);
}

}  // namespace quorvinel::player

#include "rooms/watch_room_internal_player.h"

#include "core/ads/remote_ad_service.h"
#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/catalog/anime_lookup.h"
#include "core/errors.h"
#include "core/values/ecma_regex.h"
#include "player/hls/windows_hls_video_controller.h"
#include "player/opening/platform_attempts.h"
#include "player/opening/play_url_check.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"
#include "player/sources/player_failure_text.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using player::Micros;

Micros roomMicros(double seconds) { return Micros(std::llround(seconds * 1000.0) * 1000); }
double roomSeconds(Micros micros) { return double(micros.count()) / 1e6; }

QHash<QString, QString> roomHeaderMap(const HttpHeaders& headers) {
    QHash<QString, QString> map;
    for (const auto& [name, value] : headers) map.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return map;
}

Task<WatchRoomInternalPlayer::CreatedPlayer> openRoomHls(HttpHeaders headers, Micros start, QString url) {
    std::shared_ptr<player::hls::WindowsHlsVideoController> controller =
        co_await player::hls::WindowsHlsVideoController::open(roomHeaderMap(headers), start, std::move(url));
    const bool startedThere = controller->openedAtStart();
    co_return WatchRoomInternalPlayer::CreatedPlayer{std::move(controller), startedThere};
}

Task<QString> probeRoomSource(QString link, std::chrono::milliseconds timeout) {
    return player::probeSource(std::move(link), std::nullopt, {}, timeout);
}

}  // namespace

WatchRoomInternalPlayer::WatchRoomInternalPlayer(WatchRoomQualityVariants* quality, Host host, Services services,
                                                 QObject* parent)
    : QObject(parent), quality_(quality), host_(std::move(host)), services_(std::move(services)) {
    if (!services_.openHls) services_.openHls = openRoomHls;
    if (!services_.platformPlayer) {
        services_.platformPlayer = [](player::PlatformVideoSource source) {
            return std::unique_ptr<player::PlatformVideoPlayer>(
                new player::MpvPlatformVideoPlayer(player::hls::loadMpvBackend(), std::move(source), true));
        };
    }
    if (!services_.probe) services_.probe = probeRoomSource;
    if (!services_.lookupTitle) services_.lookupTitle = fetchAnimeById;
}

WatchRoomInternalPlayer::~WatchRoomInternalPlayer() {
    if (player_) {
        disconnect(listener_);
        launch([player = std::move(player_)]() -> Task<void> { co_await player->dispose(); });
    }
}

double WatchRoomInternalPlayer::expectedPosition(const WatchRoom& room) const {
    return expectedRoomPosition(room, host_.serverNow ? host_.serverNow() : clock::localNow());
}

Task<void> WatchRoomInternalPlayer::releasePlayer(Controller player) {
    if (!player) co_return;
    try {
        co_await player->dispose();
    } catch (...) {
    }
}

Task<void> WatchRoomInternalPlayer::applyRoomToPlayer(WatchRoom room) {
    if (room.playerType == WatchRoomPlayerType::Voice) {
        if (host_.applyVoiceState) host_.applyVoiceState(room);
        co_return;
    }
    QPointer<WatchRoomInternalPlayer> self(this);
    if (quality_) co_await quality_->ensureQualityChoice(room);
    if (!self || !shown() || !quality_) co_return;
    const QString stream = quality_->effectiveStream(room);
    const bool reload = consumeSourceReload();
    // A player that gave up on its stream never syncs again and shows only the
    // opening spinner, the leader's as a follower's: the next room state
    // opens it afresh.
    const bool broken = player_ && player_->value().errorDescription.has_value();
    if (player_ && playerSource_ == stream && !reload && !broken) {
        launch([self, room]() -> Task<void> {
            if (self) co_await self->syncInternalPlayer(room);
        });
        co_return;
    }
    co_await runPendingAdBreak(room);
    if (!self) co_return;
    co_await awaitAdBreak();
    if (!self || !shown() || !quality_) co_return;
    // Room states may have come in during the waits: the room shown now counts.
    const std::optional<WatchRoom> current = host_.currentRoom ? host_.currentRoom() : std::optional<WatchRoom>(room);
    if (!current || current->id != room.id || current->playerType != WatchRoomPlayerType::Internal) co_return;
    if (!player_ || reload || broken || quality_->effectiveStream(*current) != playerSource_) {
        if (reload) ++sourceReloads_;
        co_await openInternalPlayer(*current);
    }
}

void WatchRoomInternalPlayer::noteInternalSourceSwitch(const std::optional<WatchRoom>& old, const WatchRoom& room) {
    const bool internal = room.playerType == WatchRoomPlayerType::Internal;
    const QString action = trimmedText(room.lastAction).toLower();
    const bool switched =
        old && old->id == room.id && internal && (action == u"episode" || action == u"next_episode") &&
        (old->playerType != WatchRoomPlayerType::Internal || old->episodeIndex != room.episodeIndex ||
         trimmedText(old->episodeUrl) != trimmedText(room.episodeUrl) ||
         trimmedText(old->sourceUrl) != trimmedText(room.sourceUrl));
    if (!switched) {
        if (!internal) pendingSourceReloadKey_.reset();
        return;
    }
    const QString sourceKey = roomSourceKey(room);
    const QString switchKey = sourceKey + QStringLiteral("|v") + QString::number(room.version) + u'|' + action;
    const qint64 user = host_.userId ? host_.userId() : 0;
    if (((user > 0 && room.creatorId == user) || room.isOwner) && ownSourceSwitchKey_ == sourceKey) {
        handledSourceSwitchKeys_.insert(switchKey);
        pendingSourceReloadKey_.reset();
        ownSourceSwitchKey_.reset();
        return;
    }
    if (!handledSourceSwitchKeys_.contains(switchKey)) pendingSourceReloadKey_ = switchKey;
}

bool WatchRoomInternalPlayer::consumeSourceReload() {
    if (!pendingSourceReloadKey_) return false;
    const QString key = *pendingSourceReloadKey_;
    pendingSourceReloadKey_.reset();
    if (handledSourceSwitchKeys_.contains(key)) return false;
    handledSourceSwitchKeys_.insert(key);
    return true;
}

Task<void> WatchRoomInternalPlayer::openInternalPlayer(WatchRoom room, std::optional<bool> autoplay,
                                                       std::optional<double> rate, std::optional<double> position) {
    (void)co_await openPlayer(std::move(room), autoplay, rate, position, false);
}

Task<bool> WatchRoomInternalPlayer::switchInternalPlayer(WatchRoom room, std::optional<bool> autoplay,
                                                         std::optional<double> rate, std::optional<double> position) {
    co_return co_await openPlayer(std::move(room), autoplay, rate, position, true);
}

Task<bool> WatchRoomInternalPlayer::openPlayer(WatchRoom room, std::optional<bool> autoplay, std::optional<double> rate,
                                               std::optional<double> position, bool keepCurrent) {
    if (!quality_ || !shown()) co_return false;
    const QString source = quality_->effectiveStream(room).trimmed();
    if (source.isEmpty() || playerOpening_) co_return false;
    QPointer<WatchRoomInternalPlayer> self(this);
    // A switch keeps the playing player until its successor runs.
    const bool keep = keepCurrent && player_;
    lastOpenFailure_.reset();
    launch([quality = quality_, room]() -> Task<void> {
        if (quality) co_await quality->loadQualityVariants(room);
    });
    const quint64 generation = ++openGeneration_;
    playerOpening_ = true;
    playerError_.reset();
    emit changed();
    auto current = [&] { return self && shown() && generation == openGeneration_; };

    if (!keep) {
        co_await disposeInternalPlayer();
        if (!current()) co_return false;
    }

    Controller made;
    try {
        QString probed = source;
        try {
            probed = co_await clock::withTimeout(services_.probe(source, kProbeTimeout), kProbeTimeout,
                                                 QStringLiteral("room source probe"));
        } catch (...) {
            probed = source;
        }
        if (!current()) co_return false;
        const QUrl url = absoluteRoomMediaUrl(probed);
        // Only web streams reach the player: never a file, a socket or a script.
        if (!player::playableStreamUrl(url.toString())) throw MessageException(player::unusableLinkText());
        const HttpHeaders headers = roomMediaHeadersFor(url);
        if (host_.warmUp) host_.warmUp(url.toString());
        const double playRate = clampRoomRate(rate.value_or(room.speed));
        double start = position.value_or(expectedPosition(room));
        start = std::isfinite(start) ? std::clamp(start, 0.0, kRoomPositionCap) : 0.0;
        const bool play = autoplay.value_or(room.isPlaying);

        CreatedPlayer created = co_await createPlayer(headers, roomMicros(start), url.toString());
        made = created.controller;
        if (!current()) {
            co_await releasePlayer(std::move(made));
            co_return false;
        }
        co_await made->setPlaybackSpeed(playRate);
        const double volume = host_.volume ? host_.volume() : 1.0;
        co_await made->setVolume(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0);
        if (start > kSeekThreshold && !created.startedThere) co_await seekInternalPlayer(made, start);
        if (play && current()) co_await made->play();
        if (!current()) {
            co_await releasePlayer(std::move(made));
            co_return false;
        }
        Controller previous;
        if (player_) {
            disconnect(listener_);
            previous = std::move(player_);
        }
        player_ = made;
        made.reset();
        if (previous) launch([previous]() -> Task<void> { co_await releasePlayer(previous); });
        if (host_.onPlayerValue) {
            listener_ = connect(player_.get(), &player::EpisodeVideoController::valueChanged, this,
                                [this](const player::PlayerValue& value) { host_.onPlayerValue(value); });
        }
        playerSource_ = source;
        playerOpening_ = false;
        playerError_.reset();
        emit changed();
        const bool force = !created.startedThere;
        launch([self, room, force]() -> Task<void> {
            if (self) co_await self->syncInternalPlayer(room, force);
        });
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A player made before the failure is nobody's: release it here.
        if (made) launch([made]() -> Task<void> { co_await releasePlayer(made); });
        if (current()) {
            playerOpening_ = false;
            lastOpenFailure_ = cleanErrorText(failure).simplified();
            // The player that was playing plays on: no failure over it.
            if (!keep || !player_) playerError_ = lastOpenFailure_;
            emit changed();
        }
    }
    co_return false;
}

Task<WatchRoomInternalPlayer::CreatedPlayer> WatchRoomInternalPlayer::createPlayer(HttpHeaders headers,
                                                                                   player::Micros start, QString url) {
    std::exception_ptr hlsFailure;
    if (player::isHlsPlaylistUrl(url)) {
        try {
            CreatedPlayer created = co_await services_.openHls(headers, start, url);
            if (created.controller) co_return created;
        } catch (...) {
            hlsFailure = std::current_exception();
        }
    }
    player::PlatformAttemptPlan plan;
    plan.attempts = 1;
    plan.initTimeout = kPlatformInitTimeout;
    plan.hls = player::isHlsPlaylistUrl(url);
    plan.noFailureText = player::slowPlayerText();
    const player::PlatformVideoSource source = player::PlatformVideoSource::network(url, headers, plan.hls);
    auto factory = services_.platformPlayer;
    player::PlatformPlayerFactory makePlayer = [factory, source] { return factory(source); };
    player::OpenCheck noCheck = [] {};
    Controller controller =
        co_await player::openPlatformController(plan, std::move(makePlayer), std::move(noCheck), hlsFailure);
    co_return CreatedPlayer{std::move(controller), false};
}

Task<void> WatchRoomInternalPlayer::disposeInternalPlayer() {
    Controller old = std::move(player_);
    player_.reset();
    playerSource_.reset();
    if (!old) co_return;
    disconnect(listener_);
    // The view stops offering the player's controls now, not at the open's end.
    if (!closed_) emit changed();
    co_await releasePlayer(std::move(old));
}

Task<void> WatchRoomInternalPlayer::syncInternalPlayer(WatchRoom room, bool force) {
    const qint64 userId = host_.userId ? host_.userId() : 0;
    if (canControl(&room, userId) && !force) co_return;
    const Controller player = player_;
    if (!player || !player->value().isInitialized) co_return;
    QPointer<WatchRoomInternalPlayer> self(this);

    const double expected = expectedPosition(room);
    const player::PlayerValue value = player->value();
    const double diff = roomSeconds(value.position) - expected;
    if (host_.showDrift) host_.showDrift(std::abs(diff), false);
    const bool seekLike = isInternalSeekLikeAction(room.lastAction);
    double rate = clampRoomRate(room.speed);
    const bool hardSeek = needsHardSeek(room.isPlaying, force, seekLike, diff);
    if (room.isPlaying && !hardSeek) rate = catchUpRate(diff, rate);

    const quint64 changesHere = playbackChangesHere_;
    syncBusy_ = true;
    try {
        if (hardSeek) {
            co_await seekInternalPlayer(player, std::round(expected * 1000.0) / 1000.0);
            if (!self) co_return;
            if (host_.showDrift) host_.showDrift(0, true);
            // A seek may take seconds (an HLS seek to the start reopens the
            // stream): the room shown now counts for the rest, not the one
            // this sync began with.
            if (const std::optional<WatchRoom> now = host_.currentRoom ? host_.currentRoom() : std::nullopt;
                now && now->id == room.id && now->playerType == room.playerType) {
                room = *now;
                rate = clampRoomRate(room.speed);
            }
        }
        const double playerRate = player->value().playbackSpeed;
        const bool rateGapPassed = !lastRateChangeAt_ || clock::steadyNow() - *lastRateChangeAt_ >= kRateChangeGap;
        if (std::abs(playerRate - rate) > 0.025 && (rateGapPassed || hardSeek || force || seekLike)) {
            lastRateChangeAt_ = clock::steadyNow();
            co_await player->setPlaybackSpeed(rate);
            if (!self) co_return;
        }
        const bool playing = player->value().isPlaying;
        if (changesHere != playbackChangesHere_) {
            // The leader's newer play or pause stands; its echo is on the way.
        } else if (room.isPlaying && !playing) {
            co_await player->play();
        } else if (!room.isPlaying && playing) {
            co_await player->pause();
        }
    } catch (...) {
        if (self) syncBusy_ = false;
        throw;
    }
    if (self) syncBusy_ = false;
}

Task<void> WatchRoomInternalPlayer::seekInternalPlayer(Controller player, double target) {
    if (!player) co_return;
    QPointer<WatchRoomInternalPlayer> self(this);
    const double t = clampRoomSeekTarget(target, roomSeconds(player->value().duration));
    const quint64 generation = ++seekGeneration_;
    seekBusy_ = true;
    const std::chrono::milliseconds timeout =
        player::isHlsBackedController(player.get()) ? kHlsSeekTimeout : kSeekTimeout;
    auto newest = [&] { return self && generation == seekGeneration_; };
    auto stillWanted = [&] { return newest() && shown(); };
    auto seekOnce = [player, t, timeout]() {
        return clock::withTimeout(player->seekTo(roomMicros(t)), timeout, QStringLiteral("room player seek"));
    };
    bool failed = false;
    try {
        co_await seekOnce();
    } catch (...) {
        failed = true;
    }
    if (failed && stillWanted()) {
        co_await clock::delay(kSeekRetryPause);
        if (stillWanted()) {
            try {
                co_await seekOnce();
            } catch (...) {
                if (newest()) seekBusy_ = false;
                throw;
            }
        }
    }
    if (newest()) seekBusy_ = false;
}

Task<void> WatchRoomInternalPlayer::runAdBreakOnce(std::optional<QString> episodeKey) {
    if (episodeKey && adBreakKeys_.contains(*episodeKey)) co_return;
    if (episodeKey) adBreakKeys_.insert(*episodeKey);
    QPointer<WatchRoomInternalPlayer> self(this);
    if (adBreakInFlight_) {
        const Task<void> running = *adBreakInFlight_;
        try {
            co_await running;
        } catch (...) {
        }
        co_return;
    }
    const quint64 serial = ++adBreakSerial_;
    const Task<void> running = runAdBreak();
    if (!running.isReady()) adBreakInFlight_ = running;
    try {
        co_await running;
    } catch (...) {
    }
    if (self && serial == adBreakSerial_) adBreakInFlight_.reset();
}

Task<void> WatchRoomInternalPlayer::runAdBreak() {
    if (!shown() || adBreakRunning_) co_return;
    QPointer<WatchRoomInternalPlayer> self(this);
    adBreakRunning_ = true;
    emit changed();
    if (host_.beforeAdBreak) host_.beforeAdBreak();
    if (const Controller player = player_) {
        const player::PlayerValue value = player->value();
        if (value.isInitialized && (value.isPlaying || value.isBuffering)) {
            try {
                co_await player->pause();
            } catch (...) {
            }
            if (!self) co_return;
        }
    }
    try {
        if (services_.showAdBreak) {
            co_await services_.showAdBreak();
        } else {
            // The screen that owns this player: its view is where the ad shows.
            (void)co_await RemoteAdService::instance().showAdBreak(parent(), {});
        }
    } catch (...) {
    }
    if (!self) co_return;
    adBreakRunning_ = false;
    emit changed();
    if (shown() && host_.afterAdBreak) host_.afterAdBreak();
}

Task<void> WatchRoomInternalPlayer::runPendingAdBreak(WatchRoom room) {
    if (room.playerType != WatchRoomPlayerType::Internal || !pendingAdBreakKey_ || pendingAdBreakKey_->isEmpty()) {
        co_return;
    }
    const QString key = *pendingAdBreakKey_;
    pendingAdBreakKey_.reset();
    if (!adBreakKeys_.contains(key)) co_await runAdBreakOnce(key);
}

Task<void> WatchRoomInternalPlayer::awaitAdBreak() {
    if (!adBreakInFlight_) co_return;
    const Task<void> running = *adBreakInFlight_;
    try {
        co_await running;
    } catch (...) {
    }
}

Task<void> WatchRoomInternalPlayer::loadTitleRecord(WatchRoom room) {
    if ((host_.openedWithTitle && host_.openedWithTitle()) || room.postId <= 0) co_return;
    if (titleRecord_ && titleRecord_->id() == room.postId) co_return;
    if (titleLoading_ && titleLoadingPostId_ == room.postId) co_return;
    QPointer<WatchRoomInternalPlayer> self(this);
    titleLoading_ = true;
    titleLoadingPostId_ = room.postId;
    emit changed();
    std::optional<AnimeDetails> loaded;
    try {
        loaded = co_await services_.lookupTitle(room.postId);
    } catch (...) {
    }
    if (!self || !shown()) co_return;
    // A load for an earlier post that ends late leaves the newer one alone.
    if (titleLoadingPostId_ != room.postId) co_return;
    if (loaded && loaded->id() == room.postId) titleRecord_ = std::move(loaded);
    titleLoading_ = false;
    emit changed();
}

Task<void> WatchRoomInternalPlayer::close() {
    closed_ = true;
    ++openGeneration_;
    ++seekGeneration_;
    co_await disposeInternalPlayer();
}

}  // namespace quorvinel

#include "moc_watch_room_internal_player.cpp"

#include "player/supervision/playback_supervisor.h"

#include "core/async/async.h"
#include "core/net/server_mirrors.h"
#include "player/hls/hls_source_rules.h"
#include "player/sources/playback_mirror_state.h"
#include "player/sources/source_cache.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel::player {

namespace {

using namespace std::chrono_literals;

using async::ignoringFailure;

qint64 wholeSeconds(Micros position) { return position.count() / 1'000'000; }

ServerMirrors& mirrorsOf(const PlaybackSupervisorHost& host) {
    ServerMirrors* mirrors = host.mirrors();
    return mirrors ? *mirrors : ServerMirrors::instance();
}

}  // namespace

PlaybackSupervisor::PlaybackSupervisor(PlaybackSupervisorHost& host) : host_(host) {}

PlaybackSupervisor::~PlaybackSupervisor() {
    *alive_ = false;
    stopAll();
}

// ---------------------------------------------------------------- resume

std::optional<Micros> PlaybackSupervisor::clampResumePosition(std::optional<Micros> requested, Micros duration) {
    if (!requested || *requested < 1s) return std::nullopt;
    Micros result = *requested;
    if (duration > Micros{0}) {
        const Micros margin = duration <= 20s ? Micros(3s) : Micros(8s);
        const Micros limit = duration > margin ? duration - margin : Micros{0};
        if (result >= duration) {
            result = limit;
        } else if (limit < result && limit >= Micros{1}) {
            result = limit;
        }
    }
    if (result < Micros{0}) result = Micros{0};
    if (result < 1s) return std::nullopt;
    return result;
}

bool PlaybackSupervisor::isReachedByBuffer(const PlayerValue& value, Micros position) {
    constexpr Micros kWiden = 750ms;
    for (const BufferedRange& range : value.buffered) {
        // An inverted range holds nothing.
        if (range.end < range.start) continue;
        // Behind the buffer (a backward seek) the stream is reopened anyway.
        if (position <= range.end + kWiden) return true;
    }
    return false;
}

Micros PlaybackSupervisor::seekTargetFor(const EpisodeVideoController& controller, Micros position) {
    if (!isHlsBackedController(&controller) || controller.kind() == VideoControllerKind::WindowsHls) return position;
    if (isReachedByBuffer(controller.value(), position)) return position;
    if (position <= 3s) return Micros{0};
    return position - Micros(3s);
}

// ---------------------------------------------------------------- predicates

bool PlaybackSupervisor::isStartStale(int generation) const {
    return !host_.isMounted() || generation != host_.loadGeneration();
}

bool PlaybackSupervisor::isPlaybackCurrent(int generation, const EpisodeVideoController* controller) const {
    return host_.isMounted() && generation == host_.loadGeneration() && controller != nullptr &&
           host_.controller().get() == controller;
}

bool PlaybackSupervisor::isInternalPlayerReady() const {
    if (!host_.isInternalPlayerChosen()) return false;
    const auto controller = host_.controller();
    return controller && controller->value().isInitialized;
}

bool PlaybackSupervisor::isInternalPlaybackActive() const {
    if (!host_.isInternalPlayerChosen()) return false;
    const auto controller = host_.controller();
    if (!controller) return false;
    const PlayerValue value = controller->value();
    return value.isInitialized && (value.isPlaying || value.isBuffering);
}

bool PlaybackSupervisor::isSeekSettling() const {
    if (isSeeking_ || pendingSeek_) return true;
    return lastSeekAt_ && clock::steadyNow() - *lastSeekAt_ < kSeekSettle;
}

bool PlaybackSupervisor::isWithinOpenGrace() const {
    return openGraceUntil_ && clock::steadyNow() < *openGraceUntil_;
}

void PlaybackSupervisor::beginOpenGrace(const EpisodeVideoController& controller, Micros position, bool resetReopen) {
    if (!isHlsBackedController(&controller)) return;
    openGraceUntil_ = clock::steadyNow() + kOpenGrace;
    openGracePosition_ = position;
    softRecoveryCount_ = 0;
    graceActive_ = true;
    if (resetReopen) hardReopenCount_ = 0;
}

void PlaybackSupervisor::clearOpenGrace(bool resetReopen) {
    openGraceUntil_.reset();
    openGracePosition_.reset();
    softRecoveryCount_ = 0;
    graceActive_ = false;
    if (resetReopen) hardReopenCount_ = 0;
}

void PlaybackSupervisor::resetPlaybackTracking() {
    host_.mirrorState().reset();
    clearPendingSeek();
    clearOpenGrace(true);
    recoveryInProgress_ = false;
    lastSavedSecond_.reset();
    lastSavedAt_.reset();
    stopStallWatchdog();
}

void PlaybackSupervisor::stopAll() {
    detachControllerListener();
    stopStallWatchdog();
    stopPeriodicSave();
    // Without a rebuild: the tab is going.
    cancelNextEpisodeCountdown(/*rebuild=*/false);
}

// ---------------------------------------------------------------- start order

Task<bool> PlaybackSupervisor::runStartOrder(PlaybackStart start) {
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<EpisodeVideoController> controller = start.controller;
    const int generation = start.generation;
    if (!controller) co_return false;

    // A stale start leaves nothing behind: the tab's own controller is only
    // paused (the tab disposes it), a foreign one is disposed here.
    auto abandon = [this, alive, controller]() -> Task<bool> {
        if (*alive && host_.controller() == controller) {
            co_await ignoringFailure(controller->pause());
        } else {
            co_await ignoringFailure(controller->dispose());
        }
        co_return false;
    };
    auto stale = [this, alive, controller, generation] {
        return !*alive || !isPlaybackCurrent(generation, controller.get());
    };

    if (stale()) co_return co_await abandon();

    // 1. What every controller gets.
    co_await controller->setPlaybackSpeed(host_.playbackRate());
    if (stale()) co_return co_await abandon();
    co_await controller->setVolume(std::clamp(host_.volume(), 0.0, 1.0));
    if (stale()) co_return co_await abandon();
    if (controller->acceptsAudioBoost()) {
        co_await controller->setAudioBoost(host_.audioBoost());
        if (stale()) co_return co_await abandon();
    }
    if (!start.playedUrl.isEmpty()) mirrorsOf(host_).noteSuccessFor(start.playedUrl);

    // 2.-3. The start position.
    if (controller->kind() == VideoControllerKind::WindowsHls && start.openedAtStart && start.startPosition) {
        beginOpenGrace(*controller, *start.startPosition, start.resetReopenCount);
    } else if (!(controller->kind() == VideoControllerKind::NativeInline && start.waitForNativeFirstFrame &&
                 start.startPosition)) {
        if (const std::optional<Micros> resume =
                clampResumePosition(start.startPosition, controller->value().duration)) {
            const Micros target = seekTargetFor(*controller, *resume);
            beginOpenGrace(*controller, target, start.resetReopenCount);
            co_await controller->seekTo(target);
            if (stale()) co_return co_await abandon();
        }
    }

    // 4. Listen, then play.
    host_.clearPendingStartPosition();
    host_.setCompletionHandled(start.endAlreadyHandled);
    attachControllerListener(controller, generation, start);
    if (start.autoplay) {
        co_await controller->play();
        if (stale()) co_return co_await abandon();
    }

    // 5.-6. The watchdog (now or at the first playing value) and the saves.
    if (!start.deferWatchdog) startStallWatchdog(controller, generation, start.link);
    startPeriodicSave(controller, generation);

    // 7.
    host_.startSucceeded();
    if (!*alive || !isPlaybackCurrent(generation, controller.get())) co_return true;
    host_.showControls();
    host_.focusPlayer();
    prefetchNeighbourSources(start.episodeIndex);
    co_return true;
}

// ---------------------------------------------------------------- listener

void PlaybackSupervisor::attachControllerListener(std::shared_ptr<EpisodeVideoController> controller, int generation) {
    PlaybackStart start;
    start.controller = controller;
    start.generation = generation;
    if (const auto& source = host_.mirrorState().currentSourceUrl) start.playedUrl = *source;
    attachControllerListener(std::move(controller), generation, std::move(start));
}

void PlaybackSupervisor::attachControllerListener(std::shared_ptr<EpisodeVideoController> controller, int generation,
                                                  PlaybackStart start) {
    detachControllerListener();
    if (!controller) return;
    start.controller.reset();  // the context keeps no controller alive
    listened_ = controller;
    listenerGeneration_ = generation;
    listenedStart_ = std::move(start);
    watchdogDeferred_ = listenedStart_->deferWatchdog;
    std::weak_ptr<EpisodeVideoController> weak = controller;
    listener_ = QObject::connect(controller.get(), &EpisodeVideoController::valueChanged, controller.get(),
                                 [this, weak, generation](const PlayerValue& value) {
                                     if (auto c = weak.lock()) onControllerValue(c, generation, value);
                                 });
}

void PlaybackSupervisor::detachControllerListener() {
    if (listener_) QObject::disconnect(listener_);
    listener_ = {};
    listened_.reset();
    listenedStart_.reset();
}

void PlaybackSupervisor::onControllerValue(const std::shared_ptr<EpisodeVideoController>& controller, int generation) {
    if (!controller) return;
    onControllerValue(controller, generation, controller->value());
}

void PlaybackSupervisor::onControllerValue(const std::shared_ptr<EpisodeVideoController>& controller, int generation,
                                           const PlayerValue& value) {
    // 1.
    if (!isPlaybackCurrent(generation, controller.get())) return;
    const bool ownStart = listenedStart_ && listened_.lock() == controller && listenerGeneration_ == generation;

    // 3. An error goes to the recovery once per controller and generation:
    // a controller left current after a failed walk keeps reporting it.
    if (value.errorDescription) {
        if (recoveryInProgress_) return;
        if (errorHandedFor_ == ErrorMark{controller.get(), generation}) return;
        errorHandedFor_ = ErrorMark{controller.get(), generation};
        PlaybackRecoveryRequest request;
        request.controller = controller;
        request.generation = generation;
        const bool deferred = ownStart && listenedStart_->deferWatchdog;
        // The HLS controller clears its playing state in the value that
        // reports the error: what it was doing is then in the value before.
        bool playing = value.isPlaying;
        bool buffering = value.isBuffering;
        if (!playing && !buffering && lastPlayState_ &&
            lastPlayState_->mark == ErrorMark{controller.get(), generation}) {
            playing = lastPlayState_->playing;
            buffering = lastPlayState_->buffering;
        }
        request.wasPlaying = playing || (!deferred && buffering);
        request.errorText = value.errorDescription->trimmed();
        request.qualityLabel = ownStart && listenedStart_->qualityOption ? *listenedStart_->qualityOption
                                                                          : host_.currentQuality();
        request.link = ownStart ? listenedStart_->link : QString();
        request.position = value.position;
        request.deferWatchdog = ownStart && listenedStart_->deferWatchdog;
        request.waitForNativeFirstFrame = ownStart && listenedStart_->waitForNativeFirstFrame;
        QString played = ownStart ? listenedStart_->playedUrl : QString();
        if (played.isEmpty()) played = host_.mirrorState().currentSourceUrl.value_or(request.link);
        if (!played.isEmpty()) mirrorsOf(host_).noteFailureFor(played);
        host_.failOverOrShowError(request);
        return;
    }

    // 2.
    lastPlayState_ = PlayState{ErrorMark{controller.get(), generation}, value.isPlaying, value.isBuffering};
    if (!value.isInitialized) return;
    if (ownStart && listenedStart_->waitForNativeFirstFrame && controller->surfaceMayBeVisible()) {
        host_.endNativeLoading();
    }
    if (ownStart && watchdogDeferred_ && value.isPlaying) {
        watchdogDeferred_ = false;
        startStallWatchdog(controller, generation, listenedStart_->link);
    }
    onPlaybackTick(controller, value);
    if (!isPlaybackCurrent(generation, controller.get())) return;
    if (!host_.completionHandled() && hasReachedEnd(value)) handleEndOnce(controller, generation);
}

void PlaybackSupervisor::handleEndOnce(const std::shared_ptr<EpisodeVideoController>& controller, int generation) {
    if (host_.completionHandled()) return;
    host_.setCompletionHandled(true);
    host_.handleEpisodeEnd(controller, generation);
}

bool PlaybackSupervisor::hasReachedEnd(const PlayerValue& value) const {
    return !value.isPlaying && !value.isBuffering && !value.errorDescription && value.duration != Micros{0} &&
           !isSeekSettling() && value.position + Micros(250ms) >= value.duration;
}

void PlaybackSupervisor::onPlaybackTick(const std::shared_ptr<EpisodeVideoController>& controller,
                                        const PlayerValue& value) {
    const auto now = clock::steadyNow();
    if (!lastTickAt_ || now - *lastTickAt_ > 10s) {
        lastTickAt_ = now;
        host_.applyKeepAwake();
        host_.updateWatchPresence();
    }
    rememberVideoAspect(value);
    maybeSavePeriodicProgress(controller, value);
}

void PlaybackSupervisor::rememberVideoAspect(const PlayerValue& value) {
    const double aspect = value.size.width() / value.size.height();
    if (std::isfinite(aspect) && aspect > 1.1 && aspect <= 3.2) videoAspectRatio_ = aspect;
}

void PlaybackSupervisor::maybeSavePeriodicProgress(const std::shared_ptr<EpisodeVideoController>& controller,
                                                   const PlayerValue& value) {
    if (!isHlsBackedController(controller.get()) || !value.isInitialized || value.errorDescription ||
        value.position <= Micros{0}) {
        return;
    }
    const auto now = clock::steadyNow();
    const qint64 second = wholeSeconds(value.position);
    // Measured from this listener's own last save, not from what the writes
    // stored: after a rewind the stored second stays the larger one, and
    // every value would then count as a 30 s jump and write again.
    if (lastSavedSecond_ && std::abs(second - *lastSavedSecond_) < 30 && lastSavedAt_ && now - *lastSavedAt_ < 45s) {
        return;
    }
    lastSavedSecond_ = second;
    lastSavedAt_ = now;
    launch([task = host_.writeProgress(controller, value.position)]() -> Task<void> {
        co_await ignoringFailure(task);
    });
}

// ---------------------------------------------------------------- periodic save

void PlaybackSupervisor::startPeriodicSave(std::shared_ptr<EpisodeVideoController> controller, int generation) {
    std::weak_ptr<EpisodeVideoController> weak = controller;
    periodicSave_.start(kPeriodicSaveInterval, [this, weak, generation] {
        const auto c = weak.lock();
        if (!c || !isPlaybackCurrent(generation, c.get())) {
            periodicSave_.stop();
            return;
        }
        launch([task = host_.saveProgressOnce(c, generation)]() -> Task<void> { co_await ignoringFailure(task); });
    });
}

void PlaybackSupervisor::stopPeriodicSave() { periodicSave_.stop(); }

// ---------------------------------------------------------------- watchdog

void PlaybackSupervisor::startStallWatchdog(std::shared_ptr<EpisodeVideoController> controller, int generation,
                                            QString link) {
    stopStallWatchdog();
    if (!controller) return;
    lastObservedPosition_ = controller->value().position;
    const auto interval = isHlsBackedController(controller.get()) ? kHlsWatchdogInterval : kWatchdogInterval;
    std::weak_ptr<EpisodeVideoController> weak = controller;
    watchdog_.start(interval, [this, weak, generation, link] { onWatchdogTick(weak.lock(), generation, link); });
}

void PlaybackSupervisor::stopStallWatchdog() {
    watchdog_.stop();
    lastObservedPosition_ = Micros{0};
    stallCount_ = 0;
    stuckAtEndCount_ = 0;
}

void PlaybackSupervisor::onWatchdogTick(const std::shared_ptr<EpisodeVideoController>& controller, int generation,
                                        const QString& link) {
    // 1.
    if (!controller || !isPlaybackCurrent(generation, controller.get())) {
        watchdog_.stop();
        return;
    }
    const PlayerValue value = controller->value();
    const Micros position = value.position;

    // 2.
    bool watch = false;
    bool grace = false;
    if (value.isInitialized && host_.isInternalPlayerChosen()) {
        // A load, a recovery or a walk over the mirrors owns the playback meanwhile.
        if (host_.isPlayerLoading() || recoveryInProgress_ || host_.mirrorState().mirrorFallbackActive) return;
        grace = isHlsBackedController(controller.get()) && isWithinOpenGrace();
        watch = grace || !isSeekSettling();
    }
    if (!watch) {
        // 5.
        stallCount_ = 0;
        stuckAtEndCount_ = 0;
        lastObservedPosition_ = position;
        return;
    }

    // 3.
    const bool progressed = wholeSeconds(lastObservedPosition_) < wholeSeconds(position);
    const bool expected = value.isPlaying || value.isBuffering;
    if (value.duration != Micros{0} && position + Micros(3s) >= value.duration) {
        stallCount_ = 0;
        lastObservedPosition_ = position;
        // A last segment that never comes would buffer here for ever: two
        // checks in a row without progress count as the end.
        stuckAtEndCount_ = (!progressed && expected) ? stuckAtEndCount_ + 1 : 0;
        if (stuckAtEndCount_ >= 2) {
            stuckAtEndCount_ = 0;
            handleEndOnce(controller, generation);
        }
        return;
    }
    stuckAtEndCount_ = 0;

    // 4.
    if (grace) {
        if (progressed && (!openGracePosition_ || position >= *openGracePosition_ + Micros(2s))) {
            stallCount_ = 0;
            softRecoveryCount_ = 0;
            clearOpenGrace(true);
        } else if (progressed) {
            stallCount_ = 0;
            softRecoveryCount_ = 0;
        } else if (expected) {
            stallCount_ = 0;
            ++softRecoveryCount_;
            launch([task = controller->play()]() -> Task<void> { co_await ignoringFailure(task); });
            if (softRecoveryCount_ > 1) {
                lastObservedPosition_ = position;
                host_.recoverStalledPlayback(controller, generation, position, link);
                return;
            }
        } else {
            stallCount_ = 0;
            softRecoveryCount_ = 0;
        }
        lastObservedPosition_ = position;
        return;
    }

    stallCount_ = (!expected || progressed) ? 0 : stallCount_ + 1;
    lastObservedPosition_ = position;
    if (stallCount_ > 1) {
        stallCount_ = 0;
        const QString failedUrl = host_.mirrorState().currentSourceUrl.value_or(link);
        if (!failedUrl.isEmpty()) mirrorsOf(host_).noteFailureFor(failedUrl);
        PlaybackRecoveryRequest request;
        request.controller = controller;
        request.generation = generation;
        request.wasPlaying = true;
        request.errorText = hls::unstableStreamText();
        request.qualityLabel = host_.currentQuality();
        request.link = link;
        request.position = position;
        host_.failOverOrShowError(request);
    }
}

// ---------------------------------------------------------------- countdown

int PlaybackSupervisor::countdownSecondsLeft(std::chrono::milliseconds elapsed) {
    constexpr qint64 kTotal = 5000;
    if (elapsed.count() >= kTotal) return 0;
    const qint64 left = kTotal - elapsed.count();
    return int(std::clamp<qint64>((left + 999) / 1000, 1, 5));
}

void PlaybackSupervisor::startNextEpisodeCountdown(int fromIndex, int toIndex) {
    if (episodeTransitionRunning_ || advancingToNextEpisode_ || toIndex < 0 || toIndex >= host_.episodeCount()) {
        host_.setCompletionHandled(false);
        return;
    }
    cancelNextEpisodeCountdown(false);
    const int generation = countdownGeneration_;
    countdown_ = NextEpisodeCountdown{fromIndex, toIndex, clock::steadyNow(), 5};
    if (host_.isMounted()) {
        host_.countdownShown(*countdown_);
        host_.rebuildPlayerSurface();
    }
    countdownTimer_.start(kCountdownTick, [this, generation] { onCountdownTick(generation); });
}

void PlaybackSupervisor::cancelNextEpisodeCountdown(bool rebuild) {
    ++countdownGeneration_;
    countdownTimer_.stop();
    const bool had = countdown_.has_value();
    countdown_.reset();
    if (rebuild && had && host_.isMounted()) host_.rebuildPlayerSurface();
}

void PlaybackSupervisor::onCountdownTick(int generation) {
    if (!host_.isMounted() || generation != countdownGeneration_ || !countdown_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - countdown_->startedAt);
    const int left = countdownSecondsLeft(elapsed);
    if (left > 0) {
        if (left != countdown_->secondsLeft) {
            countdown_->secondsLeft = left;
            host_.countdownChanged(*countdown_);
            host_.rebuildPlayerSurface();
        }
        return;
    }
    countdownTimer_.stop();
    host_.moveToNextEpisode(countdown_->fromIndex, countdown_->toIndex, generation);
}

// ---------------------------------------------------------------- prefetch

void PlaybackSupervisor::prefetchNeighbourSources(int index) {
    if (!host_.isInternalPlayerChosen() || isInternalPlaybackActive()) return;
    const QStringList links = host_.episodeLinks();
    if (links.isEmpty()) return;
    const QString quality = host_.currentQuality();
    QList<int> seen;
    for (const int candidate : {index, index - 1, index + 1}) {
        if (candidate < 0 || candidate >= links.size() || seen.contains(candidate)) continue;
        seen.append(candidate);
        const QString link = links.at(candidate).trimmed();
        if (link.isEmpty()) continue;
        launch([task = host_.sourceCache().prepareSource(link, quality)]() -> Task<void> {
            try {
                (void)co_await task;
            } catch (...) {
            }
        });
    }
}

}  // namespace quorvinel::player

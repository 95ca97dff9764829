// The voice room's playback on its Kodik page: the leader's play and pause
// with the resume that precedes a play, the ad hold every member keeps while
// an ad plays (and the leader reports), the leader's start when the page is
// ready, and the follower's step onto the room's state.

#include "core/async/clock.h"
#include "rooms/kodik/watch_room_page_events.h"
#include "core/values/ecma_regex.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_roles.h"
#include "rooms/watch_room_source_rules.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcRoomVoice, "quorvinel.rooms.voice")

using namespace std::chrono_literals;

constexpr double kNoSeekBelow = 2.5;

double pinPosition(double position) {
    return std::isfinite(position) ? std::clamp(position, 0.0, kRoomPositionCap) : 0.0;
}

bool countsAsLocalEvidence(const QString& reason) { return reason != u"server_ad_hold"; }

std::chrono::milliseconds holdCheckIntervalFor(const QString& reason) {
    const QString key = trimmedText(reason).toLower();
    if (key == u"ad_event") return 3600ms;
    if (key == u"server_ad_hold") return 3000ms;
    return 1900ms;
}

bool isVoice(const WatchRoom& room) { return room.playerType == WatchRoomPlayerType::Voice; }

}  // namespace

double WatchRoomScreenState::protectedVoicePosition(const WatchRoom& room, double position) const {
    position = pinPosition(position);
    if (!isVoice(room) || episodeSwitching || adHoldActive || withinWindow(leaderSeekAt, 4s)) return position;
    const double expected = pinPosition(liveRoomPosition(room));
    const double best = std::max({maxKodikPosition, expected, room.position});
    if (quorvinel::isSeekLikeAction(room.lastAction) && room.position <= kNoSeekBelow && position <= kNoSeekBelow)
        return position;
    // A player that started over (a preroll, a reload) is not where the room is.
    if (position <= kNoSeekBelow && best >= 7 && best - position >= 5) return best;
    if (best >= 12 && best - position > 8) return best;
    return position;
}

// ---- the leader's play and pause ----

void WatchRoomScreenState::togglePlayback() {
    if (!userLeads() || !room_) return;
    revealControls(false);
    const WatchRoom room = *room_;
    if (isVoice(room)) {
        const bool playing = adHoldActive ? playingBeforeHold : kodikPlayRequested.value_or(room.isPlaying);
        if (!playing) {
            const Clock::time_point pressedAt = clock::steadyNow();
            leaderPlayAt = pressedAt;
            leaderPauseAt.reset();
            clearAdHold();
            // The press counts at once: a second press while the resume still
            // seeks is a pause, not another play.
            setKodikPlayRequested(true);
            launch([self = QPointer<WatchRoomScreenState>(this), room, pressedAt]() -> Task<void> {
                if (!self) co_return;
                const double position = co_await self->prepareVoiceResume(room);
                if (!self) co_return;
                // A pause or a newer play pressed meanwhile has the last word.
                if (self->leaderPauseAt || self->leaderPlayAt != pressedAt) co_return;
                self->kodikPosition = position;
                self->maxKodikPosition = std::max(self->maxKodikPosition, position);
                self->setKodikPlayRequested(true);
                (void)self->kodikPlay();
                WatchRoomControlValues values;
                values.position = position;
                if (self->kodikDuration > 0) values.duration = self->kodikDuration;
                values.isPlaying = true;
                values.speed = self->kodikSpeed;
                co_await self->sendRoomControl(QStringLiteral("play"), std::move(values));
            });
            return;
        }
        leaderPauseAt = clock::steadyNow();
        clearAdHold();
        setKodikPlayRequested(false);
        (void)kodikPause();
        WatchRoomControlValues values;
        values.position = protectedVoicePosition(room, kodikPosition);
        if (kodikDuration > 0) values.duration = kodikDuration;
        values.isPlaying = false;
        values.speed = kodikSpeed;
        launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
            if (self) co_await self->sendRoomControl(QStringLiteral("pause"), values);
        });
        return;
    }
    const Controller controller = internalController();
    if (!controller || !controller->value().isInitialized) return;
    const bool play = !controller->value().isPlaying;
    internalPlayer_->notePlaybackChangedHere();
    launch([self = QPointer<WatchRoomScreenState>(this), controller, play]() -> Task<void> {
        if (play)
            co_await controller->play();
        else
            co_await controller->pause();
        if (!self) co_return;
        const player::PlayerValue value = controller->value();
        WatchRoomControlValues values;
        values.position = double(value.position.count()) / 1e6;
        values.duration = double(value.duration.count()) / 1e6;
        values.isPlaying = play;
        co_await self->sendRoomControl(play ? QStringLiteral("play") : QStringLiteral("pause"), std::move(values));
    });
}

Task<double> WatchRoomScreenState::prepareVoiceResume(WatchRoom room) {
    QPointer<WatchRoomScreenState> self(this);
    const double target = pinPosition(protectedVoicePosition(room, kodikPosition));
    const double jump = std::abs(target - kodikPosition);
    const bool seek = target > kNoSeekBelow &&
                      (jump > 0.45 || withinWindow(pageReadyAt, 14s) || !withinWindow(lastNaturalAdvanceAt, 8s) ||
                       quorvinel::isSeekLikeAction(room.lastAction));
    if (!seek) co_return target;
    kodikPosition = target;
    maxKodikPosition = std::max(maxKodikPosition, target);
    co_await kodikSeek(target);
    if (!self) co_return target;
    co_await clock::delay(90ms);
    if (!self) co_return target;
    for (const std::chrono::milliseconds later : {260ms, 760ms, 1450ms}) {
        clock::singleShot(later, this, [this, room, target] {
            // A pause pressed since the play stops them (play clears leaderPauseAt).
            if (disposed_ || !userLeads() || adHoldActive || !room_ || room_->id != room.id || !isVoice(*room_) ||
                !withinWindow(leaderPlayAt, 5s) || leaderPauseAt)
                return;
            const double again = pinPosition(protectedVoicePosition(*room_, target));
            if (again <= kNoSeekBelow) return;
            kodikPosition = again;
            maxKodikPosition = std::max(maxKodikPosition, again);
            (void)kodikSeek(again);
            (void)kodikPlay();
        });
    }
    co_return target;
}

// ---- the ad hold ----

void WatchRoomScreenState::startAdHold(const QString& reason, bool playingBefore, const WatchRoom& room,
                                       std::optional<double> position) {
    if (userId() <= 0 || !isVoice(room)) return;
    const double start = position ? *position : (kodikPosition > 0 ? kodikPosition : room.position);
    const double pinned = pinPosition(protectedVoicePosition(room, start));
    const bool wasActive = adHoldActive;
    adHoldActive = true;
    playingBeforeHold = playingBefore;
    holdPosition = pinned;
    holdReason = reason;
    if (countsAsLocalEvidence(reason)) holdHasLocalEvidence = true;
    if (!holdStartedAt) holdStartedAt = clock::steadyNow();
    kodikPosition = pinned;
    maxKodikPosition = std::max(maxKodikPosition, pinned);
    if (reason == u"ad_event" || reason == u"server_ad_hold") lastAdEvidenceAt = clock::steadyNow();
    holdCapTimer_.start(kAdHoldCap, [this] {
        if (!adHoldActive || disposed_) return;
        // The safety always ends the hold: a room that is no longer a voice
        // room, or a user who signed out, would keep it and the frozen
        // pushes for good.
        if (!releaseAdHold()) clearAdHold();
    });
    scheduleAdHoldCheck();
    if (!wasActive) rebuild();
    if (userLeads() && !withinWindow(lastHoldReportAt, kHoldReportSpacing)) {
        lastHoldReportAt = clock::steadyNow();
        reportAdHold(true, playingBeforeHold, pinned);
    }
}

bool WatchRoomScreenState::serverHoldFresh(const WatchRoom& room) const {
    if (!isVoice(room) || trimmedText(room.lastAction).toLower() != u"ad_hold" || !room.updatedAt ||
        !room.updatedAt->isValid())
        return false;
    const qint64 age = room.updatedAt->msecsTo(serverNow());
    return std::abs(age) <= std::chrono::milliseconds(kServerHoldFreshness).count();
}

std::chrono::milliseconds WatchRoomScreenState::adHoldWindow() const { return holdCheckIntervalFor(holdReason); }

void WatchRoomScreenState::scheduleAdHoldCheck() {
    holdCheckTimer_.start(adHoldWindow(), [this] {
        if (!adHoldActive || disposed_) return;
        const bool serverHold = holdReason == u"server_ad_hold" && room_ && serverHoldFresh(*room_);
        if (hasRecentAdEvidence() || serverHold) {
            scheduleAdHoldCheck();
            return;
        }
        releaseAdHold();
    });
}

void WatchRoomScreenState::reportAdHold(bool hold, bool resumePlaying, double position) {
    if (!room_) return;
    const double duration = kodikDuration > 0 ? kodikDuration : room_->duration;
    const QString roomId = room_->id;
    const double speed = kodikSpeed;
    const qint64 user = userId();
    launch([self = QPointer<WatchRoomScreenState>(this), hold, resumePlaying, roomId, position, duration, speed,
            user]() -> Task<void> {
        try {
            const WatchRoomStateReply reply =
                self && self->hooks_.reportAdHold
                    ? co_await self->hooks_.reportAdHold(hold, resumePlaying, roomId, position, duration, speed, user)
                    : co_await WatchRoomsApi::reportWatchRoomAdHold(hold, resumePlaying, roomId, position, duration,
                                                                    speed, user);
            if (!self || !self->room_ || self->room_->id != roomId) co_return;
            self->applyRoomState(reply);
        } catch (const std::exception& e) {
            // The hold goes on locally; the next start reports again.
            qCDebug(lcRoomVoice) << "Ad hold report failed:" << e.what();
        }
    });
}

bool WatchRoomScreenState::releaseAdHold() {
    if (!adHoldActive || !room_ || userId() <= 0 || !isVoice(*room_)) return false;
    const bool playing = playingBeforeHold;
    const double base = std::max(holdPosition, room_->position);
    const double position = pinPosition(protectedVoicePosition(*room_, base));
    clearAdHold();
    kodikPosition = position;
    maxKodikPosition = std::max(maxKodikPosition, position);
    setKodikPlayRequested(playing);
    if (userLeads()) {
        launch([self = QPointer<WatchRoomScreenState>(this), playing, position]() -> Task<void> {
            if (self) co_await self->resumeAfterHold(playing, position);
        });
        reportAdHold(false, playing, position);
        return true;
    }
    applyVoiceState(*room_, true);
    return true;
}

void WatchRoomScreenState::clearAdHold() {
    holdCapTimer_.stop();
    holdCheckTimer_.stop();
    const bool was = adHoldActive;
    adHoldActive = false;
    playingBeforeHold = false;
    holdReason.clear();
    holdHasLocalEvidence = false;
    holdStartedAt.reset();
    lastHoldReportAt.reset();
    lastAdEvidenceAt.reset();
    if (was) rebuild();
}

Task<void> WatchRoomScreenState::resumeAfterHold(bool playing, double position) {
    QPointer<WatchRoomScreenState> self(this);
    co_await kodikSeek(position);
    if (!self) co_return;
    co_await clock::delay(90ms);
    if (!self) co_return;
    co_await kodikSetSpeed(kodikSpeed);
    if (!self) co_return;
    setKodikPlayRequested(playing);
    if (playing)
        co_await kodikPlay();
    else
        co_await kodikPause();
}

// ---- the leader's start and the follower's step ----

Task<void> WatchRoomScreenState::startVoiceAsLeader(WatchRoom room) {
    if (!isVoice(room)) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const double target = protectedVoicePosition(room, room.position);
    kodikSpeed = clampRoomRate(room.speed);
    if (target > 0.5) {
        kodikPosition = target;
        maxKodikPosition = std::max(maxKodikPosition, target);
        co_await kodikSeek(target);
        if (!self) co_return;
        co_await clock::delay(90ms);
        if (!self) co_return;
    }
    co_await kodikSetSpeed(kodikSpeed);
    if (!self) co_return;
    if (adHoldActive) {
        setKodikPlayRequested(playingBeforeHold);
        co_return;
    }
    const bool play = room.isPlaying || (withinWindow(leaderPlayAt, 4s) && !withinWindow(leaderPauseAt, 4s));
    setKodikPlayRequested(play);
    if (play)
        co_await kodikPlay();
    else
        co_await kodikPause();
    if (!self) co_return;
    if (target > kNoSeekBelow && (quorvinel::isSeekLikeAction(room.lastAction) || withinWindow(pageReadyAt, 18s)))
        scheduleVoiceResync(room, target);
}

void WatchRoomScreenState::scheduleVoiceResync(const WatchRoom& room, double target) {
    if (!std::isfinite(target) || !userLeads() || !isVoice(room)) return;
    target = pinPosition(target);
    if (target <= kNoSeekBelow) return;
    const quint64 generation = ++voiceResyncGeneration_;
    for (const std::chrono::milliseconds later : {260ms, 820ms, 1650ms, 2900ms}) {
        clock::singleShot(later, this, [this, generation, room, target] {
            // Each check reads the room, the role and the hold again: an
            // episode switch or a newer re-sync ends this one.
            if (disposed_ || generation != voiceResyncGeneration_ || !userLeads() || adHoldActive || !room_ ||
                room_->id != room.id || !isVoice(*room_) || room_->episodeIndex != room.episodeIndex)
                return;
            const bool wanted = quorvinel::isSeekLikeAction(room_->lastAction) || withinWindow(pageReadyAt, 18s) ||
                                std::abs(kodikPosition - target) > 1.2;
            if (!wanted) return;
            const double again = pinPosition(protectedVoicePosition(*room_, target));
            if (again <= kNoSeekBelow) return;
            kodikPosition = again;
            maxKodikPosition = std::max(maxKodikPosition, again);
            (void)kodikSeek(again);
            if (room_->isPlaying || kodikPlayRequested.value_or(false)) {
                setKodikPlayRequested(true);
                (void)kodikPlay();
            }
        });
    }
}

void WatchRoomScreenState::applyVoiceState(const WatchRoom& room, bool forced) {
    if (!isVoice(room)) return;
    if (userLeads()) {
        if (forced) {
            launch([self = QPointer<WatchRoomScreenState>(this), room]() -> Task<void> {
                if (self) co_await self->startVoiceAsLeader(room);
            });
        }
        return;
    }
    const QString action = trimmedText(room.lastAction).toLower();
    const double expected = liveRoomPosition(room);
    if (action == u"ad_hold") {
        if (serverHoldFresh(room)) {
            if (!adHoldActive) startAdHold(QStringLiteral("server_ad_hold"), true, room, std::max(room.position, expected));
            return;
        }
        if (adHoldActive && holdReason == u"server_ad_hold") releaseAdHold();
    }
    if (action == u"ad_release" && adHoldActive) {
        // This device's own ad evidence outlasts the leader's release.
        if (!holdHasLocalEvidence && holdReason == u"server_ad_hold") releaseAdHold();
        return;
    }
    const double signedDrift = kodikPosition - expected;
    const double drift = std::abs(signedDrift);
    showDrift(drift);
    if (adHoldActive) return;
    const bool seekLike = quorvinel::isSeekLikeAction(room.lastAction);
    double targetRate = baseRate(room);
    const bool hardSeek = needsHardSeek(room.isPlaying, forced, seekLike, signedDrift);
    if (room.isPlaying && !hardSeek) targetRate = catchUpRate(signedDrift, targetRate);
    const bool rateChanged = std::abs(kodikSpeed - targetRate) > 0.02 || seekLike || forced || action == u"speed";
    const bool playStateChanged = forced || seekLike || !kodikPlayRequested ||
                                  *kodikPlayRequested != room.isPlaying || (!room.isPlaying && drift > 1.2);
    const bool worth = forced || seekLike || room.version != appliedRoomVersion || hardSeek || rateChanged ||
                       playStateChanged;
    const bool due = forced || !withinWindow(lastFollowApplyAt, kVoiceApplySpacing) || seekLike || hardSeek ||
                     playStateChanged;
    if (!worth || !due) return;
    appliedRoomVersion = room.version;
    lastFollowApplyAt = clock::steadyNow();
    VoiceStep step;
    step.room = room;
    step.forced = forced;
    step.action = action;
    step.expected = expected;
    step.drift = drift;
    step.seekLike = seekLike;
    step.speedRecentlyChanged = withinWindow(lastSpeedApplyAt, 900ms);
    step.hardSeek = hardSeek;
    step.targetRate = targetRate;
    step.rateChanged = rateChanged;
    step.playStateChanged = playStateChanged;
    launch([self = QPointer<WatchRoomScreenState>(this), step]() -> Task<void> {
        if (self) co_await self->applyVoiceStep(step);
    });
}

Task<void> WatchRoomScreenState::applyVoiceStep(VoiceStep step) {
    if (adHoldActive) co_return;
    QPointer<WatchRoomScreenState> self(this);
    // A hold that began while a command was on its way ends the step.
    const auto stopped = [&] { return !self || self->adHoldActive; };
    if (step.hardSeek) {
        // The room's course is the furthest point now: after the room went
        // back, an old maximum would drag this member forward once it leads.
        kodikPosition = step.expected;
        maxKodikPosition = step.expected;
        if (step.drift >= 0.8) showDrift(0, true);
        co_await kodikSeek(step.expected);
        if (stopped()) co_return;
    }
    if (step.rateChanged && (!step.speedRecentlyChanged || step.hardSeek || step.seekLike || step.forced ||
                             step.action == u"speed")) {
        lastSpeedApplyAt = clock::steadyNow();
        const bool moved = std::abs(kodikSpeed - step.targetRate) > 0.001;
        kodikSpeed = step.targetRate;
        if (moved) rebuild();
        co_await kodikSetSpeed(kodikSpeed);
        if (stopped()) co_return;
    }
    const auto again = [this](std::chrono::milliseconds later, bool play) {
        clock::singleShot(later, this, [this, play] {
            if (disposed_ || userLeads() || adHoldActive || !room_) return;
            (void)(play ? kodikPlay() : kodikPause());
        });
    };
    if (!step.room.isPlaying) {
        if (step.playStateChanged || step.hardSeek) {
            setKodikPlayRequested(false);
            co_await kodikPause();
            if (stopped()) co_return;
            if (step.seekLike || step.forced || step.drift > 1.2) {
                again(260ms, false);
                again(720ms, false);
            }
        }
        co_return;
    }
    if (step.playStateChanged) {
        setKodikPlayRequested(true);
        co_await kodikPlay();
        if (stopped()) co_return;
        if (step.seekLike || step.forced || kodikPlayRequested != true) {
            again(320ms, true);
            again(760ms, true);
        }
    }
}

// ---- page events of the hold and the page's readiness ----

void WatchRoomScreenState::onKodikReady() {
    pageReadyAt = clock::steadyNow();
    if (!room_ || !isVoice(*room_)) return;
    if (userLeads()) {
        launch([self = QPointer<WatchRoomScreenState>(this), room = *room_]() -> Task<void> {
            if (self) co_await self->startVoiceAsLeader(room);
        });
        return;
    }
    appliedRoomVersion = 0;
    applyVoiceState(*room_, true);
    if (!room_->isPlaying || adHoldActive) return;
    // Each check reads the room, the role and the hold again.
    const auto stillFollowing = [this, roomId = room_->id] {
        return !disposed_ && room_ && room_->id == roomId && isVoice(*room_) && !userLeads() && !adHoldActive;
    };
    clock::singleShot(420ms, this, [this, stillFollowing] {
        if (stillFollowing()) applyVoiceState(*room_, true);
    });
    clock::singleShot(1100ms, this, [this, stillFollowing] {
        if (stillFollowing()) playLocally(false);
    });
}

void WatchRoomScreenState::onKodikAdEvent(const WatchRoomPageMessage& message, bool start) {
    if (!room_ || !isVoice(*room_)) return;
    if (!start) {
        lastAdEvidenceAt.reset();
        holdCheckTimer_.stop();
        if (adHoldActive) releaseAdHold();
        return;
    }
    lastAdEvidenceAt = clock::steadyNow();
    // A heartbeat refreshes a running hold; only a new start is reported.
    const bool heartbeat = message.value.is_object() && message.value.value("heartbeat", false) == true;
    if (adHoldActive && heartbeat) return;
    const bool playing = kodikPlayRequested.value_or(room_->isPlaying);
    if (playing || room_->isPlaying) startAdHold(QStringLiteral("ad_event"), playing, *room_);
}

// ---- the player's own reports ----

PagePositionContext WatchRoomScreenState::pagePositionContext(const WatchRoom& room) const {
    PagePositionContext c;
    c.voiceRoom = isVoice(room);
    c.roomPlaying = room.isPlaying;
    c.pageKnownPlaying = kodikPlayRequested.value_or(false);
    c.adHold = adHoldActive;
    c.adHoldPosition = pinPosition(holdPosition);
    c.lastActionAdHold = trimmedText(room.lastAction).toLower() == u"ad_hold";
    c.lastActionSeekLike = quorvinel::isSeekLikeAction(room.lastAction);
    c.livePosition = pinPosition(liveRoomPosition(room));
    c.roomPosition = room.position;
    c.maxPosition = maxKodikPosition;
    c.episodeSwitching = episodeSwitching;
    c.leaderSoughtRecently = withinWindow(leaderSeekAt, 4s);
    c.userLeads = userLeads();
    return c;
}

bool WatchRoomScreenState::holdReached(double position) const {
    return holdPosition <= kNoSeekBelow ? position >= 0.25 : position >= holdPosition - 1.5;
}

bool WatchRoomScreenState::restartExplained(const WatchRoom& room) const {
    return quorvinel::isSeekLikeAction(room.lastAction) || withinWindow(pageReadyAt, 5s);
}

void WatchRoomScreenState::onKodikTimeReport(const WatchRoomPageMessage& message) {
    if (!room_ || !isVoice(*room_)) return;
    const WatchRoom room = *room_;
    const double previous = kodikPosition;
    const std::optional<Clock::time_point> lastReport = lastTimeReportAt;
    const double x = pinPosition(readPosition(message.value).value_or(previous));
    if (const std::optional<double> duration = readDuration(message.value); duration && *duration > 0)
        kodikDuration = *duration;
    lastTimeReportAt = clock::steadyNow();
    const bool leads = userLeads();
    const PagePositionContext context = pagePositionContext(room);
    if (adHoldActive) {
        // The ad's own clock never moves the room; the film's clock at the
        // hold's position ends the hold once the ad is no longer seen.
        const double h = pinPosition(holdPosition);
        const bool still = looksLikePrerollRestart(context, x) || (h >= 7 && x < h - 3);
        if (!still && holdReached(x) && !hasRecentAdEvidence()) {
            releaseAdHold();
            return;
        }
        if (still) {
            // This page's own ad runs the hold now: a leader's release no
            // longer ends it, and a page reason keeps its own window.
            holdHasLocalEvidence = true;
            if (holdReason.isEmpty() || holdReason == u"server_ad_hold") holdReason = QStringLiteral("local_ad_clock");
        }
        kodikPosition = holdPosition;
        maxKodikPosition = std::max(maxKodikPosition, holdPosition);
        return;
    }

    const double expected = context.livePosition;
    const double best = std::max({expected, pinPosition(room.position), previous, maxKodikPosition});
    // An own switch or seek explains a player that starts over.
    const bool ownMove = episodeSwitching || withinWindow(voiceSwitchAt, 8s) || withinWindow(leaderSeekAt, 4s);
    if (looksLikePrerollRestart(context, x) && !ownMove && (hasRecentAdEvidence() || !restartExplained(room))) {
        // A preroll restarts the page at 0 while the room is far on.
        // A room that plays goes on after the ad, whatever the page last said.
        startAdHold(QStringLiteral("time_update_reset"), room.isPlaying || kodikPlayRequested == true, room, best);
        return;
    }
    if (looksLikeReset(context, x, previous) && !ownMove) {
        if (!leads) catchUpAfterReset(room);
        return;
    }

    kodikPosition = x;
    maxKodikPosition = std::max(maxKodikPosition, x);
    bool natural = false;
    if (lastReport) {
        const double elapsed = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          clock::steadyNow() - *lastReport).count()) / 1000.0;
        natural = isNaturalAdvance(elapsed, x - previous);
        if (natural) lastNaturalAdvanceAt = clock::steadyNow();
    }
    if (leads) {
        if (natural || room.isPlaying) kodikPlayRequested = true;
        // Near the end with auto-next on (an unknown duration never is).
        if (room.autoNextEnabled && kodikDuration > 5 && kodikPosition >= kodikDuration - 1.5 && !episodeSwitching) {
            if (hooks_.nextEpisode)
                hooks_.nextEpisode(true);
            else
                playNextEpisode(true);
        }
        pushRoomState(QStringLiteral("state"));
        return;
    }
    const double drift = std::abs(kodikPosition - expected);
    showDrift(drift);
    if (!room.isPlaying) {
        if (drift > 2.2) (void)kodikSeek(expected);
        setKodikPlayRequested(false);
        (void)kodikPause();
        // A page that settles plays a moment longer: once more later.
        clock::singleShot(480ms, this, [this] {
            if (userLeads() || adHoldActive || !room_ || room_->isPlaying) return;
            (void)kodikPause();
        });
        return;
    }
    if (kodikPlayRequested == false) {
        setKodikPlayRequested(true);
        (void)kodikPlay();
    }
}

void WatchRoomScreenState::onKodikPlayState(bool playing) {
    if (!room_ || !isVoice(*room_)) return;
    if (adHoldActive) {
        // The ad plays, not the episode: the room's state is the hold's.
        if (playing) kodikPlayRequested = playingBeforeHold;
        return;
    }
    const bool leads = userLeads();
    if (playing) {
        setKodikPlayRequested(true);
        if (!leads) {
            localPlayAt = clock::steadyNow();
            // A follower's page does not play a paused room.
            if (!room_->isPlaying) (void)kodikPause();
            return;
        }
        if (kodikPosition <= kNoSeekBelow) {
            kodikPosition = protectedVoicePosition(*room_, kodikPosition);
            maxKodikPosition = std::max(maxKodikPosition, kodikPosition);
        }
        pushRoomState(QStringLiteral("play"), true);
        return;
    }
    if (episodeSwitching) return;
    const WatchRoom room = *room_;
    // A pause nobody pressed in a playing room: a preroll holding the page.
    if (room.isPlaying && !withinWindow(leaderPauseAt, 1200ms) &&
        (hasRecentAdEvidence() || !restartExplained(room))) {
        const double at = std::max({pinPosition(liveRoomPosition(room)), room.position, maxKodikPosition});
        startAdHold(QStringLiteral("pause_during_preroll"), true, room, at);
        return;
    }
    if (!leads) {
        setKodikPlayRequested(false);
        return;
    }
    // A pause the leader did not ask for, right after asking to play (a
    // player settling), is answered with a play, not pushed.
    const bool spurious = !withinWindow(leaderPauseAt, 1200ms) && withinWindow(leaderPlayAt, 4s) &&
                          kodikPlayRequested.value_or(room.isPlaying);
    if (spurious) {
        setKodikPlayRequested(true);
        (void)kodikPlay();
        return;
    }
    clearAdHold();
    setKodikPlayRequested(false);
    pushRoomState(QStringLiteral("pause"), true);
}

void WatchRoomScreenState::onKodikVolume(const WatchRoomPageMessage& message) {
    std::optional<double> volume = readVolume(message.value);
    if (volume) {
        volume = std::clamp(*volume, 0.0, 1.0);
        if (*volume > 0.001) lastAudibleVolume = *volume;
    }
    if (readMuted(message.value) == true) volume = 0.0;
    if (!volume) return;
    pageVolume = *volume;
    takePageVolume(*volume);
}

void WatchRoomScreenState::onKodikEpisodeReport(const WatchRoomPageMessage& message) {
    if (!room_ || !isVoice(*room_) || !userLeads()) return;
    const WatchRoom room = *room_;
    const Json& value = message.value;
    const std::optional<qint64> number = readEpisodeNumber(value);
    const qint64 index = number && *number >= 1 && *number <= 100000 ? *number - 1 : room.episodeIndex;
    const QString reportedTitle = readTranslationTitle(value);
    const QString roomTitle = trimmedText(room.voiceTranslationTitle);
    // A generic page title ("Kodik") never replaces the room's own voice.
    const bool reportedGeneric = isGenericVoiceTitle(reportedTitle);
    const QString newVoiceTitle =
        !reportedTitle.isEmpty() && (!reportedGeneric || isGenericVoiceTitle(roomTitle)) ? reportedTitle : roomTitle;
    const QString reportedId = readTranslationId(value);
    // The room's voice may be known only from its link's "only_translations".
    const QString roomVoiceId = roomVoiceTranslationId(room);
    const QString newVoiceId = reportedId.isEmpty() ? roomVoiceId : reportedId;
    const QString link = readEpisodeLink(value);
    // Right after a chosen episode, the page's reports of the old one are late.
    if (withinWindow(voiceSwitchAt, 8s) && (link.isEmpty() || (voiceSwitchIndex && index != *voiceSwitchIndex)))
        return;
    if (index != room.episodeIndex && link.isEmpty()) {
        // The page moved on by itself: the room follows it. Pauses and
        // resets of the page are ignored until 4 s after the switch.
        if (!episodeSwitching) startEpisodeSwitch(int(std::min<qint64>(index, 100000)), currentPlayState());
        return;
    }
    if (link.isEmpty() && index == room.episodeIndex) {
        if (reportedGeneric && !isGenericVoiceTitle(roomTitle) && !reportedTitle.isEmpty()) return;
        if (newVoiceTitle == roomTitle && newVoiceId == roomVoiceId) return;
    }
    QString episodeTitle = readEpisodeTitle(value);
    const std::optional<AnimeDetails>& title = titleRecordOf();
    if (episodeTitle.isEmpty() && title && index >= 0 && index < title->episodes().size())
        episodeTitle = trimmedText(title->episodes()[index].title);
    if (episodeTitle.isEmpty()) episodeTitle = room.episodeTitle;
    const QString quality = trimmedText(room.qualityLabel).isEmpty() ? QStringLiteral("Авто") : room.qualityLabel;
    WatchRoomControlValues values;
    values.playerType = room.playerType;
    values.episodeIndex = index;
    values.episodeTitle = episodeTitle;
    // The page's own link becomes the room's page for the episode; without
    // one the room keeps its source.
    QString pageLink = link.isEmpty() ? QString() : kodikLinkFor(link, index, quality, newVoiceId);
    if (pageLink.isEmpty()) pageLink = trimmedText(room.sourceUrl);
    values.kodikUrl = pageLink.isEmpty() ? room.kodikUrl : pageLink;
    values.sourceUrl = pageLink;
    values.qualityLabel = quality;
    values.qualityUrl = pageLink;
    values.voiceTranslationId = newVoiceId;
    values.voiceTranslationTitle = newVoiceTitle;
    values.position = kodikPosition;
    if (kodikDuration > 0) values.duration = kodikDuration;
    values.isPlaying = kodikPlayRequested.value_or(room.isPlaying);
    values.speed = kodikSpeed;
    launch([self = QPointer<WatchRoomScreenState>(this), values]() -> Task<void> {
        if (self) co_await self->sendRoomControl(QStringLiteral("voice"), values);
    });
}

void WatchRoomScreenState::onKodikSpeed(const WatchRoomPageMessage& message) {
    if (!room_ || !isVoice(*room_)) return;
    if (const std::optional<double> speed = readSpeed(message.value); speed && *speed > 0) kodikSpeed = *speed;
    if (userLeads()) pushRoomState(QStringLiteral("speed"), true);
}

}  // namespace quorvinel

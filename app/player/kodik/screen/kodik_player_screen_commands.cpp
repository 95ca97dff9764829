// The playback commands: each changes the screen's own view of the
// playback at once, so the controls answer before the page does, and sends
// the request to the page; the page's next report corrects the guess.

#include "desktop/desktop_window_service.h"
#include "player/kodik/page/kodik_player_page.h"
#include "player/kodik/screen/kodik_player_screen_state.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMaxSeekSeconds = 86'400;
constexpr std::chrono::milliseconds kTogglePoll{180};
constexpr std::chrono::milliseconds kSeekCommitTv{140};
constexpr std::chrono::milliseconds kSeekCommit{650};
constexpr std::chrono::milliseconds kResumeAfterRelativeSeek{130};
constexpr std::chrono::milliseconds kResumeAfterSeek{120};
constexpr std::chrono::milliseconds kSeekBadge{850};
constexpr std::chrono::milliseconds kQualityPolls[] = {900ms, 2200ms};

Json seekArguments(qint64 seconds) {
    Json arguments = Json::object();
    arguments["seconds"] = seconds;
    return arguments;
}

}  // namespace

Task<void> KodikPlayerScreenState::togglePlay() {
    QPointer<KodikPlayerScreenState> self(this);
    applyOverlayMode();
    const bool recentIntent =
        playIntent_ && playIntentAt_ &&
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - *playIntentAt_) <= kPlayIntentWindow;
    const bool countsPlaying = playing_ || recentIntent;
    // A running video pauses, an ended one starts again.
    const bool next = countsPlaying ? ended_ : true;
    markPlayIntent(next);
    playing_ = next;
    if (next) ended_ = false;
    if (mounted()) emit changed();
    co_await sendPageCommand(QStringLiteral("toggle_play"));
    if (!self) co_return;
    launch([self]() -> Task<void> {
        if (self) co_await self->focusPlayerFrame();
    });
    co_await clock::delay(kTogglePoll);
    if (!self || !mounted() || pageFailed_ || tornDown_) co_return;
    co_await pollProgress(true);
}

void KodikPlayerScreenState::seekBy(qint64 seconds) {
    if (seconds == 0) return;
    applyOverlayMode();
    if (!pendingSeekTarget_) {
        pendingSeekDelta_ = 0;
        resumeAfterSeek_ = playing_ && !ended_;
        // The picture stands still while the viewer keeps stepping.
        if (resumeAfterSeek_ && !isTv_) {
            launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
                if (self) co_await self->sendPageCommand(QStringLiteral("pause"));
            });
        }
    }
    pendingSeekDelta_ += seconds;
    const qint64 target = clampSeekTarget(pendingSeekTarget_.value_or(positionSeconds_) + seconds);
    pendingSeekTarget_ = target;
    positionSeconds_ = target;
    ended_ = false;
    if (mounted()) emit changed();
    showSeekBadge(pendingSeekDelta_);
    const int generation = ++seekGeneration_;
    timers_.relativeSeek.start(isTv_ ? kSeekCommitTv : kSeekCommit, [this, generation] {
        launch([self = QPointer<KodikPlayerScreenState>(this), generation]() -> Task<void> {
            if (self) co_await self->commitRelativeSeek(generation);
        });
    });
}

Task<void> KodikPlayerScreenState::commitRelativeSeek(int generation) {
    if (!pendingSeekTarget_ || generation != seekGeneration_) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    const qint64 target = *pendingSeekTarget_;
    const bool resume = resumeAfterSeek_;
    pendingSeekTarget_.reset();
    pendingSeekDelta_ = 0;
    resumeAfterSeek_ = false;
    co_await sendPageCommand(QStringLiteral("seek"), seekArguments(target));
    if (!self) co_return;
    if (resume) {
        co_await clock::delay(kResumeAfterRelativeSeek);
        if (!self || !mounted() || pageFailed_ || generation != seekGeneration_ || pendingSeekTarget_) co_return;
        markPlayIntent(true);
        playing_ = true;
        ended_ = false;
        emit changed();
        co_await sendPageCommand(QStringLiteral("play"));
        if (!self) co_return;
    }
    launch([self]() -> Task<void> {
        if (self) co_await self->pollProgress(false);
    });
}

void KodikPlayerScreenState::cancelPendingRelativeSeek() {
    timers_.relativeSeek.stop();
    pendingSeekTarget_.reset();
    pendingSeekDelta_ = 0;
    resumeAfterSeek_ = false;
    ++seekGeneration_;
}

Task<void> KodikPlayerScreenState::seekTo(qint64 second) {
    QPointer<KodikPlayerScreenState> self(this);
    applyOverlayMode();
    const bool resume = playing_ && !ended_;
    cancelPendingRelativeSeek();
    const qint64 target = clampSeekTarget(second);
    positionSeconds_ = target;
    ended_ = false;
    if (mounted()) emit changed();
    co_await sendPageCommand(QStringLiteral("seek"), seekArguments(target));
    if (!self || !resume) co_return;
    co_await clock::delay(kResumeAfterSeek);
    if (!self || !mounted() || pageFailed_) co_return;
    markPlayIntent(true);
    playing_ = true;
    ended_ = false;
    emit changed();
    co_await sendPageCommand(QStringLiteral("play"));
}

qint64 KodikPlayerScreenState::clampSeekTarget(qint64 second) const {
    if (durationSeconds_ >= 2) return std::clamp<qint64>(second, 0, durationSeconds_ - 1);
    return std::clamp<qint64>(second, 0, kMaxSeekSeconds);
}

Task<void> KodikPlayerScreenState::seekToPercent(double percent) {
    if (durationSeconds_ <= 1 || !std::isfinite(percent)) {
        applyOverlayMode();
        co_return;
    }
    const double share = std::clamp(percent, 0.0, 100.0);
    co_await seekTo(qint64(std::llround(double(durationSeconds_) * share / 100.0)));
}

Task<void> KodikPlayerScreenState::seekNearEnd() {
    co_await seekTo(durationSeconds_ >= 2 ? durationSeconds_ - 3 : positionSeconds_);
}

void KodikPlayerScreenState::showSeekBadge(qint64 total) {
    timers_.seekBubble.stop();
    if (!mounted()) return;
    seekBadgeForward_ = total > 0;
    seekBadgeText_ = total >= 1 ? u'+' + QString::number(total) : QString::number(total);
    emit changed();
    timers_.seekBubble.start(kSeekBadge, [this] {
        if (!mounted()) return;
        seekBadgeText_.reset();
        emit changed();
    });
}

Task<void> KodikPlayerScreenState::setPlaybackRate(double speed) {
    const double value = std::isfinite(speed) ? std::clamp(speed, 0.25, 2.0) : 1.0;
    playbackRate_ = value;
    if (mounted()) emit changed();
    applyOverlayMode();
    Json arguments = Json::object();
    arguments["speed"] = value;
    co_await sendPageCommand(QStringLiteral("speed"), arguments);
}

Task<void> KodikPlayerScreenState::openSpeedSheet() {
    QPointer<KodikPlayerScreenState> self(this);
    applyOverlayMode();
    const std::optional<double> speed = co_await chooseSpeed();
    if (!self) co_return;
    if (!speed || !mounted()) {
        launch([self]() -> Task<void> {
            if (self) co_await self->focusPlayerFrame();
        });
        co_return;
    }
    co_await setPlaybackRate(*speed);
}

Task<void> KodikPlayerScreenState::openQualitySheet() {
    QPointer<KodikPlayerScreenState> self(this);
    applyOverlayMode();
    const bool tv = isTv_;
    const std::optional<QString> label = co_await chooseQuality(currentQualityLabel());
    if (!self) co_return;
    if (!label || !mounted()) {
        launch([self]() -> Task<void> {
            if (self) co_await self->focusPlayerFrame();
        });
    } else {
        co_await applyQuality(*label);
        if (!self) co_return;
    }
    if (tv) armOverlayHideTimer();
}

Task<void> KodikPlayerScreenState::applyQuality(QString label) {
    QPointer<KodikPlayerScreenState> self(this);
    const QString quality = normalizeQualityLabel(label);
    chosenQualityLabel_ = quality;
    if (mounted()) emit changed();
    applyOverlayMode();
    Json payload = Json::object();
    payload["quality"] = quality.toStdString();
    payload["seconds"] = positionSeconds_;
    const std::optional<qint64> episode = effectiveEpisode();
    const std::optional<qint64> season = effectiveSeason();
    payload["episode"] = episode ? Json(*episode) : Json(nullptr);
    payload["season"] = season ? Json(*season) : Json(nullptr);
    if (webHost_) {
        // The page reloads its player: no time limit, and the host gives
        // none for a call whose page went.
        co_await runIgnoringErrors(QStringLiteral("window.__kodikSetQuality && window.__kodikSetQuality(") +
                                       kodikScriptJson(payload) + QStringLiteral(");"),
                                   std::nullopt);
        if (!self) co_return;
    }
    reapplyPlaybackRate();
    positionHoldEnd_ = clock::steadyNow() + kQualityHold;
    launch([self]() -> Task<void> {
        if (self) co_await self->focusPlayerFrame();
    });
    for (const std::chrono::milliseconds after : kQualityPolls) {
        launch([self, after]() -> Task<void> {
            if (self) co_await self->pollAfter(after);
        });
    }
}

Task<void> KodikPlayerScreenState::pollAfter(std::chrono::milliseconds after) {
    QPointer<KodikPlayerScreenState> self(this);
    co_await clock::delay(after);
    if (!self || !mounted() || pageFailed_) co_return;
    co_await pollProgress(false);
}

Task<void> KodikPlayerScreenState::setVolume(double volume) {
    // The viewer's choice stands: a muted report is no longer undone.
    unmuteWindowEnd_.reset();
    const double value = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (value > 0.001) lastAudibleVolume_ = value;
    volume_ = value;
    if (mounted()) emit changed();
    applyOverlayMode();
    co_await sendPageCommand(QStringLiteral("volume"), Json::object(), value);
}

Task<void> KodikPlayerScreenState::toggleMute() {
    if (volume_ > 0.001) {
        lastAudibleVolume_ = volume_;
        co_await setVolume(0);
        co_return;
    }
    co_await setVolume(lastAudibleVolume_ > 0.001 ? lastAudibleVolume_ : 1.0);
}

Task<void> KodikPlayerScreenState::toggleFullScreen() {
    applyOverlayMode();
    try {
        WindowManager* manager = DesktopWindowService::instance().windowManager();
        if (!manager) co_return;
        const bool target = !manager->isFullScreen();
        if (mounted()) {
            windowFullScreen_ = target;
            ++layoutRevision_;
            emit changed();
        }
        manager->setFullScreen(target);
        scheduleStagedRelayout();
    } catch (...) {
        // What was set stays; the next metrics change corrects it.
    }
}

}  // namespace quorvinel

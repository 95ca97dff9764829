#include "shell/watch/player_command_pacer.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "player/supervision/playback_supervisor.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel::watch {

using namespace std::chrono_literals;
using player::Micros;

namespace {


std::chrono::milliseconds pacerSeekTimeout(const player::EpisodeVideoController& controller) {
    return player::isHlsBackedController(&controller) ? 30s : 22s;
}

}  // namespace

PlayerCommandPacer::PlayerCommandPacer(player::PlaybackSupervisor& supervisor, Host host)
    : supervisor_(supervisor), host_(std::move(host)) {}

PlayerCommandPacer::~PlayerCommandPacer() = default;

bool PlayerCommandPacer::seeksWithoutPause(const player::EpisodeVideoController* controller) {
    return !controller || controller->kind() != player::VideoControllerKind::NativeInline;
}

void PlayerCommandPacer::queueRateApply(const Controller& controller, double rate) {
    // A rate that is not a number would reach the player as garbage.
    if (!controller || controller != current() || !std::isfinite(rate)) return;
    pendingRate_ = rate;
    rateTimer_.start(kRateSettle, [this] { launch([this] { return runRateWorker(); }); });
}

void PlayerCommandPacer::queueVolumeApply(const Controller& controller, double volume) {
    if (!controller || controller != current() || !std::isfinite(volume)) return;
    pendingVolume_ = volume;
    volumeTimer_.start(kVolumeSettle, [this] { launch([this] { return runVolumeWorker(); }); });
}

Task<void> PlayerCommandPacer::runRateWorker() {
    return runValueWorker(&PlayerCommandPacer::rateWorkerRunning_, &PlayerCommandPacer::pendingRate_,
                          &player::EpisodeVideoController::setPlaybackSpeed, QStringLiteral("speed"));
}

Task<void> PlayerCommandPacer::runVolumeWorker() {
    return runValueWorker(&PlayerCommandPacer::volumeWorkerRunning_, &PlayerCommandPacer::pendingVolume_,
                          &player::EpisodeVideoController::setVolume, QStringLiteral("volume"));
}

// One worker per kind: applies the latest pending value until none is left,
// so commands of one kind never overlap on the controller.
Task<void> PlayerCommandPacer::runValueWorker(bool PlayerCommandPacer::*running,
                                              std::optional<double> PlayerCommandPacer::*pending,
                                              Task<void> (player::EpisodeVideoController::*apply)(double),
                                              QString what) {
    if (this->*running) co_return;
    this->*running = true;
    std::weak_ptr<int> alive = alive_;
    while (isMounted() && this->*pending) {
        const double value = *(this->*pending);
        (this->*pending).reset();
        const Controller controller = current();
        if (!controller || !controller->value().isInitialized) continue;
        co_await async::ignoringFailure(clock::withTimeout(((*controller).*apply)(value), kCommandTimeout, what));
        if (alive.expired()) co_return;
        if (this->*pending) {
            co_await clock::delay(kNewerValueWait);
            if (alive.expired()) co_return;
        }
    }
    this->*running = false;
}

void PlayerCommandPacer::scheduleSeek(const Controller& controller, bool immediate) {
    std::weak_ptr<player::EpisodeVideoController> weak = controller;
    seekTimer_.start(immediate ? 0ms : kSeekSettle, [this, weak] {
        if (const Controller target = weak.lock()) launch([this, target] { return runSeekWorker(target); });
    });
}

void PlayerCommandPacer::stampSeekRequest() { supervisor_.noteSeek(); }

void PlayerCommandPacer::noteUserSeek(const player::EpisodeVideoController& controller) {
    stampSeekRequest();
    // The stall after a seek is a new one: it may be reopened once more.
    if (player::isHlsBackedController(&controller)) supervisor_.clearHardReopenCount();
}

void PlayerCommandPacer::seekBy(double seconds) {
    const Controller controller = current();
    if (!controller || !std::isfinite(seconds)) return;
    const player::PlayerValue value = controller->value();
    if (!value.isInitialized) return;
    const bool newOwner = seekController_.lock() != controller;
    // What was pending or applied for another controller is not this one's base.
    if (newOwner) takeSeekOwnership(controller);
    const bool fresh = newOwner || (!supervisor_.pendingSeek() && !targetInFlight_ && !seekWorkerRunning_);
    if (fresh) {
        accumulatedSeconds_ = 0;
        resumeAfterSeek_ = value.isPlaying || value.isBuffering;
        if (resumeAfterSeek_ && !seeksWithoutPause(controller.get())) launch([controller] {
            return async::ignoringFailure(controller->pause());
        });
    }
    noteUserSeek(*controller);
    accumulatedSeconds_ += seconds;
    const Micros from = supervisor_.pendingSeek().value_or(targetInFlight_.value_or(value.position));
    const Micros target = player::clampSeekTarget(from + Micros(qint64(std::llround(seconds * 1e6))), value.duration);
    supervisor_.setPendingSeek(target);
    scheduleSeek(controller);
    showSeekBadge(accumulatedSeconds_);
}

void PlayerCommandPacer::seekTo(Micros target) {
    const Controller controller = current();
    if (!controller || !controller->value().isInitialized) return;
    if (seekController_.lock() != controller) takeSeekOwnership(controller);
    noteUserSeek(*controller);
    supervisor_.setPendingSeek(player::clampSeekTarget(target, controller->value().duration));
    scheduleSeek(controller, /*immediate=*/true);
}

void PlayerCommandPacer::takeSeekOwnership(const Controller& controller) {
    clearPendingSeek();
    seekController_ = controller;
}

void PlayerCommandPacer::clearPendingSeek() {
    seekTimer_.stop();
    supervisor_.clearPendingSeek();
    targetInFlight_.reset();
    accumulatedSeconds_ = 0;
    resumeAfterSeek_ = false;
    seekController_.reset();
}

Task<void> PlayerCommandPacer::runSeekWorker(Controller controller) {
    if (seekWorkerRunning_) co_return;
    seekWorkerRunning_ = true;
    supervisor_.setSeeking(true);
    std::weak_ptr<int> alive = alive_;
    const auto stillOurs = [&] {
        return !alive.expired() && isMounted() && current() == controller && seekController_.lock() == controller;
    };
    try {
        while (stillOurs() && supervisor_.pendingSeek()) {
            const player::PlayerValue value = controller->value();
            if (!value.isInitialized) {
                supervisor_.clearPendingSeek();
                break;
            }
            const Micros clamped = player::clampSeekTarget(*supervisor_.pendingSeek(), value.duration);
            const Micros target = player::PlaybackSupervisor::seekTargetFor(*controller, clamped);
            supervisor_.clearPendingSeek();
            // A further press adds to what is being applied, not to the position.
            targetInFlight_ = clamped;
            const bool pauseFirst = !seeksWithoutPause(controller.get()) && resumeAfterSeek_;
            if (pauseFirst && (value.isPlaying || value.isBuffering)) {
                co_await async::ignoringFailure(
                    clock::withTimeout(controller->pause(), kCommandTimeout, QStringLiteral("pause")));
                if (!stillOurs()) break;
            }
            if (host_.armStallGrace) host_.armStallGrace(controller, target);
            bool seekFailed = false;
            try {
                co_await clock::withTimeout(controller->seekTo(target), pacerSeekTimeout(*controller),
                                            QStringLiteral("seek"));
            } catch (const std::exception& failure) {
                qInfo("Seek failed: %s", failure.what());
                seekFailed = true;
            }
            if (seekFailed) {
                // Only a newer target is worth another try.
                if (!stillOurs() || !supervisor_.pendingSeek()) break;
                co_await clock::delay(kNextSeekWait);
                continue;
            }
            if (!stillOurs()) break;
            if (host_.recordSeekTarget && player::isHlsBackedController(controller.get())) {
                host_.recordSeekTarget(controller, clamped);
            }
            if (pauseFirst && !supervisor_.pendingSeek()) {
                co_await async::ignoringFailure(
                    clock::withTimeout(controller->play(), kResumeTimeout, QStringLiteral("play")));
                if (!stillOurs()) break;
            }
            targetInFlight_.reset();
            if (supervisor_.pendingSeek()) {
                co_await clock::delay(kNextSeekWait);
            }
        }
    } catch (const std::exception& failure) {
        qWarning("Seek worker failed: %s", failure.what());
    }
    if (alive.expired()) co_return;
    targetInFlight_.reset();
    seekWorkerRunning_ = false;
    supervisor_.setSeeking(false);
    // A target asked of a newer controller while this worker still ran for
    // an old one waits for a worker of its own.
    const Controller owner = seekController_.lock();
    if (isMounted() && owner && owner == current() && supervisor_.pendingSeek()) {
        scheduleSeek(owner);
    } else if (owner == controller) {
        // The sequence is over: the next press starts a new one.
        seekController_.reset();
        accumulatedSeconds_ = 0;
        resumeAfterSeek_ = false;
    }
}

void PlayerCommandPacer::showSeekBadge(double seconds) {
    seekBadgeTimer_.stop();
    if (isMounted()) {
        const double shown = seconds == 0 ? 0.0 : seconds;
        seekBadgeForward_ = shown > 0;
        seekBadgeText_ = (shown >= 1 ? QStringLiteral("+") : QString()) + QString::number(shown);
        if (host_.badgeChanged) host_.badgeChanged();
    }
    seekBadgeTimer_.start(kSeekBadgeLife, [this] {
        if (!isMounted()) return;
        seekBadgeText_.reset();
        if (host_.badgeChanged) host_.badgeChanged();
    });
}

void PlayerCommandPacer::clearSeekBadge() {
    seekBadgeTimer_.stop();
    seekBadgeText_.reset();
}

void PlayerCommandPacer::cancelTimers() {
    rateTimer_.stop();
    volumeTimer_.stop();
    seekTimer_.stop();
    seekBadgeTimer_.stop();
}

}  // namespace quorvinel::watch

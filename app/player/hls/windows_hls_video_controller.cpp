#include "player/hls/windows_hls_video_controller.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "player/hls/hls_source_rules.h"
#include "player/hls/hls_warmup_service.h"
#include "player/hls/mpv_windows_hls_player.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel::player::hls {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

constexpr auto kOpenBudget = 18s;
constexpr auto kReopenBudget = 12s;
constexpr auto kErrorGrace = 12s;
constexpr auto kMetadataWait = 4s;
constexpr auto kPlayAfterOpenWait = 3s;
constexpr auto kProgressWait = 8s;
constexpr auto kProgressPoll = 50ms;
constexpr auto kProgressStep = 350ms;
// The longest step of the position that still counts as played (a busy UI
// thread sees several frames at once); a jump over the rest of a stream is longer.
constexpr auto kPlayedStep = 5s;
constexpr auto kCommandTimeout = 1200ms;
constexpr auto kSeekTimeout = 1800ms;
constexpr auto kSeekVerifyDelay = 2600ms;
constexpr auto kPropertyTimeout = 1200ms;
constexpr auto kOnDisposeWait = 2s;
constexpr auto kPlayerDisposeWait = 3s;
constexpr auto kPlaylistFetchTimeout = 4s;
constexpr auto kPlaylistMaxAge = 480s;

// The error text when libmpv reports an error without a message.
const QString kBlankPlayerError = QStringLiteral("MPV_ERROR_UNKNOWN");


Micros nonNegative(Micros v) { return v < Micros{0} ? Micros{0} : v; }

// The wait until `deadline`, rounded up to whole milliseconds.
milliseconds untilDeadline(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::ceil<milliseconds>(deadline - clock::steadyNow());
}

}  // namespace

const QList<std::pair<QString, QString>>& WindowsHlsVideoController::mpvProperties() {
    // 30 s of read-ahead in memory only, 8 MiB kept behind for short seeks
    // back, no hysteresis (the cache refills at once), small stream reads,
    // and frames dropped so exact seeks land fast.
    static const QList<std::pair<QString, QString>> properties = {
        {QStringLiteral("cache"), QStringLiteral("yes")},
        {QStringLiteral("cache-on-disk"), QStringLiteral("no")},
        {QStringLiteral("cache-secs"), QStringLiteral("30")},
        {QStringLiteral("demuxer-readahead-secs"), QStringLiteral("30")},
        {QStringLiteral("demuxer-hysteresis-secs"), QStringLiteral("0")},
        {QStringLiteral("demuxer-max-back-bytes"), QStringLiteral("8388608")},
        {QStringLiteral("stream-buffer-size"), QStringLiteral("524288")},
        {QStringLiteral("hr-seek-framedrop"), QStringLiteral("yes")},
    };
    return properties;
}

WindowsHlsVideoController::WindowsHlsVideoController(QHash<QString, QString> headers, QString uri,
                                                     std::shared_ptr<WindowsHlsPlayer> player, OnDispose onDispose)
    : headers_(std::move(headers)), uri_(std::move(uri)), player_(std::move(player)),
      onDispose_(std::move(onDispose)) {
    queue_.setOnRevived([self = QPointer<WindowsHlsVideoController>(this)] {
        if (self) self->onBackendRevived();
    });
}

WindowsHlsVideoController::~WindowsHlsVideoController() {
    if (disposed_) return;
    // Dropped without dispose: end what dispose would, without waiting.
    const std::optional<Task<void>> inFlight = queue_.commandInFlight();
    queue_.dispose();
    disposed_ = true;
    finishSeekWaiters();
    for (const auto& c : std::as_const(subscriptions_)) QObject::disconnect(c);
    for (const auto& client : std::as_const(openClients_)) client->close();
    if (onDispose_) launch(onDispose_);
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    launch([player, inFlight]() -> Task<void> {
        if (inFlight) co_await *inFlight;
        co_await disposePlayer(player);
    });
}

Task<std::shared_ptr<WindowsHlsVideoController>> WindowsHlsVideoController::open(
    QHash<QString, QString> headers, std::optional<Micros> start, QString uri, OnDispose onDispose,
    OpenOptions options) {
    std::shared_ptr<WindowsHlsPlayer> player;
    if (options.createPlayer) {
        player = options.createPlayer();
    } else {
        mpv::MpvBackend& backend = loadMpvBackend();
        player = std::shared_ptr<WindowsHlsPlayer>(new MpvWindowsHlsPlayer(backend, true),
                                                   [](WindowsHlsPlayer* p) { p->deleteLater(); });
    }
    co_await setMpvProperties(player);

    // Released later: the last holder may be a slot of the controller's own signal.
    std::shared_ptr<WindowsHlsVideoController> controller(
        new WindowsHlsVideoController(std::move(headers), std::move(uri), player, std::move(onDispose)),
        [](WindowsHlsVideoController* c) { c->deleteLater(); });
    controller->subscribePlayerStreams();
    if (options.created) options.created(controller);

    const Micros from = start && *start >= Micros{1} ? *start : Micros{0};
    std::exception_ptr failure;
    try {
        const bool landed = co_await controller->openSource(from, false, kOpenBudget, std::nullopt);
        controller->openedAtStart_ = from >= Micros{1} && landed;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await controller->dispose();
        std::rethrow_exception(failure);
    }
    if (controller->disposed_) {
        throw MessageException(QStringLiteral("Windows HLS command \"open\" was cancelled."));
    }
    controller->startPlaylistAnalysis();
    co_return controller;
}

Task<void> WindowsHlsVideoController::setMpvProperties(std::shared_ptr<WindowsHlsPlayer> player) {
    for (const auto& [name, value] : mpvProperties()) {
        try {
            const Task<void> set = player->setProperty(name, value);
            co_await clock::withTimeout(set, kPropertyTimeout, QStringLiteral("mpv property ") + name);
        } catch (...) {
            // A property this libmpv does not know is skipped.
        }
    }
}

void WindowsHlsVideoController::subscribePlayerStreams() {
    using P = WindowsHlsPlayer;
    const auto on = [this](auto signal, auto handler) {
        subscriptions_.append(connect(player_.get(), signal, this, [this, handler](auto value) {
            if (disposed_) return;
            handler(value);
            publishValue();
        }));
    };
    on(&P::playingChanged, [this](bool v) { playing_ = v; });
    on(&P::bufferingChanged, [this](bool v) { buffering_ = v; });
    on(&P::positionChanged, [this](Micros v) {
        v = nonNegative(v);
        // Playback moves on in small steps; libmpv puts its position at the
        // end at once when every remaining segment fails after an open or a
        // seek. Only the steps count as played.
        if (v <= position_ + kPlayedStep) playedTo_ = v;
        position_ = v;
    });
    on(&P::durationChanged, [this](Micros v) { playerDuration_ = nonNegative(v); });
    on(&P::bufferChanged, [this](Micros v) { bufferEnd_ = nonNegative(v); });
    on(&P::rateChanged, [this](double v) { rate_ = v > 0 ? v : 1.0; });
    on(&P::volumeChanged, [this](double v) { volume_ = std::clamp(v / 100.0, 0.0, 1.0); });
    on(&P::widthChanged, [this](const QVariant& v) { videoWidth_ = v.typeId() == QMetaType::Int ? v.toInt() : 0; });
    on(&P::heightChanged, [this](const QVariant& v) { videoHeight_ = v.typeId() == QMetaType::Int ? v.toInt() : 0; });
    on(&P::completedChanged, [this](bool v) {
        if (v) onCompleted();
    });
    on(&P::errorOccurred, [this](const QString& message) { onPlayerError(message); });
}

// ---------------------------------------------------------------- opening

milliseconds WindowsHlsVideoController::remainingBudget(std::chrono::steady_clock::time_point deadline,
                                                        const QString& stage) const {
    const milliseconds left = untilDeadline(deadline);
    if (left <= milliseconds{0}) {
        throw TimeoutException(QStringLiteral("Windows HLS open timed out while waiting for %1.").arg(stage));
    }
    return left;
}

Task<bool> WindowsHlsVideoController::openSource(Micros target, bool autoplay, milliseconds budget,
                                                 std::optional<int> playGeneration) {
    QPointer<WindowsHlsVideoController> self(this);
    // A newer seek target ends this open: the seek loop opens that one instead.
    const auto gone = [&] { return !self || disposed_ || superseded(); };
    if (gone()) co_return false;
    const auto deadline = clock::steadyNow() + budget;
    target = clampSeekTarget(target, effectiveDuration());

    if (playlistDuration_ <= Micros{0} && playerDuration_ > Micros{0}) playlistDuration_ = playerDuration_;
    WindowsHlsMedia media{uri_, headers_, target >= Micros{1} ? target : Micros{0}};

    errorGraceDeadline_ = clock::steadyNow() + kErrorGrace;
    errorText_.reset();
    buffering_ = true;
    playerDuration_ = Micros{0};
    videoWidth_ = videoHeight_ = 0;
    position_ = target >= Micros{1} ? target : Micros{0};
    playedTo_ = position_;
    bufferEnd_ = Micros{0};
    initialized_ = true;
    publishValue();

    std::shared_ptr<WindowsHlsPlayer> player = player_;
    // Commands are named locals, never temporaries inside co_await (GCC 12
    // destroys those twice).
    // A reopen asked while libmpv still owes a late answer waits for it, within the budget.
    if (const std::optional<Task<void>> late = queue_.lateAnswer()) {
        const QString stage = QStringLiteral("native open");
        Task<void> answered = clock::withTimeout(
            *late, remainingBudget(deadline, stage), QStringLiteral("Windows HLS open timed out while waiting for %1.").arg(stage));
        co_await answered;
        if (gone()) co_return false;
    }
    WindowsHlsCommandQueue::Action openAction = [player, media] { return player->playerOpenDirect(media); };
    const milliseconds openWait = remainingBudget(deadline, QStringLiteral("native open"));
    co_await runCommand(std::move(openAction), QStringLiteral("open"), openWait, false);
    if (gone()) co_return false;

    const milliseconds metadataWait = std::min<milliseconds>(kMetadataWait, remainingBudget(deadline, QStringLiteral("metadata")));
    co_await waitForMetadata(metadataWait);
    if (gone()) co_return false;
    if (errorText_) throw MessageException(*errorText_);
    if (!hasMetadata()) throw MessageException(QStringLiteral("Windows HLS source opened without media metadata."));

    const auto wantsToPlay = [&] {
        return playGeneration && *playGeneration != playGeneration_ ? wantsPlaying_ : autoplay;
    };
    if (wantsToPlay()) {
        const milliseconds playWait = std::min<milliseconds>(kPlayAfterOpenWait, remainingBudget(deadline, QStringLiteral("play")));
        WindowsHlsCommandQueue::Action playAction = [player] { return player->playerPlayDirect(); };
        try {
            co_await runCommand(std::move(playAction), QStringLiteral("play after open"), playWait);
        } catch (const TimeoutException&) {
            throw;
        } catch (...) {
            // Anything but a time-out: playback may start all the same.
        }
        if (gone()) co_return false;
        if (wantsToPlay()) {
            const Micros from = player_->state().position;
            const milliseconds wait =
                std::min<milliseconds>(kProgressWait, remainingBudget(deadline, QStringLiteral("playback progress")));
            const bool progressed = co_await waitForPlaybackProgress(from, wait);
            if (gone()) co_return false;
            if (!progressed) {
                throw MessageException(QStringLiteral("Windows HLS playback did not produce post-open video progress."));
            }
        }
    } else {
        scheduleResync();
    }
    if (errorText_) throw MessageException(*errorText_);

    const WindowsHlsPlayerState& state = player_->state();
    buffering_ = state.buffering;
    playing_ = state.playing;
    playerDuration_ = nonNegative(state.duration);
    bufferEnd_ = nonNegative(state.bufferEnd);
    const Micros playerPosition = nonNegative(state.position);
    if (target < Micros{1} || playerPosition >= target - 2s) {
        // Landed where asked, or played on from there; not a jump past it.
        if (playerPosition <= std::max(playedTo_, target) + kPlayedStep) playedTo_ = playerPosition;
        position_ = playerPosition;
    } else {
        position_ = playedTo_ = target;
    }
    publishValue();

    if (std::chrono::abs(playerPosition - target) <= 900ms) co_return true;
    const Micros duration = effectiveDuration();
    if (duration > Micros{0} && target >= duration) co_return false;
    co_return target <= kProgressStep;
}

Task<void> WindowsHlsVideoController::waitForMetadata(milliseconds timeout) {
    if (hasMetadata() || errorText_) co_return;
    Completer<void> done;
    QPointer<WindowsHlsVideoController> self(this);
    const auto published = connect(this, &EpisodeVideoController::valueChanged, this, [this, done] {
        if (hasMetadata() || errorText_) done.complete();
    });
    const auto ended = connect(this, &WindowsHlsVideoController::disposing, this, [done] { done.complete(); });
    const auto replaced = connect(this, &WindowsHlsVideoController::seekQueued, this, [done] { done.complete(); });
    Clock* source = &Clock::current();
    const Clock::TimerId timer = source->startTimer(timeout, false, [done] { done.complete(); });
    co_await done.task();
    Clock::stopTimerOn(source, timer);
    if (!self) co_return;
    disconnect(published);
    disconnect(ended);
    disconnect(replaced);
}

Task<bool> WindowsHlsVideoController::waitForPlaybackProgress(Micros from, milliseconds timeout) {
    QPointer<WindowsHlsVideoController> self(this);
    const auto deadline = clock::steadyNow() + timeout;
    for (;;) {
        if (!self || disposed_ || superseded()) co_return false;
        const WindowsHlsPlayerState& state = player_->state();
        if (state.width > 1 && state.height > 1 && state.position >= from + kProgressStep) co_return true;
        if (clock::steadyNow() >= deadline) co_return false;
        co_await clock::delay(std::min<milliseconds>(kProgressPoll, untilDeadline(deadline)));
    }
}

// ---------------------------------------------------------------- value

PlayerValue WindowsHlsVideoController::buildValue() const {
    PlayerValue v;
    if (videoWidth_ >= 1 && videoHeight_ >= 1) v.size = QSizeF(videoWidth_, videoHeight_);
    const Micros duration = effectiveDuration();
    v.duration = duration;
    // Where playback got: a jump of libmpv's position over a stream whose
    // segments failed is not shown, nor reopened from by a recovery.
    Micros position = nonNegative(playedTo_);
    if (duration > Micros{0}) position = std::min(position, duration);
    v.position = position;
    Micros end = bufferEnd_;
    if (end < position && (playing_ || buffering_)) end = position + 18s;
    if (duration > Micros{0}) end = std::min(end, duration);
    if (end >= Micros{1}) v.buffered = {BufferedRange{Micros{0}, end}};
    v.isInitialized = initialized_ && !errorText_;
    v.isPlaying = playing_;
    v.isBuffering = buffering_;
    v.volume = volume_;
    v.playbackSpeed = rate_;
    v.errorDescription = errorText_;
    return v;
}

void WindowsHlsVideoController::publishValue() {
    if (disposed_) return;
    publishIfDue(buildValue());
}

// ---------------------------------------------------------------- commands

Task<bool> WindowsHlsVideoController::runCommand(WindowsHlsCommandQueue::Action action, QString name,
                                                 milliseconds timeout, bool resyncAfterwards, bool busyAllowed) {
    if (disposed_) co_return false;
    QPointer<WindowsHlsVideoController> self(this);
    std::exception_ptr failure;
    bool answer = false;
    try {
        answer = co_await queue_.run(std::move(action), std::move(name), busyAllowed, timeout) ==
                 WindowsHlsCommandRunResult::Completed;
    } catch (...) {
        failure = std::current_exception();
        if (self && isTimeoutError(failure)) onSourceError(failure);
    }
    if (self && resyncAfterwards) scheduleResync();
    if (failure) std::rethrow_exception(failure);
    co_return answer;
}

namespace {
QString slowSourceText() {
    return translateText(QStringLiteral("Источник видео отвечает слишком долго. Попробуйте ещё раз чуть позже."));
}
}  // namespace

void WindowsHlsVideoController::onSourceError(std::exception_ptr error) {
    if (disposed_) return;
    errorGraceDeadline_.reset();
    errorText_ = isTimeoutError(error) ? slowSourceText() : unstableStreamText();
    playing_ = false;
    buffering_ = false;
    publishValue();
}

// The command that ran out of time was answered late: libmpv was starved,
// not broken. The source is healthy again, and every wish made meanwhile
// (dropped while the queue was down, or left pending) is applied anew.
void WindowsHlsVideoController::onBackendRevived() {
    if (disposed_) return;
    if (errorText_ == slowSourceText()) errorText_.reset();
    playing_ = player_->state().playing;
    buffering_ = player_->state().buffering;
    resyncPlayPause_ = true;
    pendingVolume_ = volume_;
    pendingRate_ = rate_;
    publishValue();
    scheduleResync();
}

void WindowsHlsVideoController::onPlayerError(const QString& message) {
    const bool inGrace = errorGraceDeadline_ && clock::steadyNow() < *errorGraceDeadline_;
    if (!seeking_ && !inGrace) {
        errorText_ = message.trimmed().isEmpty() ? kBlankPlayerError : message;
        playing_ = false;
        buffering_ = false;
    } else {
        // Early errors of a fresh source are a hiccup.
        errorText_.reset();
        buffering_ = true;
    }
}

void WindowsHlsVideoController::onCompleted() {
    const Micros duration = effectiveDuration();
    if (isEarlyEnd(player_->state().position, duration) || isEarlyEnd(playedTo_, duration)) {
        // Every remaining segment failed: libmpv calls that the end (and may
        // put its position there), the episode is not over. libmpv paused itself at that end (keep-open),
        // the viewer did not: the value before the error says playback went
        // on, so the recovery resumes it.
        if (wantsPlaying_ && !playing_) {
            playing_ = true;
            publishValue();
        }
        onPlayerError(unstableStreamText());
        if (!errorText_) confirmEarlyEndAfterGrace();
        return;
    }
    ++earlyEndChecks_;  // the real end: an early end before it was a hiccup
    playing_ = false;
    buffering_ = false;
    if (duration > Micros{0}) position_ = playedTo_ = duration;
}

// An early end inside the grace of an open or a seek is taken as a hiccup,
// but libmpv sends nothing more once it has ended: unless it plays on from
// there before the grace is over, that end was the stream's failure.
void WindowsHlsVideoController::confirmEarlyEndAfterGrace() {
    const int check = ++earlyEndChecks_;
    const int seekGeneration = seekGeneration_;
    const Micros endedAt = player_->state().position;
    const milliseconds wait =
        errorGraceDeadline_ ? std::max(untilDeadline(*errorGraceDeadline_), milliseconds{0}) : milliseconds{0};
    QPointer<WindowsHlsVideoController> self(this);
    launch([self, check, seekGeneration, endedAt, wait]() -> Task<void> {
        co_await clock::delay(wait);
        if (!self || self->disposed_ || check != self->earlyEndChecks_ || seekGeneration != self->seekGeneration_ ||
            self->errorText_ || !self->player_) {
            co_return;
        }
        const Micros now = self->player_->state().position;
        if (now > endedAt && isEarlyEnd(now, self->effectiveDuration())) co_return;  // it plays on
        self->errorText_ = unstableStreamText();
        self->playing_ = false;
        self->buffering_ = false;
        self->publishValue();
    });
}

// ------------------------------------------------------- play, pause, volume, rate

Task<void> WindowsHlsVideoController::applyPlayPause(int generation) {
    if (disposed_ || generation != playGeneration_) co_return;
    QPointer<WindowsHlsVideoController> self(this);
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    const bool play = wantsPlaying_;
    WindowsHlsCommandQueue::Action action = [player, play] {
        return play ? player->playerPlayDirect() : player->playerPauseDirect();
    };
    const QString name = play ? QStringLiteral("play") : QStringLiteral("pause");
    const bool completed = co_await runCommand(std::move(action), name, kCommandTimeout, true, true);
    if (!self) co_return;
    if (!completed || playGeneration_ != generation) resyncPlayPause_ = true;
}

Task<void> WindowsHlsVideoController::applyVolume(double volume) {
    QPointer<WindowsHlsVideoController> self(this);
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    WindowsHlsCommandQueue::Action action = [player, volume] { return player->playerSetVolumeDirect(volume * 100.0); };
    const bool completed = co_await runCommand(std::move(action), QStringLiteral("volume"), kCommandTimeout, true, true);
    if (self && !completed && !disposed_) pendingVolume_ = volume;
}

Task<void> WindowsHlsVideoController::applyRate(double rate) {
    QPointer<WindowsHlsVideoController> self(this);
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    WindowsHlsCommandQueue::Action action = [player, rate] { return player->playerSetRateDirect(rate); };
    const bool completed = co_await runCommand(std::move(action), QStringLiteral("rate"), kCommandTimeout, true, true);
    if (self && !completed && !disposed_) pendingRate_ = rate;
}

// A command that timed out, or whose queue died, fails quietly: the resync
// or the dispose takes over. Any other failure reaches the caller after
// `rollback`.
Task<void> WindowsHlsVideoController::settleCommand(Task<void> command, std::function<void()> rollback) {
    QPointer<WindowsHlsVideoController> self(this);
    try {
        co_await command;
    } catch (const TimeoutException&) {
        co_return;
    } catch (...) {
        if (!self || !queue_.isAvailable()) co_return;
        if (rollback) rollback();
        throw;
    }
}

Task<void> WindowsHlsVideoController::play() {
    if (disposed_) co_return;
    wantsPlaying_ = true;
    const int generation = ++playGeneration_;
    const bool wasPlaying = playing_;
    const bool wasBuffering = buffering_;
    playing_ = true;
    buffering_ = false;
    publishValue();
    co_await settleCommand(applyPlayPause(generation), [this, generation, wasPlaying, wasBuffering] {
        if (playGeneration_ != generation) return;
        playing_ = wasPlaying;
        buffering_ = wasBuffering;
        publishValue();
    });
}

Task<void> WindowsHlsVideoController::pause() {
    if (disposed_) co_return;
    wantsPlaying_ = false;
    const int generation = ++playGeneration_;
    playing_ = false;
    buffering_ = false;
    publishValue();
    co_await settleCommand(applyPlayPause(generation));
}

Task<void> WindowsHlsVideoController::setVolume(double volume) {
    if (disposed_) co_return;
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    publishValue();
    co_await settleCommand(applyVolume(volume_));
}

Task<void> WindowsHlsVideoController::setPlaybackSpeed(double speed) {
    if (disposed_) co_return;
    rate_ = speed > 0 && std::isfinite(speed) ? speed : 1.0;
    publishValue();
    co_await settleCommand(applyRate(rate_));
}

void WindowsHlsVideoController::scheduleResync() {
    if (disposed_ || !queue_.isAvailable() || queue_.hasCommandInFlight() || resyncScheduled_) return;
    if (!resyncPlayPause_ && !pendingVolume_ && !pendingRate_) return;
    resyncScheduled_ = true;
    auto run = Zone::bind([self = QPointer<WindowsHlsVideoController>(this)]() -> Task<void> {
        if (self) co_await self->resync();
    });
    QMetaObject::invokeMethod(this, [run]() mutable { run(); }, Qt::QueuedConnection);
}

Task<void> WindowsHlsVideoController::resync() {
    resyncScheduled_ = false;
    if (disposed_ || !queue_.isAvailable() || queue_.hasCommandInFlight()) co_return;
    QPointer<WindowsHlsVideoController> self(this);
    try {
        if (resyncPlayPause_) {
            resyncPlayPause_ = false;
            co_await applyPlayPause(playGeneration_);
        } else if (pendingVolume_) {
            const double volume = *std::exchange(pendingVolume_, std::nullopt);
            co_await applyVolume(volume);
        } else if (pendingRate_) {
            const double rate = *std::exchange(pendingRate_, std::nullopt);
            co_await applyRate(rate);
        }
    } catch (...) {
    }
    if (self) scheduleResync();
}

// ---------------------------------------------------------------- seeking

bool WindowsHlsVideoController::isBufferedAhead(Micros target) const {
    return bufferEnd_ > Micros{0} && target <= bufferEnd_ + 500ms;
}

Task<void> WindowsHlsVideoController::seekTo(Micros target) {
    if (disposed_) co_return;
    pendingSeekTarget_ = clampSeekTarget(target, effectiveDuration());
    if (seeking_) {
        // The running seek picks this target up; the caller waits until the
        // newest target has been dealt with. Answering at once would tell it
        // the seek is done while the player is still on its way there, and
        // what it does next (resume, clear its own seek state, save the
        // position) would act on the old place.
        Completer<void> done;
        seekWaiters_.append(done);
        emit seekQueued();
        co_await done.task();
        co_return;
    }
    co_await runPendingSeeks();
}

Task<void> WindowsHlsVideoController::runPendingSeeks() {
    QPointer<WindowsHlsVideoController> self(this);
    seeking_ = true;
    for (;;) {
        if (!self) co_return;
        if (disposed_ || !pendingSeekTarget_) break;
        const Micros t = *std::exchange(pendingSeekTarget_, std::nullopt);
        // Buffering counts as playback only when playback is wanted: a
        // paused player still loading its first frame stays paused.
        const bool wasActive = playing_ || (buffering_ && wantsPlaying_);
        const int seekGeneration = ++seekGeneration_;
        const int playGeneration = playGeneration_;
        errorGraceDeadline_ = clock::steadyNow() + kErrorGrace;
        errorText_.reset();
        buffering_ = wasActive;
        position_ = t;
        playedTo_ = t;
        publishValue();
        std::exception_ptr failure;
        try {
            if (t > Micros{0} && isBufferedAhead(t)) {
                co_await seekInPlace(t, wasActive, seekGeneration);
            } else {
                co_await openSource(t, wasActive, t > Micros{0} ? kReopenBudget : kOpenBudget, playGeneration);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        // A newer target makes this one's failure moot: its own open decides.
        if (failure && !disposed_ && !pendingSeekTarget_) {
            onSourceError(failure);
            break;
        }
    }
    seeking_ = false;
    finishSeekWaiters();
}

void WindowsHlsVideoController::finishSeekWaiters() {
    for (const Completer<void>& waiter : std::exchange(seekWaiters_, {})) waiter.complete();
}

bool WindowsHlsVideoController::superseded() const { return seeking_ && pendingSeekTarget_.has_value(); }

Task<void> WindowsHlsVideoController::seekInPlace(Micros target, bool wasActive, int seekGeneration) {
    QPointer<WindowsHlsVideoController> self(this);
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    WindowsHlsCommandQueue::Action action = [player, target] { return player->playerSeekDirect(target); };
    co_await runCommand(std::move(action), QStringLiteral("seek"), kSeekTimeout, false, false);
    if (!self || disposed_) co_return;
    scheduleResync();
    launch([self, wasActive, seekGeneration]() -> Task<void> {
        if (self) co_await self->nudgePlayAfterSeek(wasActive, seekGeneration);
    });
    launch([self, seekGeneration, target, wasActive]() -> Task<void> {
        if (self) co_await self->verifySeekLanded(seekGeneration, target, wasActive);
    });
}

Task<void> WindowsHlsVideoController::nudgePlayAfterSeek(bool wasActive, int seekGeneration) {
    if (!wasActive && !wantsPlaying_) co_return;
    QPointer<WindowsHlsVideoController> self(this);
    for (const milliseconds wait : {90ms, 420ms}) {
        co_await clock::delay(wait);
        if (!self || disposed_ || seekGeneration_ != seekGeneration || !wantsPlaying_ || (playing_ && !buffering_)) {
            co_return;
        }
        try {
            co_await applyPlayPause(playGeneration_);
        } catch (...) {
        }
        if (!self) co_return;
    }
}

Task<void> WindowsHlsVideoController::verifySeekLanded(int seekGeneration, Micros target, bool wasActive) {
    QPointer<WindowsHlsVideoController> self(this);
    co_await clock::delay(kSeekVerifyDelay);
    if (!self || disposed_ || seekGeneration_ != seekGeneration || seeking_) co_return;
    // The seek marked the player buffering until it says otherwise; one whose
    // buffering came and went within one report (or never came, for a seek
    // well inside its cache) said no change, and the mark stood while it
    // played on. Its own state decides, as after an open.
    if (buffering_ != player_->state().buffering) {
        buffering_ = player_->state().buffering;
        publishValue();
    }
    if (seekLanded(target)) co_return;
    seeking_ = true;
    std::exception_ptr failure;
    try {
        co_await openSource(target, wasActive || wantsPlaying_, kReopenBudget, playGeneration_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure && !disposed_ && !pendingSeekTarget_ && seekGeneration_ == seekGeneration) onSourceError(failure);
    if (!disposed_ && pendingSeekTarget_) {
        // Seeks asked for meanwhile run now; their callers are still waiting.
        co_await runPendingSeeks();
        co_return;
    }
    seeking_ = false;
    finishSeekWaiters();
}

bool WindowsHlsVideoController::seekLanded(Micros target) const {
    const PlayerValue& v = publishedValue();
    if (v.errorDescription) return false;
    if (std::chrono::abs(v.position - target) > 4s) return false;
    return (v.isPlaying && !v.isBuffering) || (!v.isBuffering && v.bufferedEnd() >= target + 2s);
}

// ---------------------------------------------------------------- playlist analysis

void WindowsHlsVideoController::startPlaylistAnalysis() {
    QPointer<WindowsHlsVideoController> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->ensurePlaylistInfo();
        } catch (...) {
        }
    });
}

Task<std::optional<HlsPlaylistInfo>> WindowsHlsVideoController::ensurePlaylistInfo() {
    if (playlistInfo_ && clock::steadyNow() - playlistInfoAt_ < kPlaylistMaxAge) co_return playlistInfo_;
    if (analysisInFlight_) co_return co_await Task<std::optional<HlsPlaylistInfo>>(*analysisInFlight_);
    QPointer<WindowsHlsVideoController> self(this);
    const Task<std::optional<HlsPlaylistInfo>> analysis = analysePlaylist();
    if (!analysis.isReady()) analysisInFlight_ = analysis;
    std::exception_ptr failure;
    std::optional<HlsPlaylistInfo> result;
    try {
        result = co_await analysis;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) analysisInFlight_.reset();
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

Task<std::optional<HlsPlaylistInfo>> WindowsHlsVideoController::analysePlaylist() {
    QPointer<WindowsHlsVideoController> self(this);
    const auto startedAt = clock::steadyNow();
    const QUrl url(uri_, QUrl::StrictMode);
    if (!url.isValid()) co_return std::nullopt;
    const std::optional<QString> text = co_await fetchPlaylistText(url);
    if (!self || disposed_ || !text) co_return std::nullopt;
    HlsPlaylistInfo info = parseHlsPlaylist(*text);
    if (info.segmentCount == 0 && !info.variants.isEmpty()) {
        const QUrl variantUrl = url.resolved(QUrl(chooseAnalysisVariant(info.variants).uri));
        const QString scheme = variantUrl.scheme().toLower();
        // A network playlist names network variants only; anything else is
        // not read (a local file, a device, another scheme).
        const bool allowed = isLocalMediaSource(uri_) || scheme == QLatin1String("http") || scheme == QLatin1String("https");
        if (allowed) {
            const std::optional<QString> variantText = co_await fetchPlaylistText(variantUrl);
            if (!self || disposed_) co_return std::nullopt;
            if (variantText) info = parseHlsPlaylist(*variantText);
        }
    }
    // A live window (no end mark) is no episode length.
    if (info.segmentCount > 0 && info.totalDuration > milliseconds{0} && info.hasEndList) {
        playlistInfo_ = info;
        playlistInfoAt_ = startedAt;
        playlistDuration_ = std::chrono::duration_cast<Micros>(info.totalDuration);
        publishValue();
        co_return info;
    }
    co_return std::nullopt;
}

std::optional<QString> WindowsHlsVideoController::readLocalPlaylist(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    QString path;
    if (scheme == QLatin1String("file")) path = url.toLocalFile();
    else if (scheme.isEmpty() || scheme.size() == 1) path = url.toString();
    else return std::nullopt;
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    // Regular files only: a named pipe or a device would block the loop.
    if (!info.isFile() || info.size() > kMaxPlaylistBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

Task<std::optional<QString>> WindowsHlsVideoController::fetchPlaylistText(QUrl url) {
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() || scheme == QLatin1String("file") || scheme.size() == 1) co_return readLocalPlaylist(url);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) co_return std::nullopt;
    if (disposed_) co_return std::nullopt;

    HttpHeaders given;
    for (auto it = headers_.begin(); it != headers_.end(); ++it) given.append({it.key().toUtf8(), it.value().toUtf8()});
    const HttpHeaders headers = playlistRequestHeaders(std::move(given));

    QPointer<WindowsHlsVideoController> self(this);
    auto client = std::make_shared<HttpClient>();
    openClients_.append(client);
    std::optional<QString> text;
    try {
        FreshHttpClientOptions<HttpResponse> options;
        options.clientFactory = [client] { return client; };
        auto fetch = [url, headers](HttpClient& c) { return c.get(url, headers); };
        const HttpResponse response = co_await runWithFreshHttpClient(std::move(fetch), kPlaylistFetchTimeout, options);
        if (response.statusCode >= 200 && response.statusCode <= 399 && response.body.size() <= kMaxPlaylistBytes) {
            text = response.bodyText();
        }
    } catch (...) {
    }
    client->close();
    if (self) openClients_.removeOne(client);
    co_return text;
}

// ---------------------------------------------------------------- disposal

Task<void> WindowsHlsVideoController::disposePlayer(std::shared_ptr<WindowsHlsPlayer> player) {
    try {
        const Task<void> disposal = player->playerDisposeDirect();
        co_await clock::withTimeout(disposal, kPlayerDisposeWait, QStringLiteral("libmpv player disposal"));
    } catch (...) {
    }
}

Task<void> WindowsHlsVideoController::dispose() {
    if (disposed_) co_return;
    const std::optional<Task<void>> inFlight = queue_.commandInFlight();
    queue_.dispose();
    disposed_ = true;
    pendingSeekTarget_.reset();
    finishSeekWaiters();
    resyncPlayPause_ = false;
    pendingVolume_.reset();
    pendingRate_.reset();
    emit disposing();
    for (const auto& c : std::exchange(subscriptions_, {})) QObject::disconnect(c);
    for (const auto& client : std::exchange(openClients_, {})) client->close();

    // From here on only locals: the owner may drop the controller meanwhile.
    std::shared_ptr<WindowsHlsPlayer> player = player_;
    const OnDispose onDispose = std::exchange(onDispose_, {});
    stopPublishing();
    if (onDispose) {
        try {
            const Task<void> callback = onDispose();
            co_await clock::withTimeout(callback, kOnDisposeWait, QStringLiteral("onDispose"));
        } catch (...) {
        }
    }
    if (!inFlight) {
        co_await disposePlayer(player);
    } else {
        // libmpv is still busy with that command: the player goes once it answers.
        launch([player, end = *inFlight]() -> Task<void> {
            co_await end;
            co_await disposePlayer(player);
        });
    }
}

}  // namespace quorvinel::player::hls

#include "moc_windows_hls_video_controller.cpp"

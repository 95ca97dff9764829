#include "support/fake_video_controller.h"

#include "core/async/clock.h"
#include "core/errors.h"

namespace quorvinel::test {

using player::Micros;
using player::PlayerValue;

FakeVideoController::FakeVideoController(QObject* parent) : EpisodeVideoController(parent) {}

FakeVideoController::~FakeVideoController() = default;

PlayerValue FakeVideoController::readyValue(Micros duration) {
    PlayerValue value;
    value.isInitialized = true;
    value.duration = duration;
    value.size = QSizeF(1280, 720);
    return value;
}

bool FakeVideoController::setValue(const PlayerValue& value) {
    current_ = value;
    return publishIfDue(current_);
}

void FakeVideoController::publishNow(const PlayerValue& value) {
    current_ = value;
    if (publishingStopped()) return;
    setInitialValue(current_);
    emit valueChanged(publishedValue());
}

void FakeVideoController::setError(const QString& description) {
    PlayerValue next = current_;
    next.errorDescription = description;
    publishNow(next);
}

void FakeVideoController::setPosition(Micros position) {
    PlayerValue next = current_;
    next.position = position;
    publishNow(next);
}

void FakeVideoController::failNext(Op op, const QString& message) { failNext_[op] << message; }

void FakeVideoController::failAlways(Op op, const QString& message) { failAlways_[op] = message; }

void FakeVideoController::clearFailures() {
    failNext_.clear();
    failAlways_.clear();
}

void FakeVideoController::hang(Op op) { hanging_[op] = true; }

void FakeVideoController::releaseHung(Op op) {
    hanging_.erase(op);
    const QList<Hung> waiting = hung_[op];
    hung_.erase(op);
    for (const Hung& call : waiting) {
        apply(op, call.argument);
        call.completer.complete();
    }
}

void FakeVideoController::failHung(Op op, const QString& message) {
    hanging_.erase(op);
    const QList<Hung> waiting = hung_[op];
    hung_.erase(op);
    for (const Hung& call : waiting) call.completer.completeError(MessageException(message));
}

int FakeVideoController::hungCount(Op op) const {
    const auto it = hung_.find(op);
    return it == hung_.end() ? 0 : int(it->second.size());
}

std::vector<FakeVideoController::Command> FakeVideoController::commandsOf(Op op) const {
    std::vector<Command> result;
    for (const Command& command : commands_) {
        if (command.op == op) result.push_back(command);
    }
    return result;
}

QString FakeVideoController::opName(Op op) {
    switch (op) {
    case Op::Play: return QStringLiteral("play");
    case Op::Pause: return QStringLiteral("pause");
    case Op::SeekTo: return QStringLiteral("seekTo");
    case Op::SetVolume: return QStringLiteral("setVolume");
    case Op::SetPlaybackSpeed: return QStringLiteral("setPlaybackSpeed");
    case Op::SetAudioBoost: return QStringLiteral("setAudioBoost");
    case Op::Dispose: return QStringLiteral("dispose");
    }
    return {};
}

Task<void> FakeVideoController::play() { return run(Op::Play, {}); }
Task<void> FakeVideoController::pause() { return run(Op::Pause, {}); }
Task<void> FakeVideoController::seekTo(Micros target) { return run(Op::SeekTo, QVariant::fromValue(qint64(target.count()))); }
Task<void> FakeVideoController::setVolume(double volume) { return run(Op::SetVolume, volume); }
Task<void> FakeVideoController::setPlaybackSpeed(double speed) { return run(Op::SetPlaybackSpeed, speed); }
Task<void> FakeVideoController::setAudioBoost(bool enabled) { return run(Op::SetAudioBoost, enabled); }
Task<void> FakeVideoController::dispose() { return run(Op::Dispose, {}); }

Task<void> FakeVideoController::run(Op op, QVariant argument) {
    const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow().time_since_epoch());
    commands_.push_back(Command{at, op, argument});
    // A disposed player answers every call at once, as the real ones do.
    if (disposed_) return Task<void>::ready();
    if (auto it = failNext_.find(op); it != failNext_.end() && !it->second.isEmpty()) {
        const QString message = it->second.takeFirst();
        return Task<void>::fromError(std::make_exception_ptr(MessageException(message)));
    }
    if (auto it = failAlways_.find(op); it != failAlways_.end()) {
        return Task<void>::fromError(std::make_exception_ptr(MessageException(it->second)));
    }
    if (hanging_.count(op)) {
        Hung call{Completer<void>(), argument};
        hung_[op] << call;
        return call.completer.task();
    }
    apply(op, argument);
    return Task<void>::ready();
}

void FakeVideoController::apply(Op op, const QVariant& argument) {
    if (disposed_) return;
    PlayerValue next = current_;
    switch (op) {
    case Op::Play:
        next.isPlaying = true;
        break;
    case Op::Pause:
        next.isPlaying = false;
        break;
    case Op::SeekTo:
        next.position = Micros(argument.toLongLong());
        break;
    case Op::SetVolume:
        next.volume = argument.toDouble();
        break;
    case Op::SetPlaybackSpeed:
        next.playbackSpeed = argument.toDouble();
        break;
    case Op::SetAudioBoost:
        audioBoost_ = argument.toBool();
        return;
    case Op::Dispose:
        disposed_ = true;
        stopPublishing();
        return;
    }
    publishNow(next);
}

}  // namespace quorvinel::test

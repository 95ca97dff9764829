#include "player/hls/scripted_hls_player.h"

#include "player/mpv/mpv_player.h"

namespace quorvinel::test {

using namespace std::chrono_literals;

ScriptedHlsPlayer::ScriptedHlsPlayer() {
    ticker_.start(50ms, [this] { tick(); });
}

ScriptedHlsPlayer::~ScriptedHlsPlayer() = default;

QStringList ScriptedHlsPlayer::commandNames() const {
    QStringList names;
    for (const auto& call : calls_) names << call->name;
    return names;
}

int ScriptedHlsPlayer::count(const QString& name) const { return int(commandNames().count(name)); }

const ScriptedHlsPlayer::Call* ScriptedHlsPlayer::last(const QString& name) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if ((*it)->name == name) return it->get();
    }
    return nullptr;
}

bool ScriptedHlsPlayer::hasUnanswered(const QString& name) const {
    for (const auto& call : unanswered_) {
        if (call->name == name) return true;
    }
    return false;
}

bool ScriptedHlsPlayer::answer(const QString& name, const QString& error) {
    for (int i = 0; i < unanswered_.size(); ++i) {
        if (unanswered_[i]->name != name) continue;
        const std::shared_ptr<Call> call = unanswered_.takeAt(i);
        if (error.isEmpty()) {
            effect(*call);
            call->done.complete();
        } else {
            call->done.completeError(mpv::MpvError(error));
        }
        return true;
    }
    return false;
}

Task<void> ScriptedHlsPlayer::record(const QString& name, QVariant argument, player::hls::WindowsHlsMedia media) {
    auto call = std::make_shared<Call>(Call{name, std::move(argument), std::move(media), {}});
    calls_.append(call);
    Task<void> task = call->done.task();
    if (held.contains(name)) {
        unanswered_.append(call);
    } else if (failing.contains(name)) {
        call->done.completeError(mpv::MpvError(failing.value(name)));
    } else {
        effect(*call);
        call->done.complete();
    }
    return task;
}

void ScriptedHlsPlayer::effect(const Call& call) {
    if (disposed_) return;
    if (call.name == QLatin1String("open")) {
        reportPosition(openLandsAt.value_or(call.media.start));
        if (mediaDuration > Micros{0}) reportDuration(mediaDuration);
        if (mediaWidth > 0) reportSize(mediaWidth, mediaHeight);
        if (cacheAhead > Micros{0}) reportBuffer(call.media.start + cacheAhead);
        reportBuffering(false);
    } else if (call.name == QLatin1String("play")) {
        reportPlaying(true);
    } else if (call.name == QLatin1String("pause")) {
        reportPlaying(false);
    } else if (call.name == QLatin1String("seek")) {
        const Micros target(call.argument.toLongLong());
        reportPosition(target);
        if (cacheAhead > Micros{0}) reportBuffer(target + cacheAhead);
        if (seekTellsBufferingOff) reportBuffering(false);  // libmpv's seek has ended
    } else if (call.name == QLatin1String("rate")) {
        state_.rate = call.argument.toDouble();
        emit rateChanged(state_.rate);
    } else if (call.name == QLatin1String("volume")) {
        state_.volume = call.argument.toDouble();
        emit volumeChanged(state_.volume);
    }
}

void ScriptedHlsPlayer::tick() {
    if (disposed_ || !advanceWhilePlaying || !state_.playing || state_.buffering) return;
    Micros next = state_.position + 50ms;
    if (mediaDuration > Micros{0} && next > mediaDuration) next = mediaDuration;
    if (next != state_.position) reportPosition(next);
}

void ScriptedHlsPlayer::reportPlaying(bool playing) {
    state_.playing = playing;
    emit playingChanged(playing);
}
void ScriptedHlsPlayer::reportBuffering(bool buffering) {
    state_.buffering = buffering;
    emit bufferingChanged(buffering);
}
void ScriptedHlsPlayer::reportPosition(Micros position) {
    state_.position = position;
    emit positionChanged(position);
}
void ScriptedHlsPlayer::reportDuration(Micros duration) {
    state_.duration = duration;
    emit durationChanged(duration);
}
void ScriptedHlsPlayer::reportBuffer(Micros end) {
    state_.bufferEnd = end;
    emit bufferChanged(end);
}
void ScriptedHlsPlayer::reportSize(int width, int height) {
    state_.width = width;
    state_.height = height;
    emit widthChanged(width);
    emit heightChanged(height);
}
void ScriptedHlsPlayer::reportCompleted() {
    state_.playing = false;
    emit playingChanged(false);
    emit completedChanged(true);
}

Task<void> ScriptedHlsPlayer::setProperty(const QString& name, const QString& value) {
    return record(QStringLiteral("set ") + name, value);
}
Task<void> ScriptedHlsPlayer::playerOpenDirect(const player::hls::WindowsHlsMedia& media) {
    return record(QStringLiteral("open"), {}, media);
}
Task<void> ScriptedHlsPlayer::playerPlayDirect() { return record(QStringLiteral("play"), {}); }
Task<void> ScriptedHlsPlayer::playerPauseDirect() { return record(QStringLiteral("pause"), {}); }
Task<void> ScriptedHlsPlayer::playerSeekDirect(Micros position) {
    return record(QStringLiteral("seek"), QVariant::fromValue<qlonglong>(position.count()));
}
Task<void> ScriptedHlsPlayer::playerSetRateDirect(double rate) { return record(QStringLiteral("rate"), rate); }
Task<void> ScriptedHlsPlayer::playerSetVolumeDirect(double volume) { return record(QStringLiteral("volume"), volume); }
Task<void> ScriptedHlsPlayer::playerDisposeDirect() {
    Task<void> task = record(QStringLiteral("dispose"), {});
    disposed_ = true;
    ticker_.stop();
    return task;
}

}  // namespace quorvinel::test

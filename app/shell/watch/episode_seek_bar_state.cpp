#include "shell/watch/episode_seek_bar_state.h"

#include "shell/watch/player_value_watcher.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <exception>

namespace quorvinel::watch {

namespace {

constexpr double kUnknownBoundMs = double(1LL << 30);

double clampFinite(double v, double low, double high) {
    if (!std::isfinite(v)) return low;
    return std::clamp(v, low, high);
}

qint64 toMs(player::Micros t) { return t.count() / 1000; }

}  // namespace

EpisodeSeekBarModel episodeSeekBarModel(const player::PlayerValue& value, std::optional<double> dragMs) {
    EpisodeSeekBarModel m;
    const qint64 durationMs = toMs(value.duration);
    const bool tooShort = durationMs < 1;
    m.maximum = tooShort ? 1.0 : double(durationMs);
    m.bound = tooShort ? kUnknownBoundMs : double(durationMs);
    m.position = clampFinite(double(toMs(value.position)), 0, m.bound);
    m.bufferedEnd = value.buffered.isEmpty() ? 0 : clampFinite(double(toMs(value.buffered.last().end)), 0, m.bound);
    m.shownValue = clampFinite(dragMs.value_or(m.position), 0, m.maximum);
    m.bufferedFraction = tooShort ? 0 : clampFinite(m.bufferedEnd / double(durationMs), 0, 1);
    m.interactive = !tooShort && value.isInitialized;
    return m;
}

qint64 episodeSeekTargetMs(double v) { return std::llround(v); }

EpisodeSeekBarState::EpisodeSeekBarState(QObject* parent) : QObject(parent) { rebuild(); }

void EpisodeSeekBarState::setSource(PlayerValueWatcher* source) {
    if (source == source_) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &PlayerValueWatcher::valueChanged, this, [this] {
            if (source_) setValue(source_->value());
        });
        value_ = source->value();
    } else {
        value_ = player::PlayerValue();
    }
    rebuild();
    emit sourceChanged();
}

void EpisodeSeekBarState::setValue(const player::PlayerValue& value) {
    value_ = value;
    rebuild();
}

void EpisodeSeekBarState::rebuild() {
    model_ = episodeSeekBarModel(value_, drag_);
    // A drag whose player can no longer seek (closed, reset) ends quietly.
    if (!model_.interactive && drag_) {
        drag_.reset();
        model_ = episodeSeekBarModel(value_, drag_);
    }
    emit changed();
}

void EpisodeSeekBarState::dragStart() {
    if (!model_.interactive) return;
    emit activity();
}

void EpisodeSeekBarState::dragChange(double v) {
    if (!model_.interactive || !std::isfinite(v)) return;
    emit activity();
    drag_ = std::clamp(v, 0.0, model_.maximum);
    rebuild();
}

void EpisodeSeekBarState::dragEnd(double v) {
    if (!model_.interactive) return;
    emit activity();
    const double at = std::isfinite(v) ? std::clamp(v, 0.0, model_.maximum) : drag_.value_or(model_.position);
    drag_.reset();
    rebuild();
    try {
        emit seekRequested(episodeSeekTargetMs(at));
    } catch (const std::exception& e) {
        // The seek is best effort: the thumb follows the player again.
        qWarning("Seek bar: the seek failed: %s", e.what());
    }
}

void EpisodeSeekBarState::dragCancel() {
    if (!drag_) return;
    drag_.reset();
    rebuild();
}

}  // namespace quorvinel::watch

#include "moc_episode_seek_bar_state.cpp"

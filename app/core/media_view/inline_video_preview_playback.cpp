#include "core/media_view/inline_video_preview_playback.h"

#include "core/errors.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Task<void> ignoringFailure(PreviewPlayerPtr player, std::function<Task<void>(PreviewPlayer&)> step) {
    try {
        co_await step(*player);
    } catch (...) {
    }
}

void runIgnoringFailure(const PreviewPlayerPtr& player, std::function<Task<void>(PreviewPlayer&)> step) {
    if (!player) return;
    launch([player, step = std::move(step)] { return ignoringFailure(player, step); });
}

}  // namespace

InlineVideoPreviewPlayback::InlineVideoPreviewPlayback(InlinePreviewSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), visible_(settings_.ignoreVisibility) {}

InlineVideoPreviewPlayback::~InlineVideoPreviewPlayback() { dispose(); }

bool InlineVideoPreviewPlayback::shouldPlay() const {
    return settings_.autoplay && tickerEnabled_ && resumed_ && (settings_.ignoreVisibility || visible_);
}

bool InlineVideoPreviewPlayback::mayLoad() const {
    return !disposed_ && visible_ && resumed_ && (tickerEnabled_ || settings_.ignoreVisibility);
}

void InlineVideoPreviewPlayback::setSettings(const InlinePreviewSettings& next) {
    if (next == settings_) return;
    const InlinePreviewSettings old = std::exchange(settings_, next);
    if (next.ignoreVisibility && !old.ignoreVisibility) visible_ = true;
    if (next.link != old.link) {
        error_.clear();
        resolved_.reset();
        startUnload();
        startLoad();
        return;
    }
    // Playing regardless of visibility makes an unloaded view load.
    if (next.ignoreVisibility && !old.ignoreVisibility && !controller_ && error_.isEmpty()) startLoad();
    if (next.looping != old.looping) {
        const bool looping = next.looping;
        runIgnoringFailure(controller_, [looping](PreviewPlayer& p) { return p.setLooping(looping); });
    }
    if (next.autoplay != old.autoplay || next.ignoreVisibility != old.ignoreVisibility) {
        syncPlayback();
    } else if (next.muted != old.muted || next.volume != old.volume) {
        applyVolume();
    }
}

void InlineVideoPreviewPlayback::setVisible(bool visible) {
    if (settings_.ignoreVisibility || visible == visible_ || disposed_) return;
    visible_ = visible;
    if (!visible) {
        startUnload();
    } else if (controller_) {
        syncPlayback();
    } else {
        startLoad();
    }
}

void InlineVideoPreviewPlayback::setTickerEnabled(bool enabled) {
    if (enabled == tickerEnabled_ || disposed_) return;
    tickerEnabled_ = enabled;
    if (controller_) {
        syncPlayback();
    } else if (error_.isEmpty()) {
        startLoad();
    }
}

void InlineVideoPreviewPlayback::setAppResumed(bool resumed) {
    if (resumed == resumed_ || disposed_) return;
    resumed_ = resumed;
    if (resumed) {
        if (visible_ && !controller_ && error_.isEmpty()) {
            startLoad();
        } else {
            syncPlayback();
        }
    } else if (settings_.ignoreVisibility) {
        syncPlayback();
    } else {
        startUnload();
    }
}

void InlineVideoPreviewPlayback::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    PreviewPlayerPtr old = std::move(controller_);
    if (old) launch([old] { return disposePreviewController(old); });
}

void InlineVideoPreviewPlayback::fail(const QString& error) {
    if (disposed_) return;
    ++generation_;
    error_ = error.isEmpty() ? QStringLiteral("video_error") : error;
    PreviewPlayerPtr old = std::move(controller_);
    if (old) launch([old] { return disposePreviewController(old); });
    emit changed();
}

void InlineVideoPreviewPlayback::startLoad() {
    if (!mayLoad()) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (!self) return Task<void>::ready();
        return self->load();
    });
}

void InlineVideoPreviewPlayback::startUnload() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (!self) return Task<void>::ready();
        return self->unload();
    });
}

void InlineVideoPreviewPlayback::applyVolume() {
    const double wanted = std::isfinite(settings_.volume) ? std::clamp(settings_.volume, 0.0, 1.0) : 0.0;
    const double volume = shouldPlay() && !settings_.muted ? wanted : 0.0;
    runIgnoringFailure(controller_, [volume](PreviewPlayer& p) { return p.setVolume(volume); });
}

void InlineVideoPreviewPlayback::play() {
    if (disposed_) return;
    runIgnoringFailure(controller_, [](PreviewPlayer& p) { return p.play(); });
}

void InlineVideoPreviewPlayback::pause() {
    runIgnoringFailure(controller_, [](PreviewPlayer& p) { return p.pause(); });
}

void InlineVideoPreviewPlayback::syncPlayback() {
    applyVolume();
    if (!isInitialized()) return;
    if (shouldPlay()) {
        play();
    } else {
        pause();
    }
}

Task<void> InlineVideoPreviewPlayback::unload() {
    QPointer<InlineVideoPreviewPlayback> self(this);
    ++generation_;
    PreviewPlayerPtr old = std::move(controller_);
    if (old) co_await disposePreviewController(std::move(old));
    if (self && !self->disposed_) emit self->changed();
}

Task<void> InlineVideoPreviewPlayback::load() {
    if (!mayLoad()) co_return;
    QPointer<InlineVideoPreviewPlayback> self(this);
    const quint64 g = ++generation_;
    PreviewPlayerPtr old = std::move(controller_);
    error_.clear();
    emit changed();
    auto stale = [&] { return !self || self->disposed_ || g != self->generation_; };
    if (old) {
        co_await disposePreviewController(std::move(old));
        if (stale()) co_return;
    }

    const QString trimmed = settings_.link.trimmed();
    if (trimmed.isEmpty() || !QUrl(trimmed).isValid()) {
        error_ = QStringLiteral("video_url_empty");
        emit changed();
        co_return;
    }
    std::exception_ptr failure;
    PreviewMediaSource source;
    try {
        source = co_await resolvePreviewSource(trimmed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (stale()) co_return;
    if (!failure) resolved_ = source;

    PreviewPlayerPtr player;
    if (!failure) {
        try {
            player = createVideoPreviewController(source);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (player) {
        controller_ = player;
        try {
            co_await clock::withTimeout(player->initialize(), kInitializeLimit,
                                        QStringLiteral("Preview initialisation timed out"));
            if (stale() || self->controller_ != player) {
                launch([player] { return disposePreviewController(player); });
                if (self && self->controller_ == player) self->controller_.reset();
                co_return;
            }
            co_await player->setLooping(settings_.looping);
            if (stale()) co_return;
            applyVolume();
            if (shouldPlay()) {
                play();
                if (!settings_.muted) {
                    for (const auto after : {kVolumeRetryFirst, kVolumeRetrySecond}) {
                        clock::singleShot(after, this, [this] { applyVolume(); });
                    }
                }
            } else {
                pause();
            }
            if (!disposed_ && g == generation_ && controller_ == player) emit changed();
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self) {
        if (player) launch([player] { return disposePreviewController(player); });
        co_return;
    }
    if (!disposed_ && g == generation_ && (!player || controller_ == player)) {
        controller_.reset();
        error_ = errorTextForm(failure);
    }
    if (player) launch([player] { return disposePreviewController(player); });
    if (!disposed_ && g == generation_) emit changed();
}

}  // namespace quorvinel

#include "moc_inline_video_preview_playback.cpp"

#include "core/images/pausable_image_state.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "core/images/view_playback_gate.h"
#include "core/media_cache/persistent_media_cache.h"

#include <QQuickItem>

namespace quorvinel {

PausableImageState::PausableImageState(QObject* parent) : QObject(parent) {}

PausableImageState::~PausableImageState() {
    ++generation_;
    if (gate_) gate_->dispose();
}

void PausableImageState::componentComplete() {
    complete_ = true;
    startIfReady();
}

void PausableImageState::setTarget(QQuickItem* target) {
    if (target_ == target) return;
    if (gate_) return;  // the view it watches is fixed once started
    target_ = target;
    emit targetChanged();
    startIfReady();
}

void PausableImageState::startIfReady() {
    if (gate_ || !complete_ || !target_) return;
    gate_ = new ViewPlaybackGate(target_, QStringLiteral("PausableImageState.visibility"), margin_, this);
    connect(gate_, &ViewPlaybackGate::visibleChanged, this, &PausableImageState::syncListening);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, this, &PausableImageState::syncListening);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, this, [this] {
        syncListening();
        gate_->scheduleRecheck();
    });
    gate_->start();
    startListening();
}

bool PausableImageState::onScreen() const { return gate_ && gate_->visible(); }
bool PausableImageState::tickersEnabled() const { return !gate_ || gate_->tickersEnabled(); }
bool PausableImageState::appResumed() const { return !gate_ || gate_->appResumed(); }

void PausableImageState::setViewWidth(double width) {
    if (width == viewWidth_ || (std::isnan(width) && std::isnan(viewWidth_))) return;
    viewWidth_ = width;
    emit requestSizeChanged();
}

void PausableImageState::setViewHeight(double height) {
    if (height == viewHeight_ || (std::isnan(height) && std::isnan(viewHeight_))) return;
    viewHeight_ = height;
    emit requestSizeChanged();
}

std::optional<QSizeF> PausableImageState::requestSize() const {
    // isfinite also turns away NaN, which stands for a side not given.
    if (!std::isfinite(viewWidth_) || !std::isfinite(viewHeight_)) return std::nullopt;
    if (viewWidth_ <= 0 || viewHeight_ <= 0) return std::nullopt;
    return QSizeF(viewWidth_, viewHeight_);
}

QVariant PausableImageState::requestSizeForQml() const {
    const std::optional<QSizeF> size = requestSize();
    return size ? QVariant(*size) : QVariant();
}

bool PausableImageState::canResolveImage() const {
    return gate_ && gate_->allowed() && (animate_ || !hasFrame_);
}

void PausableImageState::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    emit sourceChanged();
    // A new picture: the old one stays shown until the new one's first frame.
    ++generation_;
    stopListening();
    file_.clear();
    fetching_ = false;
    hasFrame_ = false;
    error_.clear();
    startListening();
    emit changed();
    if (gate_) gate_->scheduleRecheck();
}

void PausableImageState::setAnimate(bool animate) {
    if (animate == animate_) return;
    animate_ = animate;
    emit animateChanged();
    syncListening();
}

void PausableImageState::setKeepFrameWhenPaused(bool keep) {
    if (keep == keepFrame_) return;
    keepFrame_ = keep;
    emit keepFrameWhenPausedChanged();
    syncListening();
}

void PausableImageState::setVisibilityMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    emit visibilityMarginChanged();
    if (gate_) gate_->setMargin(margin);
}

void PausableImageState::syncListening() {
    if (canResolveImage()) {
        startListening();
    } else {
        stopListening();
        const bool paused = !onScreen() || !tickersEnabled() || !appResumed();
        if (!keepFrame_ && paused) dropFrame();
    }
    emit changed();
}

void PausableImageState::startListening() {
    if (!gate_ || !gate_->member().isMounted() || !canResolveImage() || source_.isEmpty()) return;
    if (file_.isEmpty()) {
        fetch();
        return;  // listening starts when the file is there
    }
    if (listening_ && shown_ == file_) return;
    shown_ = file_;
    listening_ = true;
    emit changed();
}

void PausableImageState::stopListening() {
    if (!listening_) return;
    listening_ = false;
    emit changed();
}

void PausableImageState::dropFrame() {
    if (shown_.isEmpty() && !hasFrame_) return;
    shown_.clear();
    hasFrame_ = false;
    emit changed();
}

void PausableImageState::fetch() {
    if (fetching_ || !error_.isEmpty()) return;
    fetching_ = true;
    const quint64 generation = generation_;
    QPointer<PausableImageState> self(this);
    const QString address = source_;
    launch([self, generation, address]() -> Task<void> {
        QString path;
        QString error;
        try {
            const CachedMediaFile file = co_await PersistentMediaCache::getFileForAddress(address);
            path = file.path;
        } catch (const std::exception&) {
            error = errorTextForm(std::current_exception());
        }
        if (!self || generation != self->generation_) co_return;
        self->fetching_ = false;
        if (path.isEmpty()) {
            self->error_ = error.isEmpty() ? QStringLiteral("image_error") : error;
            emit self->changed();
            co_return;
        }
        self->file_ = QUrl::fromLocalFile(path);
        self->startListening();
        emit self->changed();
    });
}

// Both reports come from the picture's status change, while its source is
// being assigned: they are handled on the next turn, for the file held then.
void PausableImageState::frameArrived() {
    QPointer<PausableImageState> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, held = shown_] {
            if (!self || held != self->shown_ || held != self->file_ || held.isEmpty()) return;
            self->hasFrame_ = true;
            self->error_.clear();
            if (!self->animate_) self->stopListening();  // the first frame stays as a still picture
            emit self->changed();
        },
        Qt::QueuedConnection);
}

void PausableImageState::frameFailed(const QString& error) {
    QPointer<PausableImageState> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, held = shown_, error] {
            if (!self || held != self->shown_ || held != self->file_ || held.isEmpty()) return;
            self->error_ = error.isEmpty() ? QStringLiteral("image_error") : error;
            self->listening_ = false;
            self->shown_.clear();
            self->hasFrame_ = false;
            emit self->changed();
        },
        Qt::QueuedConnection);
}

}  // namespace quorvinel

#include "moc_pausable_image_state.cpp"

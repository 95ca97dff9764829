#include "core/media_view/media_view_types.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "core/images/image_sizing.h"
#include "core/images/view_playback_gate.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/media_view/app_media_sources.h"
#include "core/webm/windows_webm_video_view_state.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace quorvinel {

QString AppMediaSources::resolve(const QString& reference) const { return resolveAppAssetUrl(reference); }
QString AppMediaSources::bundledAssetUrl(const QString& path) const {
    QString relative = path.trimmed();
    if (relative.startsWith(QLatin1String("./"))) relative.remove(0, 2);
    while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
    // Only paths below the assets folder, never out of it.
    if (!relative.startsWith(QLatin1String("assets/")) || relative.contains(QLatin1String(".."))) return {};
    return QFile::exists(QStringLiteral(":/") + relative) ? QStringLiteral("qrc:/") + relative : QString();
}

bool AppMediaSources::isVideo(const QString& address) const { return isVideoFilePath(address); }
bool AppMediaSources::isWebm(const QString& address) const { return isWebmSource(address); }
bool AppMediaSources::isDecorationArt(const QString& address) const { return isDecorationArtUrl(address); }
bool AppMediaSources::isAnimatedPicture(const QString& address) const { return isAnimatedImageUrl(address); }
QStringList AppMediaSources::posterCandidates(const QString& address) const { return videoPosterCandidates(address); }

void VideoPosterViewState::setTarget(QQuickItem* target) {
    if (target_ == target) return;
    target_ = target;
    emit targetChanged();
}

void VideoPosterViewState::setSource(const QString& source) {
    if (source == source_ && generation_ > 0) return;
    source_ = source;
    ++generation_;
    advancePending_ = false;
    candidates_ = videoPosterCandidates(source);
    index_ = 0;
    emit sourceChanged();
    emit changed();
}

void VideoPosterViewState::candidateFailed(int failedIndex) {
    // One step per failure of the candidate being tried, after the frame.
    if (failedIndex != index_ || advancePending_ || index_ > candidates_.size()) return;
    advancePending_ = true;
    const quint64 generation = generation_;
    QQuickWindow* window = target_ ? target_->window() : nullptr;
    if (!window) {
        QTimer::singleShot(0, this, [this, generation, failedIndex] { advance(generation, failedIndex); });
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::frameSwapped, this, [this, connection, generation, failedIndex] {
        disconnect(*connection);
        // Back on the event loop: the frame is done.
        QTimer::singleShot(0, this, [this, generation, failedIndex] { advance(generation, failedIndex); });
    });
    window->update();
}

void VideoPosterViewState::advance(quint64 generation, int failedIndex) {
    if (generation != generation_) return;
    advancePending_ = false;
    if (!target_ || !target_->window() || failedIndex != index_ || index_ > candidates_.size()) return;
    ++index_;
    emit changed();
}

InlineVideoPreviewState::InlineVideoPreviewState(QObject* parent) : QObject(parent) {}

InlineVideoPreviewState::~InlineVideoPreviewState() {
    ++generation_;
    if (gate_) gate_->dispose();
}

void InlineVideoPreviewState::componentComplete() {
    complete_ = true;
    startIfReady();
    load();
}

void InlineVideoPreviewState::setTarget(QQuickItem* target) {
    if (target_ == target || gate_) return;
    target_ = target;
    emit targetChanged();
    startIfReady();
}

void InlineVideoPreviewState::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    emit sourceChanged();
    load();
}

void InlineVideoPreviewState::setAutoplay(bool value) {
    if (value == autoplay_) return;
    autoplay_ = value;
    emit settingsChanged();
    update();
}

void InlineVideoPreviewState::setPlayRegardlessOfVisibility(bool value) {
    if (value == regardless_) return;
    regardless_ = value;
    emit settingsChanged();
    update();
}

void InlineVideoPreviewState::setVisibilityMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    emit settingsChanged();
    if (gate_) gate_->setMargin(margin);
}

void InlineVideoPreviewState::playbackFailed(const QString& error) {
    error_ = error.isEmpty() ? QStringLiteral("video_error") : error;
    update();
    emit changed();
}

void InlineVideoPreviewState::startIfReady() {
    if (gate_ || !complete_ || !target_) return;
    gate_ = new ViewPlaybackGate(target_, QStringLiteral("InlineVideoPreviewState.visibility"), margin_, this);
    connect(gate_, &ViewPlaybackGate::visibleChanged, this, &InlineVideoPreviewState::update);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, this, &InlineVideoPreviewState::update);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, this, &InlineVideoPreviewState::update);
    gate_->start();
    update();
}

void InlineVideoPreviewState::load() {
    if (!complete_) return;
    const quint64 generation = ++generation_;
    file_.clear();
    error_.clear();
    const QString address = source_.trimmed();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !url.isValid()) {
        error_ = QStringLiteral("video_error");
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QPointer<InlineVideoPreviewState> self(this);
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
            if (path.isEmpty()) {
                self->error_ = error.isEmpty() ? QStringLiteral("video_error") : error;
            } else {
                self->file_ = QUrl::fromLocalFile(path);
            }
            self->update();
            emit self->changed();
        });
    } else {
        file_ = url;  // local files and app resources play as they are
    }
    update();
    emit changed();
}

void InlineVideoPreviewState::update() {
    const bool shown = gate_ && gate_->tickersEnabled() && gate_->appResumed() && (gate_->visible() || regardless_);
    const bool now = autoplay_ && shown && !file_.isEmpty() && error_.isEmpty();
    if (now == shouldPlay_) return;
    shouldPlay_ = now;
    emit changed();
}

}  // namespace quorvinel

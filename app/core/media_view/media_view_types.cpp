#include "core/media_view/media_view_types.h"

#include "core/images/image_sizing.h"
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

}  // namespace quorvinel

#include "moc_media_view_types.cpp"

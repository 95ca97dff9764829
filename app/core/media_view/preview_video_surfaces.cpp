#include "core/media_view/preview_video_surfaces.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

bool usable(double v) { return std::isfinite(v) && v > 0; }
double alignment(double a) { return std::isfinite(a) ? std::clamp(a, -1.0, 1.0) : 0.0; }

}  // namespace

QRectF previewFrameRect(QSizeF video, QSizeF box, int fillMode, double alignX, double alignY) {
    if (!usable(box.width()) || !usable(box.height())) return {};
    const QRectF whole(QPointF(0, 0), box);
    if (!usable(video.width()) || !usable(video.height())) return whole;
    constexpr int kPreserveAspectCrop = 2;  // Image.PreserveAspectCrop
    const double sx = box.width() / video.width();
    const double sy = box.height() / video.height();
    const double scale = fillMode == kPreserveAspectCrop ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size(video.width() * scale, video.height() * scale);
    const double x = (box.width() - size.width()) * (alignment(alignX) + 1) / 2;
    const double y = (box.height() - size.height()) * (alignment(alignY) + 1) / 2;
    return QRectF(QPointF(x, y), size);
}

PreviewVideoSurfaces& PreviewVideoSurfaces::instance() {
    static PreviewVideoSurfaces* const surfaces = new PreviewVideoSurfaces;
    return *surfaces;
}

PreviewVideoSurfaces* PreviewVideoSurfaces::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void PreviewVideoSurfaces::setSurfaceSource(const QUrl& source) {
    if (source == surfaceSource_) return;
    surfaceSource_ = source;
    emit surfaceSourceChanged();
}

}  // namespace quorvinel

#include "moc_preview_video_surfaces.cpp"

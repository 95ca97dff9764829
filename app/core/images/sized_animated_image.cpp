#include "core/images/sized_animated_image.h"

#include "core/images/image_sizing.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QSize animatedDecodeSize(QSize fileSize, const std::optional<QSizeF>& request, double devicePixelRatio,
                         AnimatedFill fill) {
    if (fileSize.isEmpty() || !request || fill == AnimatedFill::Pad) return fileSize;
    if (!std::isfinite(request->width()) || !std::isfinite(request->height()) || request->width() <= 0 ||
        request->height() <= 0)
        return fileSize;
    const double ratio = clampedDecodePixelRatio(devicePixelRatio);
    const double sx = request->width() * ratio / fileSize.width();
    const double sy = request->height() * ratio / fileSize.height();
    const double scale = fill == AnimatedFill::PreserveAspectCrop ? std::max(sx, sy) : std::min(sx, sy);
    if (!(scale < 1)) return fileSize;  // frames are never decoded above the file's size
    // The small allowance keeps an exact product such as 200 × 0.5 from rounding up.
    const auto side = [scale](int length) { return std::max(1, int(std::ceil(length * scale - 1e-6))); };
    return QSize(side(fileSize.width()), side(fileSize.height()));
}

bool needsRedecode(QSize decoded, QSize wanted) {
    if (!decoded.isValid() || !wanted.isValid()) return decoded != wanted;
    if (wanted.width() > decoded.width() || wanted.height() > decoded.height()) return true;
    // A view that shrinks a little keeps its frames (drawn smaller); one that
    // shrinks by more than a quarter gets smaller ones.
    return wanted.width() * 4 < decoded.width() * 3 || wanted.height() * 4 < decoded.height() * 3;
}

namespace {

QString readablePath(const QUrl& source) {
    if (source.isLocalFile()) return source.toLocalFile();
    if (source.scheme() == QLatin1String("qrc")) return QLatin1Char(':') + source.path();
    return QString();
}

AnimatedFill fillOf(int mode) {
    switch (mode) {
    case int(AnimatedFill::PreserveAspectFit): return AnimatedFill::PreserveAspectFit;
    case int(AnimatedFill::PreserveAspectCrop): return AnimatedFill::PreserveAspectCrop;
    case int(AnimatedFill::Pad): return AnimatedFill::Pad;
    default: return AnimatedFill::Stretch;  // the tiling modes draw stretched
    }
}

}  // namespace

SizedAnimatedImage::SizedAnimatedImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

SizedAnimatedImage::~SizedAnimatedImage() = default;

void SizedAnimatedImage::setSource(const QUrl& source) {
    if (source == source_) return;
    source_ = source;
    emit sourceChanged();
    reload();
}

QVariant SizedAnimatedImage::requestSize() const { return request_ ? QVariant(*request_) : QVariant(); }

void SizedAnimatedImage::setRequestSize(const QVariant& size) {
    std::optional<QSizeF> next;
    if (size.isValid() && !size.isNull()) next = size.toSizeF();
    if (next == request_) return;
    request_ = next;
    emit requestSizeChanged();
    reloadIfResized();
}

void SizedAnimatedImage::setDecodeSize(const QSizeF& size) {
    const QSize next(qMax(0, qRound(size.width())), qMax(0, qRound(size.height())));
    if (next == decodeSize_) return;
    decodeSize_ = next;
    emit decodeSizeChanged();
    reloadIfResized();
}

QSize SizedAnimatedImage::wantedDecodeSize() const {
    if (decodeSize_.width() > 0 || decodeSize_.height() > 0) return fittedDecodeSize(fileSize_, decodeSize_);
    return animatedDecodeSize(fileSize_, request_, pixelRatio(), fill_);
}

void SizedAnimatedImage::reloadIfResized() {
    // A resize that keeps the decode size keeps the movie and its position.
    if (movie_ && needsRedecode(decodedAt_, wantedDecodeSize())) reload();
}

void SizedAnimatedImage::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    emit playingChanged();
    syncRunning();
}

void SizedAnimatedImage::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    emit pausedChanged();
    syncRunning();
}

void SizedAnimatedImage::setFillMode(int mode) {
    const AnimatedFill fill = fillOf(mode);
    if (fill == fill_) return;
    fill_ = fill;
    emit fillModeChanged();
    reloadIfResized();
    update();
}

void SizedAnimatedImage::setHorizontalAlignment(int alignment) {
    if (alignment == hAlign_) return;
    hAlign_ = alignment;
    emit alignmentChanged();
    update();
}

void SizedAnimatedImage::setVerticalAlignment(int alignment) {
    if (alignment == vAlign_) return;
    vAlign_ = alignment;
    emit alignmentChanged();
    update();
}

void SizedAnimatedImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) reloadIfResized();
}

double SizedAnimatedImage::pixelRatio() const { return window() ? window()->effectiveDevicePixelRatio() : 1.0; }

void SizedAnimatedImage::setStatus(Status status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged();
}

void SizedAnimatedImage::componentComplete() {
    QQuickPaintedItem::componentComplete();
    reload();
}

void SizedAnimatedImage::reload() {
    // Properties set while the item is made decode once, when it is complete.
    if (!isComponentComplete()) return;
    movie_.reset();
    const QSize oldFrame = frame_.size();
    frame_ = QImage();
    fileSize_ = QSize();
    decodedAt_ = QSize();
    const QString path = readablePath(source_);
    if (source_.isEmpty()) {
        setStatus(Null);
    } else if (path.isEmpty()) {
        setStatus(Error);
    } else {
        // Through Loading, so a view hears Ready again for every new file.
        setStatus(Loading);
        fileSize_ = QImageReader(path).size();
        decodedAt_ = wantedDecodeSize();
        movie_ = std::make_unique<QMovie>(path);
        movie_->setCacheMode(QMovie::CacheNone);
        if (decodedAt_.isValid() && decodedAt_ != fileSize_) movie_->setScaledSize(decodedAt_);
        connect(movie_.get(), &QMovie::frameChanged, this, [this] { takeFrame(); });
        if (!movie_->isValid() || !movie_->jumpToFrame(0) || frame_.isNull()) {
            movie_.reset();
            frame_ = QImage();
            setStatus(Error);
        } else {
            setStatus(Ready);
            syncRunning();
        }
    }
    if (frame_.size() != oldFrame) emit frameSizeChanged();
    update();
}

void SizedAnimatedImage::syncRunning() {
    if (!movie_ || status_ != Ready) return;
    const bool run = playing_ && !paused_ && movie_->frameCount() != 1;
    switch (movie_->state()) {
    case QMovie::NotRunning:
        if (run) movie_->start();
        break;
    case QMovie::Paused:
        if (run) movie_->setPaused(false);
        break;
    case QMovie::Running:
        if (!run) movie_->setPaused(true);
        break;
    }
}

void SizedAnimatedImage::takeFrame() {
    const QSize old = frame_.size();
    frame_ = movie_->currentImage();
    if (frame_.size() != old) emit frameSizeChanged();
    update();
}

void SizedAnimatedImage::paint(QPainter* painter) {
    if (frame_.isNull() || width() <= 0 || height() <= 0) return;
    const double w = width();
    const double h = height();
    const double fw = frame_.width();
    const double fh = frame_.height();
    QSizeF drawn(w, h);
    if (fill_ == AnimatedFill::PreserveAspectFit || fill_ == AnimatedFill::PreserveAspectCrop) {
        const double sx = w / fw;
        const double sy = h / fh;
        const double scale = fill_ == AnimatedFill::PreserveAspectCrop ? std::max(sx, sy) : std::min(sx, sy);
        drawn = QSizeF(fw * scale, fh * scale);
    } else if (fill_ == AnimatedFill::Pad) {
        drawn = QSizeF(fileSize_.isEmpty() ? frame_.size() : fileSize_);
    }
    const double x = (hAlign_ & Qt::AlignLeft) ? 0 : (hAlign_ & Qt::AlignRight) ? w - drawn.width()
                                                                                : (w - drawn.width()) / 2;
    const double y = (vAlign_ & Qt::AlignTop) ? 0 : (vAlign_ & Qt::AlignBottom) ? h - drawn.height()
                                                                                : (h - drawn.height()) / 2;
    painter->setClipRect(QRectF(0, 0, w, h));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    painter->drawImage(QRectF(QPointF(x, y), drawn), frame_);
}

}  // namespace quorvinel

#include "moc_sized_animated_image.cpp"

#include "core/ui/painter_support.h"

#include <QCache>
#include <QDataStream>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorvinel {
namespace {

constexpr double kSweepTurn = 2 * std::numbers::pi;

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

QColor mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

QColor colorAlong(const QList<QColor>& colors, double t) {
    if (colors.isEmpty()) return Qt::transparent;
    if (colors.size() == 1) return colors.front();
    const double at = std::clamp(t, 0.0, 1.0) * double(colors.size() - 1);
    const qsizetype i = std::min(qsizetype(at), colors.size() - 2);
    return mix(colors[i], colors[i + 1], at - double(i));
}

}  // namespace

bool paintableBox(QSizeF box) {
    return std::isfinite(box.width()) && std::isfinite(box.height()) && box.width() > 0 && box.height() > 0;
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QColor colorAt(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(finiteOr(alpha, 0), 0.0, 1.0)));
    return color;
}

int alpha255(double alpha) {
    const double scaled = std::clamp(finiteOr(alpha, 0), 0.0, 1.0) * 255;
    // A product such as 0.3 × 255 lands a hair below its half; the nudge keeps
    // such halves rounding up as they do on paper.
    return std::clamp(int(std::floor(scaled + 0.5 + 1e-9)), 0, 255);
}

QColor colorAt255(QColor color, int n) {
    color.setAlpha(std::clamp(n, 0, 255));
    return color;
}

QPainterPath arcPath(const QRectF& bounds, double start, double sweep) {
    QPainterPath path;
    if (!std::isfinite(start) || !std::isfinite(sweep) || !bounds.isValid()) return path;
    // Qt counts degrees anticlockwise on screen.
    path.arcMoveTo(bounds, -degrees(start));
    path.arcTo(bounds, -degrees(start), -degrees(sweep));
    return path;
}

void blurImage(QImage& image, double sigma) {
    if (!(sigma > 0) || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes each way make a close Gaussian (the box widths that
    // together have the variance σ²).
    constexpr int kPasses = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(1, lower);
    const int upper = lower + 2;
    const int atLower = int(std::lround((12 * sigma * sigma - kPasses * lower * lower - 4 * kPasses * lower - 3 * kPasses) /
                                        (-4.0 * lower - 4)));
    const int w = image.width(), h = image.height();
    // Straight on the pixels: reaching each through the image's and a list's
    // checked accessors cost more than the blur itself.
    quint32* const pixels = reinterpret_cast<quint32*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    std::vector<quint32> buffer(size_t(std::max(w, h)));
    quint32* const line = buffer.data();
    const auto pass = [&](int radius, bool rows) {
        const int count = rows ? h : w, length = rows ? w : h;
        const qsizetype step = rows ? 1 : stride;
        const int span = 2 * radius + 1;
        for (int n = 0; n < count; ++n) {
            quint32* const first = rows ? pixels + n * stride : pixels + n;
            for (int i = 0; i < length; ++i) line[i] = first[i * step];
            // Outside the image is transparent.
            int sum[4] = {0, 0, 0, 0};
            for (int i = 0; i <= std::min(radius, length - 1); ++i)
                for (int c = 0; c < 4; ++c) sum[c] += int((line[i] >> (8 * c)) & 0xFF);
            for (int i = 0; i < length; ++i) {
                quint32 out = 0;
                for (int c = 0; c < 4; ++c) out |= quint32((sum[c] + span / 2) / span) << (8 * c);
                first[i * step] = out;
                const int in = i + radius + 1, gone = i - radius;
                for (int c = 0; c < 4; ++c) {
                    if (in < length) sum[c] += int((line[in] >> (8 * c)) & 0xFF);
                    if (gone >= 0) sum[c] -= int((line[gone] >> (8 * c)) & 0xFF);
                }
            }
        }
    };
    for (int k = 0; k < kPasses; ++k) {
        const int radius = ((k < atLower ? lower : upper) - 1) / 2;
        if (radius <= 0) continue;
        pass(radius, true);
        pass(radius, false);
    }
}

namespace {

// Draws `path` with `pen` (a stroke) or `brush` (a fill) under a normal blur
// of sigma `sigma`. The shape goes into an image, is blurred there and drawn
// back; the images of the last shapes are kept, so a painter drawn again with
// the same inputs blurs nothing. A blur never needs more than three pixels
// per sigma, so a wide one is made at a coarser resolution than the device's
// and drawn back smoothly: a glow redrawn every frame stays cheap.
void drawBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, const QBrush& brush, double sigma) {
    const double s = std::max(0.0, finiteOr(sigma, 0));
    if (path.isEmpty()) return;
    painter.save();
    painter.setBrush(brush);
    painter.setPen(pen);
    if (s <= 0) {
        painter.drawPath(path);
        painter.restore();
        return;
    }
    const QTransform device = painter.deviceTransform();
    const double deviceScale = std::clamp(std::sqrt(std::abs(device.determinant())), 0.25, 4.0);
    constexpr double kPixelsPerSigma = 3;
    const double scale = std::min(deviceScale, kPixelsPerSigma / s);
    const double stroke = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2 + std::max(pen.miterLimit() * pen.widthF() / 2, 1.0);
    const double reach = stroke + 1 + 3 * s;
    const QRectF bounds = path.controlPointRect().adjusted(-reach, -reach, reach, reach);
    const QSize pixels(std::clamp(int(std::ceil(bounds.width() * scale)), 1, 4096),
                       std::clamp(int(std::ceil(bounds.height() * scale)), 1, 4096));
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        out << path << pen << brush << s << scale << pixels;
    }
    static QMutex lock;
    static QCache<QByteArray, QImage> images(16 * 1024 * 1024);
    QImage image;
    {
        QMutexLocker hold(&lock);
        if (const QImage* kept = images.object(key)) image = *kept;
    }
    if (image.isNull()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter into(&image);
        into.setRenderHint(QPainter::Antialiasing);
        into.scale(pixels.width() / bounds.width(), pixels.height() / bounds.height());
        into.translate(-bounds.topLeft());
        into.setBrush(brush);
        into.setPen(pen);
        into.drawPath(path);
        into.end();
        blurImage(image, s * scale);
        QMutexLocker hold(&lock);
        images.insert(key, new QImage(image), int(std::min<qsizetype>(image.sizeInBytes(), 16 * 1024 * 1024)));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bounds, image);
    painter.restore();
}

}  // namespace

void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, double sigma) {
    drawBlurred(painter, path, pen, Qt::NoBrush, sigma);
}

void fillBlurred(QPainter& painter, const QPainterPath& path, const QBrush& brush, double sigma) {
    drawBlurred(painter, path, Qt::NoPen, brush, sigma);
}

QConicalGradient sweepGradient(QPointF center, double start, double end, const QList<QColor>& colors,
                               double rotation) {
    // Qt's conical gradient runs anticlockwise from its angle: a clockwise
    // fraction f of the turn sits at position 1 − f.
    QConicalGradient gradient(center, -degrees(finiteOr(rotation, 0)));
    const double span = end - start;
    const auto at = [&](double f) {
        const double angle = f * kSweepTurn;
        return colorAlong(colors, std::abs(span) > 1e-12 ? (angle - start) / span : 0);
    };
    constexpr int kSteps = 72;
    gradient.setColorAt(1, at(0));
    for (int k = 1; k < kSteps; ++k) gradient.setColorAt(1 - double(k) / kSteps, at(double(k) / kSteps));
    gradient.setColorAt(0, at(1 - 1e-9));
    return gradient;
}

CountedPainter::CountedPainter(QQuickItem* parent) : ShownPainter(parent) { setAntialiasing(true); }

void CountedPainter::requestRepaint() {
    ++repaints_;
    update();
    emit repaintRequested();
}

}  // namespace quorvinel

#include "moc_painter_support.cpp"

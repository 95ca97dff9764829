#include "core/ui/soft_shadow.h"

#include "core/ui/painter_support.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quorvinel {
namespace {

double clean(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

std::atomic<int> renders{0};
std::atomic<int> mainThreadRenders{0};

// Image sides are kept to a sane range: a hostile or broken binding must not
// ask for a giant allocation.
constexpr int kMaxSide = 8192;

}  // namespace

double shadowSigmaForBlur(double blurRadius) {
    const double blur = clean(blurRadius);
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

SoftShadowPatch softShadowPatch(QSizeF size, double cornerRadius, double blurRadius, double dpr) {
    const double ratio = std::clamp(clean(dpr) > 0 ? dpr : 1.0, 0.25, 8.0);
    SoftShadowPatch patch;
    patch.sigma = shadowSigmaForBlur(std::round(clean(blurRadius))) * ratio;
    patch.pad = std::min(kMaxSide, int(std::ceil(3 * patch.sigma)));
    const int width = std::min(kMaxSide, int(std::lround(clean(size.width()) * ratio)));
    const int height = std::min(kMaxSide, int(std::lround(clean(size.height()) * ratio)));
    patch.radius = std::min(int(std::lround(clean(cornerRadius) * ratio)), std::min(width, height) / 2);
    // A border holds the blur outside the shape, the corner and the blur's
    // reach inside it; two flat pixels in the middle are stretched.
    const int border = patch.pad + patch.radius + patch.pad;
    const int least = 2 * (patch.radius + patch.pad) + 2;
    const auto axis = [&](int side, int& borderOut) {
        if (side <= least) return side;
        borderOut = border;
        return least;
    };
    patch.shape = QSize(axis(width, patch.borderX), axis(height, patch.borderY));
    return patch;
}

QImage renderSoftShadow(const SoftShadowPatch& patch, const QColor& color) {
    const QSize size = patch.imageSize();
    if (size.isEmpty() || patch.shape.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor solid = color;
        solid.setAlpha(255);
        painter.setBrush(solid);
        painter.drawRoundedRect(QRectF(patch.pad, patch.pad, patch.shape.width(), patch.shape.height()), patch.radius,
                                patch.radius);
    }
    blurImage(image, patch.sigma);
    return image;
}

QUrl softShadowImageUrl(const SoftShadowPatch& patch, const QColor& color) {
    QColor solid = color;
    solid.setAlpha(255);
    return QUrl(QStringLiteral("image://%1/%2x%3/%4/%5x%6/%7/%8/%9")
                    .arg(QLatin1String(SoftShadowImageProvider::kId))
                    .arg(patch.shape.width())
                    .arg(patch.shape.height())
                    .arg(patch.pad)
                    .arg(patch.borderX)
                    .arg(patch.borderY)
                    .arg(patch.radius)
                    .arg(std::lround(patch.sigma * 1000))
                    .arg(solid.name(QColor::HexRgb).mid(1)));
}

QImage SoftShadowImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    const QStringList parts = id.split(QLatin1Char('/'));
    const auto pair = [](const QString& text, bool& ok) {
        const QStringList sides = text.split(QLatin1Char('x'));
        bool a = false, b = false;
        const QSize out = sides.size() == 2 ? QSize(sides[0].toInt(&a), sides[1].toInt(&b)) : QSize();
        ok = ok && a && b;
        return out;
    };
    bool ok = parts.size() == 6;
    QImage image;
    if (ok) {
        SoftShadowPatch patch;
        patch.shape = pair(parts[0], ok);
        bool padOk = false, radiusOk = false, sigmaOk = false;
        patch.pad = parts[1].toInt(&padOk);
        pair(parts[2], ok);
        patch.radius = parts[3].toInt(&radiusOk);
        patch.sigma = parts[4].toInt(&sigmaOk) / 1000.0;
        const QColor color(QLatin1Char('#') + parts[5]);
        ok = ok && padOk && radiusOk && sigmaOk && color.isValid() && patch.pad >= 0 && patch.radius >= 0 &&
             patch.sigma >= 0 && patch.shape.width() > 0 && patch.shape.height() > 0 &&
             patch.imageSize().width() <= 3 * kMaxSide && patch.imageSize().height() <= 3 * kMaxSide;
        if (ok) {
            image = renderSoftShadow(patch, color);
            ++renders;
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++mainThreadRenders;
        }
    }
    if (size) *size = image.size();
    return image;
}

int SoftShadowImageProvider::renderCount() { return renders.load(); }
int SoftShadowImageProvider::mainThreadRenderCount() { return mainThreadRenders.load(); }

namespace {

void provideSoftShadows(QQmlEngine* engine) {
    const QString id = QString::fromLatin1(SoftShadowImageProvider::kId);
    if (engine && !engine->imageProvider(id)) engine->addImageProvider(id, new SoftShadowImageProvider);
}

}  // namespace

SoftShadowImages* SoftShadowImages::create(QQmlEngine* engine, QJSEngine*) {
    provideSoftShadows(engine);
    return new SoftShadowImages;
}

QVariantMap SoftShadowImages::patch(const QSizeF& size, double cornerRadius, double blurRadius, const QColor& color,
                                    double dpr) const {
    const double ratio = std::clamp(clean(dpr) > 0 ? dpr : 1.0, 0.25, 8.0);
    const SoftShadowPatch patch = softShadowPatch(size, cornerRadius, blurRadius, ratio);
    // Every engine asking gets the images, the app's and each test's.
    provideSoftShadows(qmlEngine(this));
    const bool empty = patch.shape.isEmpty();
    return {{QStringLiteral("source"), empty ? QUrl() : softShadowImageUrl(patch, color)},
            {QStringLiteral("pad"), patch.pad / ratio},
            {QStringLiteral("width"), clean(size.width()) * ratio + 2 * patch.pad},
            {QStringLiteral("height"), clean(size.height()) * ratio + 2 * patch.pad},
            {QStringLiteral("borderX"), patch.borderX},
            {QStringLiteral("borderY"), patch.borderY},
            {QStringLiteral("scale"), 1 / ratio}};
}

}  // namespace quorvinel

#include "moc_soft_shadow.cpp"

#pragma once

// A blurred drop shadow from a cached image: the shape, a rounded rectangle,
// blurred once per (corner radius, blur, colour, pixel ratio) at a size just
// big enough to hold its corners, and drawn by a nine-patch at any size. The
// shadow's opacity is the item's own, so animating it costs nothing.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// The blur's standard deviation for a blur radius, as the toolkit the
// shadows are described in converts it (radius × 0.57735 + 0.5).
double shadowSigmaForBlur(double blurRadius);

// How a shadow's image covers its shape, in image pixels.
struct SoftShadowPatch {
    QSize shape;       // the shape's size inside the image
    int pad = 0;       // how far the image reaches beyond the shape on each side (⌈3σ⌉)
    int borderX = 0;   // nine-patch borders; 0 on an axis drawn at the shape's own size
    int borderY = 0;
    int radius = 0;    // the shape's corner radius
    double sigma = 0;  // the blur's deviation
    QSize imageSize() const { return shape + QSize(2 * pad, 2 * pad); }
};

// The image for a shape of `size` (logical px) at pixel ratio `dpr`: on an
// axis where the shape is longer than its corners and the blur need, the
// image holds only those, and the nine-patch stretches its flat middle.
// Blur radii are taken to whole pixels so an animated blur reuses images.
SoftShadowPatch softShadowPatch(QSizeF size, double cornerRadius, double blurRadius, double dpr);

// The shape in `color` at full alpha, blurred.
QImage renderSoftShadow(const SoftShadowPatch& patch, const QColor& color);

// Images addressed as "image://softshadow/<w>x<h>/<pad>/<borderX>x<borderY>/<radius>/<sigma×1000>/<rrggbb>";
// the toolkit's pixmap cache shares each one among every shadow asking for it.
// They are blurred on the toolkit's image reader thread, never on the
// interface thread: a page showing new shadows would otherwise wait for each
// blur before its first frame.
class SoftShadowImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kId = "softshadow";
    SoftShadowImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    // The renders so far, and those made on the application's main thread,
    // for tests.
    static int renderCount();
    static int mainThreadRenderCount();
};

QUrl softShadowImageUrl(const SoftShadowPatch& patch, const QColor& color);

// For QML: where a shadow's image goes behind a shape of `size`, as
// {source, x, y, width, height, borderX, borderY, scale} (x, y, width, height
// in image pixels; the item is scaled by 1 / dpr).
class SoftShadowImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SoftShadowImages(QObject* parent = nullptr) : QObject(parent) {}
    static SoftShadowImages* create(QQmlEngine* engine, QJSEngine*);
    Q_INVOKABLE QVariantMap patch(const QSizeF& size, double cornerRadius, double blurRadius, const QColor& color,
                                  double dpr) const;
};

}  // namespace quorvinel

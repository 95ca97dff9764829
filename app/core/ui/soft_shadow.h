#pragma once

// A blurred drop shadow drawn without shaders: a stack of rounded
// rectangles, each grown or shrunk by its spread, whose opacities compose to
// the profile of a Gaussian blur across the shape's shorter side. Cheap, and
// the same under the software renderer as under OpenGL.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <vector>

namespace quorvinel {

struct SoftShadowLayer {
    double spread = 0;   // how far the layer reaches beyond the shape (negative: inside)
    double opacity = 0;  // the layer's own opacity, composed over the layers outside it
};

// The blur's standard deviation for a blur radius, as the toolkit the
// shadows are described in converts it (radius × 0.57735 + 0.5).
double shadowSigmaForBlur(double blurRadius);

// Outermost layer first. A blur of 0 (or NaN, negative) gives one layer of
// the full opacity; otherwise `count` layers (at least 2) from 2σ outside
// the shape to its centre line, composing to opacity × the blurred profile.
std::vector<SoftShadowLayer> softShadowLayers(double blurRadius, double opacity, double shorterSide, int count = 8);

// The opacity the layers compose to at `distance` beyond the shape's edge
// (negative: inside), for tests and probes.
double composedShadowOpacity(const std::vector<SoftShadowLayer>& layers, double distance);

// For QML: the layers of a shadow behind a shape of `size` with corner
// radius `cornerRadius`, moved by the offset, as [{x, y, width, height,
// radius, color}, …] (no box is negative).
class SoftShadowLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SoftShadowLayers(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QVariantList layers(double blurRadius, double opacity, const QSizeF& size, double cornerRadius,
                                    const QPointF& offset, const QColor& color) const;
};

}  // namespace quorvinel

#include "profile/views/chronicle_painters.h"

#include "profile/views/account_chronicle.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr double kGlowExtra = 5;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

}  // namespace

double chronicleDaysRingStroke(double width, double height) {
    const double side = std::min(width, height);
    if (!std::isfinite(side) || side <= 0) return 7;
    return std::max(7.0, 0.075 * side);
}

ChronicleDaysRingPainter::ChronicleDaysRingPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ChronicleDaysRingPainter::changed, this, [this] { update(); });
}

void ChronicleDaysRingPainter::paint(QPainter* painter) {
    if (painter) paintRing(*painter, width(), height(), progress_, accent_, dark_);
}

void ChronicleDaysRingPainter::paintRing(QPainter& painter, double width, double height, double progress,
                                         const QColor& accent, bool dark) {
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0)) return;
    const double stroke = chronicleDaysRingStroke(width, height);
    const double radius = std::min(width, height) / 2 - (stroke + kGlowExtra) / 2;
    if (!(radius > 0)) return;
    const QPointF centre(width / 2, height / 2);
    const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark ? withAlpha(Qt::white, 0.08) : withAlpha(Qt::black, 0.08), stroke));
    painter.drawEllipse(square);
    const double shown = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (shown > 0) {
        const int start = 90 * 16;
        const int span = -int(std::lround(shown * 360 * 16));
        // The glow: a wider, faint arc under the progress, softened by a
        // second, wider and fainter one.
        painter.setPen(QPen(withAlpha(accent, 0.08), stroke + kGlowExtra + 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(square, start, span);
        painter.setPen(QPen(withAlpha(accent, 0.16), stroke + kGlowExtra, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(square, start, span);
        // Qt's conical gradient runs anticlockwise from its angle: from the
        // top going clockwise is from 1 down to 0.
        QConicalGradient sweep(centre, 90);
        sweep.setColorAt(0, accent);
        sweep.setColorAt(1 - shown, QColor(QStringLiteral("#8B7DFF")));
        sweep.setColorAt(1, QColor(QStringLiteral("#8B7DFF")));
        painter.setPen(QPen(QBrush(sweep), stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(square, start, span);
    }
    painter.restore();
}

ChronicleSparklesPainter::ChronicleSparklesPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ChronicleSparklesPainter::changed, this, [this] { update(); });
}

void ChronicleSparklesPainter::paint(QPainter* painter) {
    if (painter) paintSparkles(*painter, qint64(userId_), width(), height(), accent_, dark_);
}

void ChronicleSparklesPainter::paintSparkles(QPainter& painter, qint64 userId, double width, double height,
                                             const QColor& accent, bool dark) {
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double opacity = dark ? 0.3 : 0.2;
    for (const ChronicleSparkle& dot : chronicleSparkles(userId, width, height)) {
        painter.setBrush(withAlpha(dot.accent ? accent : QColor(Qt::white), opacity));
        painter.drawEllipse(QPointF(dot.x, dot.y), dot.radius, dot.radius);
    }
    painter.restore();
}

}  // namespace quorvinel

#include "moc_chronicle_painters.cpp"

#pragma once

// The palette of a rank level: the 20 ladder rows, the colours built above
// level 20, the light theme's softening, and the emblem's halo measures.

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

struct RankStyle {
    Q_GADGET
    Q_PROPERTY(QColor gradientStart MEMBER gradientStart CONSTANT)
    Q_PROPERTY(QColor gradientEnd MEMBER gradientEnd CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor glow MEMBER glow CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(int icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString iconSource READ iconSource CONSTANT)

public:
    // Top-left to bottom-right.
    QColor gradientStart;
    QColor gradientEnd;
    QColor accent;
    QColor glow;
    QColor textColor;
    // The ladder row (1..20) whose icon the level shows.
    int icon = 1;

    // The row's outlined picture.
    QString iconSource() const;

    bool operator==(const RankStyle&) const = default;
};

// Levels below 1 count as 1; above 20 the colours are built from the hue
// 29 × (level − 1) and the icons repeat the ladder's.
RankStyle rankStyleFor(qint64 level, bool dark);

// Mixing towards white moves every 8-bit channel, alpha included, to
// round(c + (255 − c) × share).
QColor mixTowardsWhite(const QColor& color, double share);
// Saturation × factor (0..1), lightness + step (0..0.9) in HSL, then mixed
// towards white.
QColor softenRankColor(const QColor& color, double lightnessStep, double saturationFactor, double whiteShare);

// The emblem's halo for tier fraction t: extra diameter, strength and scale
// at rest, and the pulse's scale amplitude.
struct RankHaloMeasures {
    double extra = 0;
    double restStrength = 0;
    double restScale = 1;
    double pulseAmplitude = 0;
};
RankHaloMeasures rankHaloMeasures(double tierFraction, bool compact);
// The halo's strength and scale at pulse value v (0..1).
std::pair<double, double> rankHaloAt(const RankHaloMeasures& m, double v);
// The pulse period, none when it must not run: only the compact emblem
// pulses, and only while asked to, tickers are on and motion is allowed.
std::optional<std::chrono::milliseconds> rankEmblemPulse(bool animated, bool compact, bool tickersEnabled,
                                                         bool motionAllowed, double tierFraction);

// For QML.
class RankStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static RankStyles* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE quorvinel::RankStyle styleFor(double level, bool dark) const;
    Q_INVOKABLE QColor alpha(const QColor& color, double opacity) const;
    Q_INVOKABLE QVariantMap halo(double tierFraction, bool compact) const;
    Q_INVOKABLE QVariantMap haloAt(double tierFraction, bool compact, double v) const;
    // Milliseconds; 0 while the emblem stands still.
    Q_INVOKABLE int pulsePeriod(bool animated, bool compact, bool tickersEnabled, bool motionAllowed,
                                double tierFraction) const;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::RankStyle)

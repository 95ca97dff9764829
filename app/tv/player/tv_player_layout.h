#pragma once

// The TV player's geometry and small texts as pure functions: the control
// bar's width classes, labels and icon-only decision, the screen's compact
// flag and rail width, the next-episode panel's geometry, playback times and
// typed episode digits. QML draws what these return.

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <array>

namespace quorvinel::tv {

enum class TvControlBarClass { Wide, Compact, Narrow, Tiny };

struct TvControlBarMetrics {
    double minButtonWidth = 0;
    double iconOnlyWidth = 0;
    double gap = 0;
    double panelInset = 0;
};

// W ≥ 1180 wide, ≥ 920 compact, ≥ 560 narrow, else tiny (NaN too).
TvControlBarClass tvControlBarClassFor(double width);
TvControlBarMetrics tvControlBarMetrics(TvControlBarClass cls);
inline bool isCompactBarClass(TvControlBarClass cls) { return cls != TvControlBarClass::Wide; }
inline bool isNarrowBarClass(TvControlBarClass cls) {
    return cls == TvControlBarClass::Narrow || cls == TvControlBarClass::Tiny;
}

struct TvControlBarInputs {
    bool playing = false;
    bool hasNext = false;
    bool qualityEnabled = false;
    QString qualityLabel;
    bool fullscreen = false;
};

// The seven labels, in button order, translated where the bar translates.
std::array<QString, 7> tvControlBarLabels(TvControlBarClass cls, const TvControlBarInputs& inputs);
// The label style of the bar's buttons.
QFont tvControlBarLabelFont(TvControlBarClass cls);
// 2 × inset + icon + gap + label width + 4, at least the class's minimum.
double tvControlButtonWidth(double labelWidth, TvControlBarClass cls);
// The bar shows icons only when the seven labelled buttons and six gaps do
// not fit within W − 2 × panel inset.
bool tvControlBarIconsOnly(const std::array<double, 7>& buttonWidths, TvControlBarClass cls, double width);
// The position clamped to 0..duration over the duration; 0 without one.
double tvControlBarProgress(qint64 positionMs, qint64 durationMs);

// Narrower than 1000 or lower than 560 (NaN counts as compact).
bool isCompactPlayerLayout(double width, double height);
double railWidthFor(double width, double height, bool compact);
// "mm:ss" below an hour, else "hh:mm:ss".
QString formatTvPlaybackTime(qint64 ms);
// Every non-digit removed, cut to 5.
QString episodeNumberDigits(const QString& text);

enum class TvCountdownPanelClass { Tiny, Small, Large };

struct TvCountdownPanelGeometry {
    TvCountdownPanelClass cls = TvCountdownPanelClass::Tiny;
    double marginX = 0;
    double marginY = 0;
    double panelWidth = 0;
    double inset = 0;
    double contentWidth = 0;
    bool stacked = false;
    bool compactButtons = false;
    double columnWidth = 0;
    double columnGap = 0;
    double ringSize = 0;
    double buttonHeight = 0;
    double buttonGap = 0;
    double radius = 0;
};

TvCountdownPanelGeometry tvCountdownPanelGeometry(double width, double height);

// The functions above for QML.
class TvPlayerLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // class ("wide", "compact", "narrow", "tiny"), minButtonWidth,
    // iconOnlyWidth, gap, inset, compact, narrow, iconsOnly, labels.
    Q_INVOKABLE QVariantMap controlBar(double width, bool playing, bool hasNext, bool qualityEnabled,
                                       const QString& qualityLabel, bool fullscreen) const;
    Q_INVOKABLE double progress(double positionMs, double durationMs) const;
    Q_INVOKABLE QString time(double ms) const { return formatTvPlaybackTime(qint64(ms)); }
    Q_INVOKABLE bool compactLayout(double width, double height) const { return isCompactPlayerLayout(width, height); }
    Q_INVOKABLE double railWidth(double width, double height) const {
        return railWidthFor(width, height, isCompactPlayerLayout(width, height));
    }
    Q_INVOKABLE QVariantMap countdownPanel(double width, double height) const;
};

// _measureButtonWidth: the labelled width of one button in the bar's font.
double measureTvControlButtonWidth(const QString& label, TvControlBarClass cls);

}  // namespace quorvinel::tv

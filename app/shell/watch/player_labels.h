#pragma once

// The internal player's short labels: the quality badge, the speed and the
// times, the same wherever the overlay, the cards and the sheet show them.

#include <QColor>
#include <QString>

#include <chrono>

namespace quorvinel::watch {

struct QualityBadge {
    QString text;
    QColor bright;  // the pill's fill
    QColor dark;    // the selected row of the settings sheet
    bool operator==(const QualityBadge&) const = default;

    static QualityBadge autoBadge();
    static QualityBadge fullHd();
    static QualityBadge hd();
    static QualityBadge sd();
};

// The first resolution the lower-cased label names (no word boundaries, so
// "7200" gives 720); 0 for none.
int qualityResolutionOf(const QString& label);
// The auto rule first, then FHD, HD (720 and up), SD; AUTO otherwise.
QualityBadge qualityBadgeFor(const QString& label);
// The default quality setting as a label: "1080p", "720p", "480p", "360p",
// else the translated "Авто".
QString defaultQualityLabel();
// The stored default quality a menu label stands for: "1080", "720", "480",
// "360" in that order of tests, else "auto".
QString defaultQualityForLabel(const QString& label);

// A speed on the 0.05 grid from 0.25, within 0.25..3.0 (2.37 gives 2.35);
// not finite: 1.0.
double normalizePlaybackRate(double rate);
// "1x", "1.25x", "1.5x", "3x".
QString formatPlaybackSpeed(double rate);
// "00:00", "05:07", "59:59", "01:00:00", "100:00:00"; negative as zero.
QString formatPlaybackTime(std::chrono::microseconds duration);

}  // namespace quorvinel::watch

#include "shell/watch/player_labels.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel::watch {

namespace {

constexpr double kRateStep = 0.05;
constexpr double kMinRate = 0.25;
constexpr double kMaxRate = 3.0;

}  // namespace

QualityBadge QualityBadge::autoBadge() { return {QStringLiteral("AUTO"), QColor(0x2E, 0xCC, 0x71), QColor(0x15, 0x3D, 0x25)}; }
QualityBadge QualityBadge::fullHd() { return {QStringLiteral("FHD"), QColor(0x9B, 0x7B, 0xFF), QColor(0x21, 0x15, 0x3F)}; }
QualityBadge QualityBadge::hd() { return {QStringLiteral("HD"), QColor(0xFF, 0x4D, 0x5A), QColor(0x3C, 0x15, 0x1B)}; }
QualityBadge QualityBadge::sd() { return {QStringLiteral("SD"), QColor(0x4A, 0x90, 0xFF), QColor(0x12, 0x23, 0x3D)}; }

int qualityResolutionOf(const QString& label) {
    static const QRegularExpression resolution(QStringLiteral("(2160|1440|1080|900|720|576|540|480|360|240|144)"));
    const QRegularExpressionMatch match = resolution.match(label.toLower());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QualityBadge qualityBadgeFor(const QString& label) {
    const QString q = label.trimmed();
    const QString r = q.toLower();
    const int a = qualityResolutionOf(q);
    if (r.contains(u"авто") || r.contains(u"auto")) return QualityBadge::autoBadge();
    if (a == 1080 || r.contains(u"1080") || r.contains(u"fhd") || r.contains(u"fullhd") || r.contains(u"full hd")) {
        return QualityBadge::fullHd();
    }
    if (a >= 720 || r.contains(u"hd")) return QualityBadge::hd();
    if (a > 0 || r.contains(u"sd")) return QualityBadge::sd();
    return QualityBadge::autoBadge();
}

QString defaultQualityLabel() {
    const QString value = AppSettings::instance().defaultQuality();
    if (value == u"1080" || value == u"720" || value == u"480" || value == u"360") return value + u'p';
    return translateText(QStringLiteral("Авто"));
}

double normalizePlaybackRate(double rate) {
    if (!std::isfinite(rate)) return 1.0;
    // std::round rounds halves away from zero.
    const double steps = std::round((rate - kMinRate) / kRateStep);
    const double snapped = steps * kRateStep + kMinRate;
    // Two decimals, so 1.25 compares equal to 1.25 and not 1.2500000000000002.
    return std::clamp(std::round(snapped * 100.0) / 100.0, kMinRate, kMaxRate);
}

QString formatPlaybackSpeed(double rate) {
    QString text = QString::number(normalizePlaybackRate(rate), 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text + u'x';
}

QString formatPlaybackTime(std::chrono::microseconds duration) {
    const qint64 s = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    if (s == 0) return QStringLiteral("00:00");
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 seconds = s % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours < 1) return two(minutes) + u':' + two(seconds);
    return two(hours) + u':' + two(minutes) + u':' + two(seconds);
}

QString defaultQualityForLabel(const QString& label) {
    const QString lower = label.toLower();
    for (const char* height : {"1080", "720", "480", "360"}) {
        if (lower.contains(QLatin1String(height))) return QString::fromLatin1(height);
    }
    return QStringLiteral("auto");
}

}  // namespace quorvinel::watch

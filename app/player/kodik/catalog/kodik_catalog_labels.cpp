#include "player/kodik/catalog/kodik_catalog_labels.h"

#include <algorithm>

namespace quorvinel {

QString episodeRangeLabel(const KodikTranslation& translation) {
    constexpr qint64 kMax = 10'000;
    qint64 last = std::max(translation.lastEpisode, translation.episodeCount);
    qint64 smallest = 0;
    int numbered = 0;
    for (const KodikSeason& season : translation.seasons) {
        for (const KodikEpisode& entry : season.episodes) {
            last = std::max(last, entry.end());
            if (entry.number >= 1) {
                smallest = numbered == 0 ? entry.number : std::min(smallest, entry.number);
                ++numbered;
            }
        }
    }
    last = std::clamp<qint64>(last, 0, kMax);
    const qint64 firstEpisode = std::clamp<qint64>(translation.firstEpisode, 0, kMax);
    qint64 first = 0;
    if (numbered >= 2) {
        first = smallest;
    } else if (firstEpisode > 0) {
        first = firstEpisode == last && last > 1 && translation.episodeCount > 1 ? 1 : firstEpisode;
    } else if (numbered == 0) {
        first = last > 0 ? 1 : 0;
    } else {
        // One entry: a lone last entry of several stands for the whole range.
        const bool whole = smallest < last || (smallest == last && last > 1 && translation.episodeCount > 1);
        first = whole ? 1 : smallest;
    }
    if (last < 1) return QStringLiteral("0");
    if (first < 1 || first >= last) return QString::number(last);
    return QString::number(first) + u'-' + QString::number(last);
}

QString formatProgressTime(qint64 seconds) {
    const qint64 total = std::clamp<qint64>(seconds, 0, 86'400);
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const QString secondsText = QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0) return QString::number(minutes) + u':' + secondsText;
    return QString::number(hours) + u':' + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + u':' +
           secondsText;
}

}  // namespace quorvinel

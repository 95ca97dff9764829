#include "shell/home/offline_library_rules.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace quorvinel::home {

qint64 latestDownloadMs(const DownloadedAnimeGroup& group) {
    qint64 latest = 0;
    for (const DownloadedEpisodeEntry& entry : group.episodes) latest = std::max(latest, entry.downloadedAtMs);
    return latest;
}

QList<DownloadedAnimeGroup> sortedOfflineGroups(QList<DownloadedAnimeGroup> groups) {
    std::stable_sort(groups.begin(), groups.end(), [](const DownloadedAnimeGroup& a, const DownloadedAnimeGroup& b) {
        const qint64 ta = latestDownloadMs(a);
        const qint64 tb = latestDownloadMs(b);
        if (ta != tb) return ta > tb;
        return a.title.toLower() < b.title.toLower();
    });
    return groups;
}

int libraryPageCount(qsizetype titles) { return titles <= 0 ? 0 : int((titles - 1) / kLibraryPageSize + 1); }

int currentLibraryPage(qsizetype titles, int pageIndex) {
    const int pages = libraryPageCount(titles);
    if (pages < 1) return 0;
    return std::clamp(pageIndex, 0, pages - 1);
}

QList<QList<DownloadedAnimeGroup>> splitLibraryPages(const QList<DownloadedAnimeGroup>& titles) {
    QList<QList<DownloadedAnimeGroup>> pages;
    for (qsizetype i = 0; i < titles.size(); i += kLibraryPageSize) pages << titles.mid(i, kLibraryPageSize);
    return pages;
}

QString formatDownloadedAgo(qint64 downloadedAtMs, const QDateTime& now) {
    if (downloadedAtMs < 1) return translateKeyedText(QStringLiteral("recently"));
    const QDateTime moment = now.timeSpec() == Qt::TimeZone
                                 ? QDateTime::fromMSecsSinceEpoch(downloadedAtMs, now.timeZone())
                                 : QDateTime::fromMSecsSinceEpoch(downloadedAtMs).toLocalTime();
    const QString time = moment.time().toString(QStringLiteral("HH:mm"));
    // Calendar days, not a length of time: a day of a clock change lasts 23
    // or 25 hours.
    const qint64 days = moment.date().daysTo(now.date());
    if (days < 1) return translateKeyedText(QStringLiteral("today_at")) + u' ' + time;
    if (days == 1) return translateKeyedText(QStringLiteral("yesterday_at")) + u' ' + time;
    if (days <= 6) return QString::number(days) + u' ' + translateKeyedText(QStringLiteral("days_ago"));
    const QDate date = moment.date();
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year());
}

QString formatDownloadedAgo(qint64 downloadedAtMs) { return formatDownloadedAgo(downloadedAtMs, clock::localNow()); }

QString foldOfflineSearchText(const QString& text) {
    QString folded = text.toLower();
    folded.replace(u'ё', u'е');
    return folded.trimmed();
}

QList<DownloadedAnimeGroup> filterOfflineGroups(const QList<DownloadedAnimeGroup>& titles, const QString& query) {
    const QString folded = foldOfflineSearchText(query);
    if (folded.isEmpty()) return titles;
    QList<DownloadedAnimeGroup> out;
    for (const DownloadedAnimeGroup& group : titles) {
        if (foldOfflineSearchText(group.title).contains(folded) || QString::number(group.animeId).contains(folded)) {
            out << group;
        }
    }
    return out;
}

QList<OfflineEpisodeProgress> offlineContinueEntries(const QList<OfflineEpisodeProgress>& progress,
                                                     const QList<DownloadedAnimeGroup>& titles) {
    QSet<QString> downloaded;
    for (const DownloadedAnimeGroup& group : titles) {
        for (const DownloadedEpisodeEntry& entry : group.episodes) {
            downloaded.insert(offlineEpisodeKey(group.animeId, entry.episodeIndex));
        }
    }
    QList<OfflineEpisodeProgress> out;
    for (const OfflineEpisodeProgress& entry : progress) {
        if (downloaded.contains(entry.key())) out << entry;
    }
    return out;
}

double offlineProgressFraction(const OfflineEpisodeProgress& entry) {
    if (entry.durationSeconds < 1) return 0;
    return std::clamp(double(entry.positionSeconds) / double(entry.durationSeconds), 0.0, 1.0);
}

int offlineProgressPercent(const OfflineEpisodeProgress& entry) {
    return std::clamp(int(offlineProgressFraction(entry) * 100), 0, 100);
}

QString formatOfflinePosition(qint64 seconds) {
    if (seconds < 1) return QStringLiteral("0:00");
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 - h * 60;
    const qint64 s = seconds - (seconds / 60) * 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QChar(u'0'));
    if (h < 1) return QString::number(m) + u':' + ss;
    return QString::number(h) + u':' + QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')) + u':' + ss;
}

}  // namespace quorvinel::home

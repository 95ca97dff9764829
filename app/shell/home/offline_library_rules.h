#pragma once

// The offline library page's plain rules: the title order and pages, the
// relative download time, the library search, the continue-watching entries
// and the position text. The home screen's state shows them.

#include "core/downloads/offline_records.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace quorvinel::home {

inline constexpr int kLibraryPageSize = 4;
inline constexpr int kOfflineContinueLimit = 10;

// The largest completion time of the title's episodes; 0 when none is set.
qint64 latestDownloadMs(const DownloadedAnimeGroup& group);
// Newest download first, then by the lower-cased title.
QList<DownloadedAnimeGroup> sortedOfflineGroups(QList<DownloadedAnimeGroup> groups);

// 0 without titles, else (titles − 1) ÷ 4 + 1.
int libraryPageCount(qsizetype titles);
// `pageIndex` clamped to the pages there are; 0 without pages.
int currentLibraryPage(qsizetype titles, int pageIndex);
// Consecutive pages of 4 in the given order.
QList<QList<DownloadedAnimeGroup>> splitLibraryPages(const QList<DownloadedAnimeGroup>& titles);

// "Недавно" for 0 and less; today (and the future) and yesterday with the
// time; 2 to 6 calendar days as a count; older as dd.MM.yyyy. Days are
// counted between local calendar dates, so a 23 h or 25 h day still counts
// as one.
QString formatDownloadedAgo(qint64 downloadedAtMs, const QDateTime& now);
QString formatDownloadedAgo(qint64 downloadedAtMs);

// Lower case, "ё" as "е", trimmed.
QString foldOfflineSearchText(const QString& text);
// The titles whose folded title or id digits contain the folded query, in
// their order; all of them for an empty query.
QList<DownloadedAnimeGroup> filterOfflineGroups(const QList<DownloadedAnimeGroup>& titles, const QString& query);

// The progress entries, in their order, whose episode is still downloaded
// in one of `titles`.
QList<OfflineEpisodeProgress> offlineContinueEntries(const QList<OfflineEpisodeProgress>& progress,
                                                     const QList<DownloadedAnimeGroup>& titles);
// position ÷ duration in 0..1; 0 for a duration below 1 s.
double offlineProgressFraction(const OfflineEpisodeProgress& entry);
int offlineProgressPercent(const OfflineEpisodeProgress& entry);
// "0:00", "1:01", "1:02:05".
QString formatOfflinePosition(qint64 seconds);

}  // namespace quorvinel::home

#pragma once

// What the reply cache needs of the offline library: whether a title has
// downloaded episodes, and the stored title records. The download service
// owns the registry; these readers never fail.

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <chrono>

namespace quorvinel {

class OfflineDownloadStore {
public:
    static inline const QString kEntriesKey = QStringLiteral("downloaded_episode_entries_v1");
    // A parsed registry is reused this long while its stored text is unchanged.
    static constexpr std::chrono::seconds kParseReuse{45};

    // The registry's entry objects in stored order; a missing, blank or
    // malformed value gives the empty list.
    static Task<QList<Json>> loadDownloadedEpisodes();
    // False for ids below 1; else whether an entry has this "anime_id".
    static Task<bool> hasDownloadedEpisodes(qint64 animeId);

    // Remembers the registry text last parsed, its entries and when.
    static void _rememberEntries(const QString& text, const QList<Json>& entries);
    static void resetForTesting();
};

class OfflineTitleStore {
public:
    static inline const QString kKey = QStringLiteral("downloaded_anime_metadata_v1");

    // Title id's decimal text → title map; entries with a blank key or a
    // value that is no map are skipped; anything unreadable gives an empty map.
    static Task<QMap<QString, Json>> load();
    // An empty map removes the key.
    static Task<void> save(QMap<QString, Json> titles);
};

}  // namespace quorvinel

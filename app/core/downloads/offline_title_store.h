#pragma once

// The stored title records of titles with downloads: one JSON object under
// "downloaded_anime_metadata_v1" mapping a title id's decimal text to the
// title's map form. The store does not look inside the records.

#include "core/async/task.h"
#include "core/json.h"

#include <QMap>
#include <QString>

namespace quorvinel {

class AnimeDetails;

class OfflineTitleStore {
public:
    static inline const QString kKey = QStringLiteral("downloaded_anime_metadata_v1");

    // Entries with a blank name or a value that is no map are skipped;
    // anything unreadable gives the empty map.
    static Task<QMap<QString, Json>> load();
    // Inner form: an empty map removes the key.
    static Task<void> save(QMap<QString, Json> titles);

    // Writes the title's map form under its id (positive ids only), queued
    // on the registry write chain.
    static Task<void> put(const AnimeDetails& title);
    // put, only for a title with downloaded episodes.
    static Task<void> putIfDownloaded(AnimeDetails title);
    // The same for code already running in a chain step.
    static Task<void> putInChain(qint64 id, Json record);
};

}  // namespace quorvinel

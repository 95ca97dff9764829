#pragma once

// What the media cache manager asks of its metadata repository.

#include "core/async/task.h"
#include "core/media_cache/media_cache_record.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

class MediaCacheRepository {
public:
    virtual ~MediaCacheRepository() = default;

    // Loads the records once; later calls give the same answer.
    virtual Task<bool> open() = 0;
    virtual std::optional<MediaCacheRecord> get(const QString& key) const = 0;
    // Inserts a record without an id, else updates; gives the stored record.
    virtual MediaCacheRecord updateOrInsert(MediaCacheRecord record) = 0;
    virtual MediaCacheRecord insert(MediaCacheRecord record) = 0;
    virtual int update(MediaCacheRecord record) = 0;
    virtual int remove(qint64 id) = 0;
    virtual int removeAll(const QList<qint64>& ids) = 0;
    virtual QList<MediaCacheRecord> getObjectsOverCapacity(int capacity) const = 0;
    virtual QList<MediaCacheRecord> getOldObjects(std::chrono::milliseconds maxAge) const = 0;
    virtual Task<void> clearAll() = 0;
};

}  // namespace quorvinel

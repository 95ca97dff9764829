#pragma once

#include "core/media_cache/media_cache_repository.h"

#include <memory>

namespace quorvinel {

// The repository the media cache manager is given: everything goes to the
// inner repository except the two eviction queries, which answer nothing, so
// files leave the cache only through the user's clean-up.
class NonEvictingCacheRepository final : public MediaCacheRepository {
public:
    explicit NonEvictingCacheRepository(std::shared_ptr<MediaCacheRepository> inner) : inner_(std::move(inner)) {}

    Task<bool> open() override { return inner_->open(); }
    std::optional<MediaCacheRecord> get(const QString& key) const override { return inner_->get(key); }
    MediaCacheRecord updateOrInsert(MediaCacheRecord record) override { return inner_->updateOrInsert(std::move(record)); }
    MediaCacheRecord insert(MediaCacheRecord record) override { return inner_->insert(std::move(record)); }
    int update(MediaCacheRecord record) override { return inner_->update(std::move(record)); }
    int remove(qint64 id) override { return inner_->remove(id); }
    int removeAll(const QList<qint64>& ids) override { return inner_->removeAll(ids); }
    QList<MediaCacheRecord> getObjectsOverCapacity(int) const override { return {}; }
    QList<MediaCacheRecord> getOldObjects(std::chrono::milliseconds) const override { return {}; }
    Task<void> clearAll() override { return inner_->clearAll(); }

private:
    std::shared_ptr<MediaCacheRepository> inner_;
};

}  // namespace quorvinel

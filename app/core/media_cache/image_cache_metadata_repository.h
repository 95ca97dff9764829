#pragma once

// The media cache's metadata: a JSON list in the application data folder,
// read, decoded and encoded on a worker, saved at most once per quiet period
// on one write chain, with ".tmp" and ".bak" companions so that a crash at
// any point leaves a readable copy.

#include "core/async/clock.h"
#include "core/media_cache/media_cache_repository.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QMap>

#include <exception>
#include <functional>
#include <memory>

namespace quorvinel {

struct ImageCacheMetadataOptions {
    std::function<QString()> applicationSupport;  // default: QStandardPaths::AppDataLocation
    std::chrono::milliseconds quietPeriod{3000};
    // Writes and flushes a whole file; runs on a worker. Default: the disk.
    std::function<bool(const QString& path, const QByteArray& bytes)> writeFile;
    // Where read and write failures go; default: the app log.
    std::function<void(std::exception_ptr, const QString& context)> reportFailure;
};

class ImageCacheMetadataRepository final : public MediaCacheRepository {
public:
    explicit ImageCacheMetadataRepository(ImageCacheMetadataOptions options = {});
    ~ImageCacheMetadataRepository() override;

    Task<bool> open() override;
    std::optional<MediaCacheRecord> get(const QString& key) const override;
    MediaCacheRecord updateOrInsert(MediaCacheRecord record) override;
    MediaCacheRecord insert(MediaCacheRecord record) override;
    int update(MediaCacheRecord record) override;
    int remove(qint64 id) override;
    int removeAll(const QList<qint64>& ids) override;
    QList<MediaCacheRecord> getObjectsOverCapacity(int capacity) const override;
    QList<MediaCacheRecord> getOldObjects(std::chrono::milliseconds maxAge) const override;
    Task<void> clearAll() override;

    // Writes a pending save at once, on this thread (at quit, when the event
    // loop will not run the timer or the chain again).
    void flushPendingSave();
    // Completes once every write scheduled so far has ended.
    Task<void> whenWritesIdle();

    QString metadataPath() const;
    int openCalls() const { return openCalls_; }
    int recordCount() const { return int(byKey_.size()); }
    qint64 lastId() const { return lastId_; }
    // Writes that reached the disk step (for tests of the coalescing).
    int writesStarted() const { return *writesStarted_; }
    bool hasPendingSave() const { return saveTimer_ != 0; }

private:
    Task<void> load();
    void loadList(const Json& list);
    void replace(const MediaCacheRecord& record);
    MediaCacheRecord store(MediaCacheRecord record);
    void scheduleSave();
    void cancelSaveTimer();
    Json snapshot() const;
    Task<void> chainWrite(Task<void> previous, Json list, quint64 sequence);
    Task<void> chainDelete(Task<void> previous, quint64 sequence);

    ImageCacheMetadataOptions options_;
    QHash<QString, MediaCacheRecord> byKey_;
    QMap<qint64, MediaCacheRecord> byId_;
    qint64 lastId_ = 0;
    mutable QString metadataPath_;
    std::optional<Task<void>> open_;
    int openCalls_ = 0;
    Clock* timerClock_ = nullptr;
    Clock::TimerId saveTimer_ = 0;
    Task<void> writeChain_ = Task<void>::ready();
    QFuture<QString> diskWrite_;  // the write on a worker, if any
    quint64 changeSequence_ = 0;
    std::shared_ptr<quint64> writtenSequence_ = std::make_shared<quint64>(0);
    std::shared_ptr<int> writesStarted_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Decodes metadata text into its list; FormatException when it is no JSON
// or not a list ("Image cache metadata must be a list.").
Json decodeImageCacheMetadata(const QByteArray& text);

}  // namespace quorvinel

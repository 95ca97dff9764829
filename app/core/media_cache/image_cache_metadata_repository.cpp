#include "core/media_cache/image_cache_metadata_repository.h"

#include "core/async/waiting_work.h"
#include "core/log/app_log_service.h"
#include "core/media_cache/media_cache_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvinel {
namespace {

const QString kReadContext = QStringLiteral("while reading image cache metadata");
const QString kWriteContext = QStringLiteral("ImageCacheMetadataRepository.save");

bool removeIfPresent(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

bool writeFileFlushed(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) return false;
#ifndef _WIN32
    // The rename that follows must never see a file whose data is still in flight.
    if (::fsync(file.handle()) != 0) return false;
#endif
    file.close();
    return file.error() == QFileDevice::NoError;
}

std::optional<QByteArray> readAllOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

struct DecodeOutcome {
    QByteArray text;
    Json value;
    std::exception_ptr error;
};

// Reads and decodes one metadata file; runs on a worker.
DecodeOutcome readAndDecodeOnWorker(const QString& path) {
    DecodeOutcome outcome;
    try {
        std::optional<QByteArray> text = readAllOf(path);
        if (!text) throw FormatException(QStringLiteral("Could not read ") + path);
        outcome.text = std::move(*text);
        outcome.value = decodeImageCacheMetadata(outcome.text);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    return outcome;
}

// Encodes the list and replaces the file by way of its companions; the error
// text, or empty on success. Touches nothing but the files.
QString writeSafely(const QString& path, const Json& list,
                    const std::function<bool(const QString&, const QByteArray&)>& writeFile) {
    const QByteArray text = dumpJsonBytes(list);
    const QString tmp = path + QStringLiteral(".tmp");
    const QString bak = path + QStringLiteral(".bak");
    const QString bakTmp = path + QStringLiteral(".bak.tmp");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFile(tmp, text)) {
        removeIfPresent(tmp);
        return QStringLiteral("could not write ") + tmp;
    }
    if (QFileInfo::exists(path)) {
        // Only a file that decodes may become the backup.
        bool backedUp = false;
        if (const std::optional<QByteArray> old = readAllOf(path)) {
            try {
                decodeImageCacheMetadata(*old);
                backedUp = writeFile(bakTmp, *old) && removeIfPresent(bak) && QFile::rename(bakTmp, bak);
            } catch (...) {
            }
        }
        if (!backedUp) removeIfPresent(bakTmp);
    }
    if (!removeIfPresent(path)) return QStringLiteral("could not replace ") + path;
    if (!QFile::rename(tmp, path)) return QStringLiteral("could not rename ") + tmp;
    return {};
}

}  // namespace

Json decodeImageCacheMetadata(const QByteArray& text) {
    Json value = parseJson(text);
    if (!value.is_array()) throw FormatException(QStringLiteral("Image cache metadata must be a list."));
    return value;
}

ImageCacheMetadataRepository::ImageCacheMetadataRepository(ImageCacheMetadataOptions options)
    : options_(std::move(options)) {
    if (!options_.applicationSupport) {
        options_.applicationSupport = [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); };
    }
    if (!options_.writeFile) options_.writeFile = writeFileFlushed;
    if (!options_.reportFailure) {
        options_.reportFailure = [](std::exception_ptr error, const QString& context) {
            reportError(error, QString(), context);
        };
    }
}

ImageCacheMetadataRepository::~ImageCacheMetadataRepository() {
    *alive_ = false;
    cancelSaveTimer();
}

QString ImageCacheMetadataRepository::metadataPath() const {
    // Found once and kept.
    if (metadataPath_.isEmpty()) {
        metadataPath_ = QDir(options_.applicationSupport()).filePath(QLatin1String("quorvinel_images_v2.json"));
    }
    return metadataPath_;
}

Task<bool> ImageCacheMetadataRepository::open() {
    ++openCalls_;
    if (!open_) open_ = load();
    co_await *open_;
    co_return true;
}

Task<void> ImageCacheMetadataRepository::load() {
    std::shared_ptr<bool> alive = alive_;
    byKey_.clear();
    byId_.clear();
    lastId_ = 0;
    const QString path = metadataPath();
    std::exception_ptr failure;
    for (const QString& candidate : {path, path + QStringLiteral(".tmp"), path + QStringLiteral(".bak")}) {
        if (!QFileInfo::exists(candidate)) continue;
        try {
            QFuture<DecodeOutcome> decoding = QtConcurrent::run(readAndDecodeOnWorker, candidate);
            DecodeOutcome outcome = co_await decoding;
            if (!*alive) co_return;
            if (outcome.error) std::rethrow_exception(outcome.error);
            loadList(outcome.value);
            if (candidate.endsWith(QStringLiteral(".tmp"))) {
                removeIfPresent(path);
                QFile::rename(candidate, path);
            } else if (candidate.endsWith(QStringLiteral(".bak"))) {
                // The backup stays; its copy goes through ".tmp" into place.
                const QString tmp = path + QStringLiteral(".tmp");
                if (options_.writeFile(tmp, outcome.text)) {
                    removeIfPresent(path);
                    QFile::rename(tmp, path);
                }
            }
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) options_.reportFailure(failure, kReadContext);
}

void ImageCacheMetadataRepository::loadList(const Json& list) {
    byKey_.clear();
    byId_.clear();
    lastId_ = 0;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        std::optional<MediaCacheRecord> record = MediaCacheRecord::fromJson(element);
        if (!record || !record->id) continue;
        replace(*record);
        lastId_ = std::max(lastId_, *record->id);
    }
}

void ImageCacheMetadataRepository::replace(const MediaCacheRecord& record) {
    const qint64 id = *record.id;
    if (auto it = byKey_.find(record.key); it != byKey_.end() && it->id != record.id) byId_.remove(*it->id);
    if (auto it = byId_.find(id); it != byId_.end() && it->key != record.key) byKey_.remove(it->key);
    byKey_.insert(record.key, record);
    byId_.insert(id, record);
}

std::optional<MediaCacheRecord> ImageCacheMetadataRepository::get(const QString& key) const {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return std::nullopt;
    return *it;
}

MediaCacheRecord ImageCacheMetadataRepository::store(MediaCacheRecord record) {
    record.touchedMs = clock::nowMs();
    std::optional<MediaCacheRecord> stored = MediaCacheRecord::fromJson(record.toJson());
    if (!stored || !stored->id) throw FormatException(QStringLiteral("Malformed media cache record for ") + record.key);
    replace(*stored);
    scheduleSave();
    return *stored;
}

MediaCacheRecord ImageCacheMetadataRepository::updateOrInsert(MediaCacheRecord record) {
    if (!record.id) return insert(std::move(record));
    update(record);
    return *get(record.key);
}

MediaCacheRecord ImageCacheMetadataRepository::insert(MediaCacheRecord record) {
    if (record.id) throw PreconditionError(QStringLiteral("Inserted objects shouldn't have an existing id."));
    record.id = lastId_ + 1;
    MediaCacheRecord stored = store(std::move(record));
    lastId_ = std::max(lastId_, *stored.id);
    return stored;
}

int ImageCacheMetadataRepository::update(MediaCacheRecord record) {
    if (!record.id) throw PreconditionError(QStringLiteral("Updated objects should have an existing id."));
    const MediaCacheRecord stored = store(std::move(record));
    lastId_ = std::max(lastId_, *stored.id);
    return 1;
}

int ImageCacheMetadataRepository::remove(qint64 id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return 0;
    byKey_.remove(it->key);
    byId_.erase(it);
    scheduleSave();
    return 1;
}

int ImageCacheMetadataRepository::removeAll(const QList<qint64>& ids) {
    int removed = 0;
    for (qint64 id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        byKey_.remove(it->key);
        byId_.erase(it);
        ++removed;
    }
    if (removed > 0) scheduleSave();
    return removed;
}

QList<MediaCacheRecord> ImageCacheMetadataRepository::getObjectsOverCapacity(int capacity) const {
    if (byKey_.size() <= capacity) return {};
    QList<MediaCacheRecord> all = byKey_.values();
    std::stable_sort(all.begin(), all.end(),
                     [](const MediaCacheRecord& a, const MediaCacheRecord& b) { return a.touchedMs < b.touchedMs; });
    return all.mid(0, all.size() - capacity);
}

QList<MediaCacheRecord> ImageCacheMetadataRepository::getOldObjects(std::chrono::milliseconds maxAge) const {
    const qint64 cutoff = clock::nowMs() - maxAge.count();
    QList<MediaCacheRecord> old;
    for (const MediaCacheRecord& record : byKey_) {
        if (record.touchedMs < cutoff) old.append(record);
    }
    return old;
}

void ImageCacheMetadataRepository::cancelSaveTimer() {
    if (saveTimer_ && timerClock_) Clock::stopTimerOn(timerClock_, saveTimer_);
    saveTimer_ = 0;
}

void ImageCacheMetadataRepository::scheduleSave() {
    ++changeSequence_;
    cancelSaveTimer();
    timerClock_ = &Clock::current();
    saveTimer_ = timerClock_->startTimer(options_.quietPeriod, false, Zone::bind([this] {
        saveTimer_ = 0;
        writeChain_ = chainWrite(writeChain_, snapshot(), changeSequence_);
    }));
}

Json ImageCacheMetadataRepository::snapshot() const {
    Json list = Json::array();
    for (const MediaCacheRecord& record : byId_) list.push_back(record.toJson());
    return list;
}

Task<void> ImageCacheMetadataRepository::chainWrite(Task<void> previous, Json list, quint64 sequence) {
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<quint64> written = writtenSequence_;
    std::shared_ptr<int> started = writesStarted_;
    const QString path = metadataPath();
    auto writeFile = options_.writeFile;
    auto report = options_.reportFailure;
    co_await previous;  // never fails: failures are reported below
    if (!*alive || sequence <= *written) co_return;
    ++*started;
    QFuture<QString> work = QtConcurrent::run(&waitingWork(), [path, list = std::move(list), writeFile] {
        return writeSafely(path, list, writeFile);
    });
    diskWrite_ = work;
    const QString error = co_await work;
    if (error.isEmpty()) {
        *written = std::max(*written, sequence);
        co_return;
    }
    if (*alive) report(std::make_exception_ptr(FileSystemException(error, path)), kWriteContext);
}

Task<void> ImageCacheMetadataRepository::chainDelete(Task<void> previous, quint64 sequence) {
    std::shared_ptr<quint64> written = writtenSequence_;
    const QString path = metadataPath();
    co_await previous;
    for (const QString& suffix : {QString(), QStringLiteral(".tmp"), QStringLiteral(".bak"), QStringLiteral(".bak.tmp")}) {
        removeIfPresent(path + suffix);
    }
    *written = std::max(*written, sequence);
}

Task<void> ImageCacheMetadataRepository::clearAll() {
    std::shared_ptr<bool> alive = alive_;
    if (open_) co_await *open_;
    if (!*alive) co_return;
    cancelSaveTimer();
    byKey_.clear();
    byId_.clear();
    lastId_ = 0;
    writeChain_ = chainDelete(writeChain_, ++changeSequence_);
    co_await writeChain_;
}

void ImageCacheMetadataRepository::flushPendingSave() {
    cancelSaveTimer();
    if (changeSequence_ <= *writtenSequence_) return;
    // A write on a worker finishes first; the chain's later steps see the
    // newer sequence and skip.
    diskWrite_.waitForFinished();
    const QString error = writeSafely(metadataPath(), snapshot(), options_.writeFile);
    if (error.isEmpty()) *writtenSequence_ = changeSequence_;
    else options_.reportFailure(std::make_exception_ptr(FileSystemException(error, metadataPath())), kWriteContext);
}

Task<void> ImageCacheMetadataRepository::whenWritesIdle() { return writeChain_; }

}  // namespace quorvinel

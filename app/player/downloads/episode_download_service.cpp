#include "player/downloads/episode_download_service.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/downloads/download_completeness.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_title_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/net/app_install_id.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"
#include "core/startup/start_routines.h"
#include "core/titles/anime_details.h"
#include "player/downloads/download_failures.h"
#include "player/downloads/download_transfer.h"
#include "player/downloads/hls_download_plan.h"
#include "player/downloads/offline_cache_names.h"
#include "player/routing/player_source_probe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

struct RunningJob {
    qint64 animeId = 0;
    DownloadCancelTokenPtr token;
    Task<void> ended;
    QString episodeFolder;  // set once known
};

struct ServiceState {
    QHash<quint64, RunningJob> jobs;
    quint64 lastJob = 0;
    // The poster caches in flight, by their own serial.
    QHash<quint64, Task<void>> posterCaches;
    quint64 lastPosterCache = 0;
    std::function<Task<void>(QString)> recordingObserver;
};

ServiceState& state() {
    static ServiceState s;
    return s;
}

const ServiceReset reset(&EpisodeDownloadService::resetForTesting);

const StartRoutineRegistration sweepRoutine{{QStringLiteral("EpisodeDownloadService.sweepAbandonedEpisodeFolders"),
                                             StartPhase::Deferred, 500, []() -> Task<void> {
                                                 co_await EpisodeDownloadService::sweepAbandonedEpisodeFolders();
                                             }}};

void report(const EpisodeDownloadService::ProgressCallback& progress, double value) {
    if (!progress) return;
    try {
        progress(std::clamp(value, 0.0, 1.0));
    } catch (...) {
        // A listener's failure is no failure of the download.
    }
}

void installStoreHook() {
    OfflineDownloadStore::setDownloadJobCanceller(
        [](std::optional<qint64> animeId) { return EpisodeDownloadService::cancelJobs(animeId); });
}

void deleteFolderQuietly(const QString& folder) {
    try {
        const QFileInfo info(folder);
        if (info.isDir() && !info.isSymLink()) QDir(folder).removeRecursively();
    } catch (...) {
    }
}

// Writes `text` to `path` whole, or fails.
qint64 writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw DownloadFileException(QStringLiteral("Cannot write file"), path, file.errorString());
    }
    return QFileInfo(path).size();
}

DownloadedEpisodeEntry entryFor(const AnimeDetails& title, int index, const QString& localPath,
                                const QString& sourceUrl, qint64 bytes, qint64 durationSeconds) {
    DownloadedEpisodeEntry entry;
    entry.animeId = title.id();
    entry.animeTitle = title.title();
    entry.posterUrl = title.poster().value_or(QString()).trimmed();
    entry.episodeIndex = index;
    entry.episodeTitle = title.episodes().at(index).title;
    entry.localPath = localPath;
    entry.sourceUrl = sourceUrl;
    entry.bytes = bytes;
    entry.durationSeconds = durationSeconds;
    entry.downloadedAtMs = clock::nowMs();
    entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
    return entry;
}

struct SegmentPool {
    QList<HlsDownloadFile> jobs;
    qsizetype next = 0;
    qsizetype done = 0;
    qint64 bytes = 0;
    std::exception_ptr firstFailure;
};

Task<void> segmentWorker(std::shared_ptr<SegmentPool> pool, DownloadJobNetwork& network, DownloadCancelTokenPtr token,
                         QString folder, QString playlistUrl, EpisodeDownloadService::ProgressCallback progress) {
    // A failed segment fails the download: the others take no new job.
    while (!token->isCancelled() && !pool->firstFailure) {
        if (pool->next >= pool->jobs.size()) co_return;
        const HlsDownloadFile job = pool->jobs.at(pool->next++);
        try {
            pool->bytes += co_await network.streamToFile(job.url, folder + u'/' + job.name, playlistUrl);
        } catch (...) {
            if (!pool->firstFailure) pool->firstFailure = std::current_exception();
            co_return;
        }
        ++pool->done;
        report(progress, 0.08 + 0.9 * double(pool->done) / double(pool->jobs.size()));
    }
    token->throwIfCancelled();
}

Task<DownloadedEpisodeEntry> downloadHls(AnimeDetails title, DownloadCancelTokenPtr token, int index, QString folder,
                                         EpisodeDownloadService::ProgressCallback progress, QString text, QString url,
                                         QString quality, DownloadJobNetwork& network) {
    token->throwIfCancelled();
    QString playlistUrl = url;
    if (text.contains(QLatin1String("#EXT-X-STREAM-INF"))) {
        if (const std::optional<QString> line = chooseHlsVariant(masterPlaylistVariants(text), quality)) {
            const QString resolved = QUrl(playlistUrl).resolved(QUrl(*line)).toString(QUrl::FullyEncoded);
            const auto [status, body] = co_await network.fetchPlaylist(resolved, playlistUrl);
            if (status == 200) {
                playlistUrl = resolved;
                text = QString::fromUtf8(body);
            }
        }
    }
    QString trimmed = text.trimmed();
    if (trimmed.startsWith(QChar(0xFEFF))) trimmed.remove(0, 1);
    // An HTML page or other text under a playlist's name is no stream.
    if (!trimmed.startsWith(QLatin1String("#EXTM3U"))) {
        throw DownloadFailure(QStringLiteral("Не удалось разобрать поток серии"));
    }
    const HlsMediaScan scan = scanMediaPlaylist(text, QUrl(playlistUrl));
    const QString playlistName = localPlaylistFileName(title.id(), index, playlistUrl);

    qint64 bytes = 0;
    // Keys, init sections and parts, one at a time, as the playlist names them.
    for (const HlsDownloadFile& resource : scan.resources) {
        bytes += co_await network.streamToFile(resource.url, folder + u'/' + resource.name, playlistUrl);
    }
    checkScannedPlaylist(scan);

    auto pool = std::make_shared<SegmentPool>();
    pool->jobs = scan.segments;
    const int workers = pool->jobs.size() >= 8 ? 8 : pool->jobs.size() >= 4 ? 4 : 2;
    std::vector<Task<void>> running;
    for (int i = 0; i < workers; ++i) {
        running.push_back(segmentWorker(pool, network, token, folder, playlistUrl, progress));
    }
    try {
        co_await async::whenAll(std::move(running));
    } catch (...) {
        if (!pool->firstFailure) pool->firstFailure = std::current_exception();
    }
    token->throwIfCancelled();
    if (pool->firstFailure) std::rethrow_exception(pool->firstFailure);
    bytes += pool->bytes;

    const QString playlistPath = folder + u'/' + playlistName;
    bytes += writeWholeFile(playlistPath, localPlaylistText(scan).toUtf8());
    co_return entryFor(title, index, playlistPath, url, bytes, scan.roundedDuration());
}

Task<DownloadedEpisodeEntry> fetchSource(AnimeDetails title, DownloadCancelTokenPtr token, int index, QString folder,
                                         EpisodeDownloadService::ProgressCallback progress, QString quality,
                                         DownloadJobNetwork& network) {
    const QString url0 = normalizeEpisodeSourceUrl(title.episodes().at(index).link);
    QString url;
    try {
        url = co_await player::probeSource(url0);
    } catch (...) {
        url = ServerMirrors::instance().rewriteForMirror(url0);
    }
    token->throwIfCancelled();

    const auto deadline = clock::steadyNow() + kPlaylistFetchLimit;
    // The first reply is the one that tells a file from a playlist: its host
    // has the playlist's 20 s to answer, also when a file then streams on it.
    std::shared_ptr<DownloadReply> reply = co_await network.open(
        url, url, {}, std::chrono::duration_cast<std::chrono::milliseconds>(kPlaylistFetchLimit));
    if (reply->status() != 200) {
        reply->abort();
        throw DownloadFailure(QStringLiteral("Не удалось скачать серию"), reply->status());
    }
    const QString contentType = QString::fromLatin1(reply->header("Content-Type")).toLower();
    bool hls = contentType.contains(QLatin1String("mpegurl")) || url.toLower().contains(QLatin1String(".m3u8"));
    QByteArray head;
    if (!hls && contentType.startsWith(QLatin1String("text/"))) {
        // Only the top is read to tell a playlist from a file.
        while (head.size() < kSourceSniffBytes) {
            const QByteArray chunk =
                co_await reply->readChunk(std::min<std::chrono::milliseconds>(kDownloadStallLimit, timeLeftUntil(deadline)));
            token->throwIfCancelled();
            if (chunk.isEmpty()) break;
            head.append(chunk);
        }
        hls = QString::fromUtf8(head).contains(QLatin1String("#EXTM3U"));
        if (!hls && contentType.startsWith(QLatin1String("text/html"))) {
            // A page in place of the episode, not a media file.
            reply->abort();
            throw DownloadFailure(QStringLiteral("Не удалось скачать серию"));
        }
    }
    if (hls) {
        const QByteArray body = co_await network.readWhole(reply, std::move(head), deadline);
        co_return co_await downloadHls(title, token, index, folder, progress, QString::fromUtf8(body), url, quality,
                                       network);
    }

    const QString name = singleMediaFileName(title.id(), index, url);
    const QString path = folder + u'/' + name;
    const qint64 size = co_await network.streamToFile(
        url, path, url,
        // Never below what the bar shows already: a small first chunk (under
        // 2 % of the file) or a file started again would move it back.
        [progress, shown = 0.02](qint64 received, std::optional<qint64> total) mutable {
            if (!total || *total <= 0) return;
            shown = std::max(shown, double(received) / double(*total));
            report(progress, shown);
        },
        reply, std::move(head));
    report(progress, 1.0);
    co_return entryFor(title, index, path, url, size, 0);
}

Task<void> observeRecording(const QString& stage) {
    if (const auto observer = state().recordingObserver) co_await observer(stage);
}

// One chain step: the title's record first, so no entry is ever without it.
Task<void> recordDownload(DownloadedEpisodeEntry entry, Json record) {
    co_await OfflineTitleStore::putInChain(entry.animeId, record);
    co_await observeRecording(QStringLiteral("title-recorded"));
    const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
    QList<DownloadedEpisodeEntry> kept;
    bool titleHasOthers = false;
    for (const DownloadedEpisodeEntry& other : entries) {
        if (other.animeId == entry.animeId && other.episodeIndex == entry.episodeIndex) continue;
        if (other.animeId == entry.animeId) titleHasOthers = true;
        kept.append(other);
    }
    kept.append(entry);
    std::exception_ptr failure;
    try {
        co_await OfflineDownloadStore::saveDownloadedEpisodes(kept);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No entry came of it: a record that only this download made goes again.
        if (!titleHasOthers) {
            try {
                co_await OfflineDownloadStore::deleteStoredTitleRecordInChain(entry.animeId);
            } catch (...) {
            }
        }
        std::rethrow_exception(failure);
    }
    try {
        co_await observeRecording(QStringLiteral("entry-recorded"));
    } catch (...) {
    }
}

Task<void> fetchPoster(QString poster, quint64 serial) {
    try {
        const QString url = ServerMirrors::instance().normalizeSiteUrl(poster).trimmed();
        if (!url.isEmpty()) {
            const auto cached = co_await PersistentMediaCache::getFileFromCache(url);
            if (!cached || !QFileInfo(cached->path).isFile()) co_await PersistentMediaCache::getFile(url);
        }
    } catch (...) {
        // The poster is a nicety: the download has succeeded without it.
    }
    state().posterCaches.remove(serial);
}

void cachePoster(const AnimeDetails& title) {
    const QString poster = title.poster().value_or(QString()).trimmed();
    if (poster.isEmpty()) return;
    const quint64 serial = ++state().lastPosterCache;
    Task<void> caching = fetchPoster(poster, serial);
    // One that finished at once has nothing left to wait for.
    if (!caching.isReady()) state().posterCaches.insert(serial, caching);
}

Task<DownloadedEpisodeEntry> runDownload(AnimeDetails title, DownloadCancelTokenPtr token, int index,
                                         EpisodeDownloadService::ProgressCallback progress, QString quality,
                                         quint64 jobId) {
    if (const auto found = co_await findCompleteDownload(title.id(), index)) {
        co_await OfflineTitleStore::put(title);
        cachePoster(title);
        report(progress, 1.0);
        co_return *found;
    }
    token->throwIfCancelled();
    if (index < 0 || index >= title.episodes().size()) throw DownloadFailure(QStringLiteral("Не удалось скачать серию"));
    const AnimeEpisodeLink episode = title.episodes().at(index);
    const QString cache = OfflineDownloadStore::downloadCacheFolder();
    const QString salt = co_await EpisodeDownloadService::cacheNameSalt();
    const QString titleFolder = cache + u'/' + titleFolderName(salt, title.id(), title.title());
    const QString folder =
        titleFolder + u'/' + episodeFolderName(salt, title.id(), index, episode.title, episode.link);
    if (auto it = state().jobs.find(jobId); it != state().jobs.end()) it->episodeFolder = QDir::cleanPath(folder);

    // Every download starts from an empty episode folder.
    deleteFolderQuietly(folder);
    OfflineDownloadStore::prepareMediaFolder(titleFolder);
    OfflineDownloadStore::prepareMediaFolder(folder);
    if (!QFileInfo(folder).isDir()) {
        throw DownloadFileException(QStringLiteral("Cannot create folder"), folder, QStringLiteral("mkdir failed"));
    }

    DownloadedEpisodeEntry entry;
    try {
        report(progress, 0.02);
        DownloadJobNetwork network(token);
        entry = co_await fetchSource(title, token, index, folder, progress, quality, network);
        token->throwIfCancelled();
        if (!co_await isDownloadComplete(entry)) {
            throw DownloadFailure(QStringLiteral("Серия скачалась не полностью. Попробуйте повторить загрузку позже."));
        }
        token->throwIfCancelled();
        co_await serializeRegistryWrite<void>(
            [entry, record = title.toMap()]() { return recordDownload(entry, record); });
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        deleteFolderQuietly(folder);
        if (token->isCancelled()) throw DownloadCancelledException();
        std::rethrow_exception(failure);
    }
    // Saved: the download has succeeded, whatever comes now.
    cachePoster(title);
    report(progress, 1.0);
    co_return entry;
}

}  // namespace

QString normalizeEpisodeSourceUrl(const QString& link) {
    QString text = link.trimmed();
    const qsizetype video = text.indexOf(QLatin1String("video="));
    if (video >= 0) text = text.mid(video + 6);
    text.remove(u'"');
    text = text.trimmed();
    if (const qsizetype bars = text.indexOf(QLatin1String("||")); bars >= 0) text = text.left(bars);
    if (const qsizetype bracket = text.indexOf(u']'); bracket >= 0) text = text.left(bracket);
    if (text.startsWith(QLatin1String("//"))) text.prepend(QLatin1String("https:"));
    return ServerMirrors::instance().rewriteForMirror(text);
}

Task<DownloadedEpisodeEntry> EpisodeDownloadService::downloadEpisode(AnimeDetails title, DownloadCancelTokenPtr token,
                                                                     int episodeIndex, ProgressCallback progress,
                                                                     QString quality) {
    installStoreHook();
    if (!token) token = std::make_shared<DownloadCancelToken>();
    ServiceState& s = state();
    const quint64 jobId = ++s.lastJob;
    Completer<void> ended;
    s.jobs.insert(jobId, RunningJob{title.id(), token, ended.task(), {}});
    std::exception_ptr failure;
    std::optional<DownloadedEpisodeEntry> entry;
    try {
        entry = co_await runDownload(std::move(title), token, episodeIndex, std::move(progress), std::move(quality),
                                     jobId);
    } catch (...) {
        failure = std::current_exception();
    }
    state().jobs.remove(jobId);
    ended.complete();
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*entry);
}

Task<void> EpisodeDownloadService::cancelJobs(std::optional<qint64> animeId) {
    std::vector<Task<void>> ends;
    std::vector<DownloadCancelTokenPtr> tokens;
    for (const RunningJob& job : state().jobs) {
        if (animeId && job.animeId != *animeId) continue;
        tokens.push_back(job.token);
        ends.push_back(job.ended);
    }
    for (const DownloadCancelTokenPtr& token : tokens) token->cancel();
    for (Task<void>& end : ends) {
        try {
            co_await end;
        } catch (...) {
        }
    }
}

int EpisodeDownloadService::runningJobCount() { return int(state().jobs.size()); }

Task<QString> EpisodeDownloadService::cacheNameSalt() {
    try {
        const QString id = (co_await AppInstallId::instance().get()).trimmed();
        if (!id.isEmpty()) co_return id;
    } catch (...) {
    }
    co_return QString::fromLatin1(kFallbackCacheNameSalt);
}

namespace {

// The newest write in the folder itself or in anything in it, symbolic links
// not followed.
QDateTime lastWriteIn(const QString& folder) {
    QDateTime newest = QFileInfo(folder).lastModified();
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo item = it.fileInfo();
        if (item.isSymLink()) continue;
        newest = std::max(newest, item.lastModified());
    }
    return newest;
}

QFileInfoList realSubfolders(const QString& folder) {
    QFileInfoList folders;
    for (const QFileInfo& item :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!item.isSymLink()) folders.append(item);
    }
    return folders;
}

Task<int> sweepInChain() {
    const QString cache = OfflineDownloadStore::downloadCacheFolderPath();
    const QFileInfo cacheInfo(cache);
    if (!cacheInfo.isDir() || cacheInfo.isSymLink()) co_return 0;
    QSet<QString> kept;
    for (const DownloadedEpisodeEntry& entry : co_await OfflineDownloadStore::loadDownloadedEpisodes()) {
        kept.insert(QDir::cleanPath(QFileInfo(entry.localPath.trimmed()).path()));
    }
    for (const RunningJob& job : state().jobs) {
        if (!job.episodeFolder.isEmpty()) kept.insert(job.episodeFolder);
    }
    const QDateTime cutoff = QDateTime::fromMSecsSinceEpoch(
        clock::nowMs() - std::chrono::duration_cast<std::chrono::milliseconds>(EpisodeDownloadService::kAbandonedFolderAge)
                      .count());
    int removed = 0;
    for (const QFileInfo& titleFolder : realSubfolders(cache)) {
        for (const QFileInfo& episodeFolder : realSubfolders(titleFolder.absoluteFilePath())) {
            const QString path = QDir::cleanPath(episodeFolder.absoluteFilePath());
            if (kept.contains(path)) continue;
            if (lastWriteIn(path) >= cutoff) continue;
            // removeRecursively deletes links themselves, never what they point to.
            if (QDir(path).removeRecursively()) ++removed;
        }
    }
    co_return removed;
}

}  // namespace

Task<int> EpisodeDownloadService::sweepAbandonedEpisodeFolders() {
    return serializeRegistryWrite<int>([]() { return sweepInChain(); });
}

void EpisodeDownloadService::setRecordingObserverForTesting(std::function<Task<void>(QString)> observer) {
    state().recordingObserver = std::move(observer);
}

Task<void> EpisodeDownloadService::whenPostersCached() {
    const QList<Task<void>> caching = state().posterCaches.values();
    // Each one catches its own failures.
    for (const Task<void>& poster : caching) co_await poster;
}

void EpisodeDownloadService::resetForTesting() {
    ServiceState& s = state();
    for (RunningJob& job : s.jobs) job.token->cancel();
    s.jobs.clear();
    s.recordingObserver = nullptr;
    DownloadJobNetwork::setPartPathMapperForTesting(nullptr);
}

}  // namespace quorvinel

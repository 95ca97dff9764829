#include "core/downloads/offline_download_store.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/downloads/offline_title_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/downloads/store_writes.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/texts/translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

struct RememberedParse {
    QString text;
    QList<DownloadedEpisodeEntry> entries;
    std::chrono::steady_clock::time_point at;
};

struct StoreState {
    std::optional<RememberedParse> parse;
    int parses = 0;
    // Folder maintenance.
    bool sweepRunning = false;
    std::optional<std::chrono::steady_clock::time_point> sweepFinishedAt;
    int sweepRuns = 0;
    quint64 sweepGeneration = 0;
    QSet<QString> preparedFolders;  // absolute paths in lower case
    OfflineDownloadStore::DownloadJobCanceller canceller;
    std::function<bool(const QString&)> remover;
};

StoreState& state() {
    static StoreState s;
    return s;
}

const ServiceReset reset(&OfflineDownloadStore::resetForTesting);

// The text under `key`, empty when missing, of another type or unreadable.
Task<QString> storedText(const QString& key) {
    try {
        const auto store = co_await PreferencesStore::instance();
        co_return store->getString(key).value_or(QString());
    } catch (...) {
    }
    co_return QString();
}

// The JSON-object elements of the list under `key`; empty for anything else.
Task<QList<Json>> storedObjects(const QString& key) {
    QList<Json> objects;
    try {
        const QString text = co_await storedText(key);
        if (text.trimmed().isEmpty()) co_return objects;
        const Json decoded = parseJson(text);
        if (!decoded.is_array()) co_return objects;
        for (const Json& item : decoded) {
            if (item.is_object()) objects.append(item);
        }
    } catch (...) {
        objects.clear();
    }
    co_return objects;
}

template <class Record>
QString listText(const QList<Record>& records) {
    Json list = Json::array();
    for (const Record& record : records) list.push_back(record.toJson());
    return dumpJsonText(list);
}

// --- Files ---

struct EpisodeFolders {
    QString episode;
    QString title;
};

// The episode folder (two levels below the cache folder) and the title folder
// (one level below) holding `localPath`, when the path lies there without a
// symbolic link on the way; none for any other path.
std::optional<EpisodeFolders> confinedFoldersOf(const QString& localPath) {
    const QString cachePath = QDir::cleanPath(OfflineDownloadStore::downloadCacheFolderPath());
    const QString cacheCanonical = QFileInfo(cachePath).canonicalFilePath();
    if (cacheCanonical.isEmpty()) return std::nullopt;
    const QString trimmed = localPath.trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed)) return std::nullopt;
    const QString clean = QDir::cleanPath(trimmed);
    const QString episode = QFileInfo(clean).path();
    const QString title = QFileInfo(episode).path();
    const QString root = QFileInfo(title).path();
    if (episode == clean || title == episode || root == title) return std::nullopt;  // reached "/"
    const QFileInfo episodeInfo(episode);
    const QFileInfo titleInfo(title);
    const QFileInfo rootInfo(root);
    if (episodeInfo.isSymLink() || titleInfo.isSymLink()) return std::nullopt;
    if (root != cachePath && (rootInfo.isSymLink() || rootInfo.canonicalFilePath() != cacheCanonical)) {
        return std::nullopt;
    }
    if (root == cachePath && rootInfo.canonicalFilePath() != cacheCanonical) return std::nullopt;
    return EpisodeFolders{episode, title};
}

// Files and folders still on disk after a delete.
struct Leftovers {
    qint64 count = 0;
    qint64 bytes = 0;

    void measure(const QString& folder) {
        const QFileInfo info(folder);
        if (!info.exists() && !info.isSymLink()) return;
        ++count;
        if (!info.isDir() || info.isSymLink()) {
            bytes += info.isSymLink() ? 0 : info.size();
            return;
        }
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo item = it.fileInfo();
            ++count;
            if (item.isFile() && !item.isSymLink()) bytes += item.size();
        }
    }

    void throwIfAny() const {
        if (count > 0) throw DownloadFilesLeftException(count, bytes);
    }
};

bool removeFolderRecursively(const QString& folder) {
    if (state().remover) return state().remover(folder);
    // removeRecursively deletes symbolic links themselves, never what they point to.
    return QDir(folder).removeRecursively();
}

// Deletes a folder with its contents when it exists; what stays is counted.
void deleteFolder(const QString& folder, Leftovers& leftovers) {
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir()) return;
    const bool removed = removeFolderRecursively(folder);
    if (!removed || QFileInfo::exists(folder)) leftovers.measure(folder);
}

// The folder goes even when the entry's own file is already gone: what else
// the download left there (segments, key, the prepared playlist) would stay
// on disk after the person deleted the episode.
void deleteEpisodeFolderOf(const DownloadedEpisodeEntry& entry, Leftovers& leftovers) {
    if (const std::optional<EpisodeFolders> folders = confinedFoldersOf(entry.localPath)) {
        deleteFolder(folders->episode, leftovers);
    }
}

// --- Inner forms of the deletes ---

Task<void> forgetTitleWithoutDownloads(qint64 animeId) {
    co_await OfflineDownloadStore::deleteStoredTitleRecordInChain(animeId);
    co_await OfflineDownloadStore::removeTitleFromPlaylistsInChain(animeId);
}

Task<void> deleteEpisodeInChain(qint64 animeId, qint64 episodeIndex) {
    const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
    QList<DownloadedEpisodeEntry> kept;
    QList<DownloadedEpisodeEntry> dropped;
    for (const DownloadedEpisodeEntry& entry : entries) {
        (entry.animeId == animeId && entry.episodeIndex == episodeIndex ? dropped : kept).append(entry);
    }
    // Saved before any file goes: a failed save leaves the files the entries name.
    co_await OfflineDownloadStore::saveDownloadedEpisodes(kept);
    Leftovers leftovers;
    for (const DownloadedEpisodeEntry& entry : dropped) deleteEpisodeFolderOf(entry, leftovers);
    co_await OfflineDownloadStore::removeOfflineEpisodeProgressInChain(animeId, episodeIndex);
    const bool titleKept = std::any_of(kept.cbegin(), kept.cend(), [&](const auto& e) { return e.animeId == animeId; });
    if (titleKept) {
        co_await OfflineDownloadStore::pruneStoredTitleRecordsInChain(kept);
    } else {
        co_await forgetTitleWithoutDownloads(animeId);
    }
    leftovers.throwIfAny();
}

Task<void> deleteTitleInChain(qint64 animeId) {
    const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
    QList<DownloadedEpisodeEntry> kept;
    QStringList folders;
    for (const DownloadedEpisodeEntry& entry : entries) {
        if (entry.animeId != animeId) {
            kept.append(entry);
            continue;
        }
        if (const std::optional<EpisodeFolders> found = confinedFoldersOf(entry.localPath)) {
            for (const QString& folder : {found->episode, found->title}) {
                if (!folders.contains(folder)) folders.append(folder);
            }
        }
    }
    co_await OfflineDownloadStore::saveDownloadedEpisodes(kept);
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    Leftovers leftovers;
    for (const QString& folder : folders) deleteFolder(folder, leftovers);

    const QList<OfflineEpisodeProgress> progress = co_await OfflineDownloadStore::readOfflineProgress();
    QList<OfflineEpisodeProgress> otherProgress;
    for (const OfflineEpisodeProgress& item : progress) {
        if (item.animeId != animeId) otherProgress.append(item);
    }
    if (otherProgress.size() != progress.size()) co_await OfflineDownloadStore::saveOfflineProgress(otherProgress);
    co_await OfflineDownloadStore::removeTitleFromPlaylistsInChain(animeId);
    co_await OfflineDownloadStore::deleteStoredTitleRecordInChain(animeId);
    co_await OfflineDownloadStore::pruneStoredTitleRecordsInChain(kept);
    leftovers.throwIfAny();
}

Task<void> clearAllInChain() {
    co_await removeStoredKey(OfflineDownloadStore::kEntriesKey);
    state().parse.reset();
    co_await removeStoredKey(OfflineTitleStore::kKey);
    co_await removeStoredKey(OfflineDownloadStore::kProgressKey);
    co_await removeStoredKey(OfflineDownloadStore::kPlaylistsKey);

    const QString folder = OfflineDownloadStore::downloadCacheFolder();
    Leftovers leftovers;
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        // Only the link goes, never the folder it points to.
        if (!QFile::remove(folder)) leftovers.measure(folder);
    } else {
        deleteFolder(folder, leftovers);
    }
    leftovers.throwIfAny();
}

// Progress of episodes still in the registry, newest first; `changed` tells
// whether anything was dropped.
Task<QList<OfflineEpisodeProgress>> prunedProgress(bool* changed) {
    *changed = false;
    const QList<OfflineEpisodeProgress> progress = co_await OfflineDownloadStore::readOfflineProgress();
    if (progress.isEmpty()) co_return progress;
    QSet<QString> keys;
    for (const DownloadedEpisodeEntry& entry : co_await OfflineDownloadStore::loadDownloadedEpisodes()) {
        keys.insert(entry.key());
    }
    QList<OfflineEpisodeProgress> kept;
    for (const OfflineEpisodeProgress& item : progress) {
        if (keys.contains(item.key())) kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.updatedAtMs > b.updatedAtMs; });
    *changed = kept.size() != progress.size();
    co_return kept;
}

Task<QList<OfflinePlaylist>> prunedPlaylists(bool* changed) {
    *changed = false;
    QList<OfflinePlaylist> playlists = co_await OfflineDownloadStore::readPlaylists();
    if (playlists.isEmpty()) co_return playlists;
    const QSet<qint64> downloaded = co_await OfflineDownloadStore::downloadedAnimeIds();
    for (OfflinePlaylist& playlist : playlists) {
        QList<qint64> ids;
        for (qint64 id : playlist.animeIds) {
            if (downloaded.contains(id)) ids.append(id);
        }
        if (ids.size() == playlist.animeIds.size()) continue;
        playlist.animeIds = ids;
        playlist.updatedAtMs = clock::nowMs();
        *changed = true;
    }
    co_return playlists;
}

}  // namespace

DownloadFilesLeftException::DownloadFilesLeftException(qint64 count, qint64 bytes)
    : MessageException(translateTextWith(QStringLiteral("Не удалось удалить часть скачанных файлов: осталось {count}, {bytes} байт"),
                                         {{QStringLiteral("count"), count}, {QStringLiteral("bytes"), bytes}})),
      count_(count),
      bytes_(bytes) {}

// --- Registry ---

Task<QList<DownloadedEpisodeEntry>> OfflineDownloadStore::loadDownloadedEpisodes() {
    sweepDownloadCacheThrottled();
    StoreState& s = state();
    const QString text = co_await storedText(kEntriesKey);
    if (text.trimmed().isEmpty()) {
        s.parse.reset();
        co_return QList<DownloadedEpisodeEntry>{};
    }
    if (s.parse && s.parse->text == text && clock::steadyNow() - s.parse->at <= kParseReuse) {
        co_return s.parse->entries;
    }
    try {
        ++s.parses;
        const Json decoded = parseJson(text);
        if (decoded.is_array()) {
            QList<DownloadedEpisodeEntry> entries;
            for (const Json& item : decoded) {
                if (!item.is_object()) continue;
                DownloadedEpisodeEntry entry = DownloadedEpisodeEntry::fromJson(item);
                if (entry.isUsable()) entries.append(std::move(entry));
            }
            s.parse = RememberedParse{text, entries, clock::steadyNow()};
            co_return entries;
        }
    } catch (...) {
    }
    s.parse.reset();
    co_return QList<DownloadedEpisodeEntry>{};
}

Task<void> OfflineDownloadStore::saveDownloadedEpisodes(QList<DownloadedEpisodeEntry> entries) {
    const QString text = listText(entries);
    co_await storeText(kEntriesKey, text);
    QList<DownloadedEpisodeEntry> usable;
    for (const DownloadedEpisodeEntry& entry : entries) {
        if (entry.isUsable()) usable.append(entry);
    }
    state().parse = RememberedParse{text, usable, clock::steadyNow()};
}

Task<QList<DownloadedAnimeGroup>> OfflineDownloadStore::loadDownloadedGroups() {
    const QList<DownloadedEpisodeEntry> entries = co_await loadDownloadedEpisodes();
    QList<qint64> order;
    QHash<qint64, QList<DownloadedEpisodeEntry>> byTitle;
    for (const DownloadedEpisodeEntry& entry : entries) {
        if (!byTitle.contains(entry.animeId)) order.append(entry.animeId);
        byTitle[entry.animeId].append(entry);
    }
    QList<DownloadedAnimeGroup> groups;
    for (qint64 id : order) {
        DownloadedAnimeGroup group;
        group.animeId = id;
        group.episodes = byTitle.value(id);
        std::stable_sort(group.episodes.begin(), group.episodes.end(),
                         [](const auto& a, const auto& b) { return a.episodeIndex < b.episodeIndex; });
        group.title = group.episodes.first().animeTitle;
        for (const DownloadedEpisodeEntry& episode : group.episodes) {
            const QString poster = episode.posterUrl.trimmed();
            if (!poster.isEmpty()) {
                group.posterUrl = poster;
                break;
            }
        }
        groups.append(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.title.toLower() < b.title.toLower(); });
    co_return groups;
}

Task<QSet<qint64>> OfflineDownloadStore::downloadedAnimeIds() {
    QSet<qint64> ids;
    for (const DownloadedEpisodeEntry& entry : co_await loadDownloadedEpisodes()) {
        if (entry.animeId > 0) ids.insert(entry.animeId);
    }
    co_return ids;
}

Task<bool> OfflineDownloadStore::hasDownloadedEpisodes(qint64 animeId) {
    if (animeId < 1) co_return false;
    const QList<DownloadedEpisodeEntry> entries = co_await loadDownloadedEpisodes();
    co_return std::any_of(entries.cbegin(), entries.cend(), [&](const auto& e) { return e.animeId == animeId; });
}

Task<QList<DownloadedEpisodeEntry>> OfflineDownloadStore::downloadedEntriesOfTitle(qint64 animeId) {
    QList<DownloadedEpisodeEntry> entries;
    for (const DownloadedEpisodeEntry& entry : co_await loadDownloadedEpisodes()) {
        if (entry.animeId == animeId) entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.episodeIndex < b.episodeIndex; });
    co_return entries;
}

Task<QSet<qint64>> OfflineDownloadStore::downloadedEpisodeIndexes(qint64 animeId) {
    QSet<qint64> indexes;
    for (const DownloadedEpisodeEntry& entry : co_await downloadedEntriesOfTitle(animeId)) indexes.insert(entry.episodeIndex);
    co_return indexes;
}

// --- Offline progress ---

Task<QList<OfflineEpisodeProgress>> OfflineDownloadStore::readOfflineProgress() {
    QList<OfflineEpisodeProgress> progress;
    for (const Json& item : co_await storedObjects(kProgressKey)) {
        OfflineEpisodeProgress read = OfflineEpisodeProgress::fromJson(item);
        if (read.isUsable()) progress.append(std::move(read));
    }
    co_return progress;
}

Task<QList<OfflineEpisodeProgress>> OfflineDownloadStore::loadOfflineProgress() {
    bool changed = false;
    QList<OfflineEpisodeProgress> kept = co_await prunedProgress(&changed);
    if (!changed) co_return kept;
    // The rewrite is a read-change-save: it runs on the chain, reading again.
    try {
        kept = co_await serializeRegistryWrite([]() -> Task<QList<OfflineEpisodeProgress>> {
            bool dropped = false;
            QList<OfflineEpisodeProgress> result = co_await prunedProgress(&dropped);
            if (dropped) co_await saveOfflineProgress(result);
            co_return result;
        });
    } catch (...) {
    }
    co_return kept;
}

Task<void> OfflineDownloadStore::saveOfflineProgress(QList<OfflineEpisodeProgress> progress) {
    if (progress.isEmpty()) {
        co_await removeStoredKey(kProgressKey);
    } else {
        co_await storeText(kProgressKey, listText(progress));
    }
}

Task<void> OfflineDownloadStore::removeOfflineEpisodeProgress(qint64 animeId, qint64 episodeIndex) {
    return serializeRegistryWrite<void>(
        [animeId, episodeIndex] { return removeOfflineEpisodeProgressInChain(animeId, episodeIndex); });
}

Task<void> OfflineDownloadStore::removeOfflineEpisodeProgressInChain(qint64 animeId, qint64 episodeIndex) {
    if (animeId < 1 || episodeIndex < 0) co_return;
    const QList<OfflineEpisodeProgress> progress = co_await readOfflineProgress();
    QList<OfflineEpisodeProgress> kept;
    for (const OfflineEpisodeProgress& item : progress) {
        if (item.animeId != animeId || item.episodeIndex != episodeIndex) kept.append(item);
    }
    if (kept.size() != progress.size()) co_await saveOfflineProgress(kept);
}

// --- Playlists ---

Task<QList<OfflinePlaylist>> OfflineDownloadStore::readPlaylists() {
    QList<OfflinePlaylist> playlists;
    QSet<QString> ids;
    for (const Json& item : co_await storedObjects(kPlaylistsKey)) {
        OfflinePlaylist playlist = OfflinePlaylist::fromJson(item);
        if (playlist.id.isEmpty() || playlist.title.isEmpty() || ids.contains(playlist.id)) continue;
        ids.insert(playlist.id);
        playlists.append(std::move(playlist));
    }
    co_return playlists;
}

Task<QList<OfflinePlaylist>> OfflineDownloadStore::loadPlaylists() {
    bool changed = false;
    QList<OfflinePlaylist> playlists = co_await prunedPlaylists(&changed);
    if (!changed) co_return playlists;
    try {
        playlists = co_await serializeRegistryWrite([]() -> Task<QList<OfflinePlaylist>> {
            bool dropped = false;
            QList<OfflinePlaylist> result = co_await prunedPlaylists(&dropped);
            if (dropped) co_await savePlaylists(result);
            co_return result;
        });
    } catch (...) {
    }
    co_return playlists;
}

Task<void> OfflineDownloadStore::savePlaylists(QList<OfflinePlaylist> playlists) {
    if (playlists.isEmpty()) {
        co_await removeStoredKey(kPlaylistsKey);
    } else {
        co_await storeText(kPlaylistsKey, listText(playlists));
    }
}

Task<void> OfflineDownloadStore::removeTitleFromPlaylists(qint64 animeId) {
    return serializeRegistryWrite<void>([animeId] { return removeTitleFromPlaylistsInChain(animeId); });
}

Task<void> OfflineDownloadStore::removeTitleFromPlaylistsInChain(qint64 animeId) {
    if (animeId < 1) co_return;
    QList<OfflinePlaylist> playlists = co_await readPlaylists();
    bool changed = false;
    for (OfflinePlaylist& playlist : playlists) {
        if (!playlist.animeIds.contains(animeId)) continue;
        playlist.animeIds.removeAll(animeId);
        playlist.updatedAtMs = clock::nowMs();
        changed = true;
    }
    if (changed) co_await savePlaylists(playlists);
}

// --- Stored title records ---

Task<void> OfflineDownloadStore::deleteStoredTitleRecord(qint64 animeId) {
    return serializeRegistryWrite<void>([animeId] { return deleteStoredTitleRecordInChain(animeId); });
}

Task<void> OfflineDownloadStore::deleteStoredTitleRecordInChain(qint64 animeId) {
    if (animeId < 1) co_return;
    QMap<QString, Json> titles = co_await OfflineTitleStore::load();
    if (titles.remove(QString::number(animeId)) > 0) co_await OfflineTitleStore::save(std::move(titles));
}

Task<void> OfflineDownloadStore::pruneStoredTitleRecords(QList<DownloadedEpisodeEntry> entries) {
    return serializeRegistryWrite<void>(
        [entries = std::move(entries)] { return pruneStoredTitleRecordsInChain(entries); });
}

Task<void> OfflineDownloadStore::pruneStoredTitleRecordsInChain(QList<DownloadedEpisodeEntry> entries) {
    QSet<qint64> ids;
    for (const DownloadedEpisodeEntry& entry : entries) {
        if (entry.animeId >= 1) ids.insert(entry.animeId);
    }
    QMap<QString, Json> titles = co_await OfflineTitleStore::load();
    bool removed = false;
    for (auto it = titles.begin(); it != titles.end();) {
        if (!ids.contains(offlineIntegerOf(Json(it.key().toStdString())))) {
            it = titles.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) co_await OfflineTitleStore::save(std::move(titles));
}

// --- Deletes ---

Task<void> OfflineDownloadStore::deleteDownloadedEpisode(qint64 animeId, qint64 episodeIndex) {
    return serializeRegistryWrite<void>([animeId, episodeIndex] { return deleteEpisodeInChain(animeId, episodeIndex); });
}

Task<void> OfflineDownloadStore::deleteDownloadedTitle(qint64 animeId) {
    // A running download of the title would write into the folders being
    // deleted, or wait for the chain behind this delete: it ends first.
    if (const DownloadJobCanceller canceller = state().canceller) {
        try {
            co_await canceller(animeId);
        } catch (...) {
        }
    }
    co_await serializeRegistryWrite<void>([animeId] { return deleteTitleInChain(animeId); });
}

Task<void> OfflineDownloadStore::removeDownloadedEntries(QList<DownloadedEpisodeEntry> entries) {
    return serializeRegistryWrite<void>(
        [entries = std::move(entries)] { return removeDownloadedEntriesInChain(entries); });
}

Task<void> OfflineDownloadStore::removeDownloadedEntriesInChain(QList<DownloadedEpisodeEntry> entries) {
    if (entries.isEmpty()) co_return;
    QSet<QString> keys;
    for (const DownloadedEpisodeEntry& entry : entries) keys.insert(entry.key());
    QList<DownloadedEpisodeEntry> kept;
    for (const DownloadedEpisodeEntry& entry : co_await loadDownloadedEpisodes()) {
        if (!keys.contains(entry.key())) kept.append(entry);
    }
    co_await saveDownloadedEpisodes(kept);
    Leftovers leftovers;
    for (const DownloadedEpisodeEntry& entry : entries) deleteEpisodeFolderOf(entry, leftovers);
    QList<qint64> titles;
    for (const DownloadedEpisodeEntry& entry : entries) {
        co_await removeOfflineEpisodeProgressInChain(entry.animeId, entry.episodeIndex);
        if (!titles.contains(entry.animeId)) titles.append(entry.animeId);
    }
    for (qint64 animeId : titles) {
        const bool titleKept =
            std::any_of(kept.cbegin(), kept.cend(), [&](const auto& e) { return e.animeId == animeId; });
        if (!titleKept) co_await forgetTitleWithoutDownloads(animeId);
    }
    co_await pruneStoredTitleRecordsInChain(kept);
    leftovers.throwIfAny();
}

void OfflineDownloadStore::deleteEpisodeFolder(const DownloadedEpisodeEntry& entry) {
    Leftovers ignored;
    deleteEpisodeFolderOf(entry, ignored);
}

Task<void> OfflineDownloadStore::clearAllDownloads() {
    if (const DownloadJobCanceller canceller = state().canceller) {
        try {
            co_await canceller(std::nullopt);
        } catch (...) {
        }
    }
    co_await serializeRegistryWrite<void>([] { return clearAllInChain(); });
}

void OfflineDownloadStore::setDownloadJobCanceller(DownloadJobCanceller canceller) {
    state().canceller = std::move(canceller);
}

// --- Folders ---

QString OfflineDownloadStore::downloadCacheFolderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/' + kCacheFolderName;
}

QString OfflineDownloadStore::downloadCacheFolder() {
    const QString folder = downloadCacheFolderPath();
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    prepareMediaFolder(folder);
    return folder;
}

void OfflineDownloadStore::prepareMediaFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return;
    const QString key = QFileInfo(folder).absoluteFilePath().toLower();
    QSet<QString>& prepared = state().preparedFolders;
    if (prepared.contains(key)) return;
    prepared.insert(key);
    const QString marker = folder + QStringLiteral("/.nomedia");
    if (!QFileInfo::exists(marker)) {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly)) {
            file.flush();
            file.close();
        }
    }
    // The Windows hidden attribute ("attrib +h") has no counterpart here.
}

void OfflineDownloadStore::sweepDownloadCacheThrottled() {
    StoreState& s = state();
    if (s.sweepRunning) return;
    if (s.sweepFinishedAt && clock::steadyNow() - *s.sweepFinishedAt < kSweepPause) return;
    s.sweepRunning = true;
    ++s.sweepRuns;
    const quint64 generation = s.sweepGeneration;
    launch([generation]() -> Task<void> {
        try {
            // Off the caller's turn: the registry read does not wait for it.
            co_await async::yieldToLoop();
            const QString folder = downloadCacheFolderPath();
            if (QFileInfo(folder).isDir()) prepareMediaFolder(folder);
        } catch (...) {
        }
        StoreState& after = state();
        if (after.sweepGeneration != generation) co_return;
        after.sweepFinishedAt = clock::steadyNow();
        after.sweepRunning = false;
    });
}

// --- Legacy downloads ---

Task<bool> OfflineDownloadStore::hasLegacyDownloads() {
    try {
        const QList<DownloadedEpisodeEntry> entries = co_await loadDownloadedEpisodes();
        co_return std::any_of(entries.cbegin(), entries.cend(), [](const auto& e) { return e.isLegacyDownload(); });
    } catch (...) {
    }
    co_return false;
}

Task<bool> OfflineDownloadStore::legacyNoticeRequired() {
    try {
        const auto store = co_await PreferencesStore::instance();
        if (store->getBool(kLegacyNoticeShownKey).value_or(false)) co_return false;
        if (store->getBool(kLegacyNoticeRequiredKey).value_or(false)) co_return true;
        co_return co_await hasLegacyDownloads();
    } catch (...) {
    }
    co_return false;
}

Task<void> OfflineDownloadStore::markLegacyNoticeShown() {
    try {
        const auto store = co_await PreferencesStore::instance();
        co_await store->setBool(kLegacyNoticeShownKey, true);
        co_await store->setBool(kLegacyNoticeRequiredKey, false);
    } catch (...) {
    }
}

// --- Test seams ---

void OfflineDownloadStore::resetForTesting() {
    StoreState& s = state();
    s.parse.reset();
    s.parses = 0;
    s.sweepRunning = false;
    s.sweepFinishedAt.reset();
    s.sweepRuns = 0;
    ++s.sweepGeneration;
    s.preparedFolders.clear();
    s.canceller = nullptr;
    s.remover = nullptr;
}

int OfflineDownloadStore::sweepRunsForTesting() { return state().sweepRuns; }
int OfflineDownloadStore::registryParsesForTesting() { return state().parses; }

void OfflineDownloadStore::setFolderRemoverForTesting(std::function<bool(const QString&)> remover) {
    state().remover = std::move(remover);
}

qint64 totalDownloadedBytes(const QList<DownloadedAnimeGroup>& groups) {
    qint64 total = 0;
    for (const DownloadedAnimeGroup& group : groups) total += group.totalBytes();
    return total;
}

}  // namespace quorvinel

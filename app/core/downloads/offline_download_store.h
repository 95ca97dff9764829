#pragma once

// OfflineDownloadStore: what has been downloaded for offline viewing. Static
// operations over four preference keys (registry, offline progress,
// playlists, stored title records), two legacy-notice flags and the hidden
// cache folder "episode_download_cache" under the application data folder.
//
// Readers never fail: missing or broken data gives empty results. Every
// read-change-save of the four keys runs on the registry write chain
// (registry_write_chain.h); the public writers queue themselves there. The
// "...InChain" forms are for code already running in a chain step (the
// download service's recording): they do not queue, and a step that called
// the queued form would wait on itself.
//
// The deletes remove files only inside the cache folder: an episode's folder
// two levels below it and, for a whole title, the title's folder one level
// below, never through a symbolic link. An entry whose path lies anywhere
// else just leaves the registry. The registry is saved before any file goes,
// so a failed save deletes nothing; files that could not be deleted fail the
// delete with DownloadFilesLeftException after everything else is done.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"
#include "core/errors.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// Some downloaded files are still on disk after a delete: `count` files and
// folders with `bytes` bytes in all.
class DownloadFilesLeftException : public MessageException {
public:
    DownloadFilesLeftException(qint64 count, qint64 bytes);
    qint64 count() const { return count_; }
    qint64 bytes() const { return bytes_; }

private:
    qint64 count_;
    qint64 bytes_;
};

class OfflineDownloadStore {
public:
    static inline const QString kEntriesKey = QStringLiteral("downloaded_episode_entries_v1");
    static inline const QString kProgressKey = QStringLiteral("offline_episode_progress_entries_v1");
    static inline const QString kPlaylistsKey = QStringLiteral("offline_playlists_v1");
    static inline const QString kLegacyNoticeRequiredKey =
        QStringLiteral("legacy_offline_downloads_notice_required_v1");
    static inline const QString kLegacyNoticeShownKey = QStringLiteral("legacy_offline_downloads_notice_shown_v1");
    static inline const QString kCacheFolderName = QStringLiteral("episode_download_cache");

    // A parsed registry is reused this long while its stored text is unchanged.
    static constexpr std::chrono::seconds kParseReuse{45};
    // The cache-folder maintenance runs at most once in this time.
    static constexpr std::chrono::seconds kSweepPause{300};

    // --- Registry ---
    // The usable entries in stored order.
    static Task<QList<DownloadedEpisodeEntry>> loadDownloadedEpisodes();
    // Inner form: writes the whole list (an empty one as "[]").
    static Task<void> saveDownloadedEpisodes(QList<DownloadedEpisodeEntry> entries);
    // The titles with downloads, each with its episodes ascending by index,
    // sorted by lower-cased title.
    static Task<QList<DownloadedAnimeGroup>> loadDownloadedGroups();
    static Task<QSet<qint64>> downloadedAnimeIds();
    // False for ids below 1.
    static Task<bool> hasDownloadedEpisodes(qint64 animeId);
    // The title's entries ascending by episode index.
    static Task<QList<DownloadedEpisodeEntry>> downloadedEntriesOfTitle(qint64 animeId);
    // The episode indexes of the title's downloaded entries.
    static Task<QSet<qint64>> downloadedEpisodeIndexes(qint64 animeId);

    // --- Offline progress ---
    static Task<QList<OfflineEpisodeProgress>> readOfflineProgress();
    // Entries of episodes still in the registry, newest first; stale ones
    // are dropped from the stored key as well, through the chain (so not
    // from inside a chain step: use readOfflineProgress there).
    static Task<QList<OfflineEpisodeProgress>> loadOfflineProgress();
    // Inner form: an empty list removes the key.
    static Task<void> saveOfflineProgress(QList<OfflineEpisodeProgress> progress);
    // Drops the progress of one episode (ids from 1, indexes from 0).
    static Task<void> removeOfflineEpisodeProgress(qint64 animeId, qint64 episodeIndex);
    static Task<void> removeOfflineEpisodeProgressInChain(qint64 animeId, qint64 episodeIndex);

    // --- Playlists ---
    static Task<QList<OfflinePlaylist>> readPlaylists();
    // Playlists with the ids of titles that are no longer downloaded dropped
    // (and stored so, through the chain: not from inside a chain step).
    static Task<QList<OfflinePlaylist>> loadPlaylists();
    // Inner form: an empty list removes the key.
    static Task<void> savePlaylists(QList<OfflinePlaylist> playlists);
    static Task<void> removeTitleFromPlaylists(qint64 animeId);
    static Task<void> removeTitleFromPlaylistsInChain(qint64 animeId);
    // The user's playlist actions, each one step on the chain that saves only
    // when something changed. A new playlist's id is "offline_<ms>_<n+1>" (n
    // the playlists stored before it); its title has white-space runs
    // collapsed and at most kPlaylistTitleLimit characters.
    static constexpr int kPlaylistTitleLimit = 64;
    static Task<OfflinePlaylist> createPlaylist(QString name);
    // Only titles with downloaded episodes join; a title already in it stays once.
    static Task<void> addTitleToPlaylist(qint64 animeId, QString playlistId);
    static Task<void> removeTitleFromPlaylist(qint64 animeId, QString playlistId);
    static Task<void> deletePlaylist(QString playlistId);

    // --- Stored title records ---
    static Task<void> deleteStoredTitleRecord(qint64 animeId);
    static Task<void> deleteStoredTitleRecordInChain(qint64 animeId);
    // Removes the records of every title without an entry in `entries`.
    static Task<void> pruneStoredTitleRecords(QList<DownloadedEpisodeEntry> entries);
    static Task<void> pruneStoredTitleRecordsInChain(QList<DownloadedEpisodeEntry> entries);

    // --- Deletes ---
    static Task<void> deleteDownloadedEpisode(qint64 animeId, qint64 episodeIndex);
    // Cancels the title's running downloads first and waits for their end.
    static Task<void> deleteDownloadedTitle(qint64 animeId);
    // Removes the given entries (matched by episode key) with their folders,
    // progress, playlist memberships and stored records.
    static Task<void> removeDownloadedEntries(QList<DownloadedEpisodeEntry> entries);
    static Task<void> removeDownloadedEntriesInChain(QList<DownloadedEpisodeEntry> entries);
    // Deletes the entry's episode folder when it lies where downloads go.
    static void deleteEpisodeFolder(const DownloadedEpisodeEntry& entry);
    // Cancels every running download, removes the four keys, then deletes
    // the cache folder. The legacy-notice flags stay.
    static Task<void> clearAllDownloads();

    // Filled by the download service: cancels the running downloads of one
    // title (all of them for none) and completes when they have ended.
    using DownloadJobCanceller = std::function<Task<void>(std::optional<qint64> animeId)>;
    static void setDownloadJobCanceller(DownloadJobCanceller canceller);

    // --- Folders ---
    // "<application data>/episode_download_cache", created and prepared.
    static QString downloadCacheFolder();
    static QString downloadCacheFolderPath();
    // Creates the folder when missing and, once per run of the program,
    // writes an empty ".nomedia" file into it.
    static void prepareMediaFolder(const QString& folder);
    // Starts the cache-folder maintenance unless one runs or the last ended
    // less than kSweepPause ago; returns at once.
    static void sweepDownloadCacheThrottled();

    // --- Legacy downloads ---
    static Task<bool> hasLegacyDownloads();
    static Task<bool> legacyNoticeRequired();
    static Task<void> markLegacyNoticeShown();

    // Test seams.
    static void resetForTesting();
    static int sweepRunsForTesting();
    // How often the registry text was decoded.
    static int registryParsesForTesting();
    // Replaces the recursive folder delete (true when the folder is gone).
    static void setFolderRemoverForTesting(std::function<bool(const QString& folder)> remover);
};

// The offline library's total size.
qint64 totalDownloadedBytes(const QList<DownloadedAnimeGroup>& groups);

}  // namespace quorvinel

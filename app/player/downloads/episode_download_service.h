#pragma once

// EpisodeDownloadService: one episode of a title into files in the offline
// cache folder and one entry in the downloaded-episode registry. Driven by
// the download queue, one call per job. A single media file or a whole HLS
// stream is streamed to disk; a broken body continues where it stopped
// within the call. Every call starts from an empty episode folder and a
// failed one removes its folder again.
//
// Recording is one step on the registry write chain: the title's record,
// then the entry, so the registry never names an episode without its title.
// Once the entry is saved the download has succeeded.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"
#include "player/downloads/download_cancel_token.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

class AnimeDetails;

// The episode's link made fetchable: what follows "video=", no quotes, cut
// at "||" and "]", "https:" before "//", moved onto the preferred player
// mirror.
QString normalizeEpisodeSourceUrl(const QString& link);

class EpisodeDownloadService {
public:
    using ProgressCallback = std::function<void(double fraction)>;

    // Folders that no entry names and nothing wrote for this long are removed
    // by the sweep.
    static constexpr std::chrono::hours kAbandonedFolderAge{24 * 7};

    // The entry of the downloaded episode; a complete registered download is
    // reused without a request. Fails with DownloadCancelledException when
    // the token fired, else with what stopped it.
    static Task<DownloadedEpisodeEntry> downloadEpisode(AnimeDetails title, DownloadCancelTokenPtr token,
                                                        int episodeIndex, ProgressCallback progress,
                                                        QString quality);

    // Cancels the running downloads of one title (every one for none) and
    // completes once they have ended. The store's deletes call it.
    static Task<void> cancelJobs(std::optional<qint64> animeId);
    // How many downloads run now.
    static int runningJobCount();

    // The salt of every cache name: the install id, else a fixed text.
    static Task<QString> cacheNameSalt();

    // Removes episode folders of the cache that no registry entry names, no
    // running download uses and nothing wrote for kAbandonedFolderAge; never
    // through a symbolic link. Runs on the registry write chain; gives the
    // number of folders removed.
    static Task<int> sweepAbandonedEpisodeFolders();
    // Completes once the posters that finished downloads are caching now are
    // stored (or have failed). A process that ends after its downloads waits
    // for it: the fetch runs on a network thread that must not outlive the
    // application object.
    static Task<void> whenPostersCached();

    // Test seams. The observer runs inside the recording step, after the
    // title record ("title-recorded") and after the entry ("entry-recorded").
    static void setRecordingObserverForTesting(std::function<Task<void>(QString stage)> observer);
    static void resetForTesting();
};

}  // namespace quorvinel

// offline_downloads COMMAND [ARGS]
//
// Works on the downloaded-episode store of the user running it (the same
// application data folder and preferences as the client):
//   paths                       prints "cache=<the download cache folder>"
//   list                        one JSON line per registry entry
//   set-registry FILE           stores FILE's text as the registry, unchecked
//   delete-episode ID INDEX     deletes one downloaded episode
//   delete-title ID             deletes every downloaded episode of a title
//   clear-all                   deletes every download
//   download TITLE_JSON INDEX [--quality Q]
//                               downloads one episode of the title whose map
//                               form is in the file TITLE_JSON (or is that
//                               text, when it starts with "{"); prints
//                               "progress <fraction>" lines, then the entry,
//                               and ends once the title's poster is cached;
//                               "failed: <text>" on failure; SIGINT or SIGTERM
//                               cancels it ("cancelled", exit status 130)
//   sweep                       removes abandoned episode folders; prints
//                               "removed=<count>"
//   play LOCAL_PATH [--shot FILE]
//                               prepares a downloaded episode as the watch
//                               tab does and plays it headless (vo=null,
//                               ao=null): prints "duration=<seconds>", saves
//                               a frame to FILE, prints "ended" at the end;
//                               "failed: <text>" on failure
// Exit status 0 on success, 1 when the operation failed, 2 on bad usage.
// The player mirrors come from QUORVINEL_PLAYER_MIRRORS as in the client.
// QUORVINEL_OFFLINE_DOWNLOADS_HOLD_AT=<stage> ("title-recorded",
// "entry-recorded") stops a download inside its recording step after
// printing "holding <stage>", for crash tests that kill the process there.
#include "core/async/task.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/titles/anime_details.h"
#include "player/downloads/episode_download_service.h"
#include "player/downloads/headless_offline_players.h"
#include "player/downloads/offline_episode_opener.h"
#include "player/downloads/offline_playlist_checks.h"
#include "core/async/clock.h"

#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <optional>

using namespace quorvinel;

namespace {

constexpr const char* kUsage =
    "usage: offline_downloads paths | list | set-registry FILE | delete-episode ID INDEX | delete-title ID | clear-all\n"
    "       | download TITLE_JSON INDEX [--quality Q] | sweep | play LOCAL_PATH [--shot FILE]\n";

// SIGINT and SIGTERM reach the event loop through this pipe.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

std::optional<qint64> numberArgument(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

template <class T>
T runToEnd(Task<T> task) {
    QEventLoop loop;
    // Sleeps between events (the timed processEvents() never blocks); the
    // timer looks again at least every 50 ms.
    QTimer wake;
    wake.start(50);
    while (!task.isReady()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>) {
        task.result();
    } else {
        return T(task.result());
    }
}

Task<void> listEntries() {
    for (const DownloadedEpisodeEntry& entry : co_await OfflineDownloadStore::loadDownloadedEpisodes()) {
        std::printf("%s\n", dumpJson(entry.toJson()).c_str());
    }
}

Task<void> setRegistry(QString text) {
    co_await serializeRegistryWrite<void>([text]() -> Task<void> {
        const auto store = co_await PreferencesStore::instance();
        if (!co_await store->setString(OfflineDownloadStore::kEntriesKey, text)) {
            throw StateException(QStringLiteral("the preferences refused the registry"));
        }
    });
}

Task<void> holdForever() {
    Completer<void> never;
    static std::vector<Completer<void>> held;
    held.push_back(never);
    co_await never.task();
}

// The episode download; the exit status.
int runDownload(const QString& titleArgument, int index, const QString& quality) {
    QByteArray text = titleArgument.toUtf8();
    if (!titleArgument.trimmed().startsWith(u'{')) {
        QFile file(titleArgument);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "offline_downloads: cannot read %s\n", qPrintable(titleArgument));
            return 1;
        }
        text = file.readAll();
    }
    const AnimeDetails title = AnimeDetails::fromJson(parseJson(text));
    const QByteArray holdAt = qgetenv("QUORVINEL_OFFLINE_DOWNLOADS_HOLD_AT");
    if (!holdAt.isEmpty()) {
        EpisodeDownloadService::setRecordingObserverForTesting([holdAt](QString stage) -> Task<void> {
            if (stage.toUtf8() != holdAt) co_return;
            std::printf("holding %s\n", holdAt.constData());
            std::fflush(stdout);
            co_await holdForever();
        });
    }
    auto token = std::make_shared<DownloadCancelToken>();
    if (::pipe(signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [token] { token->cancel(); });
    }
    Task<DownloadedEpisodeEntry> download = EpisodeDownloadService::downloadEpisode(
        title, token, index,
        [](double fraction) {
            std::printf("progress %.4f\n", fraction);
            std::fflush(stdout);
        },
        quality);
    try {
        const DownloadedEpisodeEntry entry = runToEnd(download);
        std::printf("%s\n", dumpJson(entry.toJson()).c_str());
        // Out before the waits: the download itself is done.
        std::fflush(stdout);
        runToEnd(whenRegistryWritesIdle());
        // The title's poster is fetched after the entry is saved.
        runToEnd(EpisodeDownloadService::whenPostersCached());
        // The cache's record of the poster is saved after a quiet period,
        // which this process does not live to see.
        PersistentMediaCache::metadata().flushPendingSave();
    } catch (const DownloadCancelledException&) {
        std::printf("cancelled\n");
        return 130;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Plays a download to its end; the exit status.
Task<void> playToEnd(QString localPath, QString shot) {
    using namespace std::chrono_literals;
    // As the watch tab opens it: a fragmented-MP4 playlist goes to the local
    // server as it is, anything else is prepared first.
    const QString trimmed = localPath.trimmed();
    const bool playlist = trimmed.toLower().endsWith(QLatin1String(".m3u8"));
    const QString toPlay =
        playlist && isFragmentedMp4Playlist(trimmed) ? trimmed : prepareOfflinePlaylist(trimmed);
    HeadlessOfflinePlayers headless;
    OfflineEpisodeOpener opener(headless.players());
    const std::shared_ptr<player::EpisodeVideoController> controller =
        co_await opener._openOfflineController(toPlay, std::nullopt, [] { return true; });
    std::exception_ptr failure;
    try {
        std::printf("duration=%.3f\n", double(controller->value().duration.count()) / 1e6);
        std::fflush(stdout);
        co_await controller->play();
        const auto deadline = clock::steadyNow() + controller->value().duration + 60s;
        bool shotTaken = shot.isEmpty();
        while (!showsEpisodeEnd(controller->value())) {
            const player::PlayerValue value = controller->value();
            if (value.hasError()) throw MessageException(*value.errorDescription);
            if (clock::steadyNow() > deadline) throw TimeoutException(QStringLiteral("the episode did not end"));
            // A frame from playback, not the still of the opening.
            if (!shotTaken && value.position > 500ms) {
                co_await headless.saveFrame(shot);
                shotTaken = true;
            }
            co_await clock::delay(50ms);
        }
        if (!shotTaken) co_await headless.saveFrame(shot);
        std::printf("ended\n");
    } catch (...) {
        failure = std::current_exception();
    }
    co_await controller->dispose();
    if (failure) std::rethrow_exception(failure);
}

int runPlay(const QString& localPath, const QString& shot) {
    try {
        runToEnd(playToEnd(localPath, shot));
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The command's exit status.
int runCommand(const QCoreApplication& app) {
    // The client's names: the same application data folder and preferences.
    QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.first();
    try {
        if (command == u"paths" && args.size() == 1) {
            std::printf("cache=%s\n", qPrintable(OfflineDownloadStore::downloadCacheFolderPath()));
        } else if (command == u"list" && args.size() == 1) {
            runToEnd(listEntries());
        } else if (command == u"set-registry" && args.size() == 2) {
            QFile file(args.at(1));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "offline_downloads: cannot read %s\n", qPrintable(args.at(1)));
                return 1;
            }
            runToEnd(setRegistry(QString::fromUtf8(file.readAll())));
        } else if (command == u"delete-episode" && args.size() == 3 && numberArgument(args.at(1)) &&
                   numberArgument(args.at(2))) {
            runToEnd(OfflineDownloadStore::deleteDownloadedEpisode(*numberArgument(args.at(1)),
                                                                   *numberArgument(args.at(2))));
        } else if (command == u"delete-title" && args.size() == 2 && numberArgument(args.at(1))) {
            runToEnd(OfflineDownloadStore::deleteDownloadedTitle(*numberArgument(args.at(1))));
        } else if (command == u"download" && (args.size() == 3 || (args.size() == 5 && args.at(3) == u"--quality")) &&
                   numberArgument(args.at(2))) {
            const int status = runDownload(args.at(1), int(*numberArgument(args.at(2))),
                                           args.size() == 5 ? args.at(4) : QStringLiteral("720"));
            std::fflush(stdout);
            return status;
        } else if (command == u"play" && (args.size() == 2 || (args.size() == 4 && args.at(2) == u"--shot"))) {
            const int status = runPlay(args.at(1), args.size() == 4 ? args.at(3) : QString());
            std::fflush(stdout);
            return status;
        } else if (command == u"sweep" && args.size() == 1) {
            std::printf("removed=%d\n", runToEnd(EpisodeDownloadService::sweepAbandonedEpisodeFolders()));
        } else if (command == u"clear-all" && args.size() == 1) {
            runToEnd(OfflineDownloadStore::clearAllDownloads());
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "offline_downloads: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int status = runCommand(app);
    // The network clients' managers go with deleteLater; deleting them now
    // ends their threads while the application object still lives, as its
    // exec() would have on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

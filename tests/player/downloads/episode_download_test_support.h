#pragma once

#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_title_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/net/app_install_id.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/fake_preferences_platform.h"  // also prints QString in failures
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/titles/anime_details.h"
#include "player/downloads/episode_download_service.h"
#include "support/fake_clock.h"
#include "support/fake_media_host.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <optional>
#include <string>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace quorvinel::test {

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files below `folder`, names relative to it, sorted.
inline QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

inline AnimeDetails titleWith(const QString& link, qint64 id = 42) {
    AnimeDetails::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Тестовое аниме");
    fields.poster = QStringLiteral("  ");
    fields.episodes = {{QStringLiteral("1 серия"), link}, {QStringLiteral("2 серия"), link + QStringLiteral("?two")}};
    return AnimeDetails(fields);
}

// A download against a scripted media host standing in for the three player
// mirrors, in a fresh application data folder, on a fake clock.
class EpisodeDownloadTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        savedMirrors_ = qgetenv("QUORVINEL_PLAYER_MIRRORS");
        hadMirrors_ = qEnvironmentVariableIsSet("QUORVINEL_PLAYER_MIRRORS");
        ASSERT_TRUE(host.listen());
        qputenv("QUORVINEL_PLAYER_MIRRORS", QStringList(3, host.origin()).join(u',').toUtf8());
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(std::make_shared<InMemorySecureStore>());
        AppInstallId::instance().resetForTesting();
        PreferencesStore::resetInstanceForTesting(platformFactory());
    }
    void TearDown() override {
        runTask(whenRegistryWritesIdle());
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        AppInstallId::instance().resetForTesting();
        if (hadMirrors_) qputenv("QUORVINEL_PLAYER_MIRRORS", savedMirrors_);
        else qunsetenv("QUORVINEL_PLAYER_MIRRORS");
    }
    virtual PreferencesStore::PlatformFactory platformFactory() { return {}; }

    struct Run {
        Task<DownloadedEpisodeEntry> task;
        DownloadCancelTokenPtr token;
        std::shared_ptr<QList<double>> progress;
    };
    Run start(const QString& relative, int index = 0, const QString& quality = QStringLiteral("720")) {
        Run run{{}, std::make_shared<DownloadCancelToken>(), std::make_shared<QList<double>>()};
        run.task = EpisodeDownloadService::downloadEpisode(titleWith(host.url(relative)), run.token, index,
                                                           [p = run.progress](double v) { p->append(v); }, quality);
        return run;
    }
    DownloadedEpisodeEntry download(const QString& relative, const QString& quality = QStringLiteral("720")) {
        Run run = start(relative, 0, quality);
        lastProgress = *run.progress;
        DownloadedEpisodeEntry entry = runTask(run.task, std::chrono::seconds(30));
        lastProgress = *run.progress;
        return entry;
    }
    // The failure's text form, or "no failure".
    QString failureOf(Task<DownloadedEpisodeEntry> task) {
        try {
            runTask(std::move(task), std::chrono::seconds(30));
        } catch (...) {
            return errorTextForm(std::current_exception());
        }
        return QStringLiteral("no failure");
    }

    QList<DownloadedEpisodeEntry> registry() { return runTask(OfflineDownloadStore::loadDownloadedEpisodes()); }
    QMap<QString, Json> titleRecords() { return runTask(OfflineTitleStore::load()); }
    QString cache() const { return OfflineDownloadStore::downloadCacheFolderPath(); }
    // The episode folders of the cache.
    QStringList episodeFolders() const {
        QStringList folders;
        for (const QFileInfo& title : QDir(cache()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QFileInfo& episode : QDir(title.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                folders << episode.filePath();
            }
        }
        return folders;
    }
    // Every file of the episode folders (full paths).
    QStringList cachedFiles() const {
        QStringList files;
        for (const QString& folder : episodeFolders()) {
            for (const QString& name : filesUnder(folder)) files << folder + u'/' + name;
        }
        return files;
    }
    // GET requests of paths ending so (the mirror probe's HEADs left out).
    int gets(const QByteArray& suffix) const {
        int count = 0;
        for (const auto& request : host.requests()) {
            if (request.method == "GET" && request.path.endsWith(suffix)) ++count;
        }
        return count;
    }
    // The ranges the download's own tries asked for on paths ending so. Qt's
    // HTTP layer sends an idempotent request once more by itself when its
    // connection closes under it, and the host then sees the same request
    // twice in a row: a repeat is left out (in these tests each try of the
    // download's own asks for other bytes than the one before it).
    QList<QByteArray> triedRanges(const QByteArray& suffix, qsizetype from = 0) const {
        QList<QByteArray> ranges;
        std::optional<QByteArray> last;
        for (qsizetype i = from; i < host.requests().size(); ++i) {
            const auto& request = host.requests().at(i);
            if (request.method != "GET" || !request.path.endsWith(suffix)) continue;
            const QByteArray range = request.headers.value("range");
            if (last != range) ranges << range;
            last = range;
        }
        return ranges;
    }
    // The host's requests, one a line: what a failed count was made of.
    std::string requestTrail() const {
        std::string trail;
        for (const auto& request : host.requests()) {
            trail += request.method.toStdString() + ' ' + request.path.toStdString() + " connection " +
                     std::to_string(request.connection) + " range \"" + request.headers.value("range").toStdString() +
                     "\" status " + std::to_string(request.status) + '\n';
        }
        return trail;
    }

    TempAppData appData;
    FakeClock clock;
    FakeMediaHost host;
    QList<double> lastProgress;

private:
    QByteArray savedMirrors_;
    bool hadMirrors_ = false;
};

}  // namespace quorvinel::test

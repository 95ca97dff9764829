#pragma once

#include "support/json_text.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_records.h"
#include "core/downloads/offline_title_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/json.h"
#include "core/prefs/fake_preferences_platform.h"  // also prints QString in failures
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <ostream>

namespace quorvinel::test {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    file.write(bytes);
}

// Fresh services and preferences in a temporary application data folder,
// on a fake clock.
class DownloadsTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting(platformFactory());
        guardDeletes();
    }
    // Every folder delete goes through here: one outside the test's own
    // temporary folder fails the test and deletes nothing, whatever the
    // code under test got wrong.
    void guardDeletes() {
        const QString root = QFileInfo(appData.root()).canonicalFilePath() + u'/';
        OfflineDownloadStore::setFolderRemoverForTesting([root](const QString& folder) {
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            if (canonical.isEmpty() || !canonical.startsWith(root)) {
                ADD_FAILURE() << "delete outside the test folder: " << folder.toStdString();
                return false;
            }
            return QDir(folder).removeRecursively();
        });
    }
    void TearDown() override {
        runTask(whenRegistryWritesIdle());
        OfflineDownloadStore::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
    virtual PreferencesStore::PlatformFactory platformFactory() { return {}; }

    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }
    void putText(const QString& key, const QString& text) { ASSERT_TRUE(runTask(prefs()->setString(key, text))); }
    QString text(const QString& key) { return prefs()->getString(key).value_or(QString()); }
    bool has(const QString& key) { return prefs()->containsKey(key); }

    QString cache() const { return OfflineDownloadStore::downloadCacheFolderPath(); }

    // An episode's files in the layout the download service makes: one folder
    // per title, one per episode; returns its entry (not yet registered).
    DownloadedEpisodeEntry makeEpisode(qint64 animeId, qint64 index, const QString& title = QStringLiteral("Title")) {
        DownloadedEpisodeEntry entry;
        entry.animeId = animeId;
        entry.animeTitle = title;
        entry.episodeIndex = index;
        entry.localPath = QStringLiteral("%1/anime_%2/episode_%3/video.mp4").arg(cache()).arg(animeId).arg(index);
        entry.bytes = 5;
        entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
        writeFile(entry.localPath, "video");
        return entry;
    }
    void registerEntries(const QList<DownloadedEpisodeEntry>& entries) {
        runTask(OfflineDownloadStore::saveDownloadedEpisodes(entries));
    }
    QList<DownloadedEpisodeEntry> registry() { return runTask(OfflineDownloadStore::loadDownloadedEpisodes()); }

    TempAppData appData;
    FakeClock clock;
};

}  // namespace quorvinel::test

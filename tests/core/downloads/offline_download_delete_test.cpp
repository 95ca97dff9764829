// The deletes work on real files in the test's temporary folder only.
#include "downloads_test_support.h"

#include "core/async/async.h"
#include "core/prefs/fake_preferences_platform.h"

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::writeFile;

class OfflineDownloadStoreDeleteTest : public test::DownloadsTestBase {
protected:
    void SetUp() override {
        DownloadsTestBase::SetUp();
        outside = appData.root() + "/outside";
        writeFile(outside + "/keep.txt", "keep");
        writeFile(outside + "/episode/keep.txt", "keep");
    }
    PreferencesStore::PlatformFactory platformFactory() override {
        return [this] { return platform; };
    }

    void putProgress(const QList<std::pair<qint64, qint64>>& episodes) {
        QList<OfflineEpisodeProgress> progress;
        for (const auto& [id, index] : episodes) progress.append(OfflineEpisodeProgress{.animeId = id, .episodeIndex = index});
        runTask(OfflineDownloadStore::saveOfflineProgress(progress));
    }
    QList<QString> progressKeys() {
        QList<QString> keys;
        for (const auto& item : runTask(OfflineDownloadStore::readOfflineProgress())) keys << item.key();
        return keys;
    }
    QList<QString> registryKeys() {
        QList<QString> keys;
        for (const auto& entry : registry()) keys << entry.key();
        return keys;
    }
    void putPlaylist(const QList<qint64>& ids) {
        runTask(OfflineDownloadStore::savePlaylists({OfflinePlaylist{.id = "p", .title = "Mine", .animeIds = ids}}));
    }
    QList<qint64> playlistIds() { return runTask(OfflineDownloadStore::readPlaylists()).value(0).animeIds; }
    void putRecords(const QList<qint64>& ids) {
        QMap<QString, Json> titles;
        for (qint64 id : ids) titles.insert(QString::number(id), Json{{"id", id}});
        runTask(OfflineTitleStore::save(titles));
    }
    QStringList recordIds() { return runTask(OfflineTitleStore::load()).keys(); }
    bool outsideIntact() {
        return QFileInfo::exists(outside + "/keep.txt") && QFileInfo::exists(outside + "/episode/keep.txt");
    }
    static QString folderOf(const DownloadedEpisodeEntry& entry) { return QFileInfo(entry.localPath).path(); }

    std::shared_ptr<test::FakePreferencesPlatform> platform = std::make_shared<test::FakePreferencesPlatform>();
    QString outside;
};

TEST_F(OfflineDownloadStoreDeleteTest, EpisodeDeleteKeepsTheTitleUntilItsLastEpisode) {
    const auto first = makeEpisode(1, 0);
    const auto second = makeEpisode(1, 1);
    const auto other = makeEpisode(2, 0);
    registerEntries({first, second, other});
    putProgress({{1, 0}, {1, 1}, {2, 0}});
    putPlaylist({1, 2});
    putRecords({1, 2});

    runTask(OfflineDownloadStore::deleteDownloadedEpisode(1, 0));
    EXPECT_EQ(registryKeys(), QList<QString>({"1:1", "2:0"}));
    EXPECT_FALSE(QFileInfo::exists(folderOf(first)));
    EXPECT_TRUE(QFileInfo::exists(second.localPath));
    EXPECT_EQ(progressKeys(), QList<QString>({"1:1", "2:0"}));
    EXPECT_EQ(playlistIds(), QList<qint64>({1, 2}));
    EXPECT_EQ(recordIds(), QStringList({"1", "2"}));

    runTask(OfflineDownloadStore::deleteDownloadedEpisode(1, 1));
    EXPECT_EQ(registryKeys(), QList<QString>({"2:0"}));
    EXPECT_FALSE(QFileInfo::exists(folderOf(second)));
    EXPECT_TRUE(QFileInfo::exists(cache() + "/anime_1"));  // an episode delete leaves the title folder
    EXPECT_EQ(playlistIds(), QList<qint64>({2}));
    EXPECT_EQ(recordIds(), QStringList({"2"}));
    EXPECT_TRUE(QFileInfo::exists(other.localPath));
}

TEST_F(OfflineDownloadStoreDeleteTest, TitleDeleteRemovesItsFoldersAndEverythingStored) {
    const auto first = makeEpisode(1, 0);
    const auto second = makeEpisode(1, 1);
    writeFile(cache() + "/anime_1/episode_1/seg/0001.ts", "segment");
    const auto other = makeEpisode(2, 0);
    registerEntries({first, other, second});
    putProgress({{1, 0}, {2, 0}, {1, 1}});
    putPlaylist({1, 2});
    putRecords({1, 2, 3});

    runTask(OfflineDownloadStore::deleteDownloadedTitle(1));
    EXPECT_EQ(registryKeys(), QList<QString>({"2:0"}));
    EXPECT_FALSE(QFileInfo::exists(cache() + "/anime_1"));
    EXPECT_TRUE(QFileInfo::exists(other.localPath));
    EXPECT_EQ(progressKeys(), QList<QString>({"2:0"}));
    EXPECT_EQ(playlistIds(), QList<qint64>({2}));
    EXPECT_EQ(recordIds(), QStringList({"2"}));

    // Files already gone: the stored data still goes.
    ASSERT_TRUE(QDir(cache() + "/anime_2").removeRecursively());
    putProgress({{2, 0}});
    runTask(OfflineDownloadStore::deleteDownloadedTitle(2));
    EXPECT_TRUE(registryKeys().isEmpty());
    EXPECT_EQ(text(OfflineDownloadStore::kEntriesKey), "[]");
    EXPECT_FALSE(has(OfflineDownloadStore::kProgressKey));
    EXPECT_TRUE(playlistIds().isEmpty());
    EXPECT_FALSE(has(OfflineTitleStore::kKey));
    EXPECT_TRUE(QFileInfo::exists(cache()));
}

TEST_F(OfflineDownloadStoreDeleteTest, EntriesOutsideEpisodeFoldersDeleteNothingButLeaveTheRegistry) {
    ASSERT_TRUE(QDir().mkpath(cache()));
    writeFile(cache() + "/anime_9/episode_0/video.mp4", "video");
    writeFile(cache() + "/loose.mp4", "loose");
    ASSERT_TRUE(QFile::link(outside, cache() + "/anime_9/linked_episode"));
    ASSERT_TRUE(QFile::link(outside, cache() + "/linked_title"));
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"the cache folder", cache()},
        {"a file in the cache folder", cache() + "/loose.mp4"},
        {"a title folder", cache() + "/anime_9"},
        {"a file in a title folder", cache() + "/anime_9/video.mp4"},
        {"an outside file", outside + "/keep.txt"},
        {"an outside episode folder", outside + "/episode/keep.txt"},
        {"climbing out with ..", cache() + "/anime_9/episode_0/../../../outside/episode/keep.txt"},
        {"climbing to the cache with ..", cache() + "/anime_9/episode_0/../../loose.mp4"},
        {"a linked episode folder", cache() + "/anime_9/linked_episode/keep.txt"},
        {"a linked title folder", cache() + "/linked_title/episode/keep.txt"},
        {"a relative path", "anime_9/episode_0/video.mp4"},
        {"the file system root", "/x.mp4"},
    };
    for (bool wholeTitle : {false, true}) {
        for (const Case& c : cases) {
            DownloadedEpisodeEntry entry{.animeId = 9, .episodeIndex = 1, .localPath = c.path};
            registerEntries({entry});
            if (wholeTitle) runTask(OfflineDownloadStore::deleteDownloadedTitle(9));
            else runTask(OfflineDownloadStore::deleteDownloadedEpisode(9, 1));
            EXPECT_TRUE(registryKeys().isEmpty()) << c.name;
            EXPECT_TRUE(outsideIntact()) << c.name << (wholeTitle ? " (title)" : " (episode)");
            EXPECT_TRUE(QFileInfo::exists(cache() + "/loose.mp4")) << c.name;
            EXPECT_TRUE(QFileInfo::exists(cache() + "/anime_9/episode_0/video.mp4")) << c.name;
            EXPECT_TRUE(QFileInfo(cache() + "/linked_title").isSymLink()) << c.name;
            EXPECT_TRUE(QFileInfo(cache() + "/anime_9/linked_episode").isSymLink()) << c.name;
        }
    }

    // A link inside an episode folder goes itself; what it points to stays.
    writeFile(cache() + "/anime_8/episode_0/video.mp4", "video");
    ASSERT_TRUE(QFile::link(outside, cache() + "/anime_8/episode_0/link"));
    registerEntries({DownloadedEpisodeEntry{.animeId = 8, .localPath = cache() + "/anime_8/episode_0/video.mp4"}});
    runTask(OfflineDownloadStore::deleteDownloadedTitle(8));
    EXPECT_FALSE(QFileInfo::exists(cache() + "/anime_8"));
    EXPECT_TRUE(outsideIntact());
}

TEST_F(OfflineDownloadStoreDeleteTest, AFailingSaveDeletesNoFile) {
    const auto first = makeEpisode(1, 0);
    const auto second = makeEpisode(1, 1);
    registerEntries({first, second});
    for (int round = 0; round < 3; ++round) {
        platform->replies = {test::FakePreferencesPlatform::Reply::fail};
        Task<void> removal = round == 0   ? OfflineDownloadStore::deleteDownloadedEpisode(1, 0)
                             : round == 1 ? OfflineDownloadStore::deleteDownloadedTitle(1)
                                          : OfflineDownloadStore::removeDownloadedEntries({first});
        EXPECT_ANY_THROW(runTask(removal)) << round;
        EXPECT_TRUE(QFileInfo::exists(first.localPath)) << round;
        EXPECT_TRUE(QFileInfo::exists(second.localPath)) << round;
        EXPECT_EQ(registryKeys(), QList<QString>({"1:0", "1:1"})) << round;
    }
    platform->replies = {test::FakePreferencesPlatform::Reply::refuse};
    EXPECT_ANY_THROW(runTask(OfflineDownloadStore::clearAllDownloads()));
    EXPECT_TRUE(QFileInfo::exists(first.localPath));
}

TEST_F(OfflineDownloadStoreDeleteTest, FilesThatStayFailTheDeleteAfterEverythingElse) {
    const auto first = makeEpisode(1, 0);
    writeFile(folderOf(first) + "/seg.ts", "1234567");
    const auto second = makeEpisode(2, 0);
    registerEntries({first, second});
    putRecords({1, 2});
    OfflineDownloadStore::setFolderRemoverForTesting([](const QString&) { return false; });
    try {
        runTask(OfflineDownloadStore::deleteDownloadedEpisode(1, 0));
        ADD_FAILURE() << "no failure";
    } catch (const DownloadFilesLeftException& e) {
        EXPECT_EQ(e.count(), 3);   // the folder and its two files
        EXPECT_EQ(e.bytes(), 12);  // "video" and "1234567"
        EXPECT_TRUE(e.message().contains("3")) << e.message().toStdString();
    }
    EXPECT_EQ(registryKeys(), QList<QString>({"2:0"}));
    EXPECT_EQ(recordIds(), QStringList({"2"}));

    EXPECT_THROW(runTask(OfflineDownloadStore::clearAllDownloads()), DownloadFilesLeftException);
    EXPECT_FALSE(has(OfflineDownloadStore::kEntriesKey));
    EXPECT_FALSE(has(OfflineTitleStore::kKey));
    guardDeletes();
    runTask(OfflineDownloadStore::clearAllDownloads());
    EXPECT_FALSE(QFileInfo::exists(cache()));
}

TEST_F(OfflineDownloadStoreDeleteTest, ClearAllRemovesTheFourKeysAndTheFolderButKeepsTheLegacyFlags) {
    runTask(prefs()->setBool(OfflineDownloadStore::kLegacyNoticeShownKey, true));
    runTask(prefs()->setBool(OfflineDownloadStore::kLegacyNoticeRequiredKey, false));
    putText(OfflineDownloadStore::kEntriesKey, "[]");
    putProgress({{1, 0}});
    putPlaylist({1});
    putRecords({1});
    ASSERT_FALSE(QFileInfo::exists(cache()));
    runTask(OfflineDownloadStore::clearAllDownloads());
    for (const QString& key : {OfflineDownloadStore::kEntriesKey, OfflineDownloadStore::kProgressKey,
                               OfflineDownloadStore::kPlaylistsKey, OfflineTitleStore::kKey}) {
        EXPECT_FALSE(has(key)) << key.toStdString();
    }
    EXPECT_TRUE(has(OfflineDownloadStore::kLegacyNoticeShownKey));
    EXPECT_TRUE(has(OfflineDownloadStore::kLegacyNoticeRequiredKey));
    EXPECT_FALSE(QFileInfo::exists(cache()));

    // A cache folder that is a link: the link goes, never its target.
    ASSERT_TRUE(QDir().mkpath(appData.appDataPath()));
    ASSERT_TRUE(QFile::link(outside, cache()));
    runTask(OfflineDownloadStore::clearAllDownloads());
    EXPECT_FALSE(QFileInfo(cache()).isSymLink());
    EXPECT_TRUE(outsideIntact());
}

TEST_F(OfflineDownloadStoreDeleteTest, TitleDeleteAndClearAllEndRunningDownloadsFirst) {
    const auto first = makeEpisode(1, 0);
    registerEntries({first});
    std::vector<std::optional<qint64>> cancelled;
    Completer<void> jobsEnded;
    OfflineDownloadStore::setDownloadJobCanceller([&](std::optional<qint64> animeId) {
        cancelled.push_back(animeId);
        return jobsEnded.task();
    });
    Task<void> removal = OfflineDownloadStore::deleteDownloadedTitle(1);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0], 1);
    // A job that ends by recording itself reaches the chain before the delete.
    Task<void> recording = serializeRegistryWrite<void>([this]() -> Task<void> {
        QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
        entries.append(makeEpisode(1, 1));
        co_await OfflineDownloadStore::saveDownloadedEpisodes(entries);
    });
    runTask(recording);
    EXPECT_FALSE(removal.isReady());
    EXPECT_EQ(registryKeys(), QList<QString>({"1:0", "1:1"}));
    jobsEnded.complete();
    runTask(removal);
    EXPECT_TRUE(registryKeys().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cache() + "/anime_1"));

    jobsEnded = Completer<void>();
    jobsEnded.complete();
    runTask(OfflineDownloadStore::clearAllDownloads());
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[1], std::nullopt);
}

TEST_F(OfflineDownloadStoreDeleteTest, InterleavedWritersLoseNothing) {
    const auto first = makeEpisode(1, 0);
    const auto second = makeEpisode(2, 0);
    registerEntries({first, second});
    putPlaylist({1, 2});
    platform->replies.assign(20, test::FakePreferencesPlatform::Reply::hold);

    // A delete, a download recorded meanwhile, a playlist change and a title record.
    Task<void> removal = OfflineDownloadStore::deleteDownloadedEpisode(1, 0);
    Task<void> recording = serializeRegistryWrite<void>([this]() -> Task<void> {
        QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
        entries.append(makeEpisode(3, 0));
        // Other work may run between this read and the save.
        co_await async::yieldToLoop();
        co_await OfflineDownloadStore::saveDownloadedEpisodes(entries);
        co_await OfflineTitleStore::putInChain(3, Json{{"id", 3}});
    });
    Task<void> playlists = OfflineDownloadStore::removeTitleFromPlaylists(2);
    Task<void> record = OfflineDownloadStore::removeDownloadedEntries({second});
    while (!(removal.isReady() && recording.isReady() && playlists.isReady() && record.isReady())) {
        ASSERT_TRUE(test::spinUntil([&] {
            return platform->heldCount() > 0 ||
                   (removal.isReady() && recording.isReady() && playlists.isReady() && record.isReady());
        }));
        if (platform->heldCount() > 0) platform->release();
    }
    runTask(removal);
    runTask(recording);
    runTask(playlists);
    runTask(record);
    platform->replies.clear();
    EXPECT_EQ(registryKeys(), QList<QString>({"3:0"}));
    EXPECT_TRUE(playlistIds().isEmpty());
    EXPECT_EQ(recordIds(), QStringList({"3"}));
    EXPECT_FALSE(QFileInfo::exists(folderOf(first)));
    EXPECT_FALSE(QFileInfo::exists(folderOf(second)));
    // The same state after a restart from what the platform holds.
    PreferencesStore::resetInstanceForTesting(platformFactory());
    OfflineDownloadStore::resetForTesting();
    EXPECT_EQ(registryKeys(), QList<QString>({"3:0"}));
}

TEST_F(OfflineDownloadStoreDeleteTest, TheChainRunsWritesInOrderAndPassesEachItsOwnOutcome) {
    std::vector<int> order;
    Completer<void> gate;
    Task<int> a = serializeRegistryWrite([&]() -> Task<int> {
        co_await gate.task();
        order.push_back(1);
        throw MessageException("first failed");
    });
    Task<int> b = serializeRegistryWrite([&]() -> Task<int> {
        order.push_back(2);
        co_return 2;
    });
    EXPECT_TRUE(order.empty());
    gate.complete();
    EXPECT_EQ(test::failureMessage(a), "first failed");
    EXPECT_EQ(runTask(b), 2);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
}

}  // namespace
}  // namespace quorvinel

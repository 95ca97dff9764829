#include "downloads_test_support.h"

#include "core/async/async.h"
#include "core/channels/method_channel.h"
#include "core/downloads/device_storage.h"
#include "core/titles/anime_details.h"

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::json;
using test::runTask;
using test::spinUntil;

class OfflineDownloadStoreTest : public test::DownloadsTestBase {
protected:
    static QString entryText(qint64 id, qint64 index, const char* title, const char* poster = "") {
        return QStringLiteral(R"({"anime_id":%1,"episode_index":%2,"anime_title":"%3","poster_url":"%4",)"
                              R"("local_path":"/d/%1/%2/v.mp4","download_schema_version":105})")
            .arg(id)
            .arg(index)
            .arg(QString::fromUtf8(title), QString::fromUtf8(poster));
    }
    QList<QString> keysOf(const QList<DownloadedEpisodeEntry>& entries) {
        QList<QString> keys;
        for (const auto& entry : entries) keys << entry.key();
        return keys;
    }
};

TEST_F(OfflineDownloadStoreTest, RegistryReadingToleratesBadInput) {
    struct Case {
        const char* name;
        QString text;
        QList<QString> keys;
    };
    const QString good = entryText(1, 0, "a");
    const Case cases[] = {
        {"missing", QString(), {}},
        {"blank", "  ", {}},
        {"not JSON", "[{", {}},
        {"not a list", R"({"anime_id":1})", {}},
        {"non-object elements skipped", "[1,\"x\",null," + good + "]", {"1:0"}},
        {"blank path and decimal id dropped",
         R"([{"anime_id":"42","episode_index":0,"local_path":" "},{"anime_id":42.0,"episode_index":0,"local_path":"/v"},)"
         R"({"anime_id":"42","episode_index":1,"local_path":"/v"}])",
         {"42:1"}},
        {"duplicates kept", "[" + good + "," + good + "]", {"1:0", "1:0"}},
    };
    for (const Case& c : cases) {
        if (c.text.isNull()) runTask(prefs()->remove(OfflineDownloadStore::kEntriesKey));
        else putText(OfflineDownloadStore::kEntriesKey, c.text);
        EXPECT_EQ(keysOf(registry()), c.keys) << c.name;
    }
}

TEST_F(OfflineDownloadStoreTest, ParseIsReusedFor45SecondsWhileTheTextIsUnchanged) {
    putText(OfflineDownloadStore::kEntriesKey, "[" + entryText(1, 0, "a") + "]");
    const auto first = registry();
    EXPECT_EQ(OfflineDownloadStore::registryParsesForTesting(), 1);
    clock.advance(30s);
    EXPECT_EQ(registry(), first);
    EXPECT_EQ(OfflineDownloadStore::registryParsesForTesting(), 1);
    clock.advance(16s);
    EXPECT_EQ(registry(), first);
    EXPECT_EQ(OfflineDownloadStore::registryParsesForTesting(), 2);

    // Changed text parses at once; a value that is not a list forgets the parse.
    putText(OfflineDownloadStore::kEntriesKey, "[" + entryText(2, 0, "b") + "]");
    EXPECT_EQ(keysOf(registry()), QList<QString>({"2:0"}));
    putText(OfflineDownloadStore::kEntriesKey, "{}");
    EXPECT_TRUE(registry().isEmpty());
    putText(OfflineDownloadStore::kEntriesKey, "[" + entryText(2, 0, "b") + "]");
    const int before = OfflineDownloadStore::registryParsesForTesting();
    registry();
    EXPECT_EQ(OfflineDownloadStore::registryParsesForTesting(), before + 1);

    // A save is remembered: the next read does not parse.
    runTask(OfflineDownloadStore::saveDownloadedEpisodes(first));
    const int afterSave = OfflineDownloadStore::registryParsesForTesting();
    EXPECT_EQ(registry(), first);
    EXPECT_EQ(OfflineDownloadStore::registryParsesForTesting(), afterSave);
    runTask(OfflineDownloadStore::saveDownloadedEpisodes({}));
    EXPECT_EQ(text(OfflineDownloadStore::kEntriesKey), "[]");
}

TEST_F(OfflineDownloadStoreTest, GroupsByTitleSortedByLowerCasedTitle) {
    putText(OfflineDownloadStore::kEntriesKey,
            "[" + entryText(2, 3, "beta", "") + "," + entryText(1, 0, "Gamma") + "," + entryText(2, 1, "Beta", " ") +
                "," + entryText(3, 0, "alpha", " /a.jpg ") + "," + entryText(2, 5, "b", "/late.jpg") + "," +
                entryText(2, 4, "b", "/b.jpg") + "]");
    const QList<DownloadedAnimeGroup> groups = runTask(OfflineDownloadStore::loadDownloadedGroups());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].animeId, 3);
    EXPECT_EQ(groups[0].posterUrl, "/a.jpg");
    EXPECT_EQ(groups[1].animeId, 2);
    EXPECT_EQ(groups[1].title, "Beta");  // the first episode's title after sorting
    EXPECT_EQ(groups[1].posterUrl, "/b.jpg");
    EXPECT_EQ(keysOf(groups[1].episodes), QList<QString>({"2:1", "2:3", "2:4", "2:5"}));
    EXPECT_EQ(groups[2].title, "Gamma");
    EXPECT_EQ(runTask(OfflineDownloadStore::downloadedAnimeIds()), QSet<qint64>({1, 2, 3}));
    EXPECT_EQ(keysOf(runTask(OfflineDownloadStore::downloadedEntriesOfTitle(2))),
              QList<QString>({"2:1", "2:3", "2:4", "2:5"}));
    EXPECT_TRUE(runTask(OfflineDownloadStore::hasDownloadedEpisodes(3)));
    EXPECT_FALSE(runTask(OfflineDownloadStore::hasDownloadedEpisodes(4)));
    EXPECT_FALSE(runTask(OfflineDownloadStore::hasDownloadedEpisodes(0)));
}

TEST_F(OfflineDownloadStoreTest, OfflineProgressIsPrunedAgainstTheRegistry) {
    const QString progress =
        R"([{"anime_id":1,"episode_index":0,"updated_at_ms":10},{"anime_id":1,"episode_index":5,"updated_at_ms":30},)"
        R"({"anime_id":2,"episode_index":0,"updated_at_ms":20},{"anime_id":0,"episode_index":0},7])";
    putText(OfflineDownloadStore::kProgressKey, progress);
    // With an empty registry the first load drops everything and removes the key.
    EXPECT_TRUE(runTask(OfflineDownloadStore::loadOfflineProgress()).isEmpty());
    EXPECT_FALSE(has(OfflineDownloadStore::kProgressKey));

    putText(OfflineDownloadStore::kEntriesKey, "[" + entryText(1, 0, "a") + "," + entryText(2, 0, "b") + "]");
    putText(OfflineDownloadStore::kProgressKey, progress);
    const QList<OfflineEpisodeProgress> kept = runTask(OfflineDownloadStore::loadOfflineProgress());
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].key(), "2:0");  // newest first
    EXPECT_EQ(kept[1].key(), "1:0");
    EXPECT_EQ(runTask(OfflineDownloadStore::readOfflineProgress()), kept);

    // Nothing dropped: the stored text stays as it is.
    const QString stored = text(OfflineDownloadStore::kProgressKey);
    runTask(OfflineDownloadStore::loadOfflineProgress());
    EXPECT_EQ(text(OfflineDownloadStore::kProgressKey), stored);

    runTask(OfflineDownloadStore::removeOfflineEpisodeProgress(2, 0));
    runTask(OfflineDownloadStore::removeOfflineEpisodeProgress(0, 0));
    EXPECT_EQ(runTask(OfflineDownloadStore::readOfflineProgress()).size(), 1);
}

TEST_F(OfflineDownloadStoreTest, PlaylistsArePrunedAgainstTheRegistry) {
    putText(OfflineDownloadStore::kEntriesKey, "[" + entryText(5, 0, "a") + "," + entryText(7, 0, "b") + "]");
    const QString playlists =
        R"([{"id":"p","title":"Mine","anime_ids":[5,5,"7",0,-3],"created_at_ms":1,"updated_at_ms":2},)"
        R"({"id":"p","title":"Second with the same id","anime_ids":[5]},{"id":"q","title":" ","anime_ids":[5]},)"
        R"({"id":"r","title":"Gone","anime_ids":[9]}])";
    putText(OfflineDownloadStore::kPlaylistsKey, playlists);
    QList<OfflinePlaylist> read = runTask(OfflineDownloadStore::readPlaylists());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].animeIds, QList<qint64>({5, 7}));

    // Title 9 is not downloaded: its playlist stays with no ids, stamped now.
    read = runTask(OfflineDownloadStore::loadPlaylists());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].updatedAtMs, 2);
    EXPECT_TRUE(read[1].animeIds.isEmpty());
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    EXPECT_EQ(read[1].updatedAtMs, now);
    EXPECT_EQ(runTask(OfflineDownloadStore::readPlaylists()), read);
    const QString stored = text(OfflineDownloadStore::kPlaylistsKey);
    runTask(OfflineDownloadStore::loadPlaylists());
    EXPECT_EQ(text(OfflineDownloadStore::kPlaylistsKey), stored);

    // Title 7 loses its last download: the playlist keeps only 5.
    clock.advance(5s);
    runTask(OfflineDownloadStore::deleteDownloadedEpisode(7, 0));
    read = runTask(OfflineDownloadStore::readPlaylists());
    EXPECT_EQ(read[0].animeIds, QList<qint64>({5}));
    EXPECT_EQ(read[0].updatedAtMs, now + 5000);

    runTask(OfflineDownloadStore::savePlaylists({}));
    EXPECT_FALSE(has(OfflineDownloadStore::kPlaylistsKey));
}

using OfflineTitleStoreTest = OfflineDownloadStoreTest;

TEST_F(OfflineTitleStoreTest, LoadSavePutAndPrune) {
    putText(OfflineTitleStore::kKey, R"({"5":{"id":5}," ":{"id":0},"6":[1],"7":{"id":7}})");
    EXPECT_EQ(runTask(OfflineTitleStore::load()).keys(), QStringList({"5", "7"}));
    for (const char* bad : {"[1]", "{", "  "}) {
        putText(OfflineTitleStore::kKey, bad);
        EXPECT_TRUE(runTask(OfflineTitleStore::load()).isEmpty()) << bad;
    }

    const AnimeDetails title = AnimeDetails::fromJson(json(R"({"id":12,"title":"Twelve"})"));
    runTask(OfflineTitleStore::put(title));
    const QMap<QString, Json> stored = runTask(OfflineTitleStore::load());
    ASSERT_EQ(stored.keys(), QStringList({"12"}));
    EXPECT_EQ(stored["12"], title.toMap());
    runTask(OfflineTitleStore::put(AnimeDetails::fromJson(json(R"({"id":0,"title":"None"})"))));
    EXPECT_EQ(runTask(OfflineTitleStore::load()).size(), 1);

    // Records of titles without downloads are pruned; a key that is no number counts as 0.
    putText(OfflineTitleStore::kKey, R"({"12":{"id":12},"13":{"id":13},"x":{"id":0}})");
    runTask(OfflineDownloadStore::pruneStoredTitleRecords({DownloadedEpisodeEntry{.animeId = 13}}));
    EXPECT_EQ(runTask(OfflineTitleStore::load()).keys(), QStringList({"13"}));
    runTask(OfflineDownloadStore::deleteStoredTitleRecord(13));
    EXPECT_FALSE(has(OfflineTitleStore::kKey));
}

TEST_F(OfflineDownloadStoreTest, LegacyDownloadFlags) {
    EXPECT_FALSE(runTask(OfflineDownloadStore::hasLegacyDownloads()));
    EXPECT_FALSE(runTask(OfflineDownloadStore::legacyNoticeRequired()));
    putText(OfflineDownloadStore::kEntriesKey,
            R"([{"anime_id":1,"episode_index":0,"local_path":"/v","cache_schema_version":104}])");
    EXPECT_TRUE(runTask(OfflineDownloadStore::hasLegacyDownloads()));
    EXPECT_TRUE(runTask(OfflineDownloadStore::legacyNoticeRequired()));
    runTask(OfflineDownloadStore::markLegacyNoticeShown());
    EXPECT_EQ(prefs()->getBool(OfflineDownloadStore::kLegacyNoticeShownKey), true);
    EXPECT_EQ(prefs()->getBool(OfflineDownloadStore::kLegacyNoticeRequiredKey), false);
    EXPECT_FALSE(runTask(OfflineDownloadStore::legacyNoticeRequired()));

    runTask(prefs()->remove(OfflineDownloadStore::kLegacyNoticeShownKey));
    runTask(prefs()->setBool(OfflineDownloadStore::kLegacyNoticeRequiredKey, true));
    putText(OfflineDownloadStore::kEntriesKey, "[]");
    EXPECT_TRUE(runTask(OfflineDownloadStore::legacyNoticeRequired()));
    // A flag of the wrong type reads as a failure: false.
    putText(OfflineDownloadStore::kLegacyNoticeShownKey, "yes");
    EXPECT_FALSE(runTask(OfflineDownloadStore::legacyNoticeRequired()));
}

TEST_F(OfflineDownloadStoreTest, FoldersArePreparedOncePerRun) {
    const QString folder = OfflineDownloadStore::downloadCacheFolder();
    EXPECT_EQ(folder, appData.appDataPath() + "/episode_download_cache");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(folder + "/.nomedia").isFile());
    EXPECT_EQ(QFileInfo(folder + "/.nomedia").size(), 0);

    const QString title = folder + "/anime_1";
    OfflineDownloadStore::prepareMediaFolder(title);
    ASSERT_TRUE(QFile::remove(title + "/.nomedia"));
    OfflineDownloadStore::prepareMediaFolder(title);
    EXPECT_FALSE(QFileInfo::exists(title + "/.nomedia"));
    // The set is keyed by the lower-cased path.
    OfflineDownloadStore::prepareMediaFolder(folder + "/ANIME_1");
    EXPECT_FALSE(QFileInfo::exists(folder + "/ANIME_1/.nomedia"));
}

TEST_F(OfflineDownloadStoreTest, SweepRunsOneAtATimeAndAtMostEvery300Seconds) {
    const QString folder = cache();
    ASSERT_TRUE(QDir().mkpath(folder));
    OfflineDownloadStore::sweepDownloadCacheThrottled();
    OfflineDownloadStore::sweepDownloadCacheThrottled();  // while the first one runs
    EXPECT_EQ(OfflineDownloadStore::sweepRunsForTesting(), 1);
    ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(folder + "/.nomedia"); }));
    runTask(async::yieldToLoop());

    registry();  // every registry read asks for a sweep
    clock.advance(299s);
    OfflineDownloadStore::sweepDownloadCacheThrottled();
    EXPECT_EQ(OfflineDownloadStore::sweepRunsForTesting(), 1);
    clock.advance(1s);
    registry();
    EXPECT_EQ(OfflineDownloadStore::sweepRunsForTesting(), 2);
    runTask(async::yieldToLoop());

    // A missing cache folder stays missing.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    clock.advance(300s);
    OfflineDownloadStore::sweepDownloadCacheThrottled();
    EXPECT_EQ(OfflineDownloadStore::sweepRunsForTesting(), 3);
    runTask(async::yieldToLoop());
    runTask(async::yieldToLoop());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(OfflineDownloadStoreTest, DeviceStorageFiguresFromTheSettingsChannel) {
    struct Case {
        const char* name;
        QVariant reply;
        std::optional<DeviceStorageInfo> expected;
    };
    const Case cases[] = {
        {"text total, free only",
         QVariantMap{{"totalBytes", "1000"}, {"freeBytes", 400}, {"availableBytes", 0}},
         DeviceStorageInfo{1000, 400, 600}},
        {"free above total", QVariantMap{{"totalBytes", 1000}, {"freeBytes", 2000}}, DeviceStorageInfo{1000, 2000, 0}},
        {"own figures", QVariantMap{{"totalBytes", 10.9}, {"availableBytes", 3}, {"usedBytes", qint64(5)}},
         DeviceStorageInfo{10, 3, 5}},
        {"unparsable members", QVariantMap{{"totalBytes", "lots"}, {"freeBytes", true}}, DeviceStorageInfo{0, 0, 0}},
        {"not a map", QVariant(QStringLiteral("1000")), std::nullopt},
        {"no reply", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        MethodChannel::setHandler(kSettingsChannel, [&c](const QString& method, const QVariant&) -> Task<QVariant> {
            if (method != kGetDeviceStorageInfoMethod) throw methodNotImplemented(kSettingsChannel, method);
            co_return c.reply;
        });
        EXPECT_EQ(runTask(readDeviceStorageInfo()), c.expected) << c.name;
    }
    MethodChannel::setHandler(kSettingsChannel, [](const QString&, const QVariant&) -> Task<QVariant> {
        throw MethodChannelError("failed", "no figures");
        co_return QVariant();
    });
    EXPECT_EQ(runTask(readDeviceStorageInfo()), std::nullopt);
    MethodChannel::removeHandler(kSettingsChannel);
    EXPECT_EQ(runTask(readDeviceStorageInfo()), std::nullopt);
}

}  // namespace
}  // namespace quorvinel

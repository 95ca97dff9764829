#include "sync/device_sync_store_writers.h"
#include "sync/device_sync_rollback.h"

#include "sync_controller_fixture.h"


namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;
using test::kAt;
using test::runTask;

const QString kScope = QStringLiteral("u42");

class DeviceSyncStoreWritersTest : public test::DeviceSyncFixture {
protected:
    static KodikWatchProgress slot(qint64 season, qint64 episode, qint64 position, qint64 at) {
        KodikWatchProgress entry;
        entry.animeId = 7;
        entry.title = QStringLiteral("Local title");
        entry.season = season;
        entry.episode = episode;
        entry.positionSeconds = position;
        entry.translationId = 610;
        entry.translationTitle = QStringLiteral("AniDub");
        entry.iframeUrl = QStringLiteral("https://kodik.example.org/seria/1");
        entry.updatedAtMs = at;
        entry.updatedAt = at / 1000;
        return entry;
    }
    void seedKodik(std::vector<KodikWatchProgress> history, std::optional<KodikWatchProgress> leading) {
        runTask(KodikWatchProgressStore::writeHistory(*prefs(), 7, kScope, history));
        if (leading) put(KodikWatchProgressStore::entryKey(7, kScope), dumpJsonText(leading->toJson()));
    }
    std::vector<KodikWatchProgress> history() { return KodikWatchProgressStore::historyEntries(*prefs(), 7, kScope); }
    std::optional<KodikWatchProgress> leading() { return KodikWatchProgressStore::readEntry(*prefs(), 7, kScope); }

    static Item kodikRecord(qint64 episode, qint64 position, qint64 at) {
        Item item;
        item.kind = DeviceSyncProgressKind::Kodik;
        item.animeId = 7;
        item.season = 1;
        item.episode = episode;
        item.positionSeconds = position;
        item.translationId = 610;
        item.updatedAtMs = at;
        return item;
    }

    // Title 9 watched locally: episode 2 (list index 1) at 900 s.
    void seedRecent(qint64 position = 900, qint64 at = kAt) {
        put(RecentlyViewedStore::episodeProgressKey(kScope),
            QStringLiteral(R"({"9:1":{"position_seconds":%1,"episode_index":2,"episode_title":"Two","updated_at":%2,"anime_title":"Nine","poster_url":""}})")
                .arg(position)
                .arg(at));
        put(RecentlyViewedStore::animeListKey(kScope),
            QStringLiteral(R"([{"post_id":9,"title":"Nine","episode_index":2,"updated_at":%1,"position_seconds":%2,"episode_array_index":1}])")
                .arg(at)
                .arg(position));
        put(QStringLiteral("last_position_scope_u42_9_1"), position);
        put(QStringLiteral("last_episode_scope_u42_9"), 1);
    }
    static Item recentRecord(qint64 position, qint64 at) {
        Item item;
        item.animeId = 9;
        item.title = QStringLiteral("Nine");
        item.episode = 2;
        item.episodeArrayIndex = 1;
        item.episodeTitle = QStringLiteral("Two");
        item.positionSeconds = position;
        item.updatedAtMs = at;
        return item;
    }
    std::optional<qint64> intValue(const QString& key) {
        const auto value = prefs()->get(key);
        return value && value->asInt() ? std::optional<qint64>(*value->asInt()) : std::nullopt;
    }
    qint64 recentPosition() {
        const Json map = RecentlyViewedStore::readJsonMap(*prefs(), RecentlyViewedStore::episodeProgressKey(kScope));
        return map.contains("9:1") ? RecentlyViewedStore::progressPosition(map["9:1"]) : -1;
    }
};

TEST_F(DeviceSyncStoreWritersTest, KodikDeletionFollowsTimesUnlessForcedOrChangedHere) {
    const QString key = QStringLiteral("kodik:7:1:3");
    struct Case {
        const char* name;
        qint64 deletedAt;
        bool forced;
        bool changed;
        bool kept;
    } cases[] = {
        {"older deletion keeps the slot", kAt - 1, false, false, true},
        {"newer deletion removes it", kAt + 1, false, false, false},
        {"a forced key goes whatever the times", kAt - 1, true, false, false},
        {"a local change survives", kAt + 1, false, true, true},
        {"forced wins over a local change", kAt - 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedKodik({slot(1, 3, 300, kAt), slot(1, 4, 100, kAt - 10)}, slot(1, 3, 300, kAt));
        DeviceSyncStoreWrite write;
        write.deletionTimes.insert(key, c.deletedAt);
        write.deletedKeys.insert(key);
        if (c.forced) write.forcedKeys.insert(key);
        if (c.changed) write.changedKeys.insert(key);
        runTask(applySyncRecordsToKodikStore(write, kScope));
        const auto held = history();
        const bool present = std::any_of(held.begin(), held.end(), [](const auto& e) { return e.episode == 3; });
        EXPECT_EQ(present, c.kept);
        ASSERT_TRUE(leading());
        EXPECT_EQ(*leading()->episode, c.kept ? 3 : 4);
    }
}

TEST_F(DeviceSyncStoreWritersTest, KodikRecordsKeepFurtherLocalProgressUnlessForced) {
    seedKodik({slot(1, 3, 900, kAt)}, slot(1, 3, 900, kAt));
    DeviceSyncStoreWrite write;
    write.records = {kodikRecord(3, 100, kAt - 1000)};
    test::SignalCount announced(&KodikWatchProgressStore::instance(), &ScopedProgressStore::changes);
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_EQ(history().at(0).positionSeconds, 900);
    EXPECT_EQ(announced.count(), 0);

    write.forcedKeys.insert(QStringLiteral("kodik:7:1:3"));
    runTask(applySyncRecordsToKodikStore(write, kScope));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].positionSeconds, 100);
    EXPECT_EQ(history()[0].updatedAtMs, kAt - 1000);
    EXPECT_EQ(leading()->positionSeconds, 100);
    EXPECT_EQ(announced.count(), 1);

    // A newer record that is behind still merges: the further position survives.
    write.forcedKeys = {};
    seedKodik({slot(1, 3, 900, kAt)}, std::nullopt);
    write.records = {kodikRecord(3, 100, kAt + 5)};
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_EQ(history().at(0).positionSeconds, 900);

    // A locally changed slot takes no record.
    write.changedKeys.insert(QStringLiteral("kodik:7:1:3"));
    write.records = {kodikRecord(3, 1200, kAt + 50)};
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_EQ(history().at(0).positionSeconds, 900);
}

TEST_F(DeviceSyncStoreWritersTest, KodikRecordOfAnotherVoiceOverDropsItsLinksAndPlayerState) {
    KodikWatchProgress local = slot(1, 3, 100, kAt);
    local.windowsStorageSnapshot = QStringLiteral(R"({"k":"v"})");
    local.posterUrl = QStringLiteral("https://img.example.org/7.jpg");
    seedKodik({local}, local);
    Item record = kodikRecord(3, 400, kAt + 10);
    record.translationId = 777;
    record.translationTitle = QStringLiteral("Other");
    DeviceSyncStoreWrite write;
    write.records = {record};
    write.forcedKeys.insert(record.syncKey());
    runTask(applySyncRecordsToKodikStore(write, kScope));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].title, QStringLiteral("Local title"));
    EXPECT_EQ(history()[0].posterUrl, local.posterUrl);
    EXPECT_TRUE(history()[0].iframeUrl.isEmpty());
    EXPECT_EQ(leading()->translationId, 777);
    EXPECT_TRUE(leading()->windowsStorageSnapshot.isEmpty());

    // The same voice-over keeps both.
    seedKodik({local}, local);
    record.translationId = 610;
    write.records = {record};
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_EQ(history()[0].iframeUrl, local.iframeUrl);
    EXPECT_TRUE(history()[0].windowsStorageSnapshot.isEmpty());  // never in the history
    EXPECT_EQ(leading()->windowsStorageSnapshot, local.windowsStorageSnapshot);
}

TEST_F(DeviceSyncStoreWritersTest, LastKodikSlotGoneRemovesTheLeadingEntryButABareStart) {
    DeviceSyncStoreWrite write;
    write.deletedKeys.insert(QStringLiteral("kodik:7:1:3"));
    write.forcedKeys.insert(QStringLiteral("kodik:7:1:3"));
    seedKodik({slot(1, 3, 300, kAt)}, slot(1, 3, 300, kAt));
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_TRUE(history().empty());
    EXPECT_FALSE(prefs()->containsKey(KodikWatchProgressStore::historyKey(7, kScope)));
    EXPECT_FALSE(leading());

    KodikWatchProgress bare = slot(1, 3, 2, kAt);
    bare.episode.reset();
    bare.season.reset();
    seedKodik({slot(1, 3, 300, kAt)}, bare);
    runTask(applySyncRecordsToKodikStore(write, kScope));
    EXPECT_TRUE(history().empty());
    ASSERT_TRUE(leading());
    EXPECT_EQ(*leading(), bare);
}

TEST_F(DeviceSyncStoreWritersTest, RecentDeletionFollowsTheEntryTime) {
    const QString key = QStringLiteral("recent:9:2");
    for (const auto& [deletedAt, kept] : {std::pair<qint64, bool>{kAt - 1, true}, {kAt, false}, {kAt + 1, false}}) {
        SCOPED_TRACE(deletedAt - kAt);
        seedRecent();
        DeviceSyncStoreWrite write;
        write.deletionTimes.insert(key, deletedAt);
        runTask(applySyncRecordsToRecentStore(write, kScope));
        EXPECT_EQ(recentPosition(), kept ? 900 : -1);
        EXPECT_EQ(prefs()->containsKey(QStringLiteral("last_position_scope_u42_9_1")), kept);
        EXPECT_EQ(prefs()->containsKey(RecentlyViewedStore::animeListKey(kScope)), kept);
        EXPECT_EQ(intValue(QStringLiteral("last_episode_scope_u42_9")), kept ? std::optional<qint64>(1) : std::nullopt);
    }
}

TEST_F(DeviceSyncStoreWritersTest, RecentRecordsReplaceOnlyWhenFurtherOrForced) {
    struct Case {
        const char* name;
        qint64 position;
        bool forced;
        bool changed;
        qint64 expected;
    } cases[] = {
        {"behind the local side", 600, false, false, 900},
        {"further on", 1200, false, false, 1200},
        {"forced back", 600, true, false, 600},
        {"locally changed", 1200, false, true, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedRecent();
        DeviceSyncStoreWrite write;
        write.records = {recentRecord(c.position, kAt - 5)};
        if (c.forced) write.forcedKeys.insert(QStringLiteral("recent:9:2"));
        if (c.changed) write.changedKeys.insert(QStringLiteral("recent:9:2"));
        runTask(applySyncRecordsToRecentStore(write, kScope));
        EXPECT_EQ(recentPosition(), c.expected);
        EXPECT_EQ(intValue(QStringLiteral("last_position_scope_u42_9_1")), c.expected);
        const auto entries = RecentlyViewedStore::readEntries(*prefs(), RecentlyViewedStore::completedAnimeIdsKey(kScope),
                                                              RecentlyViewedStore::animeListKey(kScope));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].positionSeconds, c.expected);
        if (c.expected != 900) {
            // The time never goes back, and the list index is the continue point.
            EXPECT_EQ(entries[0].updatedAt, kAt);
            EXPECT_EQ(intValue(QStringLiteral("last_episode_scope_u42_9")), 1);
            EXPECT_EQ(intValue(QStringLiteral("last_episode_scope_u42_9_continue")), 1);
        }
    }
}

TEST_F(DeviceSyncStoreWritersTest, ARecordWithoutItsEpisodeNeverOverwritesTheNumberedEpisodeOfItsSlot) {
    // Old per-episode keys give records of a list index only; their key is
    // not the numbered episode's, which would then be lost and deleted.
    struct Case {
        const char* name;
        qint64 localEpisode;
        qint64 recordEpisode;
        qint64 position;
        qint64 episode;
    } cases[] = {
        {"an unnumbered record against a numbered episode", 2, 0, 900, 2},
        {"a numbered record against an unnumbered one", 0, 2, 1200, 2},
        {"numbered, the same key", 2, 2, 1200, 2},
        {"unnumbered, the same key", 0, 0, 1200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedRecent();
        if (c.localEpisode < 1) {
            put(RecentlyViewedStore::episodeProgressKey(kScope),
                QStringLiteral(R"({"9:1":{"position_seconds":900,"episode_index":0,"updated_at":%1,"anime_title":"Nine"}})").arg(kAt));
        }
        Item record = recentRecord(1200, kAt - 5);
        record.episode = c.recordEpisode;
        DeviceSyncStoreWrite write;
        write.records = {record};
        runTask(applySyncRecordsToRecentStore(write, kScope));
        const Json map = RecentlyViewedStore::readJsonMap(*prefs(), RecentlyViewedStore::episodeProgressKey(kScope));
        ASSERT_TRUE(map.contains("9:1"));
        EXPECT_EQ(map["9:1"]["episode_index"], c.episode);
        EXPECT_EQ(recentPosition(), c.position);
        EXPECT_EQ(intValue(QStringLiteral("last_position_scope_u42_9_1")), c.position);
    }
}

TEST_F(DeviceSyncStoreWritersTest, RecentApplyWithoutChangeWritesNothing) {
    seedRecent();
    const auto before = platform->calls.size();
    test::SignalCount announced(&RecentlyViewedStore::instance(), &ScopedProgressStore::changes);
    DeviceSyncStoreWrite write;
    write.records = {recentRecord(100, kAt - 5)};
    write.deletionTimes.insert(QStringLiteral("recent:9:2"), kAt - 100);
    runTask(applySyncRecordsToRecentStore(write, kScope));
    EXPECT_EQ(platform->calls.size(), before);
    EXPECT_EQ(announced.count(), 0);
}

TEST_F(DeviceSyncStoreWritersTest, ServerRecordsComeBackUnchangedFromBothStores) {
    // Records of every form the server may send: with and without a list
    // index, a recent one with voice-over fields, Kodik without season.
    const std::vector<Item> sent = [] {
        std::vector<Item> out;
        for (const char* text :
             {R"({"kind":"recent","anime_id":21,"title":"A","episode":3,"position_seconds":50,"duration_seconds":1400,"updated_at_ms":1709640000000})",
              R"({"kind":"recent","anime_id":22,"title":"B","episode":0,"episode_array_index":4,"position_seconds":60,"updated_at_ms":1709640000001})",
              R"({"kind":"recent","anime_id":23,"title":"C","episode":2,"season":2,"translation_id":5,"translation_title":"X","position_seconds":70,"updated_at_ms":1709640000002})",
              R"({"kind":"kodik","anime_id":24,"title":"D","episode":5,"episode_array_index":4,"translation_id":9,"translation_title":"Y","position_seconds":80,"duration_seconds":1300,"updated_at_ms":1709640000003})",
              R"({"kind":"kodik","anime_id":25,"title":"E","season":2,"episode":1,"position_seconds":90,"updated_at_ms":1709640000004})"}) {
            out.push_back(*Item::tryParse(test::json(text), false));
        }
        return out;
    }();
    DeviceSyncStoreWrite write;
    for (const Item& item : sent) write.records.push_back(storeNormalSyncItem(item));
    runTask(applySyncRecordsToRecentStore(write, kScope));
    runTask(applySyncRecordsToKodikStore(write, kScope));
    const DeviceSyncItemsByKey back = [&] {
        DeviceSyncItemsByKey out;
        for (const Item& item : local()) out.insert(item.syncKey(), item);
        return out;
    }();
    ASSERT_EQ(back.size(), qsizetype(sent.size()));
    for (const Item& item : sent) {
        const Item normal = storeNormalSyncItem(item);
        SCOPED_TRACE(normal.syncKey().toStdString());
        EXPECT_EQ(normal.syncKey(), item.syncKey());
        ASSERT_TRUE(back.contains(normal.syncKey()));
        EXPECT_EQ(back.find(normal.syncKey())->fingerprint(), normal.fingerprint());
    }
}

}  // namespace
}  // namespace quorvinel

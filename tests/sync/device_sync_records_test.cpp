#include "sync/device_sync_progress_item.h"
#include "sync/device_sync_server_state.h"
#include "sync/device_sync_values.h"

#include "core/errors.h"
#include "support/fake_clock.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {

namespace {

using Item = DeviceSyncProgressItem;
using Items = std::vector<Item>;

using test::kAt;

using test::json;

Item recentItem(qint64 animeId, qint64 episode, qint64 position, qint64 updatedAtMs) {
    Item item;
    item.animeId = animeId;
    item.episode = episode;
    item.positionSeconds = position;
    item.updatedAtMs = updatedAtMs;
    return item;
}

Item fullRecent() {
    Item item = recentItem(512, 3, 125, kAt);
    item.title = QStringLiteral("Title");
    item.posterUrl = QStringLiteral("https://img.anime.ru/p/512.jpg");
    item.episodeArrayIndex = 2;
    item.episodeTitle = QStringLiteral("Ep 3");
    item.durationSeconds = 1440;
    return item;
}

Item fullKodik() {
    Item item = recentItem(512, 3, 60, kAt);
    item.kind = DeviceSyncProgressKind::Kodik;
    item.title = QStringLiteral("T");
    item.season = 1;
    item.translationId = 610;
    item.translationTitle = QStringLiteral("AniDub");
    item.durationSeconds = 1420;
    return item;
}

QString formatError(const Json& map, bool allowFuture) {
    try {
        Item::fromJson(map, allowFuture);
    } catch (const FormatException& e) {
        return e.message();
    }
    return QStringLiteral("read");
}

class DeviceSyncRecordsTest : public ::testing::Test {
protected:
    test::FakeClock clock;
};

TEST_F(DeviceSyncRecordsTest, WrittenTextsKeepTheirEntryOrder) {
    Item bareRecent = recentItem(512, 0, 0, kAt);
    Item bareKodik = bareRecent;
    bareKodik.kind = DeviceSyncProgressKind::Kodik;
    const std::pair<Item, const char*> rows[] = {
        {fullRecent(),
         R"({"key":"recent:512:3","kind":"recent","anime_id":512,"title":"Title",)"
         R"("poster_url":"https://img.anime.ru/p/512.jpg","episode":3,"episode_array_index":2,"episode_title":"Ep 3",)"
         R"("translation_title":"","position_seconds":125,"duration_seconds":1440,"updated_at_ms":1709640000000})"},
        {fullKodik(),
         R"({"key":"kodik:512:1:3","kind":"kodik","anime_id":512,"title":"T","poster_url":"","episode":3,)"
         R"("episode_title":"","season":1,"translation_id":610,"translation_title":"AniDub","position_seconds":60,)"
         R"("duration_seconds":1420,"updated_at_ms":1709640000000})"},
        {bareRecent,
         R"({"key":"recent:512:0","kind":"recent","anime_id":512,"title":"","poster_url":"","episode":0,)"
         R"("episode_title":"","translation_title":"","position_seconds":0,"duration_seconds":0,)"
         R"("updated_at_ms":1709640000000})"},
        {bareKodik,
         R"({"key":"kodik:512:0:0","kind":"kodik","anime_id":512,"title":"","poster_url":"","episode":0,)"
         R"("episode_title":"","translation_title":"","position_seconds":0,"duration_seconds":0,)"
         R"("updated_at_ms":1709640000000})"},
    };
    for (const auto& [item, golden] : rows) {
        SCOPED_TRACE(golden);
        EXPECT_EQ(item.fingerprint(), QString::fromUtf8(golden));
        EXPECT_EQ(dumpJsonText(item.toJson()), QString::fromUtf8(golden));
        EXPECT_EQ(Item::fromJson(item.toJson(), false), item);
    }
}

TEST_F(DeviceSyncRecordsTest, KeysFollowTheSlot) {
    Item byIndex = recentItem(512, 0, 0, kAt);
    byIndex.episodeArrayIndex = 4;
    Item byEpisode = recentItem(512, 2, 0, kAt);
    byEpisode.episodeArrayIndex = 1;
    Item kodikNoSeason = fullKodik();
    kodikNoSeason.season.reset();
    Item kodikNoEpisode = fullKodik();
    kodikNoEpisode.episode = 0;
    const std::pair<Item, const char*> rows[] = {
        {byIndex, "recent:512:4"},
        {byEpisode, "recent:512:2"},
        {fullKodik(), "kodik:512:1:3"},
        {kodikNoSeason, "kodik:512:0:3"},
        {kodikNoEpisode, "kodik:512:1:0"},
    };
    for (const auto& [item, key] : rows) {
        EXPECT_EQ(item.syncKey(), QString::fromUtf8(key));
        EXPECT_EQ(item.toJson()["key"], key);
    }
}

TEST_F(DeviceSyncRecordsTest, ReadingChecksKindIdAndTime) {
    const qint64 now = deviceSyncNowMs();
    const QString eightDaysAhead = QString::number(now + 8 * 86'400'000LL);
    const QString sixDaysAhead = QString::number(now + 6 * 86'400'000LL);
    struct Row {
        QString map;
        bool allowFuture;
        const char* outcome;
    } rows[] = {
        {R"({"kind":"movie","anime_id":1,"updated_at_ms":1709640000000})", false, "Unknown device sync progress kind"},
        {R"({"anime_id":1,"updated_at_ms":1709640000000})", false, "Unknown device sync progress kind"},
        {R"({"kind":"recent","anime_id":0,"updated_at_ms":1709640000000})", false, "Invalid anime id"},
        {R"({"kind":"recent","anime_id":"12.7","updated_at_ms":1709640000000})", false, "Invalid anime id"},
        // The alternative is read only when the primary is missing or null.
        {R"({"kind":"recent","anime_id":0,"animeId":5,"updated_at_ms":1709640000000})", false, "Invalid anime id"},
        {R"({"kind":"recent","anime_id":null,"animeId":5,"updated_at_ms":1709640000000})", false, "read"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":0})", false, "Invalid device sync timestamp"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":0,"updated_at":1709640000})", false,
         "Invalid device sync timestamp"},
        {R"({"kind":"recent","anime_id":1})", false, "Invalid device sync timestamp"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":946684799999})", true, "Invalid device sync timestamp"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":946684800000})", false, "read"},
        {R"({"kind":"recent","anime_id":1,"updated_at":1709640000})", false, "read"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":)" + eightDaysAhead + "}", false,
         "Invalid device sync timestamp"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":)" + eightDaysAhead + "}", true, "read"},
        {R"({"kind":"recent","anime_id":1,"updated_at_ms":)" + sixDaysAhead + "}", false, "read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map.toStdString());
        EXPECT_EQ(formatError(json(row.map), row.allowFuture), QString::fromUtf8(row.outcome));
        EXPECT_EQ(Item::tryParse(json(row.map), row.allowFuture).has_value(), std::string(row.outcome) == "read");
    }
    EXPECT_EQ(Item::fromJson(json(R"({"kind":"recent","anime_id":1,"updated_at":1709640000})"), false).updatedAtMs, kAt);
    EXPECT_FALSE(Item::tryParse(json("[]"), true));
    EXPECT_FALSE(Item::tryParse(json(R"("recent:1:1")"), true));
}

TEST_F(DeviceSyncRecordsTest, ReadingCleansAndClampsFields) {
    const Item item = Item::fromJson(json(QString::fromUtf8(R"({
        "kind": " KODIK ", "animeId": "512", "updatedAtMs": 1709640000000,
        "title": "Ева\u202eнгелион\nТВ", "poster_url": null, "posterUrl": "https://10.1.2.3/p.jpg",
        "episode": null, "episode_index": 2000000, "episode_array_index": -1, "season": 0,
        "translationId": 3000000000, "translation_title": "   ", "translationTitle": "unused",
        "episodeTitle": 7, "position_seconds": 100000, "durationSeconds": -4
    })")),
                                     false);
    EXPECT_EQ(item.kind, DeviceSyncProgressKind::Kodik);
    EXPECT_EQ(item.animeId, 512);
    EXPECT_EQ(item.title, QString::fromUtf8("ЕвангелионТВ"));
    EXPECT_EQ(item.posterUrl, QString());
    EXPECT_EQ(item.episode, 1'000'000);
    EXPECT_EQ(item.episodeArrayIndex, std::nullopt);
    EXPECT_EQ(item.season, std::nullopt);
    EXPECT_EQ(item.translationId, 2'147'483'647);
    EXPECT_EQ(item.translationTitle, QString());  // the primary is present, so no fallback
    EXPECT_EQ(item.episodeTitle, QStringLiteral("7"));
    EXPECT_EQ(item.positionSeconds, 86'400);
    EXPECT_EQ(item.durationSeconds, 0);

    const QString longTitle = QStringLiteral(R"({"kind":"recent","anime_id":1,"updated_at_ms":1709640000000,"title":"%1",)"
                                             R"("screenshot_url":"https://anime.ru/s.jpg"})")
                                  .arg(QString(301, u'x'));
    const Item read = Item::fromJson(json(longTitle), false);
    EXPECT_EQ(read.title, QString(300, u'x'));
    EXPECT_EQ(read.posterUrl, QStringLiteral("https://anime.ru/s.jpg"));
}

TEST_F(DeviceSyncRecordsTest, WritingBringsInMemoryValuesIntoRange) {
    Item odd = fullKodik();
    odd.title = QStringLiteral("A\nB") + QString(400, u'c');
    odd.posterUrl = QStringLiteral("http://localhost/p.jpg");
    odd.season = 0;
    odd.translationId = -3;
    odd.positionSeconds = 100'000;
    odd.durationSeconds = -1;
    const Json written = odd.toJson();
    EXPECT_EQ(written["key"], "kodik:512:0:3");
    EXPECT_EQ(odd.syncKey(), QStringLiteral("kodik:512:0:3"));
    EXPECT_EQ(written["title"].get<std::string>().size(), 300u);
    EXPECT_EQ(written["poster_url"], "");
    EXPECT_FALSE(written.contains("season"));
    EXPECT_FALSE(written.contains("translation_id"));
    EXPECT_EQ(written["position_seconds"], 86'400);
    EXPECT_EQ(written["duration_seconds"], 0);
}

TEST_F(DeviceSyncRecordsTest, SameContentIgnoresOnlyTheTime) {
    Item later = fullRecent();
    later.updatedAtMs += 5000;
    EXPECT_TRUE(Item::sameContent(fullRecent(), later));
    EXPECT_NE(fullRecent().fingerprint(), later.fingerprint());
    Item moved = fullRecent();
    moved.positionSeconds += 1;
    EXPECT_FALSE(Item::sameContent(fullRecent(), moved));
    Item retitled = fullRecent();
    retitled.title += QStringLiteral("\n");  // cleaned away when written
    EXPECT_TRUE(Item::sameContent(fullRecent(), retitled));
}

TEST_F(DeviceSyncRecordsTest, DedupeKeepsOneRecordPerKeyNewestFirst) {
    struct Row {
        const char* name;
        Items items;
        Items kept;
    } rows[] = {
        {"larger position wins over newer", {recentItem(1, 1, 50, 10), recentItem(1, 1, 40, 99)},
         {recentItem(1, 1, 50, 10)}},
        {"later larger position replaces", {recentItem(1, 1, 40, 99), recentItem(1, 1, 50, 10)},
         {recentItem(1, 1, 50, 10)}},
        {"same position, newer wins", {recentItem(1, 1, 40, 11), recentItem(1, 1, 40, 10)},
         {recentItem(1, 1, 40, 11)}},
        {"full tie: the later record", {fullRecent(), [] {
             Item twin = fullRecent();
             twin.title = QStringLiteral("Other");
             return twin;
         }()},
         {[] {
             Item twin = fullRecent();
             twin.title = QStringLiteral("Other");
             return twin;
         }()}},
        {"keys apart, newest first",
         {recentItem(1, 1, 5, 100), recentItem(2, 1, 5, 300), recentItem(1, 2, 5, 200)},
         {recentItem(2, 1, 5, 300), recentItem(1, 2, 5, 200), recentItem(1, 1, 5, 100)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dedupeSyncItems(row.items), row.kept);
    }
}

TEST_F(DeviceSyncRecordsTest, MergeLaysLocalRecordsOverTheServers) {
    struct Row {
        const char* name;
        Item local;
        Item server;
        Item kept;
    } rows[] = {
        {"larger local position", recentItem(1, 1, 50, 10), recentItem(1, 1, 40, 99), recentItem(1, 1, 50, 10)},
        {"smaller local position", recentItem(1, 1, 30, 99), recentItem(1, 1, 40, 10), recentItem(1, 1, 40, 10)},
        {"same position, later local", recentItem(1, 1, 40, 11), recentItem(1, 1, 40, 10), recentItem(1, 1, 40, 11)},
        {"same position, older local", recentItem(1, 1, 40, 9), recentItem(1, 1, 40, 10), recentItem(1, 1, 40, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mergeDeviceSyncItems({row.local}, true, {}, {row.server}), Items{row.kept});
    }
    Item localTwin = fullRecent();
    localTwin.title = QStringLiteral("Local");
    EXPECT_EQ(mergeDeviceSyncItems({localTwin}, true, {}, {fullRecent()}), Items{localTwin});
    // Local records of one key among themselves follow the same rule.
    EXPECT_EQ(mergeDeviceSyncItems({recentItem(1, 1, 10, 5), recentItem(1, 1, 10, 5), recentItem(1, 1, 5, 50)}, false,
                                   {}, {}),
              Items{recentItem(1, 1, 10, 5)});

    const Items local{recentItem(1, 1, 10, 100), recentItem(2, 1, 10, 300), recentItem(3, 1, 10, 200)};
    const Items server{recentItem(4, 1, 10, 250), recentItem(1, 1, 5, 400)};
    const SyncIntMap deleted{{"recent:1:1", 150}, {"recent:3:1", 200}};
    // Complete: 1 is older than its deletion and goes, leaving the server's;
    // 3 changed at the deletion time and stays.
    EXPECT_EQ(mergeDeviceSyncItems(local, true, deleted, server),
              (Items{recentItem(1, 1, 5, 400), recentItem(2, 1, 10, 300), recentItem(4, 1, 10, 250),
                     recentItem(3, 1, 10, 200)}));
    // Not complete: neither the server's records nor its deletions.
    EXPECT_EQ(mergeDeviceSyncItems(local, false, deleted, server),
              (Items{recentItem(2, 1, 10, 300), recentItem(3, 1, 10, 200), recentItem(1, 1, 10, 100)}));
    EXPECT_TRUE(mergeDeviceSyncItems({}, false, {}, server).empty());
}

QString recordText(int animeId, bool good) {
    return QStringLiteral(R"({"kind":"%1","anime_id":%2,"updated_at_ms":1709640000000})")
        .arg(good ? QStringLiteral("recent") : QStringLiteral("bad"))
        .arg(animeId);
}

TEST_F(DeviceSyncRecordsTest, ServerStateKeepsTheFirstEntriesThatRead) {
    QStringList items;
    for (int i = 1; i <= 600; ++i) items << recordText(i, i % 10 != 0);
    QStringList deletions;
    for (int i = 1; i <= 1001; ++i) deletions << QStringLiteral(R"({"item_key":"k%1","updated_at_ms":%1})").arg(i);
    QStringList devices;
    for (int i = 1; i <= 51; ++i) devices << QStringLiteral(R"({"id":"d%1"})").arg(i);
    const DeviceSyncServerState state = DeviceSyncServerState::fromJson(json(
        QStringLiteral(R"({"items":[%1],"deleted_items":[%2],"devices":[%3]})")
            .arg(items.join(u','), deletions.join(u','), devices.join(u','))));
    ASSERT_EQ(state.items.size(), 450u);
    EXPECT_EQ(state.items.front().animeId, 1);
    EXPECT_EQ(state.items.back().animeId, 499);
    EXPECT_EQ(state.deletionTimes.size(), 1000);
    EXPECT_FALSE(state.deletionTimes.contains(QStringLiteral("k1001")));
    EXPECT_EQ(state.devices.size(), 50u);
}

TEST_F(DeviceSyncRecordsTest, ServerStateReadsItsEntriesLeniently) {
    const QString longKey(241, u'k');
    const QString edgeKey(240, u'e');
    const DeviceSyncServerState state = DeviceSyncServerState::fromJson(json(QStringLiteral(R"({
        "status": "success", "revision": "5", "has_more": true, "ignored": "3",
        "result": {
            "revision": "000123", "next_cursor": null, "cursor": "0120", "enabled": "yes", "autoSync": 1,
            "hasMore": null, "last_client_seq": "7", "reset_required": "no", "server_time": 1709640000,
            "deleted_items": [
                {"item_key": " a ", "updated_at_ms": 5}, {"sync_key": "b", "event_at_ms": 1709640000},
                {"key": "%1", "updated_at_ms": 9}, {"key": "%2", "updated_at_ms": 9}, {"key": "c", "updated_at_ms": 0},
                "d", {"item_key": "a", "updated_at_ms": 6}
            ],
            "deletedKeys": ["x", " ", "%1", 42, "a"],
            "items": [{"kind":"recent","anime_id":7,"updated_at_ms":1709640000000}, "bad", 3],
            "devices": [
                {"device_id": "pc", "platform": "windows", "deviceName": "Desk\u202e", "is_current": 1,
                 "online": "true", "last_seen_at": 1709640000},
                {"id": "tv", "session_active": null, "sessionActive": "1"},
                {"id": "phone", "session_active": 0},
                {"platform": "android"}, {"id": "  "}, "tablet"
            ]
        }
    })").arg(longKey, edgeKey)));
    EXPECT_EQ(state.revision, QStringLiteral("123"));
    EXPECT_EQ(state.nextCursor, QStringLiteral("120"));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.autoSync);
    EXPECT_TRUE(state.hasMore);  // a top-level entry the overlay does not name stays
    EXPECT_EQ(state.lastClientSeq, 7);
    EXPECT_FALSE(state.resetRequired);
    EXPECT_EQ(state.ignored, 3);  // from the top level
    EXPECT_EQ(state.serverTimeMs, kAt);
    // Small times are seconds.
    EXPECT_EQ(state.deletionTimes, (SyncIntMap{{"a", 6000}, {"b", kAt}, {edgeKey, 9000}}));
    EXPECT_EQ(state.deletedKeys, (SyncKeySet{"x", "42", "a", "b", edgeKey}));
    ASSERT_EQ(state.items.size(), 1u);
    EXPECT_EQ(state.items[0].animeId, 7);

    ASSERT_EQ(state.devices.size(), 3u);
    const DeviceSyncDevice& pc = state.devices[0];
    EXPECT_EQ(pc.id, QStringLiteral("pc"));
    EXPECT_EQ(pc.platform, QStringLiteral("windows"));
    EXPECT_EQ(pc.deviceName, QStringLiteral("Desk"));
    EXPECT_TRUE(pc.isCurrent);
    EXPECT_TRUE(pc.isOnline);
    EXPECT_TRUE(pc.sessionActive);  // no entry at all
    EXPECT_EQ(pc.lastSeenAtMs, kAt);
    EXPECT_TRUE(state.devices[1].sessionActive);
    EXPECT_FALSE(state.devices[2].sessionActive);

    EXPECT_TRUE(state.isAcceptable(QStringLiteral("123")));
    EXPECT_TRUE(state.isAcceptable(QStringLiteral("99")));
    EXPECT_FALSE(state.isAcceptable(QStringLiteral("124")));
    DeviceSyncServerState reset = state;
    reset.resetRequired = true;
    EXPECT_TRUE(reset.isAcceptable(QStringLiteral("124")));
}

TEST_F(DeviceSyncRecordsTest, ServerStateOfAnOddReplyTakesDefaults) {
    for (const char* reply : {"null", "[]", R"("ok")", R"({"result": [1], "items": "x", "devices": {}})"}) {
        SCOPED_TRACE(reply);
        const DeviceSyncServerState state = DeviceSyncServerState::fromJson(json(reply));
        EXPECT_TRUE(state.items.empty());
        EXPECT_TRUE(state.devices.empty());
        EXPECT_TRUE(state.deletedKeys.isEmpty());
        EXPECT_EQ(state.revision, QStringLiteral("0"));
        EXPECT_EQ(state.nextCursor, QStringLiteral("0"));
        EXPECT_FALSE(state.enabled);
    }
}

}  // namespace
}  // namespace quorvinel

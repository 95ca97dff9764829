#include "sync/device_sync_recovery_snapshots.h"

#include "sync_controller_fixture.h"

namespace quorvinel {
namespace {

using test::kUser;
using test::runTask;

TEST(DeviceSyncSnapshotRecords, NormalisingKeepsOnlyWhatReadsAndJudgesCompleteness) {
    // No version: version 2 without totals or flags.
    Json old = parseJson(QByteArray(R"({"id":7,"created_at_ms":5,"reason":" startup ","items":[]})"));
    const Json two = normalizeRecoverySnapshot(old, 3);
    EXPECT_EQ(two["version"], 2);
    EXPECT_EQ(two["id"], "7");
    EXPECT_EQ(two["reason"], "startup");
    EXPECT_FALSE(two.contains("items_total"));
    EXPECT_FALSE(two.contains("items_complete"));

    // One unreadable record: no longer complete although the flag said so.
    const QString good = test::recentRecordJson(12, 1, 30, test::kAt);
    Json three = parseJson(QStringLiteral(R"({"version":3,"user_id":7,"items":[%1,{"kind":"nope"}],"items_total":2,"items_complete":true,"preferences":{},"preferences_total":0,"preferences_complete":true})").arg(good));
    const Json normalised = normalizeRecoverySnapshot(three, 7);
    EXPECT_EQ(normalised["items"].size(), 1u);
    EXPECT_EQ(normalised["items_total"], 2);
    EXPECT_FALSE(normalised["items_complete"].get<bool>());
    EXPECT_TRUE(normalised["preferences_complete"].get<bool>());
    EXPECT_EQ(normalizeRecoverySnapshot(parseJson(QByteArray(R"({"version":9})")), 1)["version"], 4);
}

TEST(DeviceSyncSnapshotRecords, PreferencesOfTheUserOnlyAndTheirOwner) {
    const Json values = parseJson(QByteArray(
        R"({"last_position_scope_u7_12_0":40,"episode_completed_scope_u7_12_0":true,"last_position_scope_u8_12_0":1,)"
        R"("recent_viewed_anime_v1_scope_u7":"[]","recent_viewed_completed_anime_ids_v1_scope_u7":[1,2],)"
        R"("last_episode_scope_u7_3":{"odd":1}})"));
    const DeviceSyncSnapshotPreferences prefs = normalizeSnapshotPreferences(values, 7);
    EXPECT_EQ(prefs.count, 4);
    EXPECT_FALSE(prefs.complete);  // the map value is left out
    EXPECT_EQ(dumpJson(prefs.values),
              R"({"episode_completed_scope_u7_12_0":true,"last_position_scope_u7_12_0":40,"recent_viewed_completed_anime_ids_v1_scope_u7":["1","2"]})");

    EXPECT_EQ(recoverySnapshotUserId(parseJson(QByteArray(R"({"preferences":{"last_episode_scope_u15_3":2}})")), 4), 15);
    EXPECT_EQ(recoverySnapshotUserId(parseJson(QByteArray(R"({"user_id":9,"preferences":{"last_episode_scope_u15_3":2}})")), 4), 9);
    EXPECT_EQ(recoverySnapshotUserId(Json::object(), 4), 4);
    EXPECT_EQ(hexEncode(QByteArray("\x00\x0f\xff", 3)), "000fff");
}

class DeviceSyncSnapshotStoreTest : public test::DeviceSyncFixture {
protected:
    std::vector<DeviceSyncProgressItem> records(int count, qint64 base = 100) {
        std::vector<DeviceSyncProgressItem> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(DeviceSyncProgressItem::fromJson(
                parseJson(test::recentRecordJson(base + i, 1, 10 + i, test::kAt + i)), true));
        }
        return out;
    }
    std::optional<DeviceSyncSnapshotSummary> capture(std::vector<DeviceSyncProgressItem> items, bool keepLarger = false,
                                                     qint64 minIntervalMs = 0, QString reason = "startup") {
        RecoverySnapshotOptions options;
        options.items = std::move(items);
        options.keepLarger = keepLarger;
        options.minIntervalMs = minIntervalMs;
        return runTask(captureRecoverySnapshot(reason, kUser, options));
    }
    QStringList chunkKeys() {
        QStringList keys;
        for (const QString& key : prefs()->getKeys()) {
            if (key.startsWith(recoverySnapshotChunkPrefix(kUser))) keys << key;
        }
        keys.sort();
        return keys;
    }
    std::vector<Json> read() { return readRecoverySnapshots(*prefs(), kUser); }
};

TEST_F(DeviceSyncSnapshotStoreTest, CapturesAreKeptFourDeepWithTheirChunks) {
    EXPECT_FALSE(capture({}));  // nothing to keep, not forced
    EXPECT_TRUE(prefs()->getKeys().values().filter("recovery").isEmpty());
    for (int n = 1; n <= 5; ++n) {
        clock->advance(std::chrono::minutes(1));
        const std::optional<DeviceSyncSnapshotSummary> summary = capture(records(n));
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->itemCount, n);
    }
    const std::vector<Json> kept = read();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]["items"].size(), 5u);
    EXPECT_EQ(kept[3]["items"].size(), 2u);
    for (const Json& entry : kept) EXPECT_TRUE(entry["items_complete"].get<bool>());
    EXPECT_EQ(chunkKeys().size(), 4);  // the oldest one's chunk went with it

    // Unchanged content, a smaller state with keep-larger, or too soon: reused.
    const qsizetype before = prefs()->getKeys().size();
    EXPECT_EQ(capture(records(5))->itemCount, 5);
    EXPECT_EQ(capture(records(1), true)->itemCount, 5);
    EXPECT_EQ(capture(records(6), false, 600'000, "before_remote_apply")->itemCount, 5);
    EXPECT_EQ(prefs()->getKeys().size(), before);
    EXPECT_EQ(read()[0]["created_at_ms"], kept[0]["created_at_ms"]);
}

TEST_F(DeviceSyncSnapshotStoreTest, DamagedPayloadsReadAsIncomplete) {
    capture(records(3));
    const QString chunk = chunkKeys().value(0);
    ASSERT_FALSE(chunk.isEmpty());
    const QString original = *prefs()->get(chunk)->asString();
    const struct {
        const char* name;
        std::optional<QString> text;  // none: the chunk is gone
    } cases[] = {
        {"missing", std::nullopt},
        {"truncated", original.left(original.size() - 8)},
        {"one character altered", QString(original).replace(4, 1, original.at(4) == u'A' ? u'B' : u'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            runTask(prefs()->setString(chunk, *c.text));
        } else {
            runTask(prefs()->remove(chunk));
        }
        const std::vector<Json> kept = read();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_FALSE(kept[0]["items_complete"].get<bool>());
        EXPECT_FALSE(kept[0]["preferences_complete"].get<bool>());
        EXPECT_TRUE(kept[0]["items"].empty());
    }
    // Another user's index never reads as this user's.
    runTask(prefs()->setString(chunk, original));
    runTask(prefs()->setString(recoverySnapshotIndexKey(kUser + 1), *prefs()->get(recoverySnapshotIndexKey(kUser))->asString()));
    const std::vector<Json> foreign = readRecoverySnapshots(*prefs(), kUser + 1);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_FALSE(foreign[0]["items_complete"].get<bool>());
    EXPECT_TRUE(read()[0]["items_complete"].get<bool>());
}

TEST_F(DeviceSyncSnapshotStoreTest, LargePayloadsSpanChunksOfFortyEightKilobytes) {
    capture(records(400));
    const Json entry = Json::parse(prefs()->get(recoverySnapshotIndexKey(kUser))->asString()->toStdString())[0];
    const qint64 length = entry["payload_byte_length"].get<qint64>();
    EXPECT_EQ(entry["payload_chunk_count"].get<qint64>(), (length + 49'151) / 49'152);
    EXPECT_GT(entry["payload_chunk_count"].get<qint64>(), 1);
    EXPECT_EQ(chunkKeys().size(), entry["payload_chunk_count"].get<qint64>());
    EXPECT_EQ(read()[0]["items"].size(), 400u);
}

}  // namespace
}  // namespace quorvinel

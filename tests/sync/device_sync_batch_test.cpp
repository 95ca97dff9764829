#include "sync/device_sync_batch.h"
#include "sync/device_sync_values.h"

#include "support/fake_clock.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace quorvinel {
namespace {

using test::json;

using test::kAt;

DeviceSyncProgressItem batchRecord(qint64 animeId, qint64 updatedAtMs = kAt) {
    DeviceSyncProgressItem item;
    item.animeId = animeId;
    item.episode = 1;
    item.positionSeconds = 30;
    item.updatedAtMs = updatedAtMs;
    return item;
}

DeviceSyncBatch sampleBatch() {
    DeviceSyncBatch batch;
    batch.batchId = QStringLiteral("abcdefghijklmnop");
    batch.baseRevision = QStringLiteral("42");
    batch.clientSeq = 3;
    batch.clientTimeMs = kAt;
    batch.items = {batchRecord(9)};
    batch.tombstones = {{"recent:9:2", 5}, {"kodik:2:0:0", 7}};
    batch.manual = true;
    return batch;
}

// The sample batch as stored, changed by `edit`.
QString storedWith(const std::function<void(Json&)>& edit) {
    Json stored = sampleBatch().toJson();
    edit(stored);
    return dumpJsonText(stored);
}

class DeviceSyncBatchTest : public ::testing::Test {
protected:
    test::FakeClock clock;
};

TEST_F(DeviceSyncBatchTest, StoredTextKeepsItsEntryOrder) {
    const QString golden = QStringLiteral(
        R"({"batch_id":"abcdefghijklmnop","base_revision":"42","client_seq":3,"client_time_ms":1709640000000,)"
        R"("items":[{"key":"recent:9:1","kind":"recent","anime_id":9,"title":"","poster_url":"","episode":1,)"
        R"("episode_title":"","translation_title":"","position_seconds":30,"duration_seconds":0,)"
        R"("updated_at_ms":1709640000000}],"tombstones":{"recent:9:2":5,"kodik:2:0:0":7},"manual":true,)"
        R"("legacy_import":false})");
    EXPECT_EQ(dumpJsonText(sampleBatch().toJson()), golden);
    EXPECT_EQ(DeviceSyncBatch::fromStoredJson(golden), sampleBatch());
    EXPECT_EQ(dumpJsonText(sampleBatch().deletedItemsJson()),
              QStringLiteral(R"([{"item_key":"recent:9:2","updated_at_ms":5},{"item_key":"kodik:2:0:0","updated_at_ms":7}])"));
}

TEST_F(DeviceSyncBatchTest, StoredBatchesThatDoNotRead) {
    const QString valid = dumpJsonText(sampleBatch().toJson());
    const struct Row {
        const char* name;
        QString text;
    } rows[] = {
        {"empty", QString()},
        {"not JSON", QStringLiteral("{batch")},
        {"a list", QStringLiteral("[]")},
        {"over 524,288 characters", valid + QString(524'289 - valid.size(), u' ')},
        {"short id", storedWith([](Json& j) { j["batch_id"] = "abc"; })},
        {"id with a space", storedWith([](Json& j) { j["batch_id"] = "abcdefgh ijklmnop"; })},
        {"id of 97 characters", storedWith([](Json& j) { j["batch_id"] = std::string(97, 'a'); })},
        {"no id", storedWith([](Json& j) { j.erase("batch_id"); })},
        {"revision 12a", storedWith([](Json& j) { j["base_revision"] = "12a"; })},
        {"revision of 25 digits", storedWith([](Json& j) { j["base_revision"] = std::string(25, '1'); })},
        {"sequence 0", storedWith([](Json& j) { j["client_seq"] = 0; })},
        {"sequence 2.0", storedWith([](Json& j) { j["client_seq"] = 2.0; })},
        {"no sequence", storedWith([](Json& j) { j.erase("client_seq"); })},
        {"time -1", storedWith([](Json& j) { j["client_time_ms"] = -1; })},
        {"time as a word", storedWith([](Json& j) { j["client_time_ms"] = "soon"; })},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeviceSyncBatch::fromStoredJson(row.text), std::nullopt);
    }
    EXPECT_TRUE(DeviceSyncBatch::fromStoredJson(valid + QString(524'288 - valid.size(), u' ')));
}

TEST_F(DeviceSyncBatchTest, StoredBatchesReadLeniently) {
    const auto read = [](const std::function<void(Json&)>& edit) {
        std::optional<DeviceSyncBatch> batch = DeviceSyncBatch::fromStoredJson(storedWith(edit));
        if (!batch) ADD_FAILURE() << "did not read";
        return batch.value_or(DeviceSyncBatch());
    };
    EXPECT_EQ(read([](Json& j) { j["batch_id"] = " abcdefghijklmnop_- "; }).batchId,
              QStringLiteral("abcdefghijklmnop_-"));
    EXPECT_EQ(read([](Json& j) { j.erase("base_revision"); }).baseRevision, QStringLiteral("0"));
    EXPECT_EQ(read([](Json& j) { j["base_revision"] = 42; }).baseRevision, QStringLiteral("42"));
    EXPECT_EQ(read([](Json& j) { j["client_seq"] = " 5 "; }).clientSeq, 5);
    EXPECT_TRUE(read([](Json& j) { j["manual"] = 1; }).manual);
    EXPECT_FALSE(read([](Json& j) { j["manual"] = "1"; }).manual);
    EXPECT_FALSE(read([](Json& j) { j["manual"] = "true"; }).manual);
    EXPECT_TRUE(read([](Json& j) { j["legacy_import"] = true; }).legacyImport);
    EXPECT_FALSE(read([](Json& j) { j.erase("legacy_import"); }).legacyImport);

    // The first 100 records; a record of this client's far ahead of the clock stays.
    const qint64 farAhead = deviceSyncNowMs() + 8 * 86'400'000LL;
    const DeviceSyncBatch many = read([&](Json& j) {
        j["items"] = Json::array();
        j["items"].push_back("not a record");
        j["items"].push_back(batchRecord(1000, farAhead).toJson());
        for (int i = 1; i <= 101; ++i) j["items"].push_back(batchRecord(i).toJson());
    });
    ASSERT_EQ(many.items.size(), 99u);
    EXPECT_EQ(many.items.front().updatedAtMs, farAhead);
    EXPECT_EQ(many.items.back().animeId, 98);

    // The first 200 tombstones in stored order, bad ones among them dropped.
    const DeviceSyncBatch tombs = read([](Json& j) {
        j["tombstones"] = Json::object();
        j["tombstones"]["zero"] = 0;
        j["tombstones"][" padded "] = "17";
        j["tombstones"][""] = 3;
        j["tombstones"][std::string(241, 'k')] = 3;
        for (int i = 1; i <= 197; ++i) j["tombstones"]["t" + std::to_string(1000 - i)] = i;
        j["tombstones"]["late"] = 1;
    });
    ASSERT_EQ(tombs.tombstones.size(), 197);
    EXPECT_EQ(tombs.tombstones.keys().front(), QStringLiteral("padded"));
    EXPECT_EQ(tombs.tombstones.value(QStringLiteral("padded")), 17);
    EXPECT_EQ(tombs.tombstones.keys().at(1), QStringLiteral("t999"));
    EXPECT_EQ(tombs.tombstones.keys().back(), QStringLiteral("t804"));
    EXPECT_FALSE(tombs.tombstones.contains(QStringLiteral("late")));
    EXPECT_EQ(read([](Json& j) { j["tombstones"] = Json::array({1}); }).tombstones.size(), 0);
}

TEST_F(DeviceSyncBatchTest, RenumberingKeepsTheContent) {
    const DeviceSyncBatch renumbered =
        sampleBatch().renumbered(QStringLiteral("ZYXWVUTSRQPONMLK"), QStringLiteral("77"), 9, kAt + 1);
    EXPECT_EQ(renumbered.batchId, QStringLiteral("ZYXWVUTSRQPONMLK"));
    EXPECT_EQ(renumbered.baseRevision, QStringLiteral("77"));
    EXPECT_EQ(renumbered.clientSeq, 9);
    EXPECT_EQ(renumbered.clientTimeMs, kAt + 1);
    EXPECT_EQ(renumbered.items, sampleBatch().items);
    EXPECT_EQ(renumbered.tombstones, sampleBatch().tombstones);
    EXPECT_TRUE(renumbered.manual);
    EXPECT_FALSE(renumbered.legacyImport);
}

TEST_F(DeviceSyncBatchTest, NewBatchIdsAreRandomUrlSafeTexts) {
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{32}$"));
    const QString first = newDeviceSyncBatchId();
    const QString second = newDeviceSyncBatchId();
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(shape.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(DeviceSyncBatch::fromStoredJson(storedWith([&](Json& j) { j["batch_id"] = first.toStdString(); })));
}

}  // namespace
}  // namespace quorvinel

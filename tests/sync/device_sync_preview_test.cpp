#include "sync/device_sync_preview.h"

#include "support/qt_printers.h"
#include "sync_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;


Item recent(qint64 animeId, qint64 episode, qint64 position, qint64 at, const char* title = nullptr) {
    Json map = Json::object();
    map["kind"] = "recent";
    map["anime_id"] = animeId;
    map["title"] = title ? title : ("Title " + std::to_string(animeId));
    map["episode"] = episode;
    map["position_seconds"] = position;
    map["updated_at_ms"] = at;
    return *Item::tryParse(map, true);
}

DeviceSyncProgressPoint point(std::optional<qint64> season, qint64 episode, qint64 position) {
    return {season, episode, position};
}

// Synced: the stored fingerprint equals the item's.
SyncTextMap syncedOf(std::initializer_list<Item> items) {
    SyncTextMap map;
    for (const Item& item : items) map.insert(item.syncKey(), item.fingerprint());
    return map;
}

TEST(DeviceSyncServerSnapshot, PointsCompareBySeasonEpisodeThenPosition) {
    EXPECT_LT(compareProgressPoints(point(1, 2, 900), point(1, 3, 10)), 0);
    EXPECT_EQ(compareProgressPoints(point(std::nullopt, 2, 5), point(1, 2, 5)), 0);  // no season counts as 1
    EXPECT_GT(compareProgressPoints(point(2, 1, 0), point(1, 12, 1400)), 0);
    EXPECT_LT(compareProgressPoints(point(5, 0, 9000), point(1, 1, 0)), 0);  // a film has season 0
    Item byIndex = recent(5, 0, 30, kAt);
    byIndex.episodeArrayIndex = 4;
    EXPECT_EQ(DeviceSyncProgressPoint::of(byIndex).episode, 5);
    EXPECT_EQ(describeProgressPoint(DeviceSyncProgressPoint::of(byIndex)), "Серия 5 (00:30)");
    EXPECT_EQ(describeProgressPoint(point(3, 2, 425)), "Сезон 3 · Серия 2 (07:05)");
    EXPECT_EQ(describeProgressPoint(point(std::nullopt, 0, 3723)), "Фильм (1:02:03)");
    for (const auto& [seconds, text] : std::initializer_list<std::pair<qint64, const char*>>{
             {65, "01:05"}, {3725, "1:02:05"}, {90'000, "24:00:00"}, {-5, "00:00"}}) {
        EXPECT_EQ(formatProgressPosition(seconds), text) << seconds;
    }
}

TEST(DeviceSyncServerSnapshot, ChangesBySideWithTheirCases) {
    const Item onlyHere = recent(10, 2, 100, kAt + 10, "Только здесь");
    const Item onlyThere = recent(11, 3, 200, kAt, "Только в аккаунте");
    const Item deletedHereLater = recent(12, 1, 50, kAt);
    const Item pendingOld = recent(13, 1, 80, kAt);
    const Item sameHere = recent(14, 4, 300, kAt);
    DeviceSyncPreviewInputs inputs;
    inputs.localItems = {onlyHere, pendingOld, sameHere};
    inputs.fingerprints = syncedOf({sameHere});
    inputs.tombstones.insert(deletedHereLater.syncKey(), kAt + 500);
    inputs.serverItems = {onlyThere, deletedHereLater, sameHere};
    inputs.serverDeletions.insert(pendingOld.syncKey(), kAt + 100);  // the account deleted it after this change

    const std::vector<DeviceSyncPreviewChange> changes = computeDeviceSyncPreview(inputs);
    QStringList titles;
    for (const auto& change : changes) titles << change.title;
    // Sorted by lower-case title; an unnamed title falls back to its id.
    EXPECT_EQ(titles, (QStringList{"Title 12", "Title 13", "Только в аккаунте", "Только здесь"}));

    const auto find = [&](qint64 id) { return *std::find_if(changes.begin(), changes.end(), [&](auto& c) { return c.animeId == id; }); };
    const DeviceSyncPreviewChange here = find(10);
    EXPECT_FALSE(here.account);
    EXPECT_TRUE(here.accountChanges);
    EXPECT_FALSE(here.deviceChanges);
    const DeviceSyncPreviewChange there = find(11);
    EXPECT_TRUE(there.deviceChanges);
    EXPECT_FALSE(there.accountChanges);
    const DeviceSyncPreviewChange gone = find(12);
    EXPECT_FALSE(gone.result);  // "Очистить прогресс"
    EXPECT_TRUE(gone.accountChanges);
    // The pending change older than the account's deletion stays deleted:
    // the account does not change, this device loses it.
    const DeviceSyncPreviewChange stale = find(13);
    EXPECT_FALSE(stale.result);
    EXPECT_TRUE(stale.deviceChanges);
    EXPECT_FALSE(stale.accountChanges);

    // Nothing pending and both sides alike: no change at all.
    DeviceSyncPreviewInputs alike;
    alike.localItems = {sameHere};
    alike.serverItems = {sameHere};
    alike.fingerprints = syncedOf({sameHere});
    EXPECT_TRUE(computeDeviceSyncPreview(alike).empty());
}

TEST(DeviceSyncServerSnapshot, EqualPositionsAndAFurtherAccountAgainstAnUnsentChange) {
    const struct {
        const char* name;
        qint64 localPosition, localAt, serverPosition, serverAt;
        bool listed, accountChanges, keptLocally;
    } cases[] = {
        {"equal positions, local later", 300, kAt + 5, 300, kAt, false, false, false},
        {"equal positions, local earlier", 300, kAt - 5, 300, kAt, false, false, false},
        {"local further: the account follows", 500, kAt + 5, 300, kAt, true, true, false},
        // The engine keeps this device's unsent change: not promised away.
        {"account further on", 100, kAt + 5, 900, kAt, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSyncPreviewInputs inputs;
        inputs.localItems = {recent(20, 1, c.localPosition, c.localAt)};
        inputs.serverItems = {recent(20, 1, c.serverPosition, c.serverAt)};
        const std::vector<DeviceSyncPreviewChange> changes = computeDeviceSyncPreview(inputs);
        ASSERT_EQ(!changes.empty(), c.listed);
        if (!c.listed) continue;
        EXPECT_EQ(changes[0].accountChanges, c.accountChanges);
        EXPECT_EQ(changes[0].keptLocally, c.keptLocally);
        EXPECT_FALSE(changes[0].deviceChanges);
    }
}

TEST(DeviceSyncServerSnapshot, PlaceholderTitlesCountAsMissing) {
    QHash<qint64, QString> titles;
    collectPreviewTitles({recent(42, 1, 1, kAt, "Аниме #42"), recent(42, 2, 1, kAt, "аніме №42"),
                          recent(42, 3, 1, kAt, "ANIME 42"), recent(43, 1, 1, kAt, "  Аниме #43 и дальше  ")},
                         titles);
    EXPECT_FALSE(titles.contains(42));
    EXPECT_EQ(titles.value(43), "Аниме #43 и дальше");
    DeviceSyncPreviewInputs inputs;
    inputs.localItems = {recent(42, 1, 10, kAt, "anime #42")};
    EXPECT_EQ(computeDeviceSyncPreview(inputs).at(0).title, "Аниме #42");
}

}  // namespace
}  // namespace quorvinel

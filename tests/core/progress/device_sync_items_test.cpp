#include "core/progress/device_sync_items.h"

#include <gtest/gtest.h>

using quorvinel::DeviceSyncProgressItem;
using quorvinel::mergeDeviceSyncItems;

namespace {

using Items = std::vector<DeviceSyncProgressItem>;

TEST(MergeDeviceSyncItems, LocalItemsOverTheServersByPositionThenTime) {
    struct Row {
        const char* name;
        DeviceSyncProgressItem local;
        DeviceSyncProgressItem server;
        DeviceSyncProgressItem kept;
    } rows[] = {
        {"larger local position", {"recent:1:1", 50, 10}, {"recent:1:1", 40, 99}, {"recent:1:1", 50, 10}},
        {"smaller local position", {"recent:1:1", 30, 99}, {"recent:1:1", 40, 10}, {"recent:1:1", 40, 10}},
        {"same position, later local", {"recent:1:1", 40, 11}, {"recent:1:1", 40, 10}, {"recent:1:1", 40, 11}},
        {"same position, older local", {"recent:1:1", 40, 9}, {"recent:1:1", 40, 10}, {"recent:1:1", 40, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mergeDeviceSyncItems({row.local}, true, {}, {row.server}), Items{row.kept});
    }

    // Local items of one key among themselves follow the same rule.
    EXPECT_EQ(mergeDeviceSyncItems({{"a", 10, 5}, {"a", 10, 5}, {"a", 5, 50}}, false, {}, {}), (Items{{"a", 10, 5}}));
}

TEST(MergeDeviceSyncItems, DeletionsAndServerItemsOnlyWhenComplete) {
    const Items local{{"a", 10, 100}, {"b", 10, 300}, {"c", 10, 200}};
    const Items server{{"d", 10, 250}, {"a", 5, 400}};
    const QHash<QString, qint64> deleted{{"a", 150}, {"c", 200}};

    // Complete: "a" is older than its deletion and goes, leaving the server's;
    // "c" changed at the deletion time and stays. Newest first.
    EXPECT_EQ(mergeDeviceSyncItems(local, true, deleted, server),
              (Items{{"a", 5, 400}, {"b", 10, 300}, {"d", 10, 250}, {"c", 10, 200}}));
    // Not complete: neither the server's items nor its deletions.
    EXPECT_EQ(mergeDeviceSyncItems(local, false, deleted, server),
              (Items{{"b", 10, 300}, {"c", 10, 200}, {"a", 10, 100}}));
    EXPECT_TRUE(mergeDeviceSyncItems({}, false, {}, server).empty());
}

}  // namespace

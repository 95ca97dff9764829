#include "sync/device_sync_pre_login.h"

#include "sync_controller_fixture.h"

#include <QStringList>

namespace quorvinel {
namespace {

using test::kAt;
using test::kodikRecordJson;
using test::recentRecordJson;
using test::runTask;

DeviceSyncServerState page(const QString& fields, const QStringList& items = {}) {
    return DeviceSyncServerState::fromJson(
        parseJson(QStringLiteral(R"({"status":"success","result":{%1,"items":[%2]}})").arg(fields, items.join(u','))));
}

// Pages served in order, the cursors asked for recorded.
struct PageSource {
    std::vector<DeviceSyncServerState> pages;
    QStringList asked;
    std::function<Task<DeviceSyncServerState>(QString)> fetch() {
        return [this](QString cursor) -> Task<DeviceSyncServerState> {
            asked << cursor;
            if (asked.size() > qsizetype(pages.size())) throw StateException(QStringLiteral("no more pages"));
            co_return pages[size_t(asked.size() - 1)];
        };
    }
};

QString failureOf(Task<DeviceSyncServerSnapshot> task) {
    try {
        runTask(std::move(task));
    } catch (...) {
        return errorTextForm(std::current_exception()).remove(QStringLiteral("Bad state: "));
    }
    return {};
}

TEST(ReadDeviceSyncPreview, LaterPagesReplaceAndDeleteWithTheirTimes) {
    PageSource source;
    source.pages = {
        page(QStringLiteral(R"("has_more":true,"next_cursor":"0007","server_time_ms":%1)").arg(kAt),
             {recentRecordJson(5, 1, 100, kAt), recentRecordJson(6, 1, 50, kAt), kodikRecordJson(7, 1, 2, 30, kAt)}),
        page(QStringLiteral(R"("has_more":true,"next_cursor":"9","server_time_ms":%1,"deleted_items":[{"item_key":"recent:6:1","updated_at_ms":%2}],"deleted_keys":["kodik:7:1:2"])")
                 .arg(kAt + 500)
                 .arg(kAt + 100),
             {recentRecordJson(5, 1, 400, kAt + 50)}),
        page(QStringLiteral(R"("has_more":false,"next_cursor":"9","deleted_keys":["recent:8:1"])"),
             {recentRecordJson(6, 1, 70, kAt + 200)}),
    };
    const DeviceSyncServerSnapshot preview = runTask(readDeviceSyncPreview(source.fetch()));
    EXPECT_EQ(source.asked, (QStringList{"0", "7", "9"}));
    ASSERT_EQ(preview.items.size(), 2u);
    EXPECT_EQ(preview.items[0].syncKey(), "recent:5:1");
    EXPECT_EQ(preview.items[0].positionSeconds, 400);
    EXPECT_EQ(preview.items[1].syncKey(), "recent:6:1");  // back on a later page: no longer deleted
    EXPECT_FALSE(preview.deletions.contains("recent:6:1"));
    EXPECT_EQ(preview.deletions.value("kodik:7:1:2"), kAt + 500);  // the page's server time
    EXPECT_EQ(preview.deletions.value("recent:8:1"), 1);           // no time at all
    ASSERT_TRUE(preview.lastState);
    EXPECT_FALSE(preview.lastState->hasMore);
}

TEST(ReadDeviceSyncPreview, ACursorThatDoesNotAdvanceOrNeverEndsFails) {
    const struct {
        const char* name;
        std::vector<const char*> cursors;  // next cursor of each page, all with more to come
        const char* failure;
    } cases[] = {
        {"repeats the current one", {"4", "4"}, "Device sync preview cursor did not advance"},
        {"comes back to an earlier one", {"4", "5", "4"}, "Device sync preview cursor did not advance"},
        {"back to zero", {"0"}, "Device sync preview cursor did not advance"},
        {"not digits", {"x1"}, "Device sync preview cursor did not advance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageSource source;
        for (const char* cursor : c.cursors) {
            source.pages.push_back(page(QStringLiteral(R"("has_more":true,"next_cursor":"%1")").arg(cursor)));
        }
        EXPECT_EQ(failureOf(readDeviceSyncPreview(source.fetch())), c.failure);
    }
    // Fresh cursors for ever: stopped at 24 pages.
    PageSource endless;
    for (int i = 1; i <= 30; ++i) endless.pages.push_back(page(QStringLiteral(R"("has_more":true,"next_cursor":"%1")").arg(i)));
    EXPECT_EQ(failureOf(readDeviceSyncPreview(endless.fetch())), "Device sync preview is too large");
    EXPECT_EQ(endless.asked.size(), kMaxPreviewPages);
}

}  // namespace
}  // namespace quorvinel

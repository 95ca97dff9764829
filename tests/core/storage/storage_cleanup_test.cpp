#include "core/storage/storage_cleanup.h"
#include "core/storage/storage_cleanup_actions.h"
#include "core/storage/storage_sizes.h"

#include "storage_test_support.h"

#include "core/api/api_failure_texts.h"
#include "core/apiclient/screen_cache.h"
#include "core/json.h"
#include "core/texts/translate.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::writeBytes;

const QString kOwnerKey = QString::fromLatin1(kGuestProjectionOwnerKey);

class StorageCleanupTest : public test::StorageTestBase {};

TEST_F(StorageCleanupTest, WatchHistoryRemovesExactlyItsKeys) {
    signIn(5);
    const struct {
        const char* key;
        bool removed;
    } cases[] = {
        {"pm_recent_users_v1", true},
        {"pm_recent_users_v1.u5", true},
        {"pm_recent_users_v1.u3", true},  // the message stores carry no scope
        {"dialog_pins_v1", true},
        {"dialog_pins_v1.u5", true},
        {"dialog_pins_v1.u9", true},
        {"last_episode_scope_u5_12", true},
        {"last_position_scope_u5_12_1", true},
        {"episode_completed_scope_u5_12_1", true},
        {"last_position_scope_u6_12_1", false},
        {"last_position_scope_guest_12_1", false},
        {"last_position_12_1", false},
        {"recent_viewed_anime_v1_scope_u5", false},
    };
    for (const auto& c : cases) put(c.key, QStringLiteral("v"));
    runTask(clearWatchHistory());
    for (const auto& c : cases) EXPECT_EQ(!prefs()->containsKey(c.key), c.removed) << c.key;
}

TEST_F(StorageCleanupTest, RecentlyViewedOfTheOwnerAlsoEmptiesTheGuestCopyAndHidesLegacyTitles) {
    put("recent_viewed_anime_v1", QStringLiteral(R"([{"post_id": 7, "title": "Legacy", "updated_at": 5}])"));
    put("recent_viewed_episode_progress_v1", QStringLiteral(R"({"8:1": {"position": 3}, ":2": {}, "x": {}})"));
    put("recent_viewed_completed_anime_ids_v1", QStringList{"9"});
    put(RecentlyViewedStore::animeListKey(u"u5"), QStringLiteral(R"([{"post_id": 2, "title": "Mine", "updated_at": 9}])"));
    put(RecentlyViewedStore::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"3"});
    put(RecentlyViewedStore::animeListKey(u"guest"), QStringLiteral(R"([{"post_id": 2, "title": "Mine", "updated_at": 9}])"));
    put(RecentlyViewedStore::episodeProgressKey(u"guest"), QStringLiteral("{}"));
    put(RecentlyViewedStore::animeListKey(u"u6"), QStringLiteral(R"([{"post_id": 4, "title": "Theirs", "updated_at": 9}])"));
    put(kOwnerKey, qint64(5));
    signIn(5);
    ASSERT_FALSE(runTask(store().loadEntries(0)).empty());
    const int before = changeEvents;

    runTask(clearRecentlyViewed());

    EXPECT_TRUE(runTask(store().loadEntries(0)).empty());  // the legacy title stays hidden
    EXPECT_EQ(text(RecentlyViewedStore::animeListKey(u"u5")), "[]");
    EXPECT_EQ(text(RecentlyViewedStore::episodeProgressKey(u"u5")), "{}");
    EXPECT_EQ(value(RecentlyViewedStore::completedAnimeIdsKey(u"u5")), PreferenceValue(QStringList{}));
    QStringList hidden = *value(RecentlyViewedStore::legacySuppressedAnimeIdsKey(u"u5"))->asStringList();
    hidden.sort();
    EXPECT_EQ(hidden, QStringList({"3", "7", "8", "9"}));
    // The guest scope never reads the legacy data: its keys just go.
    EXPECT_FALSE(prefs()->containsKey(RecentlyViewedStore::animeListKey(u"guest")));
    EXPECT_FALSE(prefs()->containsKey(RecentlyViewedStore::episodeProgressKey(u"guest")));
    EXPECT_TRUE(prefs()->containsKey(RecentlyViewedStore::animeListKey(u"u6")));
    EXPECT_GE(changeEvents - before, 2);
}

TEST_F(StorageCleanupTest, RecentlyViewedOfAnotherUserKeepsTheGuestList) {
    put(RecentlyViewedStore::animeListKey(u"guest"), QStringLiteral("[]"));
    put(kOwnerKey, qint64(8));
    signIn(5);
    runTask(clearRecentlyViewed());
    EXPECT_TRUE(prefs()->containsKey(RecentlyViewedStore::animeListKey(u"guest")));
}

TEST_F(StorageCleanupTest, ImageCacheRemovesOnlyNamesItOwns) {
    writeBytes(cacheFolder() + "/ab/file.bin", 100);
    writeBytes(test::tempFolder() + "/quorvinel_images_v2/legacy.bin", 10);
    for (const char* suffix : {".json", ".db", ".sqlite"}) {
        writeBytes(test::tempFolder() + "/quorvinel_images_v2" + suffix, 1);
        writeBytes(test::dataFolder() + "/quorvinel_images_v2" + suffix, 1);
    }
    writeBytes(test::tempFolder() + "/libCachedImageData/other.bin", 50);
    writeBytes(test::tempFolder() + "/someone_else.json", 5);

    runTask(clearImageCache());

    EXPECT_EQ(runTask(imageCacheSize()), 0);
    EXPECT_FALSE(QFileInfo::exists(test::tempFolder() + "/quorvinel_images_v2"));
    EXPECT_TRUE(QFileInfo::exists(test::tempFolder() + "/libCachedImageData/other.bin"));
    EXPECT_TRUE(QFileInfo::exists(test::tempFolder() + "/someone_else.json"));
}

TEST_F(StorageCleanupTest, ImageCacheWithNoFolderYetSucceeds) {
    EXPECT_NO_THROW(runTask(clearImageCache()));
}

TEST_F(StorageCleanupTest, ScreenCacheClearRemovesTheFolder) {
    writeBytes(test::documentsFolder() + "/screen_cache/catalog/a.json", 30);
    runTask(ScreenCache::clear());
    EXPECT_EQ(runTask(screenCacheSize()), 0);
}

// ---- the confirmation flows -------------------------------------------------

struct FlowRecord {
    std::vector<QStringList> asked;
    QStringList toasts;
    QStringList ran;
    int reloads = 0;
    bool answer = true;
    bool shown = true;
};

StorageCleanupActions actionsFor(const std::shared_ptr<FlowRecord>& record, std::exception_ptr failure = {}) {
    StorageCleanupActions::Hooks hooks;
    hooks.ask = [record](QString title, QString text, QString no, QString yes) {
        record->asked.push_back({title, text, no, yes});
        return Task<bool>::fromValue(record->answer);
    };
    hooks.toast = [record](QString text) { record->toasts << text; };
    hooks.reloadDownloads = [record] {
        ++record->reloads;
        return Task<void>::ready();
    };
    hooks.reloadStorageSizes = hooks.reloadDownloads;
    hooks.shown = [record] { return record->shown; };
    hooks.runAction = [record, failure](QString key) {
        record->ran << key;
        return failure ? Task<void>::fromError(failure) : Task<void>::ready();
    };
    hooks.deleteTitle = [record, failure](qint64 id) {
        record->ran << QString::number(id);
        return failure ? Task<void>::fromError(failure) : Task<void>::ready();
    };
    hooks.deleteAll = [record, failure] {
        record->ran << "all";
        return failure ? Task<void>::fromError(failure) : Task<void>::ready();
    };
    return StorageCleanupActions(nullptr, std::move(hooks));
}

class StorageCleanupFlowTest : public ::testing::Test {
protected:
    std::shared_ptr<FlowRecord> record = std::make_shared<FlowRecord>();
};

TEST_F(StorageCleanupFlowTest, KeyedActionsAskThenRunReloadAndToast) {
    const struct {
        const char* action;
        const char* success;
    } cases[] = {{"clear_offline_cache", "cache_cleared"},
                 {"clear_recent", "history_cleared"},
                 {"clear_history", "history_cleared"},
                 {"clear_posters", "cache_cleared"}};
    for (const auto& c : cases) {
        record = std::make_shared<FlowRecord>();
        runTask(actionsFor(record).runKeyedAction(c.action));
        ASSERT_EQ(record->asked.size(), 1u);
        EXPECT_EQ(record->asked[0],
                  QStringList({translateKeyedText("confirm_action"),
                               translateKeyedText("confirm_cache_action") + " \"" + translateKeyedText(c.action) + "\"?",
                               translateKeyedText("cancel"), translateKeyedText("clear")}));
        EXPECT_EQ(record->ran, QStringList({c.action}));
        EXPECT_EQ(record->reloads, 2);
        EXPECT_EQ(record->toasts, QStringList({translateKeyedText(c.success)}));
    }
}

TEST_F(StorageCleanupFlowTest, CancelChangesNothingAndShowsNoToast) {
    record->answer = false;
    StorageCleanupActions actions = actionsFor(record);
    runTask(actions.runKeyedAction("clear_posters"));
    runTask(actions.deleteTitleDownloads(3, "Title"));
    runTask(actions.deleteAllDownloads());
    EXPECT_EQ(record->asked.size(), 3u);
    EXPECT_TRUE(record->ran.isEmpty());
    EXPECT_TRUE(record->toasts.isEmpty());
    EXPECT_EQ(record->reloads, 0);
}

TEST_F(StorageCleanupFlowTest, FailuresShowTheirOwnTexts) {
    const auto failure = std::make_exception_ptr(MessageException("disk"));
    StorageCleanupActions actions = actionsFor(record, failure);
    runTask(actions.runKeyedAction("clear_history"));
    runTask(actions.deleteAllDownloads());
    runTask(actions.deleteTitleDownloads(3, "Title"));
    ASSERT_EQ(record->toasts.size(), 3);
    EXPECT_EQ(record->toasts[0], translateText("Не удалось выполнить действие. Попробуйте ещё раз."));
    EXPECT_EQ(record->toasts[1], translateText("Не удалось очистить скачанные серии."));
    EXPECT_EQ(record->toasts[2], apiErrorMessage(failure, translateText("удалить скачанные серии")));
}

TEST_F(StorageCleanupFlowTest, DownloadDeletesNameTheirTitleAndStopWhenTheScreenIsGone) {
    StorageCleanupActions actions = actionsFor(record);
    int dropped = 0;
    runTask(actions.deleteTitleDownloads(3, "Наруто", [&] { ++dropped; }));
    EXPECT_EQ(record->asked[0][1].count("«Наруто»"), 1);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(record->toasts, QStringList({translateText("Папка аниме очищена")}));

    record->shown = false;
    runTask(actions.deleteTitleDownloads(4, "Другое", [&] { ++dropped; }));
    EXPECT_EQ(record->ran, QStringList({"3", "4"}));  // still deleted
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(record->toasts.size(), 1);

    record->shown = true;
    runTask(actions.deleteAllDownloads());
    EXPECT_EQ(record->toasts.last(), translateText("Скачанные серии очищены"));
}

}  // namespace
}  // namespace quorvinel

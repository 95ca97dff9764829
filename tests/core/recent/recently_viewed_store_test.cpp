#include "recent_test_support.h"

#include "core/startup/start_routines.h"

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::dumpJsonText;
using quorvinel::Json;
using quorvinel::parseJson;
using quorvinel::PreferenceMap;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceValue;
using quorvinel::RecentlyViewedEntry;
using quorvinel::RecentlyViewedStore;
using quorvinel::Task;
using quorvinel::test::anime;
using quorvinel::test::FakePreferencesPlatform;
using quorvinel::test::json;
using quorvinel::test::RecentStoreTest;
using quorvinel::test::runTask;

namespace {

using ViewedStore = RecentlyViewedStore;

const QString kViewedOwnerKey = QString::fromLatin1(quorvinel::kGuestProjectionOwnerKey);

std::shared_ptr<PreferencesStore> viewedStoreWith(const std::map<QString, PreferenceValue>& values) {
    auto platform = std::make_shared<FakePreferencesPlatform>();
    for (const auto& [key, value] : values) platform->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
    return runTask(PreferencesStore::create(platform));
}

std::vector<qint64> idsOf(const std::vector<RecentlyViewedEntry>& entries) {
    std::vector<qint64> ids;
    for (const auto& e : entries) ids.push_back(e.postId);
    return ids;
}

// A stored list entry of title `id` changed at `updatedAt`.
Json listEntry(qint64 id, qint64 updatedAt, qint64 position = 0) {
    return {{"post_id", id}, {"title", "T" + std::to_string(id)}, {"updated_at", updatedAt},
            {"position_seconds", position}};
}

QString listText(std::initializer_list<Json> entries) {
    Json list = Json::array();
    for (const Json& e : entries) list.push_back(e);
    return dumpJsonText(list);
}

// ---- keys and reads -------------------------------------------------------------

TEST(RecentlyViewedStoreKeys, KeysOfAScope) {
    EXPECT_EQ(ViewedStore::animeListKey(u"u5"), "recent_viewed_anime_v1_scope_u5");
    EXPECT_EQ(ViewedStore::episodeProgressKey(u"guest"), "recent_viewed_episode_progress_v1_scope_guest");
    EXPECT_EQ(ViewedStore::completedAnimeIdsKey(u"u5"), "recent_viewed_completed_anime_ids_v1_scope_u5");
    EXPECT_EQ(ViewedStore::legacySuppressedAnimeIdsKey(u"u12"), "recent_viewed_legacy_suppressed_anime_ids_v1_scope_u12");
}

TEST(RecentlyViewedStoreReads, MapsAndCompletedIdsReadTolerantly) {
    auto store = viewedStoreWith({
        {"map", R"({"1:0":{"position_seconds":5}})"},
        {"list", "[1]"},
        {"broken", "{oops"},
        {"blank", "  "},
        {"number", 5},
        {"ids", QStringList{"5", "abc", "-3", "0", " 7 ", "5"}},
        {"ids as text", "5"},
    });
    EXPECT_EQ(ViewedStore::readJsonMap(*store, "map"), json(R"({"1:0":{"position_seconds":5}})"));
    for (const char* key : {"list", "broken", "blank", "number", "absent"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ViewedStore::readJsonMap(*store, key), Json::object());
    }
    EXPECT_EQ(ViewedStore::readCompletedIds(*store, "ids"), (QSet<qint64>{5, 7}));
    EXPECT_TRUE(ViewedStore::readCompletedIds(*store, "ids as text").isEmpty());
    EXPECT_TRUE(ViewedStore::readCompletedIds(*store, "absent").isEmpty());
}

TEST(RecentlyViewedStoreReads, EntriesSkipWhatCannotBeShown) {
    struct Row {
        const char* name;
        PreferenceValue list;
        std::vector<qint64> ids;
    } rows[] = {
        {"newest first, finished and unusable left out",
         listText({listEntry(1, 10), listEntry(2, 30), listEntry(3, 20),
                   {{"post_id", 4}, {"title", " "}}, {{"post_id", "abc"}, {"title", "x"}}}),
         {2, 1}},
        // One odd element no longer empties the list (the next write would keep one title).
        {"odd elements are skipped, the rest kept",
         listText({listEntry(1, 10), "junk", 5, nullptr, Json::array({listEntry(6, 1)}), listEntry(2, 5)}), {1, 2}},
        {"not JSON", "[{oops", {}},
        {"not a list", R"({"post_id":1,"title":"t"})", {}},
        {"blank", " ", {}},
        {"of another type", QStringList{"x"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto store = viewedStoreWith({{"list", row.list}, {"done", QStringList{"3"}}});
        EXPECT_EQ(idsOf(ViewedStore::readEntries(*store, "done", "list")), row.ids);
    }
    // Given ids replace the stored ones.
    auto store = viewedStoreWith({{"list", listText({listEntry(1, 1), listEntry(3, 2)})}, {"done", QStringList{"3"}}});
    EXPECT_EQ(idsOf(ViewedStore::readEntries(*store, "done", "list", QSet<qint64>{1})), (std::vector<qint64>{3}));
}

TEST(RecentlyViewedStoreReads, ListsOfAnyLengthReadWritesKeepTen) {
    Json list = Json::array();
    for (int i = 1; i <= 12; ++i) list.push_back(listEntry(i, 100 - i));
    auto store = viewedStoreWith({{"list", dumpJsonText(list)}});
    const std::vector<RecentlyViewedEntry> entries = ViewedStore::readEntries(*store, "done", "list");
    EXPECT_EQ(entries.size(), 12u);
    const Json written = parseJson(ViewedStore::encodeEntries(entries));
    ASSERT_EQ(written.size(), 10u);
    EXPECT_EQ(written[0]["post_id"], 1);
    EXPECT_EQ(written[9]["post_id"], 10);
}

TEST(RecentlyViewedStoreReads, ProgressEntryKeysAndValues) {
    struct Row {
        const char* key;
        const char* value;
        std::optional<QString> syncKey;
    } rows[] = {
        {"5:2", R"({"episode_index":3,"updated_at":"70"})", "recent:5:3"},
        {"5:2", R"({"episode_index":0})", "recent:5:2"},
        {"5:0", R"({})", "recent:5:0"},
        {"0:1", R"({})", std::nullopt},
        {"5:", R"({})", std::nullopt},
        {"5:x", R"({})", std::nullopt},
        {":3", R"({})", std::nullopt},
        {"5:-1", R"({})", std::nullopt},
        {"5:1:2", R"({})", std::nullopt},
        {"abc", R"({})", std::nullopt},
        {"5:2", R"(300)", std::nullopt},
        {"5:2", R"("x")", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.value);
        const auto parsed = ViewedStore::parseProgressEntry(row.key, json(row.value));
        ASSERT_EQ(parsed.has_value(), row.syncKey.has_value());
        if (parsed) EXPECT_EQ(parsed->syncKey, *row.syncKey);
    }
    const auto parsed = ViewedStore::parseProgressEntry("5:2", json(R"({"episode_index":3,"updated_at":"70"})"));
    EXPECT_EQ(parsed->animeId, 5);
    EXPECT_EQ(parsed->index, 2);
    EXPECT_EQ(parsed->updatedAt, 70);
}

TEST(RecentlyViewedStoreReads, BestProgressOfASyncKey) {
    const Json map = json(R"({
        "5:2": {"episode_index": 3, "position_seconds": 100, "updated_at": 1},
        "5:7": {"episode_index": 3, "positionSeconds": 200, "updated_at": 1},
        "5:8": {"episode_index": 3, "position_seconds": "200", "updated_at": 5},
        "5:9": {"episode_index": 3, "position_seconds": 200, "updated_at": 5},
        "5:x": {"episode_index": 3, "position_seconds": 999},
        "6:3": {"position_seconds": 999}
    })");
    const auto best = ViewedStore::bestProgressForSyncKey(map, "recent:5:3");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->positionSeconds, 200);
    EXPECT_EQ(best->mapKey, "5:8");  // the later one; on a full tie the first
    EXPECT_EQ(best->updatedAt, 5);
    EXPECT_EQ(ViewedStore::bestProgressForSyncKey(map, "recent:6:3")->positionSeconds, 999);
    EXPECT_FALSE(ViewedStore::bestProgressForSyncKey(map, "recent:7:0"));
    // A decimal or a boolean is no position.
    EXPECT_EQ(ViewedStore::progressPosition(json(R"({"position_seconds": 12.5})")), 0);
    EXPECT_EQ(ViewedStore::progressPosition(json(R"({"position_seconds": true})")), 0);
}

TEST(RecentlyViewedStoreReads, GuestDataIsFoundByItsKeys) {
    struct Row {
        const char* key;
        bool found;
    } rows[] = {
        {"recent_viewed_anime_v1_scope_guest", true},
        {"recent_viewed_episode_progress_v1_scope_guest", true},
        {"recent_viewed_completed_anime_ids_v1_scope_guest", true},
        {"last_episode_scope_guest_4", true},
        {"last_position_scope_guest_4_1", true},
        {"episode_completed_scope_guest_4_1", true},
        {"recent_viewed_legacy_suppressed_anime_ids_v1_scope_guest", false},
        {"recent_viewed_anime_v1_scope_u5", false},
        {"recent_viewed_anime_v1", false},
        {"last_position_scope_u5_4_1", false},
        {"last_position_4_1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ViewedStore::hasGuestRecentlyViewed(*viewedStoreWith({{row.key, "x"}})), row.found);
    }
}

// ---- writing positions and removing titles --------------------------------------

using RecentlyViewedStoreWrites = RecentStoreTest;

TEST_F(RecentlyViewedStoreWrites, PositionNeverMovesBack) {
    const QString key = ViewedStore::episodeProgressKey(u"guest");
    const auto write = [&](qint64 position) {
        return runTask(recent().runExclusive([&](PreferencesStore& store) {
            return ViewedStore::writeEpisodeProgress(store, 7, "Альфа", 2, "Серия 3", 3, position, "/p.jpg", key);
        }));
    };
    const qint64 first = nowMs();
    ViewedStore::StoredPosition kept = write(600);
    EXPECT_EQ(kept.positionSeconds, 600);
    EXPECT_EQ(kept.updatedAt, first);
    EXPECT_EQ(jsonAt(key), json(QStringLiteral(R"({"7:2":{"position_seconds":600,"episode_index":3,
        "episode_title":"Серия 3","updated_at":%1,"anime_title":"Альфа","poster_url":"/p.jpg"}})")
                                    .arg(first)
                                    .toUtf8()
                                    .constData()));

    clock.advance(5s);
    kept = write(100);
    EXPECT_EQ(kept.positionSeconds, 600);
    EXPECT_EQ(kept.updatedAt, first);
    EXPECT_EQ(jsonAt(key)["7:2"]["position_seconds"], 600);

    kept = write(601);
    EXPECT_EQ(kept.positionSeconds, 601);
    EXPECT_EQ(kept.updatedAt, first + 5000);

    // A held value read through the alias; a negative position counts as 0.
    put(key, R"({"7:2":{"positionSeconds":50,"updated_at":3}})");
    EXPECT_EQ(write(40).positionSeconds, 50);
    put(key, R"({"7:2":{}})");
    EXPECT_EQ(write(-5).positionSeconds, 0);
}

TEST_F(RecentlyViewedStoreWrites, RemovingATitleKeepsTitlesWithTheSamePrefix) {
    const QString list = ViewedStore::animeListKey(u"guest");
    const QString progress = ViewedStore::episodeProgressKey(u"guest");
    const auto remove = [&](qint64 id) {
        return runTask(recent().runExclusive(
            [&](PreferencesStore& store) { return ViewedStore::removeTitle(store, id, list, progress); }));
    };
    put(list, listText({listEntry(1, 3), {{"postId", "12"}, {"title", "T12"}}, {{"post_id", 1}, {"title", ""}}}));
    put(progress, R"({"1:0":{},"1:3":{},"12:3":{},"21:1":{}})");
    EXPECT_TRUE(remove(1));
    EXPECT_EQ(idsOf(ViewedStore::readEntries(*prefs(), "none", list)), (std::vector<qint64>{12}));
    EXPECT_EQ(jsonAt(progress), json(R"({"12:3":{},"21:1":{}})"));
    EXPECT_FALSE(remove(1));

    // The last title removes both keys.
    put(progress, R"({"12:3":{}})");
    EXPECT_TRUE(remove(12));
    EXPECT_FALSE(value(list));
    EXPECT_FALSE(value(progress));

    // A broken list stays as it is; the map still changes.
    put(list, "[{oops");
    put(progress, R"({"1:0":{}})");
    EXPECT_TRUE(remove(1));
    EXPECT_EQ(text(list), "[{oops");
    EXPECT_FALSE(value(progress));
}

// ---- listing ----------------------------------------------------------------------

using RecentlyViewedStoreLoad = RecentStoreTest;

TEST_F(RecentlyViewedStoreLoad, FinishedTitlesAndTheLimit) {
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(1, 10), listEntry(2, 30), listEntry(3, 20)}));
    put(ViewedStore::completedAnimeIdsKey(u"guest"), QStringList{"3"});
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(1))), (std::vector<qint64>{2}));
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(5))), (std::vector<qint64>{2, 1}));
}

TEST_F(RecentlyViewedStoreLoad, LegacyDataOnlyForItsOwner) {
    put("recent_viewed_anime_v1", listText({listEntry(1, 10), listEntry(2, 40, 5), listEntry(3, 20), listEntry(4, 5)}));
    put("recent_viewed_completed_anime_ids_v1", QStringList{"4"});
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(2, 15, 90), listEntry(6, 30)}));
    put(ViewedStore::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"3"});
    signIn(5);

    // The scope's entry replaces the legacy one of the same title; the legacy
    // finished titles stand in while the scope has none of its own.
    std::vector<RecentlyViewedEntry> entries = runTask(recent().loadEntries(0));
    EXPECT_EQ(idsOf(entries), (std::vector<qint64>{6, 2, 1}));
    EXPECT_EQ(entries[1].positionSeconds, 90);

    // A completed key of its own, even an empty one, ends that.
    put(ViewedStore::completedAnimeIdsKey(u"u5"), QStringList{});
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{6, 2, 1, 4}));

    // Migrated by device sync: only the scope's own list.
    put("device_sync_legacy_local_migration_v2_u5", true);
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{6, 2}));

    // The guest never reads the legacy list.
    put("device_sync_legacy_local_migration_v2_u5", false);
    runTask(session().logout());
    EXPECT_TRUE(runTask(recent().loadEntries(0)).empty());
}

// ---- recording positions ------------------------------------------------------------

using RecentlyViewedStoreRecord = RecentStoreTest;

TEST_F(RecentlyViewedStoreRecord, RecordsThePositionAndPutsTheTitleFirst) {
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(2, 5), listEntry(3, 1)}));
    const auto title = anime(1, " Альфа ", {"Серия 1", "Серия 2", "Серия 3"}, "/p.jpg");
    runTask(recent().recordEpisodePosition(title, 1, 2, "Серия 2", 300));

    const Json list = jsonAt(ViewedStore::animeListKey(u"guest"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["post_id"], 1);
    EXPECT_EQ(list[1]["post_id"], 2);
    EXPECT_EQ(list[2]["post_id"], 3);
    const RecentlyViewedEntry e = RecentlyViewedEntry::fromJson(list[0]);
    EXPECT_EQ(e.title, "Альфа");
    EXPECT_EQ(e.posterUrl, "/p.jpg");
    EXPECT_EQ(e.episodeIndex, 2);
    EXPECT_EQ(e.episodeTitle, "Серия 2");
    EXPECT_EQ(e.episodeArrayIndex, 1);
    EXPECT_EQ(e.positionSeconds, 300);
    EXPECT_EQ(e.updatedAt, nowMs());
    ASSERT_TRUE(e.cachedAnime());
    EXPECT_EQ(e.cachedAnime()->episodes().size(), 3);
    EXPECT_EQ(jsonAt(ViewedStore::episodeProgressKey(u"guest"))["1:1"]["position_seconds"], 300);
    EXPECT_EQ(changeEvents, 1);
    EXPECT_EQ(refreshRequests, 1);
    // Every change asks for a refresh, however close to the last one.
    runTask(recent().recordEpisodePosition(title, 1, 2, "Серия 2", 301));
    EXPECT_EQ(changeEvents, 2);
    EXPECT_EQ(refreshRequests, 2);
}

TEST_F(RecentlyViewedStoreRecord, ResolvesTheListIndex) {
    struct Row {
        const char* name;
        qint64 given;
        qint64 number;
        const char* episodeTitle;
        qint64 index;
    } rows[] = {
        {"the given one", 2, 9, "x", 2},
        {"by label", 7, 9, " серия 2 ", 1},
        {"by episode number", 7, 3, "", 2},
        {"otherwise 0", 7, 9, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put(ViewedStore::episodeProgressKey(u"guest"), "{}");
        runTask(recent().recordEpisodePosition(anime(1, "Альфа", {"Серия 1", "Серия 2", "Серия 3"}), row.given,
                                               row.number, row.episodeTitle, 10));
        const Json map = jsonAt(ViewedStore::episodeProgressKey(u"guest"));
        EXPECT_TRUE(map.contains("1:" + std::to_string(row.index))) << map.dump();
    }
}

TEST_F(RecentlyViewedStoreRecord, SkipsTrailersFinishedAndNamelessTitles) {
    put(ViewedStore::completedAnimeIdsKey(u"guest"), QStringList{"4"});
    const PreferenceMap before = snapshotOfKeys();
    runTask(recent().recordEpisodePosition(anime(1, "Альфа"), 0, 1, "Трейлер", 10));
    runTask(recent().recordEpisodePosition(anime(4, "Финиш"), 0, 1, "Серия 1", 10));
    runTask(recent().recordEpisodePosition(anime(5, "  "), 0, 1, "Серия 1", 10));
    runTask(recent().recordEpisodePosition(anime(0, "Ноль"), 0, 1, "Серия 1", 10));
    runTask(recent().recordEpisodePosition(anime(6, "Минус"), -1, 1, "Серия 1", 10));
    EXPECT_EQ(snapshotOfKeys(), before);
    EXPECT_EQ(changeEvents, 0);
}

TEST_F(RecentlyViewedStoreRecord, KeepsTheNewerEntryAndTenTitles) {
    const QStringList episodes{"Серия 1", "Серия 2", "Серия 3", "Серия 4", "Серия 5"};
    Json list = Json::array();
    for (int i = 2; i <= 11; ++i) list.push_back(listEntry(i, 100 - i));
    put(ViewedStore::animeListKey(u"guest"), dumpJsonText(list));
    runTask(recent().recordEpisodePosition(anime(1, "Альфа", episodes, "/p.jpg"), 4, 5, "Серия 5", 600));
    std::vector<RecentlyViewedEntry> entries = runTask(recent().loadEntries(0));
    EXPECT_EQ(idsOf(entries), (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // An earlier episode later on takes the place of episode 5.
    clock.advance(10s);
    runTask(recent().recordEpisodePosition(anime(1, "Альфа", episodes), 2, 3, "Серия 3", 900));
    entries = runTask(recent().loadEntries(0));
    EXPECT_EQ(entries[0].postId, 1);
    EXPECT_EQ(entries[0].episodeIndex, 3);
    EXPECT_EQ(entries[0].positionSeconds, 900);
    EXPECT_EQ(entries[0].posterUrl, "/p.jpg");

    // Episode 5 again short of its stored position answers that position's
    // older time, so the entry of episode 3 stays.
    clock.advance(10s);
    runTask(recent().recordEpisodePosition(anime(1, "Альфа", episodes), 4, 5, "Серия 5", 100));
    entries = runTask(recent().loadEntries(0));
    EXPECT_EQ(entries[0].episodeIndex, 3);
    EXPECT_EQ(entries[0].positionSeconds, 900);
}

TEST_F(RecentlyViewedStoreRecord, ShowsTheFirstNumberOfTheResolvedLabel) {
    struct Row {
        const char* name;
        QStringList episodes;
        qint64 given;
        qint64 number;
        qint64 shown;
    } rows[] = {
        {"a list position passed as the number", {"Серия 1", "Серия 2"}, 0, 0, 1},
        {"a range label", {"Серия 1", "4-5"}, 1, 9, 4},
        {"a special", {"Серия 1", "OVA"}, 1, 2, 0},
        {"no label: the number", {}, 0, 7, 7},
        {"no label, a negative number: 0", {}, 0, -3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put(ViewedStore::animeListKey(u"guest"), "[]");
        put(ViewedStore::episodeProgressKey(u"guest"), "{}");
        runTask(recent().recordEpisodePosition(anime(1, "Альфа", row.episodes), row.given, row.number, "", 10));
        const std::vector<RecentlyViewedEntry> entries = runTask(recent().loadEntries(0));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].episodeIndex, row.shown);
        const Json map = jsonAt(ViewedStore::episodeProgressKey(u"guest"));
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.begin()->at("episode_index"), row.shown);
    }
}

TEST_F(RecentlyViewedStoreRecord, ScopeIsTakenWhenCalled) {
    signIn(5);
    Completer<void> gate;
    Task<void> holding = recent().runExclusive([gate](PreferencesStore&) { return gate.task(); });
    Task<void> recorded = recent().recordEpisodePosition(anime(1, "Альфа"), 0, 1, "Серия 1", 10);
    // The sign-out's own writes wait behind the running operation's batch.
    Task<void> signingOut = session().logout();
    ASSERT_FALSE(session().isSignedIn());
    gate.complete();
    runTask(recorded);
    runTask(signingOut);
    EXPECT_TRUE(value(ViewedStore::animeListKey(u"u5")));
    EXPECT_FALSE(value(ViewedStore::animeListKey(u"guest")));
}

// ---- clearing a title ------------------------------------------------------------------

using RecentlyViewedStoreClear = RecentStoreTest;

TEST_F(RecentlyViewedStoreClear, ClearsListProgressAndFinishedWithOneNotice) {
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(1, 2), listEntry(2, 1)}));
    put(ViewedStore::episodeProgressKey(u"guest"), R"({"1:0":{},"2:0":{}})");
    put(ViewedStore::completedAnimeIdsKey(u"guest"), QStringList{"1"});
    runTask(recent().clearTitleProgress(1));
    EXPECT_EQ(idsOf(ViewedStore::readEntries(*prefs(), "none", ViewedStore::animeListKey(u"guest"))), (std::vector<qint64>{2}));
    EXPECT_EQ(jsonAt(ViewedStore::episodeProgressKey(u"guest")), json(R"({"2:0":{}})"));
    EXPECT_FALSE(value(ViewedStore::completedAnimeIdsKey(u"guest")));
    EXPECT_EQ(changeEvents, 1);

    // Nothing to clear: no notice.
    runTask(recent().clearTitleProgress(1));
    runTask(recent().clearTitleProgress(0));
    EXPECT_EQ(changeEvents, 1);
}

TEST_F(RecentlyViewedStoreClear, GuestCopyOnlyForItsOwner) {
    for (qint64 owner : {5, 7}) {
        SCOPED_TRACE(owner);
        put(kViewedOwnerKey, owner);
        for (const char* scope : {"u5", "guest"}) put(ViewedStore::animeListKey(QString::fromLatin1(scope)), listText({listEntry(1, 2)}));
        put("device_sync_legacy_local_migration_v2_u5", true);
        signIn(5);
        runTask(recent().clearTitleProgress(1));
        EXPECT_FALSE(value(ViewedStore::animeListKey(u"u5")));
        EXPECT_EQ(value(ViewedStore::animeListKey(u"guest")).has_value(), owner != 5);
    }
}

TEST_F(RecentlyViewedStoreClear, LegacyOwnerSuppressesAndStopsTheLegacyFinishedList) {
    put("recent_viewed_anime_v1", listText({listEntry(1, 2), listEntry(2, 1)}));
    put("recent_viewed_completed_anime_ids_v1", QStringList{"2"});
    signIn(5);
    runTask(recent().clearTitleProgress(1));
    EXPECT_EQ(value(ViewedStore::legacySuppressedAnimeIdsKey(u"u5")), PreferenceValue(QStringList{"1"}));
    EXPECT_EQ(value(ViewedStore::completedAnimeIdsKey(u"u5")), PreferenceValue(QStringList{}));
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{2}));
    EXPECT_EQ(value("recent_viewed_anime_v1"), PreferenceValue(listText({listEntry(1, 2), listEntry(2, 1)})));
}

// ---- merging scopes ---------------------------------------------------------------------

using RecentlyViewedStoreMerge = RecentStoreTest;

TEST_F(RecentlyViewedStoreMerge, GuestFinishedTitleLeavesTheUserAndJoinsItsFinished) {
    // User 5 watches titles 1 and 2; the guest finished title 1 and watched 3.
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(1, 50, 100), listEntry(2, 40, 100)}));
    put(ViewedStore::episodeProgressKey(u"u5"),
        R"({"1:0":{"position_seconds":100,"updated_at":50},"2:0":{"position_seconds":100,"updated_at":40}})");
    put(ViewedStore::completedAnimeIdsKey(u"u5"), QStringList{"9"});
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(3, 60, 10), listEntry(2, 70, 300)}));
    put(ViewedStore::episodeProgressKey(u"guest"),
        R"({"1:0":{"position_seconds":900,"updated_at":80},"2:0":{"position_seconds":300,"updated_at":70},
            "3:0":{"position_seconds":10,"updated_at":60},"0:1":{"position_seconds":1},"3:x":{}})");
    put(ViewedStore::completedAnimeIdsKey(u"guest"), QStringList{"1"});

    const qint64 changes = runTask(recent().adoptGuestProgress(5));
    // 1 finished, 1 entry dropped, entries 3 and 2, progress 1:0 removed, progress 2:0 and 3:0.
    EXPECT_EQ(changes, 7);
    const std::vector<RecentlyViewedEntry> entries =
        ViewedStore::readEntries(*prefs(), ViewedStore::completedAnimeIdsKey(u"u5"), ViewedStore::animeListKey(u"u5"));
    EXPECT_EQ(idsOf(entries), (std::vector<qint64>{2, 3}));
    EXPECT_EQ(entries[0].positionSeconds, 300);
    EXPECT_EQ(jsonAt(ViewedStore::episodeProgressKey(u"u5")),
              json(R"({"2:0":{"position_seconds":300,"updated_at":70},"3:0":{"position_seconds":10,"updated_at":60}})"));
    EXPECT_EQ(value(ViewedStore::completedAnimeIdsKey(u"u5")), PreferenceValue(QStringList{"9", "1"}));
    EXPECT_EQ(value(kViewedOwnerKey), PreferenceValue(5));
    // Taken over, the guest's copy goes.
    EXPECT_FALSE(value(ViewedStore::animeListKey(u"guest")));
    EXPECT_FALSE(value(ViewedStore::episodeProgressKey(u"guest")));
    EXPECT_FALSE(value(ViewedStore::completedAnimeIdsKey(u"guest")));
    EXPECT_EQ(changeEvents, 1);

    // Once more: nothing new.
    EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 0);
}

TEST_F(RecentlyViewedStoreMerge, ProgressWinsOnlyFurtherOnOrLaterAtTheSamePosition) {
    struct Row {
        const char* name;
        const char* source;
        const char* target;
        const char* merged;
    } rows[] = {
        {"larger position", R"({"1:4":{"episode_index":2,"position_seconds":50}})",
         R"({"1:1":{"episode_index":2,"position_seconds":40},"1:3":{},"1:2":{}})",
         R"({"1:3":{},"1:4":{"episode_index":2,"position_seconds":50}})"},
        {"smaller position", R"({"1:1":{"position_seconds":30}})", R"({"1:1":{"position_seconds":40}})",
         R"({"1:1":{"position_seconds":40}})"},
        {"same position, later", R"({"1:1":{"positionSeconds":40,"updated_at":9}})",
         R"({"1:1":{"position_seconds":40,"updated_at":8}})", R"({"1:1":{"positionSeconds":40,"updated_at":9}})"},
        {"same position, same time", R"({"1:1":{"position_seconds":40,"updated_at":8,"x":1}})",
         R"({"1:1":{"position_seconds":40,"updated_at":8}})", R"({"1:1":{"position_seconds":40,"updated_at":8}})"},
        {"no entry of the key yet", R"({"1:1":{"position_seconds":1}})", R"({"2:1":{}})",
         R"({"2:1":{},"1:1":{"position_seconds":1}})"},
        {"entries that do not parse are ignored", R"({"0:1":{},"1:":{},"1:x":{},":3":{},"1:2":5})", R"({})",
         R"({})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put(kViewedOwnerKey, 0);
        put(ViewedStore::episodeProgressKey(u"guest"), row.source);
        put(ViewedStore::episodeProgressKey(u"u5"), row.target);
        runTask(recent().adoptGuestProgress(5));
        EXPECT_EQ(jsonAt(ViewedStore::episodeProgressKey(u"u5")), json(row.merged));
    }
}

TEST_F(RecentlyViewedStoreMerge, EpisodeKeysCopyOnlyLargerOrNewlyTrue) {
    const std::map<QString, PreferenceValue> guest = {
        {"last_position_scope_guest_4_1", 300},       // target holds 500
        {"last_position_scope_guest_4_2", 300},       // target holds none
        {"last_position_scope_guest_4_3", true},      // a Bool where an Int belongs
        {"last_position_scope_guest_4_4", 200},       // target holds a Bool
        {"last_episode_scope_guest_4", 3},            // target holds 2
        {"last_episode_scope_guest_4_continue", 1},   // target holds 1
        {"episode_completed_scope_guest_4_1", true},  // target false
        {"episode_completed_scope_guest_4_2", false},
        {"episode_completed_scope_guest_4_3", true},  // target true already
    };
    const std::map<QString, PreferenceValue> target = {
        {"last_position_scope_u5_4_1", 500},
        {"last_position_scope_u5_4_4", false},
        {"last_episode_scope_u5_4", 2},
        {"last_episode_scope_u5_4_continue", 1},
        {"episode_completed_scope_u5_4_1", false},
        {"episode_completed_scope_u5_4_3", true},
    };
    for (const auto& [key, v] : guest) put(key, v);
    for (const auto& [key, v] : target) put(key, v);
    // Keys of user 55 and 15 are no keys of user 5.
    put("last_position_scope_u55_4_1", 9000);
    put("last_position_scope_u15_4_1", 9000);

    EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 4);
    EXPECT_EQ(value("last_position_scope_u5_4_1"), PreferenceValue(500));
    EXPECT_EQ(value("last_position_scope_u5_4_2"), PreferenceValue(300));
    EXPECT_FALSE(value("last_position_scope_u5_4_3"));
    EXPECT_EQ(value("last_position_scope_u5_4_4"), PreferenceValue(200));
    EXPECT_EQ(value("last_episode_scope_u5_4"), PreferenceValue(3));
    EXPECT_EQ(value("episode_completed_scope_u5_4_1"), PreferenceValue(true));
    EXPECT_FALSE(value("episode_completed_scope_u5_4_2"));
    EXPECT_EQ(value("episode_completed_scope_u5_4_3"), PreferenceValue(true));

    EXPECT_FALSE(value("last_position_scope_guest_4_1")) << "taken over, the guest's copy goes";

    // Back to the guest without the finished flags; user 5 owns the copy now.
    put("last_position_scope_u5_4_9", 70);
    put("episode_completed_scope_u5_4_9", true);
    signIn(5);
    EXPECT_EQ(runTask(recent().projectToGuest(5)), 6);  // the positions 4_1, 4_2, 4_4, 4_9 and both episodes
    EXPECT_EQ(value("last_position_scope_guest_4_1"), PreferenceValue(500));
    EXPECT_EQ(value("last_position_scope_guest_4_9"), PreferenceValue(70));
    EXPECT_FALSE(value("episode_completed_scope_guest_4_9"));
}

TEST_F(RecentlyViewedStoreMerge, ScopeWithoutDataChangesNothing) {
    // User 55's data is no data of user 5.
    put(kViewedOwnerKey, 5);
    put("recent_viewed_anime_v1_scope_u55", listText({listEntry(1, 1)}));
    put("last_position_scope_u55_1_1", 10);
    const PreferenceMap before = snapshotOfKeys();
    EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 0);
    EXPECT_EQ(runTask(recent().projectToGuest(5)), 0);
    EXPECT_EQ(snapshotOfKeys(), before);
    EXPECT_EQ(changeEvents, 0);
}

// ---- guest projection ---------------------------------------------------------------------

using RecentlyViewedStoreProjection = RecentStoreTest;

// The guest copy is taken over at the sign-in after the guest watched, and
// not again: what the account then clears or moves back (device sync
// writes the account's scope only) stays so at later sign-ins and session
// starts. The guest's next watching is taken over in its turn.
TEST_F(RecentlyViewedStoreProjection, TheGuestCopyIsTakenOverOnce) {
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name == "RecentlyViewedStore.registerSessionHooks") runTask(routine.run());
    }
    runTask(recent().recordEpisodePosition(anime(1, "Альфа"), 0, 1, "Серия 1", 900));
    clock.advance(1s);
    runTask(recent().recordEpisodePosition(anime(2, "Бета"), 0, 1, "Серия 1", 600));
    signIn(5);
    EXPECT_GT(runTask(recent().adoptGuestProgress(5)), 0);
    ASSERT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{2, 1}));

    // Title 1 moved back, title 2 cleared.
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(1, 5, 100)}));
    put(ViewedStore::episodeProgressKey(u"u5"), R"({"1:0":{"position_seconds":100,"updated_at":5}})");
    const PreferenceMap before = snapshotOfKeys();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 0);
        EXPECT_EQ(snapshotOfKeys(), before);
    }

    runTask(session().logout());
    runTask(recent().recordEpisodePosition(anime(3, "Гамма"), 0, 1, "Серия 1", 300));
    signIn(5);
    EXPECT_GT(runTask(recent().adoptGuestProgress(5)), 0);
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{3, 1}));
    EXPECT_EQ(jsonAt(ViewedStore::episodeProgressKey(u"u5"))["1:0"]["position_seconds"], 100);
    EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 0);
}

// Taken over, the guest copy goes. Kept, any later write of the guest's
// (a sign-in that failed after its take-over, a save queued before it) would
// bring all of it back at the next sign-in, over what the account cleared in
// the meantime; another user's sign-in between changes nothing.
TEST_F(RecentlyViewedStoreProjection, ACopyTakenOverIsNotTakenOverAgain) {
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name == "RecentlyViewedStore.registerSessionHooks") runTask(routine.run());
    }
    runTask(recent().recordEpisodePosition(anime(1, "Альфа"), 0, 1, "Серия 1", 900));
    clock.advance(1s);
    runTask(recent().recordEpisodePosition(anime(2, "Бета"), 0, 1, "Серия 1", 600));
    EXPECT_GT(runTask(recent().adoptGuestProgress(5)), 0);
    EXPECT_FALSE(prefs()->containsKey(ViewedStore::animeListKey(u"guest")));
    EXPECT_FALSE(prefs()->containsKey(ViewedStore::episodeProgressKey(u"guest")));

    // The account clears title 2; the guest watches on.
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(1, 5, 100)}));
    put(ViewedStore::episodeProgressKey(u"u5"), R"({"1:0":{"position_seconds":900,"updated_at":5}})");
    clock.advance(1s);
    runTask(recent().recordEpisodePosition(anime(3, "Гамма"), 0, 1, "Серия 1", 300));
    EXPECT_EQ(runTask(recent().adoptGuestProgress(7)), 0) << "the copy is user 5's";
    signIn(5);
    EXPECT_GT(runTask(recent().adoptGuestProgress(5)), 0);
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{3, 1}));
    EXPECT_FALSE(jsonAt(ViewedStore::episodeProgressKey(u"u5")).contains("2:0"));
}

TEST_F(RecentlyViewedStoreProjection, GuestOfAnotherUserIsNotAdopted) {
    put(kViewedOwnerKey, 7);
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(1, 1)}));
    put(ViewedStore::episodeProgressKey(u"guest"), R"({"1:0":{"position_seconds":5}})");
    put("last_position_scope_guest_1_1", 5);
    const PreferenceMap before = snapshotOfKeys();
    EXPECT_EQ(runTask(recent().adoptGuestProgress(5)), 0);
    EXPECT_EQ(runTask(recent().adoptGuestProgress(0)), 0);
    EXPECT_EQ(snapshotOfKeys(), before);
    EXPECT_EQ(changeEvents, 0);
}

TEST_F(RecentlyViewedStoreProjection, ReplacingLeavesOnlyTheUsersProgress) {
    // The guest's own data, some of another title.
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(9, 1)}));
    put(ViewedStore::legacySuppressedAnimeIdsKey(u"guest"), QStringList{"9"});
    put("last_position_scope_guest_9_1", 40);
    put("episode_completed_scope_guest_9_1", true);
    put("last_episode_scope_guest_9", 1);
    // User 5's data of title 1; user 55's must stay out.
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(1, 1)}));
    put(ViewedStore::episodeProgressKey(u"u5"), R"({"1:0":{"position_seconds":5}})");
    put(ViewedStore::completedAnimeIdsKey(u"u5"), QStringList{"3"});
    put("last_position_scope_u5_1_1", 5);
    put("episode_completed_scope_u5_1_1", true);
    put("last_position_scope_u55_2_1", 7);

    EXPECT_EQ(runTask(recent().replaceGuestProjection(5)), 5 + 5 + 1);
    QStringList guestKeys;
    for (const QString& key : prefs()->getKeys()) {
        if (key.contains(u"scope_guest")) guestKeys << key;
    }
    guestKeys.sort();
    EXPECT_EQ(guestKeys, (QStringList{"episode_completed_scope_guest_1_1", "last_position_scope_guest_1_1",
                                      "recent_viewed_anime_v1_scope_guest", "recent_viewed_completed_anime_ids_v1_scope_guest",
                                      "recent_viewed_episode_progress_v1_scope_guest"}));
    // Same values, same types.
    EXPECT_EQ(value(ViewedStore::animeListKey(u"guest")), value(ViewedStore::animeListKey(u"u5")));
    EXPECT_EQ(value(ViewedStore::completedAnimeIdsKey(u"guest")), PreferenceValue(QStringList{"3"}));
    EXPECT_EQ(value("last_position_scope_guest_1_1"), PreferenceValue(5));
    EXPECT_EQ(value("episode_completed_scope_guest_1_1"), PreferenceValue(true));
    EXPECT_EQ(value(kViewedOwnerKey), PreferenceValue(5));
    EXPECT_EQ(changeEvents, 1);
    // The owner no longer changes.
    EXPECT_EQ(runTask(recent().replaceGuestProjection(5)), 5 + 5);
}

TEST_F(RecentlyViewedStoreProjection, ProjectingCatchesUpOnlyForTheOwner) {
    put(ViewedStore::animeListKey(u"u5"), listText({listEntry(1, 1)}));
    put(kViewedOwnerKey, 7);
    EXPECT_EQ(runTask(recent().projectToGuest(5)), 0);
    EXPECT_FALSE(value(ViewedStore::animeListKey(u"guest")));
    put(kViewedOwnerKey, 5);
    EXPECT_EQ(runTask(recent().projectToGuest(5)), 1);
    EXPECT_EQ(idsOf(ViewedStore::readEntries(*prefs(), "none", ViewedStore::animeListKey(u"guest"))), (std::vector<qint64>{1}));
    EXPECT_EQ(value(kViewedOwnerKey), PreferenceValue(5));
}

TEST_F(RecentlyViewedStoreProjection, SignOutLeavesTheUsersProgressToTheGuest) {
    bool registered = false;
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name != "RecentlyViewedStore.registerSessionHooks") continue;
        runTask(routine.run());
        registered = true;
    }
    ASSERT_TRUE(registered);
    put(ViewedStore::animeListKey(u"guest"), listText({listEntry(9, 1)}));
    signIn(5);
    runTask(recent().recordEpisodePosition(anime(1, "Альфа"), 0, 1, "Серия 1", 100));
    runTask(session().logout());
    EXPECT_EQ(value(kViewedOwnerKey), PreferenceValue(5));
    EXPECT_EQ(idsOf(runTask(recent().loadEntries(0))), (std::vector<qint64>{1}));
}

}  // namespace

#include "progress_test_support.h"

#include "core/startup/start_routines.h"

#include <set>

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::DesktopSidebarRefreshBus;
using quorvinel::DesktopSidebarRefreshRequest;
using quorvinel::DesktopSidebarRefreshTarget;
using quorvinel::dumpJsonText;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWatchProgressStore;
using quorvinel::MessageException;
using quorvinel::PreferenceMap;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceValue;
using quorvinel::StateException;
using quorvinel::Task;
using quorvinel::test::FakePreferencesPlatform;
using quorvinel::test::ProgressStoreTest;
using quorvinel::test::record;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

namespace {

using Store = KodikWatchProgressStore;
using Update = KodikWatchProgressStore::ProgressUpdate;

const QString kOwnerKey = QString::fromLatin1(quorvinel::kGuestProjectionOwnerKey);

std::shared_ptr<PreferencesStore> storeWith(const std::map<QString, PreferenceValue>& values) {
    auto platform = std::make_shared<FakePreferencesPlatform>();
    for (const auto& [key, value] : values) platform->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
    return runTask(PreferencesStore::create(platform));
}

std::vector<qint64> positionsOf(const std::vector<KodikWatchProgress>& records) {
    std::vector<qint64> positions;
    for (const auto& r : records) positions.push_back(r.positionSeconds);
    return positions;
}

std::vector<qint64> idsOf(const std::vector<KodikWatchProgress>& records) {
    std::vector<qint64> ids;
    for (const auto& r : records) ids.push_back(r.animeId);
    return ids;
}

std::vector<std::optional<qint64>> episodesOf(const std::vector<KodikWatchProgress>& records) {
    std::vector<std::optional<qint64>> episodes;
    for (const auto& r : records) episodes.push_back(r.episode);
    return episodes;
}

QString historyText(std::initializer_list<const char*> records) {
    QStringList parts;
    for (const char* r : records) parts << QString::fromUtf8(r);
    return QStringLiteral(R"({"version":2,"entries":[%1]})").arg(parts.join(u','));
}

// ---- keys and reads ----------------------------------------------------------

TEST(KodikWatchProgressStoreKeys, KeysOfAScope) {
    EXPECT_EQ(Store::entryKey(42, u"u5"), "kodik_watch_progress_entry_v1_scope_u5_42");
    EXPECT_EQ(Store::historyKey(42, u"guest"), "kodik_watch_progress_history_v2_scope_guest_42");
    EXPECT_EQ(Store::entriesKey(42, u"u5"), "kodik_watch_progress_entries_v2_scope_u5_42");
    EXPECT_EQ(Store::legacySuppressedMediaKey(42, u"u5"), "kodik_watch_progress_legacy_suppressed_media_v1_scope_u5_42");
    EXPECT_EQ(Store::legacySuppressedAnimeIdsKey(u"u5"), "kodik_watch_progress_legacy_suppressed_anime_ids_v1_scope_u5");
}

TEST(KodikWatchProgressStoreReads, HistoryShapesAndBrokenTexts) {
    struct Row {
        const char* name;
        std::optional<PreferenceValue> history;
        std::optional<PreferenceValue> entries;
        std::vector<qint64> positions;
    } rows[] = {
        {"versioned object",
         R"({"version":2,"entries":[{"animeId":42,"episode":1,"positionSeconds":11},{"animeId":42,"episode":2,"positionSeconds":12}]})",
         {}, {11, 12}},
        {"object of records",
         R"({"a":{"animeId":42,"positionSeconds":21},"version":2,"b":{"animeId":42,"positionSeconds":22}})", {},
         {21, 22}},
        {"bare list", R"([{"animeId":42,"positionSeconds":31}])", {}, {31}},
        {"entries not a list", R"({"version":2,"entries":5})", {}, {}},
        {"odd elements and another title",
         R"([5,"x",null,[{"animeId":42}],{"animeId":43,"positionSeconds":1},{"animeId":42,"positionSeconds":41}])", {},
         {41}},
        {"unreadable record in the middle",
         R"([{"animeId":42,"positionSeconds":51},{"animeId":42,"title":5,"positionSeconds":52},{"animeId":42,"positionSeconds":53}])",
         {}, {51, 53}},
        {"history not JSON, older list still read", "{oops", R"([{"animeId":42,"positionSeconds":61}])", {61}},
        {"history then older list", R"([{"animeId":42,"positionSeconds":71}])",
         R"({"entries":[{"animeId":42,"positionSeconds":72}]})", {71, 72}},
        {"history holding a number", 5, R"([{"animeId":42,"positionSeconds":81}])", {81}},
        {"blank history", "  ", R"([{"animeId":42,"positionSeconds":91}])", {91}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<QString, PreferenceValue> values;
        if (row.history) values.emplace(Store::historyKey(42, u"u5"), *row.history);
        if (row.entries) values.emplace(Store::entriesKey(42, u"u5"), *row.entries);
        auto store = storeWith(values);
        EXPECT_EQ(positionsOf(Store::historyEntries(*store, 42, u"u5")), row.positions);
        EXPECT_TRUE(Store::historyEntries(*store, 42, u"guest").empty());

        // The legacy keys are read the same way.
        std::map<QString, PreferenceValue> legacy;
        if (row.history) legacy.emplace("kodik_watch_progress_history_v2_42", *row.history);
        if (row.entries) legacy.emplace("kodik_watch_progress_entries_v2_42", *row.entries);
        EXPECT_EQ(positionsOf(Store::legacyHistoryEntries(*storeWith(legacy), 42)), row.positions);
    }
}

TEST(KodikWatchProgressStoreReads, SingleRecordsSuppressionListsAndKeyIds) {
    struct Row {
        const char* name;
        PreferenceValue stored;
        std::optional<qint64> position;
    } entries[] = {
        {"object", R"({"animeId":42,"positionSeconds":7})", 7}, {"list", "[]", {}},
        {"not JSON", "{bad", {}},                               {"number", 5, {}},
        {"blank", " ", {}},                                     {"text field of another type", R"({"animeId":42,"title":5})", {}},
    };
    for (const Row& row : entries) {
        SCOPED_TRACE(row.name);
        auto store = storeWith({{Store::entryKey(42, u"u5"), row.stored}, {"kodik_watch_progress_entry_v1_42", row.stored}});
        const auto read = Store::readEntry(*store, 42, u"u5");
        EXPECT_EQ(read ? std::optional<qint64>(read->positionSeconds) : std::nullopt, row.position);
        const auto legacy = Store::readLegacyEntry(*store, 42);
        EXPECT_EQ(legacy ? std::optional<qint64>(legacy->positionSeconds) : std::nullopt, row.position);
    }

    auto store = storeWith({
        {Store::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"3", "abc", "-1", " 7 ", "0"}},
        {Store::legacySuppressedAnimeIdsKey(u"u6"), "3"},
        {Store::legacySuppressedMediaKey(42, u"u5"), QStringList{"s:1|e:2", "s:0|e:3"}},
        {Store::legacySuppressedMediaKey(43, u"u5"), 12},
        {"p_a_5", "x"}, {"p_6", "x"}, {"p_0", "x"}, {"p_a_x", "x"}, {"q_7", "x"},
    });
    EXPECT_EQ(Store::legacySuppressedAnimeIds(*store, u"u5"), (QSet<qint64>{3, 7}));
    EXPECT_TRUE(Store::legacySuppressedAnimeIds(*store, u"u6").isEmpty());
    EXPECT_EQ(Store::suppressedSlots(*store, 42, u"u5"), (QSet<QString>{"s:1|e:2", "s:0|e:3"}));
    EXPECT_TRUE(Store::suppressedSlots(*store, 43, u"u5").isEmpty());
    EXPECT_TRUE(Store::suppressedSlots(*store, 44, u"u5").isEmpty());
    // The first prefix a key starts with decides.
    EXPECT_EQ(Store::animeIdsWithKeys(*store, {"p_", "p_a_"}), (std::set<qint64>{6}));
    EXPECT_EQ(Store::animeIdsWithKeys(*store, {"p_a_", "p_"}), (std::set<qint64>{5, 6}));
}

TEST(KodikWatchProgressStoreReads, GuestProgressIsFoundByItsKeys) {
    struct Row {
        const char* key;
        bool found;
    } rows[] = {
        {"kodik_watch_progress_entry_v1_scope_guest_42", true},
        {"kodik_watch_progress_history_v2_scope_guest_42", true},
        {"kodik_watch_progress_entries_v2_scope_guest_42", true},
        {"kodik_watch_progress_entry_v1_scope_guest_0", false},
        {"kodik_watch_progress_entry_v1_scope_guest_x", false},
        {"kodik_watch_progress_legacy_suppressed_media_v1_scope_guest_42", false},
        {"kodik_watch_progress_entry_v1_scope_u5_42", false},
        {"kodik_watch_progress_entry_v1_42", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Store::hasGuestKodikProgress(*storeWith({{row.key, "{}"}})), row.found);
    }
}

// ---- writing the history -------------------------------------------------------

using KodikWatchProgressStoreHistory = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreHistory, WritesTheVersionedListAndDropsTheOlderOne) {
    put(Store::entriesKey(42, u"u5"), "[]");
    const auto a = record(R"({"animeId":42,"episode":2,"updatedAt":20})");
    const auto b = record(R"({"animeId":42,"episode":1,"updatedAt":10})");
    runTask(progress().runExclusive([a, b](PreferencesStore& store) {
        return Store::writeHistory(store, 42, "u5", {a, b});
    }));
    EXPECT_EQ(text(Store::historyKey(42, u"u5")),
              QStringLiteral(R"({"version":2,"entries":[%1,%2]})").arg(dumpJsonText(a.toJson()), dumpJsonText(b.toJson())));
    EXPECT_FALSE(value(Store::entriesKey(42, u"u5")));

    put(Store::entriesKey(42, u"u5"), "[]");
    runTask(progress().runExclusive([](PreferencesStore& store) { return Store::writeHistory(store, 42, "u5", {}); }));
    EXPECT_FALSE(value(Store::historyKey(42, u"u5")));
    EXPECT_FALSE(value(Store::entriesKey(42, u"u5")));
}

// ---- listing -----------------------------------------------------------------

using KodikWatchProgressStoreLoad = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreLoad, OneLeadingRecordPerTitle) {
    put(Store::historyKey(42, u"guest"),
        historyText({R"({"animeId":42,"episode":2,"positionSeconds":50,"updatedAt":20})",
                     R"({"animeId":42,"episode":1,"positionSeconds":100,"updatedAt":10})"}));
    put(Store::entryKey(42, u"guest"),
        R"({"animeId":42,"episode":2,"positionSeconds":50,"updatedAt":20,"windowsStorageSnapshot":"{\"a\":1}"})");
    // Only the older list and an odd key name.
    put(Store::entriesKey(43, u"guest"), R"([{"animeId":43,"episode":1,"positionSeconds":5,"updatedAt":30}])");
    put("kodik_watch_progress_history_v2_scope_guest_x", "[]");

    const auto listed = runTask(progress().loadEntries(0));
    ASSERT_EQ(idsOf(listed), (std::vector<qint64>{43, 42}));
    EXPECT_EQ(listed[1].episode, 2);
    EXPECT_EQ(listed[1].windowsStorageSnapshot, R"({"a":1})");  // the tie goes to the record with a snapshot
}

TEST_F(KodikWatchProgressStoreLoad, RecordsWithoutAnEpisodeNeedThreeSeconds) {
    put(Store::entryKey(1, u"guest"), R"({"animeId":1,"positionSeconds":2,"updatedAt":5})");
    put(Store::entryKey(2, u"guest"), R"({"animeId":2,"positionSeconds":3,"updatedAt":5})");
    put(Store::entryKey(3, u"guest"), R"({"animeId":3,"episode":1,"updatedAt":5})");
    EXPECT_EQ(idsOf(runTask(progress().loadEntries(0))), (std::vector<qint64>{2, 3}));
}

TEST_F(KodikWatchProgressStoreLoad, NewestFirstUpToTheLimit) {
    for (int id = 1; id <= 12; ++id) {
        put(Store::entryKey(id, u"guest"),
            QStringLiteral(R"({"animeId":%1,"episode":1,"updatedAt":%2})").arg(id).arg(1000 + (id * 7) % 12));
    }
    const auto ten = runTask(progress().loadEntries(10));
    ASSERT_EQ(ten.size(), 10u);
    for (size_t i = 1; i < ten.size(); ++i) EXPECT_GT(ten[i - 1].timeMs(), ten[i].timeMs());
    EXPECT_EQ(ten.back().updatedAt, 1002);
    EXPECT_EQ(runTask(progress().loadEntries(0)).size(), 12u);
    EXPECT_EQ(runTask(progress().loadEntries(-1)).size(), 12u);
    EXPECT_EQ(runTask(progress().loadEntries(12)).size(), 12u);
}

TEST_F(KodikWatchProgressStoreLoad, LegacyRecordsOnlyForTheirOwner) {
    put("kodik_watch_progress_entry_v1_50", R"({"animeId":50,"episode":1,"updatedAt":50})");
    put("kodik_watch_progress_history_v2_51",
        historyText({R"({"animeId":51,"episode":2,"updatedAt":51})", R"({"animeId":51,"episode":1,"updatedAt":40})"}));
    put("kodik_watch_progress_entries_v2_52", R"([{"animeId":52,"episode":1,"updatedAt":52}])");
    put("kodik_watch_progress_entry_v1_53", R"({"animeId":53,"episode":9,"updatedAt":53})");
    put(Store::entryKey(53, u"u5"), R"({"animeId":53,"episode":1,"updatedAt":10})");
    put(Store::legacySuppressedMediaKey(51, u"u5"), QStringList{"s:0|e:2"});
    put(Store::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"52"});

    EXPECT_TRUE(runTask(progress().loadEntries(0)).empty());  // the guest never reads them

    signIn(5);
    const auto listed = runTask(progress().loadEntries(0));
    EXPECT_EQ(idsOf(listed), (std::vector<qint64>{50, 51, 53}));
    EXPECT_EQ(episodesOf(listed), (std::vector<std::optional<qint64>>{1, 1, 1}));

    put("device_sync_legacy_local_migration_v2_u5", true);
    EXPECT_EQ(idsOf(runTask(progress().loadEntries(0))), (std::vector<qint64>{53}));
}

// ---- saving ------------------------------------------------------------------

using KodikWatchProgressStoreSave = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreSave, FirstSaveWritesHistoryAndLeadingRecord) {
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    runTask(progress().saveProgress({.animeId = 42,
                                     .positionSeconds = 125.7,
                                     .durationSeconds = 1400,
                                     .episode = 3,
                                     .season = 0,
                                     .translationId = 609,
                                     .translationTitle = " AniDub ",
                                     .title = " T ",
                                     .iframeUrl = "//k/3",
                                     .episodeTitle = "Ep 3",
                                     .posterUrl = "p",
                                     .storageSnapshot = R"( { "a" : 1 } )"}));
    const QString saved = QStringLiteral(
        R"({"animeId":42,"title":"T","iframeUrl":"//k/3","positionSeconds":125,"durationSeconds":1400,)"
        R"("episode":3,"season":null,"translationId":609,"translationTitle":"AniDub","updatedAt":%1,)"
        R"("updatedAtMs":%2,"episodeTitle":"Ep 3","posterUrl":"p")")
                              .arg(now / 1000)
                              .arg(now);
    EXPECT_EQ(text(Store::historyKey(42, u"guest")), R"({"version":2,"entries":[)" + saved + "}]}");
    EXPECT_EQ(text(Store::entryKey(42, u"guest")), saved + R"(,"windowsStorageSnapshot":"{\"a\":1}"})");
    EXPECT_EQ(changeEvents, 1);
    EXPECT_EQ(refreshRequests, 1);
}

TEST_F(KodikWatchProgressStoreSave, PositionNeverGoesBackAndBlanksAreFilled) {
    runTask(progress().saveProgress(
        {.animeId = 42, .positionSeconds = 600, .durationSeconds = 1400, .episode = 3, .screenshotUrl = "shot",
         .sourceKodikUrl = "//src"}));
    clock.advance(1s);
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 300, .episode = 3}));
    auto history = Store::historyEntries(*prefs(), 42, u"guest");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].positionSeconds, 600);
    EXPECT_EQ(history[0].durationSeconds, 1400);
    EXPECT_EQ(history[0].screenshotUrl, "shot");
    EXPECT_EQ(history[0].sourceKodikUrl, "//src");

    // Another episode: a slot of its own, listed first; it leads, being further on.
    clock.advance(1s);
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 10, .episode = 4}));
    history = Store::historyEntries(*prefs(), 42, u"guest");
    EXPECT_EQ(episodesOf(history), (std::vector<std::optional<qint64>>{4, 3}));
    EXPECT_EQ(history[0].sourceKodikUrl, "//src");  // from the leading record
    EXPECT_EQ(history[0].screenshotUrl, "shot");
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"guest")->episode, 4);
    EXPECT_EQ(changeEvents, 3);
    EXPECT_EQ(refreshRequests, 1);  // within 5 s of the first
}

TEST_F(KodikWatchProgressStoreSave, LeadingRecordKeepsTheSnapshotOfItsVoiceOver) {
    const auto snapshot = [this] { return Store::readEntry(*prefs(), 42, u"guest")->windowsStorageSnapshot; };
    runTask(progress().saveProgress(
        {.animeId = 42, .positionSeconds = 100, .episode = 5, .translationId = 1, .storageSnapshot = R"({"s":1})"}));
    EXPECT_EQ(snapshot(), R"({"s":1})");
    // An earlier episode does not lead: the leading record keeps its own snapshot.
    runTask(progress().saveProgress(
        {.animeId = 42, .positionSeconds = 50, .episode = 2, .translationId = 1, .storageSnapshot = R"({"s":2})"}));
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"guest")->episode, 5);
    EXPECT_EQ(snapshot(), R"({"s":1})");
    // The same slot and voice-over without a snapshot keeps the stored one.
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 200, .episode = 5, .translationId = 1}));
    EXPECT_EQ(snapshot(), R"({"s":1})");
    // Another voice-over does not inherit it.
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 300, .episode = 5, .translationId = 2}));
    EXPECT_EQ(snapshot(), "");
    for (const auto& r : Store::historyEntries(*prefs(), 42, u"guest")) EXPECT_EQ(r.windowsStorageSnapshot, "");
}

TEST_F(KodikWatchProgressStoreSave, SavesOnlyWhatIsWorthResuming) {
    struct Row {
        const char* name;
        Update update;
        bool saved;
    } rows[] = {
        {"two seconds, nothing else", {.animeId = 42, .positionSeconds = 2.9}, false},
        {"three seconds", {.animeId = 42, .positionSeconds = 3}, true},
        {"an episode", {.animeId = 42, .episode = 1}, true},
        {"a voice-over id", {.animeId = 42, .translationId = 7}, true},
        {"a voice-over title", {.animeId = 42, .translationTitle = "A"}, true},
        {"blank voice-over title", {.animeId = 42, .translationTitle = "  "}, false},
        {"a snapshot", {.animeId = 42, .storageSnapshot = "{}"}, true},
        {"a snapshot that is no object", {.animeId = 42, .storageSnapshot = "[1]"}, false},
        {"episode 0", {.animeId = 42, .episode = 0}, false},
        {"no title id", {.animeId = 0, .positionSeconds = 500, .episode = 1}, false},
        {"NaN position", {.animeId = 42, .positionSeconds = std::nan("")}, false},
        {"huge position", {.animeId = 42, .positionSeconds = 1e300, .durationSeconds = -1e300}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        runTask(progress().runExclusive([](PreferencesStore& store) -> Task<void> {
            co_await store.remove(Store::entryKey(42, u"guest"));
            co_await store.remove(Store::historyKey(42, u"guest"));
        }));
        changeEvents = 0;
        runTask(progress().saveProgress(row.update));
        EXPECT_EQ(value(Store::historyKey(42, u"guest")).has_value(), row.saved);
        EXPECT_EQ(value(Store::entryKey(42, u"guest")).has_value(), row.saved);
        EXPECT_EQ(changeEvents, row.saved ? 1 : 0);
    }
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"guest")->positionSeconds, 86400);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"guest")->durationSeconds, 0);
}

TEST_F(KodikWatchProgressStoreSave, ScopeIsTakenWhenCalled) {
    signIn(5);
    Completer<void> gate;
    Task<void> holding = progress().runExclusive([gate](PreferencesStore&) { return gate.task(); });
    Task<void> saved = progress().saveProgress({.animeId = 42, .positionSeconds = 100, .episode = 1});
    // The sign-out's own writes wait behind the running operation's batch.
    Task<void> signingOut = session().logout();
    ASSERT_FALSE(session().isSignedIn());
    gate.complete();
    runTask(saved);
    runTask(signingOut);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"u5")->positionSeconds, 100);
    EXPECT_FALSE(value(Store::entryKey(42, u"guest")));
    EXPECT_FALSE(value(Store::historyKey(42, u"guest")));
}

// ---- forgetting ----------------------------------------------------------------

using KodikWatchProgressStoreForget = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreForget, LeadingEpisodeGivesWayToTheFurthestRemaining) {
    put(Store::historyKey(42, u"guest"),
        historyText({R"({"animeId":42,"episode":3,"positionSeconds":300,"updatedAt":30})",
                     R"({"animeId":42,"episode":1,"positionSeconds":100,"updatedAt":40})",
                     R"({"animeId":42,"episode":2,"positionSeconds":200,"updatedAt":20})"}));
    put(Store::entryKey(42, u"guest"),
        R"({"animeId":42,"episode":3,"positionSeconds":300,"updatedAt":30,"windowsStorageSnapshot":"{\"p\":3}"})");
    progress().notifyChanged();
    runTask(progress().forgetEpisodeProgress(42, 3, std::nullopt));
    EXPECT_EQ(episodesOf(Store::historyEntries(*prefs(), 42, u"guest")), (std::vector<std::optional<qint64>>{1, 2}));
    const auto leading = Store::readEntry(*prefs(), 42, u"guest");
    EXPECT_EQ(leading->episode, 2);
    EXPECT_EQ(leading->positionSeconds, 200);
    EXPECT_EQ(leading->windowsStorageSnapshot, R"({"p":3})");
    EXPECT_EQ(refreshRequests, 2);  // forced, though within 5 s
}

TEST_F(KodikWatchProgressStoreForget, LastEpisodeLeavesARecordWithoutEpisode) {
    put(Store::historyKey(42, u"guest"), historyText({R"({"animeId":42,"episode":1,"season":1,"positionSeconds":100})"}));
    put(Store::entriesKey(42, u"guest"), "[]");
    put(Store::entryKey(42, u"guest"),
        R"({"animeId":42,"episode":1,"season":1,"positionSeconds":100,"durationSeconds":1400,"translationId":7,)"
        R"("translationTitle":"A","title":"T","updatedAt":1})");
    runTask(progress().forgetEpisodeProgress(42, 1, 1));
    EXPECT_FALSE(value(Store::historyKey(42, u"guest")));
    EXPECT_FALSE(value(Store::entriesKey(42, u"guest")));
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    EXPECT_EQ(text(Store::entryKey(42, u"guest")),
              QStringLiteral(R"({"animeId":42,"title":"T","iframeUrl":"","positionSeconds":0,"durationSeconds":0,)"
                             R"("episode":null,"season":null,"translationId":7,"translationTitle":"A",)"
                             R"("updatedAt":%1,"updatedAtMs":%2})")
                  .arg(now / 1000)
                  .arg(now));
}

TEST_F(KodikWatchProgressStoreForget, MissingSeasonMatchesAnySeason) {
    put(Store::historyKey(42, u"guest"),
        historyText({R"({"animeId":42,"episode":2,"season":1,"updatedAt":3})",
                     R"({"animeId":42,"episode":2,"season":2,"updatedAt":2})", R"({"animeId":42,"episode":2,"updatedAt":1})",
                     R"({"animeId":42,"episode":1,"season":1,"updatedAt":0})"}));
    runTask(progress().forgetEpisodeProgress(42, 2, 1));
    const auto left = Store::historyEntries(*prefs(), 42, u"guest");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].slotKey(), "s:2|e:2");
    EXPECT_EQ(left[1].slotKey(), "s:1|e:1");
}

TEST_F(KodikWatchProgressStoreForget, OwnerAlsoForgetsInTheGuestCopy) {
    signIn(5);
    put(kOwnerKey, 5);
    for (const char* scope : {"u5", "guest"}) {
        put(Store::historyKey(42, QString::fromLatin1(scope)),
            historyText({R"({"animeId":42,"episode":2,"updatedAt":2})", R"({"animeId":42,"episode":1,"updatedAt":1})"}));
    }
    runTask(progress().forgetEpisodeProgress(42, 2, std::nullopt));
    for (const char* scope : {"u5", "guest"}) {
        EXPECT_EQ(episodesOf(Store::historyEntries(*prefs(), 42, QString::fromLatin1(scope))),
                  (std::vector<std::optional<qint64>>{1}))
            << scope;
    }
    EXPECT_EQ(value(Store::legacySuppressedMediaKey(42, u"u5")), PreferenceValue(QStringList{"s:0|e:2"}));
    EXPECT_FALSE(value(Store::legacySuppressedMediaKey(42, u"guest")));
    EXPECT_EQ(changeEvents, 1);

    // Nothing to forget below episode 1.
    runTask(progress().forgetEpisodeProgress(42, 0, std::nullopt));
    EXPECT_EQ(changeEvents, 1);
}

// ---- clearing a title ----------------------------------------------------------

using KodikWatchProgressStoreClear = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreClear, ClearsTheGuestCopyOnlyForItsOwner) {
    for (qint64 owner : {5, 7}) {
        SCOPED_TRACE(owner);
        signIn(5);
        put(kOwnerKey, owner);
        for (const char* scope : {"u5", "guest"}) {
            const QString s = QString::fromLatin1(scope);
            put(Store::entryKey(42, s), R"({"animeId":42,"episode":1})");
            put(Store::historyKey(42, s), "[]");
            put(Store::entriesKey(42, s), "[]");
            put(Store::entryKey(43, s), R"({"animeId":43,"episode":1})");
        }
        runTask(progress().clearTitleProgress(42));
        for (const char* key : {"entry_v1", "history_v2", "entries_v2"}) {
            EXPECT_FALSE(value(QStringLiteral("kodik_watch_progress_%1_scope_u5_42").arg(key)));
            EXPECT_EQ(value(QStringLiteral("kodik_watch_progress_%1_scope_guest_42").arg(key)).has_value(), owner != 5);
        }
        EXPECT_TRUE(value(Store::entryKey(43, u"u5")));
        EXPECT_TRUE(value(Store::entryKey(43, u"guest")));
        EXPECT_EQ(value(Store::legacySuppressedAnimeIdsKey(u"u5")), PreferenceValue(QStringList{"42"}));
        EXPECT_FALSE(value(Store::legacySuppressedAnimeIdsKey(u"guest")));
    }
}

// ---- guest projection ------------------------------------------------------------

using KodikWatchProgressStoreProjection = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreProjection, AdoptingMergesTheGuestIntoTheUser) {
    put(Store::historyKey(42, u"guest"), historyText({R"({"animeId":42,"episode":1,"positionSeconds":100,"updatedAt":20})"}));
    put(Store::historyKey(43, u"guest"), historyText({R"({"animeId":43,"episode":1,"positionSeconds":10,"updatedAt":5})"}));
    put(Store::historyKey(42, u"u5"),
        historyText({R"({"animeId":42,"episode":2,"positionSeconds":5,"updatedAt":11})",
                     R"({"animeId":42,"episode":1,"positionSeconds":50,"updatedAt":10})"}));
    EXPECT_EQ(runTask(progress().adoptGuestProgress(0)), 0);
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 2);
    const auto history = Store::historyEntries(*prefs(), 42, u"u5");
    EXPECT_EQ(episodesOf(history), (std::vector<std::optional<qint64>>{1, 2}));
    EXPECT_EQ(history[0].positionSeconds, 100);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"u5")->episode, 2);
    EXPECT_EQ(Store::readEntry(*prefs(), 43, u"u5")->positionSeconds, 10);
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
    EXPECT_FALSE(value(Store::historyKey(42, u"guest"))) << "taken over, the copy goes";
    EXPECT_FALSE(value(Store::historyKey(43, u"guest")));

    // A later sign-in finds nothing to take, marked or not.
    const auto callsBefore = platform->calls.size();
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 0);
    runTask(prefs()->remove(Store::guestAdoptedKey()));
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 0);
    EXPECT_EQ(Store::readEntry(*prefs(), 43, u"u5")->positionSeconds, 10);
    EXPECT_EQ(platform->calls.size(), callsBefore + 1) << "only the mark's removal was written";
}

// Kept, the copy would come back whole at the next sign-in once the guest
// wrote again (a sign-in that failed after its take-over, a save queued
// before it), over what the account cleared meanwhile; another user's
// sign-in between changes nothing.
TEST_F(KodikWatchProgressStoreProjection, ACopyTakenOverIsNotTakenOverAgain) {
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name == "KodikWatchProgressStore.registerSessionHooks") runTask(routine.run());
    }
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 900, .episode = 3}));
    runTask(progress().saveProgress({.animeId = 43, .positionSeconds = 600, .episode = 1}));
    EXPECT_GT(runTask(progress().adoptGuestProgress(5)), 0);
    // The account clears title 43; the guest watches on.
    runTask(prefs()->remove(Store::entryKey(43, u"u5")));
    runTask(prefs()->remove(Store::historyKey(43, u"u5")));
    runTask(progress().saveProgress({.animeId = 44, .positionSeconds = 300, .episode = 2}));
    EXPECT_EQ(runTask(progress().adoptGuestProgress(7)), 0) << "the copy is user 5's";
    signIn(5);
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 1);
    EXPECT_EQ(Store::readEntry(*prefs(), 44, u"u5")->positionSeconds, 300);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"u5")->positionSeconds, 900);
    EXPECT_FALSE(Store::readEntry(*prefs(), 43, u"u5")) << "the cleared title stays cleared";
}

// The guest copy is taken over at the sign-in after the guest watched, and
// not again: what the account then clears or moves back (device sync
// writes the account's scope only) stays so at later sign-ins and session
// starts. The guest's next watching is taken over in its turn.
TEST_F(KodikWatchProgressStoreProjection, TheGuestCopyIsTakenOverOnce) {
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name == "KodikWatchProgressStore.registerSessionHooks") runTask(routine.run());
    }
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 900, .episode = 3}));
    runTask(progress().saveProgress({.animeId = 43, .positionSeconds = 600, .episode = 1}));
    signIn(5);
    EXPECT_GT(runTask(progress().adoptGuestProgress(5)), 0);
    ASSERT_EQ(Store::readEntry(*prefs(), 42, u"u5")->positionSeconds, 900);

    const char* movedBack = R"({"animeId":42,"episode":3,"positionSeconds":100,"updatedAt":30})";
    put(Store::entryKey(42, u"u5"), QString::fromLatin1(movedBack));
    put(Store::historyKey(42, u"u5"), historyText({movedBack}));
    runTask(prefs()->remove(Store::entryKey(43, u"u5")));
    runTask(prefs()->remove(Store::historyKey(43, u"u5")));
    const PreferenceMap before = snapshotOfKeys();
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 0);
        EXPECT_EQ(snapshotOfKeys(), before);
    }

    runTask(session().logout());
    runTask(progress().saveProgress({.animeId = 44, .positionSeconds = 300, .episode = 2}));
    signIn(5);
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 1);
    EXPECT_EQ(Store::readEntry(*prefs(), 44, u"u5")->positionSeconds, 300);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"u5")->positionSeconds, 100);
    EXPECT_FALSE(Store::readEntry(*prefs(), 43, u"u5"));
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 0);
}

TEST_F(KodikWatchProgressStoreProjection, GuestOfAnotherUserIsNotAdopted) {
    put(Store::entryKey(42, u"guest"), R"({"animeId":42,"episode":1,"positionSeconds":100})");
    put(kOwnerKey, 7);
    const PreferenceMap before = snapshotOfKeys();
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 0);
    EXPECT_EQ(snapshotOfKeys(), before);

    put(kOwnerKey, "abc");  // no owner
    EXPECT_EQ(runTask(progress().adoptGuestProgress(5)), 1);
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
}

TEST_F(KodikWatchProgressStoreProjection, ReplacingLeavesOnlyTheUsersProgress) {
    put(Store::entryKey(99, u"guest"), R"({"animeId":99,"episode":1})");
    put(Store::historyKey(99, u"guest"), "[]");
    put(Store::legacySuppressedMediaKey(99, u"guest"), QStringList{"s:0|e:1"});
    put(Store::legacySuppressedAnimeIdsKey(u"guest"), QStringList{"98"});
    put(Store::entryKey(42, u"u5"), R"({"animeId":42,"episode":3})");
    put(Store::historyKey(42, u"u5"), historyText({R"({"animeId":42,"episode":3})"}));
    put(Store::entriesKey(43, u"u5"), 12);  // not a text: stays behind
    put(Store::legacySuppressedMediaKey(42, u"u5"), QStringList{"s:0|e:2"});
    put(Store::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"7"});
    put(Store::entryKey(42, u"u6"), R"({"animeId":42,"episode":8})");

    EXPECT_EQ(runTask(progress().replaceGuestProjection(0)), 0);
    // 4 guest keys removed, 3 copied, the title list, the new owner.
    EXPECT_EQ(runTask(progress().replaceGuestProjection(5)), 9);
    QStringList guestKeys;
    for (const QString& key : prefs()->getKeys()) {
        if (key.contains("scope_guest")) guestKeys << key;
    }
    guestKeys.sort();
    EXPECT_EQ(guestKeys, (QStringList{"kodik_watch_progress_entry_v1_scope_guest_42",
                                      "kodik_watch_progress_history_v2_scope_guest_42",
                                      "kodik_watch_progress_legacy_suppressed_anime_ids_v1_scope_guest",
                                      "kodik_watch_progress_legacy_suppressed_media_v1_scope_guest_42"}));
    EXPECT_EQ(value(Store::entryKey(42, u"guest")), value(Store::entryKey(42, u"u5")));
    EXPECT_EQ(value(Store::legacySuppressedAnimeIdsKey(u"guest")), PreferenceValue(QStringList{"7"}));
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
    EXPECT_EQ(refreshRequests, 1);
    // Again: the owner is the same.
    EXPECT_EQ(runTask(progress().replaceGuestProjection(5)), 8);
}

TEST_F(KodikWatchProgressStoreProjection, ProjectingCatchesUpOnlyForTheOwner) {
    put(Store::entryKey(42, u"u5"), R"({"animeId":42,"episode":3,"positionSeconds":30})");
    put(kOwnerKey, 7);
    EXPECT_EQ(runTask(progress().projectToGuest(5)), 0);
    EXPECT_FALSE(value(Store::entryKey(42, u"guest")));
    EXPECT_EQ(runTask(progress().projectToGuest(0)), 0);

    put(kOwnerKey, 5);
    EXPECT_EQ(runTask(progress().projectToGuest(5)), 1);
    EXPECT_EQ(Store::readEntry(*prefs(), 42, u"guest")->positionSeconds, 30);
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
}

TEST_F(KodikWatchProgressStoreProjection, SignOutLeavesTheUsersProgressToTheGuest) {
    // The start-up routine gives the session the store's steps.
    bool registered = false;
    for (const auto& routine : quorvinel::StartRoutines::instance().inPhase(quorvinel::StartPhase::BeforeFirstFrame)) {
        if (routine.name != "KodikWatchProgressStore.registerSessionHooks") continue;
        runTask(routine.run());
        registered = true;
    }
    ASSERT_TRUE(registered);
    put(Store::entryKey(99, u"guest"), R"({"animeId":99,"episode":1})");
    signIn(5);
    runTask(progress().saveProgress({.animeId = 42, .positionSeconds = 100, .episode = 1}));
    runTask(session().logout());
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
    EXPECT_FALSE(value(Store::entryKey(99, u"guest")));
    EXPECT_EQ(value(Store::entryKey(42, u"guest")), value(Store::entryKey(42, u"u5")));
    EXPECT_EQ(idsOf(runTask(progress().loadEntries(0))), (std::vector<qint64>{42}));
}

// ---- the chain ---------------------------------------------------------------------

using KodikWatchProgressStoreChain = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreChain, OneAtATimeAndFailuresStayWithTheirCaller) {
    QStringList order;
    Completer<void> gate;
    Task<int> first = progress().runExclusive([&order, gate](PreferencesStore& store) -> Task<int> {
        order << "first starts";
        co_await store.setString("a", "1");
        co_await gate.task();
        order << "first ends";
        co_return 1;
    });
    Task<void> failing = progress().runExclusive([&order](PreferencesStore& store) -> Task<void> {
        order << "failing";
        co_await store.setString("b", "1");
        throw MessageException("broken");
    });
    Task<int> last = progress().runExclusive([&order](PreferencesStore&) -> Task<int> {
        order << "last";
        co_return 3;
    });
    Task<void> idle = progress().whenIdle();
    spinUntil([&] { return !order.isEmpty(); }, 1s);
    EXPECT_EQ(order, QStringList{"first starts"});
    EXPECT_FALSE(idle.isReady());

    gate.complete();
    EXPECT_EQ(runTask(first), 1);
    EXPECT_THROW(runTask(failing), MessageException);
    EXPECT_EQ(runTask(last), 3);
    runTask(idle);
    EXPECT_EQ(order, (QStringList{"first starts", "first ends", "failing", "last"}));
    EXPECT_EQ(value("a"), PreferenceValue("1"));
    EXPECT_FALSE(value("b"));  // the failed operation's batch is dropped
}

TEST_F(KodikWatchProgressStoreChain, RefusedCommitChangesNoKeyAndTheChainGoesOn) {
    put(Store::entryKey(42, u"guest"), R"({"animeId":42,"episode":1,"positionSeconds":10})");
    const PreferenceMap before = snapshotOfKeys();
    const auto platformBefore = platform->stored;
    platform->replies = {FakePreferencesPlatform::Reply::refuse};
    Task<void> refused = progress().saveProgress({.animeId = 42, .positionSeconds = 500, .episode = 1});
    Task<void> next = progress().saveProgress({.animeId = 43, .positionSeconds = 50, .episode = 1});
    EXPECT_THROW(runTask(refused), StateException);
    EXPECT_EQ(snapshotOfKeys().count(Store::historyKey(42, u"guest")), 0u);
    runTask(next);
    PreferenceMap after = snapshotOfKeys();
    after.erase(Store::entryKey(43, u"guest"));
    after.erase(Store::historyKey(43, u"guest"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(platform->stored.count(PreferencesStore::kKeyPrefix + Store::historyKey(42, u"guest")), 0u);
    EXPECT_EQ(platform->stored.at(PreferencesStore::kKeyPrefix + Store::entryKey(42, u"guest")),
              platformBefore.at(PreferencesStore::kKeyPrefix + Store::entryKey(42, u"guest")));
    EXPECT_EQ(Store::readEntry(*prefs(), 43, u"guest")->positionSeconds, 50);
    EXPECT_EQ(changeEvents, 1);  // only the change that persisted
}

// ---- change notification ---------------------------------------------------------------

using KodikWatchProgressStoreChanges = ProgressStoreTest;

TEST_F(KodikWatchProgressStoreChanges, RefreshRequestsAtMostEveryFiveSecondsUnlessForced) {
    progress().notifyChanged();
    progress().notifyChanged();
    EXPECT_EQ(changeEvents, 2);
    EXPECT_EQ(refreshRequests, 1);
    clock.advance(4999ms);
    progress().notifyChanged();
    EXPECT_EQ(refreshRequests, 1);
    clock.advance(1ms);
    progress().notifyChanged();
    EXPECT_EQ(refreshRequests, 2);
    progress().notifyChanged(true);
    EXPECT_EQ(refreshRequests, 3);
    progress().notifyChanged();
    EXPECT_EQ(refreshRequests, 3);
    EXPECT_EQ(changeEvents, 6);
}

TEST_F(KodikWatchProgressStoreChanges, ListenersHearOfAChangeOnceItIsStored) {
    runTask(prefs()->setString("warm", "1"));
    std::vector<qint64> seen;
    QObject context;
    QObject::connect(&progress(), &KodikWatchProgressStore::changes, &context, [&] {
        // A listener reloads outside the operation.
        quorvinel::Zone::Scope outside(quorvinel::Zone::root());
        for (const auto& r : runTask(progress().loadEntries(0))) seen.push_back(r.positionSeconds);
    });
    platform->replies = {FakePreferencesPlatform::Reply::hold};
    Task<void> saved = progress().saveProgress({.animeId = 42, .positionSeconds = 70, .episode = 1});
    ASSERT_TRUE(spinUntil([&] { return platform->heldCount() == 1; }, 5s));
    EXPECT_EQ(changeEvents, 0);
    platform->release();
    runTask(saved);
    EXPECT_EQ(changeEvents, 1);
    EXPECT_EQ(seen, (std::vector<qint64>{70}));
}

TEST(DesktopSidebarRefreshBus, DeliversToCurrentListenersOnly) {
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::DailyWheel});  // nobody listens
    std::vector<DesktopSidebarRefreshTarget> heard;
    {
        QObject context;
        QObject::connect(&DesktopSidebarRefreshBus::instance(), &DesktopSidebarRefreshBus::requested, &context,
                         [&](DesktopSidebarRefreshRequest request) { heard.push_back(request.target); });
        EXPECT_TRUE(heard.empty());
        DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::All});
        quorvinel::requestRecentWatchingRefresh();
    }
    DesktopSidebarRefreshBus::instance().request({DesktopSidebarRefreshTarget::All});
    EXPECT_EQ(heard, (std::vector<DesktopSidebarRefreshTarget>{DesktopSidebarRefreshTarget::All,
                                                              DesktopSidebarRefreshTarget::RecentWatching}));
}

}  // namespace

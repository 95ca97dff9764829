// The TV voice-over catalog's state: the choice at load and at a switch, the
// save debounce, the launch rules, the follow-up after the player, its rows
// and texts, on a guest session over fake preferences and the fake clock.

#include "core/errors.h"
#include "core/progress/progress_test_support.h"
#include "player/kodik/catalog/kodik_voice_catalog_state.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "tv/voice/tv_kodik_catalog_screen_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>

using namespace std::chrono_literals;

namespace quorvinel::tv {
namespace {

using test::runTask;
using Keys = KodikVoiceCatalogState;

KodikEpisode entryOf(qint64 first, qint64 last = 0, QString title = {}) {
    KodikEpisode episode;
    episode.number = first;
    episode.lastNumber = last;
    episode.title = std::move(title);
    episode.playerUrl = QStringLiteral("https://kodik-player.invalid/seria/%1/x/720p").arg(first);
    return episode;
}

KodikSeason seasonOf(qint64 number, qint64 count) {
    KodikSeason season;
    season.number = number;
    for (qint64 n = 1; n <= count; ++n) season.episodes << entryOf(n);
    season.episodeCount = count;
    return season;
}

KodikTranslation translationOf(QString id, QString title, QList<KodikSeason> seasons,
                               QString type = QStringLiteral("voice")) {
    KodikTranslation translation;
    translation.id = std::move(id);
    translation.title = std::move(title);
    translation.type = std::move(type);
    translation.seasons = std::move(seasons);
    translation.baseLink = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p");
    return translation;
}

// Voice-over 610 (default) with two seasons of 12, subtitles 611 of one
// season whose first entry covers episodes 1-2.
KodikCatalog demoCatalog() {
    KodikCatalog catalog;
    catalog.postId = 1001;
    catalog.playerLink = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p");
    KodikTranslation main = translationOf("610", "Studio", {seasonOf(1, 12), seasonOf(2, 12)});
    main.isDefault = true;
    KodikSeason ranged = seasonOf(1, 0);
    ranged.episodes = {entryOf(1, 2, "Начало"), entryOf(3), entryOf(4)};
    ranged.episodeCount = 4;
    catalog.translations = {main, translationOf("611", "Subs", {ranged}, "subtitles")};
    return catalog;
}

AnimeDetails titleOf(qint64 id, QString link = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p")) {
    AnimeDetails::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Ветер над равниной");
    fields.poster = QStringLiteral("/uploads/fotos/poster-1.png");
    if (!link.isEmpty()) fields.kodikUrl = link;
    for (int i = 1; i <= 12; ++i) fields.episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(i), {}};
    return AnimeDetails(std::move(fields));
}

class TvVoiceCatalogTest : public test::ProgressStoreTest {
protected:
    void TearDown() override {
        state.reset();
        clock.advance(5s);
        QCoreApplication::processEvents();
        ProgressStoreTest::TearDown();
    }
    QString key(const char* prefix, qint64 id = 1001) {
        return QLatin1String(prefix) + QStringLiteral("scope_guest_") + QString::number(id);
    }
    QString translationKey(const char* prefix, const QString& translation) {
        return key(prefix) + u'_' + kodikTranslationKeySuffix(translation);
    }
    TvKodikCatalogScreenState& open(std::function<KodikCatalog()> source = demoCatalog, qint64 id = 1001,
                                    QString link = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p")) {
        state = std::make_unique<TvKodikCatalogScreenState>();
        state->catalogSource = [source](qint64, qint64, QString, qint64, bool) -> Task<KodikCatalog> {
            co_return source();
        };
        state->openPlayer = [this](KodikPlayerScreenArguments arguments) -> Task<void> {
            launched << arguments;
            co_await playerClosed.task();
        };
        state->setTitle(titleOf(id, link));
        state->created();
        settle();
        return *state;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            clock.advance(0ms);
            QCoreApplication::processEvents();
            runTask(progress().whenIdle());
        }
    }
    void saveProgress(qint64 episode, qint64 position, qint64 duration, qint64 season = 1, qint64 translation = 610,
                      qint64 animeId = 1001) {
        KodikWatchProgressStore::ProgressUpdate update;
        update.animeId = animeId;
        update.positionSeconds = double(position);
        update.durationSeconds = double(duration);
        update.episode = episode;
        update.season = season;
        update.translationId = translation;
        runTask(progress().saveProgress(update));
    }
    void closePlayer() {
        playerClosed.complete();
        playerClosed = Completer<void>();
        settle();
    }

    std::unique_ptr<TvKodikCatalogScreenState> state;
    QList<KodikPlayerScreenArguments> launched;
    Completer<void> playerClosed;
};

// ---- the choice at load and at a switch --------------------------------------------------------

TEST_F(TvVoiceCatalogTest, LoadPicksTranslationSeasonAndEpisode) {
    const struct {
        const char* name;
        QString storedKey;
        qint64 storedSeason, storedEpisode;
        // progress: episode, position, duration, season, translation; episode 0 for none
        qint64 pEpisode, pPosition, pDuration, pSeason, pTranslation;
        QString key;
        qint64 season, episode;
    } rows[] = {
        {"progress at 2:7 wins over a stored 1:3", "voice:id:610", 1, 3, 7, 300, 1400, 2, 610, "voice:id:610", 2, 7},
        {"a completed best leaves the stored choice", "voice:id:610", 1, 3, 7, 1390, 1400, 2, 610, "voice:id:610", 1, 3},
        {"a vanished stored key follows the progress's voice-over", "voice:id:999", 1, 1, 3, 100, 1400, 1, 611,
         "subtitles:id:611", 1, 3},
        {"nothing stored: the default one at its first entry", "", 1, 0, 0, 0, 0, 1, 610, "voice:id:610", 1, 1},
        {"a stored episode beyond the season gives its first entry", "voice:id:610", 2, 40, 0, 0, 0, 1, 610,
         "voice:id:610", 2, 1},
    };
    qint64 id = 2000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ++id;  // each row its own title
        if (!row.storedKey.isEmpty()) put(key(Keys::kTranslationPrefix, id), PreferenceValue(row.storedKey));
        put(key(Keys::kSeasonPrefix, id), PreferenceValue(row.storedSeason));
        if (row.storedEpisode > 0) put(key(Keys::kEpisodePrefix, id), PreferenceValue(row.storedEpisode));
        if (row.pEpisode > 0) {
            saveProgress(row.pEpisode, row.pPosition, row.pDuration, row.pSeason, row.pTranslation, id);
        }
        TvKodikCatalogScreenState& s = open(demoCatalog, id);
        EXPECT_FALSE(s.loading());
        EXPECT_EQ(s.selectedKey(), row.key);
        EXPECT_EQ(s.seasonValue(), row.season);
        EXPECT_EQ(s.episodeValue(), row.episode);
    }
}

TEST_F(TvVoiceCatalogTest, FailedRequestFallsBackAndKeepsTheError) {
    const auto failing = []() -> KodikCatalog { throw MessageException(QStringLiteral("Каталог недоступен")); };
    TvKodikCatalogScreenState& s = open(failing);
    ASSERT_TRUE(s.catalog());
    EXPECT_EQ(s.catalog()->source, QStringLiteral("local_fallback_tv"));
    EXPECT_FALSE(s.unavailable());
    EXPECT_TRUE(s.fallbackNotice());
    EXPECT_FALSE(s.loadError().isEmpty());

    // A catalog without translations: the unavailable body, without an error.
    TvKodikCatalogScreenState& bare = open([] { return KodikCatalog(); }, 1001, QString());
    EXPECT_TRUE(bare.unavailable());
    EXPECT_FALSE(bare.fallbackNotice());
    EXPECT_TRUE(bare.loadError().isEmpty());
    EXPECT_EQ(bare.selectedTranslationIndex(), -1);
    EXPECT_TRUE(bare.episodeRows().isEmpty());
}

TEST_F(TvVoiceCatalogTest, DisposingMidLoadDropsTheResult) {
    Completer<KodikCatalog> reply;
    state = std::make_unique<TvKodikCatalogScreenState>();
    state->catalogSource = [&reply](qint64, qint64, QString, qint64, bool) { return reply.task(); };
    state->setTitle(titleOf(1001));
    state->created();
    settle();
    EXPECT_TRUE(state->loading());
    state->dispose();
    reply.complete(demoCatalog());
    settle();
    EXPECT_FALSE(state->catalog());
}

TEST_F(TvVoiceCatalogTest, SwitchUsesTheTranslationsOwnChoiceAndClearsTheSearch) {
    saveProgress(7, 300, 1400, 2, 610);
    put(translationKey(Keys::kTranslationSeasonPrefix, "subtitles:id:611"), PreferenceValue(qint64(1)));
    put(translationKey(Keys::kTranslationEpisodePrefix, "subtitles:id:611"), PreferenceValue(qint64(3)));
    TvKodikCatalogScreenState& s = open();
    s.setSearchText(QStringLiteral("7"));
    runTask(s.selectTranslation(s.catalog()->translations[1]));
    EXPECT_EQ(s.selectedKey(), QStringLiteral("subtitles:id:611"));
    EXPECT_EQ(s.seasonValue(), 1);
    EXPECT_EQ(s.episodeValue(), 3);
    EXPECT_TRUE(s.searchText().isEmpty());

    // Back to the voice-over: its progress at 2:7.
    runTask(s.selectTranslation(s.catalog()->translations[0]));
    EXPECT_EQ(s.seasonValue(), 2);
    EXPECT_EQ(s.episodeValue(), 7);
}

TEST_F(TvVoiceCatalogTest, SeasonChipSelectsItsFirstEntry) {
    TvKodikCatalogScreenState& s = open();
    s.selectSeason(2);
    EXPECT_EQ(s.seasonValue(), 2);
    EXPECT_EQ(s.episodeValue(), 1);
    s.selectEpisodeAt(4);
    s.selectSeason(2);
    EXPECT_EQ(s.episodeValue(), 1);
}

// ---- saving ------------------------------------------------------------------------------------------

TEST_F(TvVoiceCatalogTest, FocusMovesSaveOnce420msAfterTheLast) {
    TvKodikCatalogScreenState& s = open();
    put(key(Keys::kEpisodePrefix), PreferenceValue(qint64(99)));
    s.selectEpisodeAt(1);
    clock.advance(300ms);
    s.selectEpisodeAt(2);
    clock.advance(300ms);
    s.selectEpisodeAt(3);
    clock.advance(419ms);
    settle();
    EXPECT_EQ(*value(key(Keys::kEpisodePrefix))->asInt(), 99) << "saved before the pause";
    clock.advance(1ms);
    settle();
    EXPECT_EQ(*value(key(Keys::kEpisodePrefix))->asInt(), 4);
    EXPECT_EQ(*value(translationKey(Keys::kTranslationEpisodePrefix, "voice:id:610"))->asInt(), 4);
}

// The store makes a batch readable only once the platform has it: a screen
// made while the choice's write waits shows that choice, and its own save at
// the end of its load keeps it instead of writing the older copy back.
TEST_F(TvVoiceCatalogTest, AChoiceOnItsWayToTheStoreOutlivesANewScreen) {
    using Reply = test::FakePreferencesPlatform::Reply;
    const struct {
        const char* name;
        std::function<void(TvKodikCatalogScreenState&)> choose;
    } cases[] = {
        {"another voice-over", [](TvKodikCatalogScreenState& s) { s.selectTranslationAt(1); }},
        {"the order", [](TvKodikCatalogScreenState& s) { s.toggleSortOrder(); }},
    };
    for (const auto& c : cases) {
        for (const QString& stale : prefs()->getKeys()) {
            if (stale.startsWith("kodik_catalog_")) runTask(prefs()->remove(stale));
        }
        open();
        const QString before = state->selectedKey();
        platform->replies.push_back(Reply::hold);
        c.choose(*state);
        settle();
        ASSERT_EQ(platform->heldCount(), 1u) << c.name;
        const QString chosen = state->selectedKey();
        const bool lastFirst = state->lastFirst();
        ASSERT_TRUE(chosen != before || lastFirst) << c.name;
        open();
        EXPECT_EQ(state->selectedKey(), chosen) << c.name;
        EXPECT_EQ(state->lastFirst(), lastFirst) << c.name;
        platform->release(Reply::accept);
        settle();
        EXPECT_EQ(text(key(Keys::kTranslationPrefix)), chosen) << c.name;
        EXPECT_EQ(*value(key(Keys::kSortPrefix))->asBool(), lastFirst) << c.name;
        state.reset();
        clock.advance(1s);
    }
}

TEST_F(TvVoiceCatalogTest, TitleZeroWritesNothing) {
    const PreferenceMap before = snapshotOfKeys();
    TvKodikCatalogScreenState& s = open(demoCatalog, 0);
    s.selectEpisodeAt(2);
    clock.advance(500ms);
    s.toggleSortOrder();
    s.dispose();
    settle();
    EXPECT_EQ(snapshotOfKeys(), before);
}

// ---- launching -------------------------------------------------------------------------------------

TEST_F(TvVoiceCatalogTest, OpenRulesForPositionAndRestart) {
    const struct {
        const char* name;
        qint64 position, duration;
        bool restart;
        qint64 start;
        bool fromBeginning;
    } rows[] = {
        {"2 s counts as not started", 2, 1400, false, 0, true},
        {"3 s resumes", 3, 1400, false, 3, false},
        {"completed starts over", 1395, 1400, false, 0, true},
        {"restart starts at 0", 600, 1400, true, 0, true},
    };
    qint64 id = 3000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        launched.clear();
        saveProgress(5, row.position, row.duration, 1, 610, ++id);
        TvKodikCatalogScreenState& s = open(demoCatalog, id);
        s.selectEpisodeAt(4);
        ASSERT_EQ(s.episodeValue(), 5);
        s.openSelected(row.restart);
        settle();
        ASSERT_EQ(launched.size(), 1);
        const KodikPlayerScreenArguments& a = launched[0];
        EXPECT_EQ(a.startPositionSeconds.value_or(-1), row.start);
        EXPECT_EQ(a.startFromBeginning, row.fromBeginning);
        EXPECT_TRUE(a.lockTranslation);
        EXPECT_EQ(a.episode.value_or(0), 5);
        EXPECT_EQ(a.season.value_or(0), 1);
        EXPECT_EQ(a.translationId.value_or(0), 610);
        ASSERT_TRUE(a.translation);
        EXPECT_FALSE(a.playerUrl.isEmpty());
        EXPECT_TRUE(s.opening());
        // A second press while opening does nothing.
        s.openSelected(false);
        settle();
        EXPECT_EQ(launched.size(), 1);
        closePlayer();
        EXPECT_FALSE(s.opening());
    }
}

TEST_F(TvVoiceCatalogTest, EmptyUrlOpensNothingAndAFailingPushClearsOpening) {
    KodikCatalog linkless = demoCatalog();
    linkless.playerLink.clear();
    for (KodikTranslation& t : linkless.translations) {
        t.baseLink.clear();
        for (KodikSeason& season : t.seasons)
            for (KodikEpisode& e : season.episodes) e.playerUrl.clear();
    }
    TvKodikCatalogScreenState& s = open([linkless] { return linkless; }, 1001, QString());
    s.openSelected(false);
    settle();
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_FALSE(s.opening());

    TvKodikCatalogScreenState& failing = open();
    int restores = 0;
    QObject::connect(&failing, &TvKodikCatalogScreenState::restoreFocusRequested, [&] { ++restores; });
    failing.openPlayer = [](KodikPlayerScreenArguments) -> Task<void> {
        throw StateException(QStringLiteral("no navigator"));
        co_return;
    };
    EXPECT_THROW(runTask(failing.openEpisode(*failing.selectedEpisode())), StateException);
    EXPECT_FALSE(failing.opening());
    EXPECT_EQ(restores, 1);
}

TEST_F(TvVoiceCatalogTest, AfterThePlayerTheSelectionFollowsNewProgressOnly) {
    TvKodikCatalogScreenState& s = open();
    s.selectEpisodeAt(4);
    int follows = 0;
    QObject::connect(&s, &TvKodikCatalogScreenState::focusSelectedEpisodeRequested, [&] { ++follows; });
    s.setFocusedEpisodeNumber(5);
    s.openSelected(false);
    settle();
    ASSERT_EQ(launched.size(), 1);
    // Auto-advance wrote episode 6 after the launch.
    clock.advance(30s);
    saveProgress(6, 120, 1400);
    closePlayer();
    EXPECT_EQ(s.episodeValue(), 6);
    EXPECT_EQ(follows, 1);

    // Progress older than the launch (beyond the second of slack) is not followed.
    clock.advance(10s);
    s.setFocusedEpisodeNumber(0);
    s.selectEpisodeAt(1);
    s.openSelected(false);
    settle();
    closePlayer();
    EXPECT_EQ(s.episodeValue(), 2);
    EXPECT_EQ(follows, 1) << "focus was not on the launched row";
}

TEST_F(TvVoiceCatalogTest, LastWatchedOpensTheResumableEntryInItsSeason) {
    saveProgress(4, 200, 1400, 2);
    saveProgress(9, 1395, 1400, 1);
    TvKodikCatalogScreenState& s = open();
    s.selectSeason(1);
    runTask(progress().whenIdle());
    launch([&]() -> Task<void> { co_await s.openLastWatched(); });
    settle();
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].season.value_or(0), 2);
    EXPECT_EQ(launched[0].episode.value_or(0), 4);
    EXPECT_EQ(launched[0].startPositionSeconds.value_or(0), 200);
    EXPECT_EQ(s.seasonValue(), 2);
    closePlayer();
}

// ---- rows and texts ------------------------------------------------------------------------------

TEST_F(TvVoiceCatalogTest, RowsMatchTheirFirstNumberAndShowTheirState) {
    saveProgress(1, 3, 1400, 1, 611);
    saveProgress(2, 900, 1400, 1, 611);
    saveProgress(3, 2, 1400, 1, 611);
    TvKodikCatalogScreenState& s = open();
    runTask(s.selectTranslation(s.catalog()->translations[1]));
    const QVariantList rows = s.episodeRows();
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap range = rows[0].toMap();
    EXPECT_EQ(range["heading"].toString(), QStringLiteral("1 серия"));
    EXPECT_EQ(range["status"].toString(), QStringLiteral("Остановились на 0:03"));
    EXPECT_TRUE(range["hasProgress"].toBool());
    EXPECT_EQ(rows[1].toMap()["status"].toString(), QStringLiteral("Не начато")) << "2 s is not started";

    // Search by number or title, then the reversed order.
    s.setSearchText(QStringLiteral("нач"));
    ASSERT_EQ(s.visibleEpisodes().size(), 1);
    EXPECT_EQ(s.visibleEpisodes()[0].number, 1);
    s.setSearchText(QStringLiteral("99"));
    EXPECT_EQ(s.emptyText(), QStringLiteral("Серия не найдена"));
    EXPECT_FALSE(s.submitSearch());
    s.setSearchText(QString());
    s.toggleSortOrder();
    EXPECT_EQ(s.visibleEpisodes().first().number, 4);
}

TEST_F(TvVoiceCatalogTest, DetailsAndTileTexts) {
    saveProgress(2, 1395, 1400);
    TvKodikCatalogScreenState& s = open();
    s.selectEpisodeAt(1);
    QVariantMap details = s.details();
    EXPECT_EQ(details["heading"].toString(), QStringLiteral("2 серия"));
    EXPECT_EQ(details["playLabel"].toString(), QStringLiteral("Смотреть снова"));
    EXPECT_EQ(details["summary"].toString(), QStringLiteral("Серия просмотрена"));
    EXPECT_DOUBLE_EQ(details["fraction"].toDouble(), 1.0);
    EXPECT_TRUE(details["restartVisible"].toBool());
    s.selectEpisodeAt(2);
    details = s.details();
    EXPECT_EQ(details["playLabel"].toString(), QStringLiteral("Открыть серию"));
    EXPECT_FALSE(details["restartVisible"].toBool());
    EXPECT_EQ(details["backdrop"].toString(), QStringLiteral("/uploads/fotos/poster-1.png"));

    const QVariantList tiles = s.translationItems();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(tiles[0].toMap()["subtitle"].toString().endsWith(QStringLiteral("серий · Озвучка")));
    EXPECT_TRUE(tiles[1].toMap()["subtitle"].toString().endsWith(QStringLiteral("серий · Субтитры")));
    EXPECT_TRUE(tiles[1].toMap()["subtitles"].toBool());
    EXPECT_EQ(s.headerSubtitle(), QStringLiteral("2 озвучек · 1-12 серий"));
    EXPECT_EQ(s.seasonItems().size(), 2);
}

TEST(TvVoiceCatalogLayout, PanelsStandSideBySideOnWideAreasOnly) {
    const struct {
        double width, height;
        bool sideBySide;
    } rows[] = {{1000, 700, true}, {1000, 900, false}, {899, 500, false}, {1250, 1000, true},
                {NAN, 500, false}, {INFINITY, 500, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(TvKodikCatalogScreenState::panelsSideBySide(row.width, row.height), row.sideBySide)
            << row.width << " × " << row.height;
    }
}

}  // namespace
}  // namespace quorvinel::tv

// The voice-over catalog of the watch tab: its choice memory, the rules that
// relate progress to a voice-over, its labels, its list and the launch, on
// a guest session over fake preferences and the fake clock.

#include "core/progress/progress_test_support.h"
#include "core/session/progress_scope.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "player/kodik/catalog/kodik_catalog_labels.h"
#include "player/kodik/catalog/kodik_launch_ticket.h"
#include "player/kodik/catalog/kodik_voice_catalog_state.h"
#include "player/kodik/catalog/kodik_voice_choice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace std::chrono_literals;
using quorvinel::KodikCatalog;
using quorvinel::KodikEpisode;
using quorvinel::KodikLaunchRequest;
using quorvinel::KodikSeason;
using quorvinel::KodikTranslation;
using quorvinel::KodikVoiceCatalogState;
using quorvinel::KodikWatchProgress;
using quorvinel::Task;
using quorvinel::test::runTask;

namespace {

KodikEpisode catalogEntry(qint64 first, qint64 last = 0, QString title = {}) {
    KodikEpisode episode;
    episode.number = first;
    episode.lastNumber = last;
    episode.title = std::move(title);
    episode.playerUrl = QStringLiteral("https://kodik-player.invalid/seria/%1/x/720p").arg(first);
    return episode;
}

KodikSeason catalogSeason(qint64 number, qint64 count) {
    KodikSeason season;
    season.number = number;
    for (qint64 n = 1; n <= count; ++n) season.episodes << catalogEntry(n);
    season.episodeCount = count;
    return season;
}

KodikTranslation voice(QString id, QString title, QList<KodikSeason> seasons, QString type = QStringLiteral("voice")) {
    KodikTranslation translation;
    translation.id = std::move(id);
    translation.title = std::move(title);
    translation.type = std::move(type);
    translation.seasons = std::move(seasons);
    translation.baseLink = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p");
    return translation;
}

// Voice-over 610 with two seasons of 12, its subtitles under the same id,
// and voice-over 611 of one season.
KodikCatalog demoCatalog() {
    KodikCatalog catalog;
    catalog.postId = 1001;
    catalog.playerLink = QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p");
    KodikTranslation main = voice("610", "Studio", {catalogSeason(1, 12), catalogSeason(2, 12)});
    main.isDefault = true;
    catalog.translations = {main, voice("610", "Studio", {catalogSeason(1, 12)}, "subtitles"),
                            voice("611", "Other", {catalogSeason(1, 12)})};
    return catalog;
}

KodikWatchProgress watched(qint64 episode, qint64 position, qint64 duration, qint64 season = 1,
                           std::optional<qint64> translationId = 610, qint64 updatedAt = 1'700'000'000) {
    KodikWatchProgress entry;
    entry.animeId = 1001;
    entry.episode = episode;
    entry.season = season;
    entry.positionSeconds = position;
    entry.durationSeconds = duration;
    entry.translationId = translationId;
    entry.updatedAt = updatedAt;
    return entry;
}

class KodikVoiceCatalogTest : public quorvinel::test::ProgressStoreTest {
protected:
    void TearDown() override {
        catalog.reset();
        clock.advance(5s);
        QCoreApplication::processEvents();
        ProgressStoreTest::TearDown();
    }
    QString key(const char* prefix) { return QLatin1String(prefix) + QStringLiteral("scope_guest_1001"); }
    QString translationKey(const char* prefix, const QString& translation) {
        return key(prefix) + u'_' + quorvinel::kodikTranslationKeySuffix(translation);
    }
    // A catalog state for title 1001 over `source`, loaded.
    KodikVoiceCatalogState& open(std::function<KodikCatalog()> source = demoCatalog, qint64 animeId = 1001) {
        catalog = std::make_unique<KodikVoiceCatalogState>();
        catalog->catalogSource = [this, source](qint64, qint64, QString, qint64, bool force) -> Task<KodikCatalog> {
            forced << force;
            co_return source();
        };
        catalog->onOpenPlayer = [this](KodikLaunchRequest request) -> Task<void> {
            launched << request;
            co_await playerClosed.task();
        };
        catalog->setView(animeId, QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p"), 24);
        catalog->created();
        settle();
        return *catalog;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            clock.advance(0ms);
            QCoreApplication::processEvents();
            runTask(progress().whenIdle());
        }
        clock.advance(100ms);
    }
    void saveProgress(const KodikWatchProgress& entry) {
        quorvinel::KodikWatchProgressStore::ProgressUpdate update;
        update.animeId = entry.animeId;
        update.positionSeconds = double(entry.positionSeconds);
        update.durationSeconds = double(entry.durationSeconds);
        update.episode = entry.episode;
        update.season = entry.season;
        update.translationId = entry.translationId;
        update.translationTitle = entry.translationTitle;
        runTask(progress().saveProgress(update));
    }

    std::unique_ptr<KodikVoiceCatalogState> catalog;
    QList<bool> forced;
    QList<KodikLaunchRequest> launched;
    quorvinel::Completer<void> playerClosed;
};

// ---- keys and rules ------------------------------------------------------------------

TEST(KodikVoiceChoiceRules, TranslationKeysAndSuffixes) {
    const KodikTranslation voiceOver = voice(" 610 ", "Studio", {});
    const KodikTranslation subtitles = voice("610", "Studio", {}, "subtitles");
    const KodikTranslation untitled = voice("", "Studio Ru", {});
    const KodikTranslation upper = voice("", "STUDIO RU", {});
    EXPECT_EQ(quorvinel::kodikTranslationKey(voiceOver), "voice:id:610");
    EXPECT_EQ(quorvinel::kodikTranslationKey(subtitles), "subtitles:id:610");
    EXPECT_EQ(quorvinel::kodikTranslationKey(untitled), "voice:title:studio ru");
    EXPECT_EQ(quorvinel::kodikTranslationKey(untitled), quorvinel::kodikTranslationKey(upper));
    const struct {
        const char* key;
        const char* suffix;
    } cases[] = {{"voice:id:610", "dm9pY2U6aWQ6NjEw"},
                 {"subtitles:id:610", "c3VidGl0bGVzOmlkOjYxMA"},
                 {" VOICE:ID:610 ", "dm9pY2U6aWQ6NjEw"},
                 {"voice:title:студия", "dm9pY2U6dGl0bGU60YHRgtGD0LTQuNGP"},
                 {"  ", "default"}};
    for (const auto& c : cases) {
        const QString suffix = quorvinel::kodikTranslationKeySuffix(QString::fromUtf8(c.key));
        EXPECT_EQ(suffix, c.suffix) << c.key;
        EXPECT_FALSE(suffix.contains(u'=')) << c.key;
    }
}

TEST(KodikVoiceChoiceRules, ProgressAndEpisodes) {
    KodikTranslation studio = voice("610", "Studio", {catalogSeason(1, 4)});
    studio.seasons[0].episodes << catalogEntry(5, 6);
    studio.seasons << catalogSeason(2, 3);
    KodikTranslation byTitle = voice("", "Studio", {});
    KodikTranslation fallback = voice("", "", {});
    fallback.isDefault = true;
    KodikWatchProgress titled = watched(1, 10, 100, 1, std::nullopt);
    titled.translationTitle = " studio ";
    const KodikWatchProgress bare = watched(1, 10, 100, 1, std::nullopt);
    EXPECT_TRUE(quorvinel::progressMatchesTranslation(studio, watched(1, 10, 100)));
    EXPECT_FALSE(quorvinel::progressMatchesTranslation(studio, watched(1, 10, 100, 1, 611)));
    EXPECT_TRUE(quorvinel::progressMatchesTranslation(byTitle, titled));
    EXPECT_FALSE(quorvinel::progressMatchesTranslation(byTitle, bare));
    EXPECT_TRUE(quorvinel::progressMatchesTranslation(fallback, bare));

    const struct {
        qint64 episode, season;
        bool has;
    } episodes[] = {{6, 1, true}, {5, 0, true}, {0, 1, false}, {7, 1, false}, {3, 2, true}, {3, 3, false}};
    for (const auto& c : episodes) {
        EXPECT_EQ(quorvinel::translationHasEpisode(studio, c.episode, c.season), c.has) << c.episode << "/" << c.season;
    }
    const struct {
        qint64 episode, fallback, preferred, season;
    } seasons[] = {{3, 1, 2, 2}, {6, 2, 2, 1}, {40, 0, 1, 1}, {40, 2, 0, 2}};
    for (const auto& c : seasons) {
        EXPECT_EQ(quorvinel::seasonForEpisode(studio, c.episode, c.fallback, c.preferred), c.season) << c.episode;
    }
}

TEST(KodikVoiceChoiceRules, BestProgressPrefersTheTranslation) {
    const KodikTranslation studio = voice("610", "Studio", {catalogSeason(1, 12)});
    // The same place in another voice-over, newer: the selected one's wins.
    const KodikWatchProgress own = watched(4, 300, 1400, 1, 610, 1'700'000'000);
    const KodikWatchProgress other = watched(4, 300, 1400, 1, 611, 1'700'009'000);
    EXPECT_EQ(quorvinel::bestProgressFor(studio, {other, own}, std::nullopt)->translationId, 610);
    // Further on wins whatever the voice-over; episodes outside it never do.
    EXPECT_EQ(quorvinel::bestProgressFor(studio, {own, watched(7, 10, 1400, 1, 611)}, std::nullopt)->episode, 7);
    EXPECT_EQ(quorvinel::bestProgressFor(studio, {own}, watched(40, 10, 1400))->episode, 4);
    EXPECT_FALSE(quorvinel::bestProgressFor(studio, {}, watched(13, 10, 1400)));
}

TEST(KodikCatalogLabels, RangesAndTimes) {
    const auto withEntries = [](QList<KodikEpisode> entries, qint64 count = 0, qint64 firstEpisode = 0,
                                qint64 lastEpisode = 0) {
        KodikTranslation translation;
        KodikSeason season;
        season.number = 1;
        season.episodes = std::move(entries);
        if (!season.episodes.isEmpty()) translation.seasons = {season};
        translation.episodeCount = count;
        translation.firstEpisode = firstEpisode;
        translation.lastEpisode = lastEpisode;
        return translation;
    };
    QList<KodikEpisode> twelve;
    for (int n = 1; n <= 12; ++n) twelve << catalogEntry(n);
    const struct {
        KodikTranslation translation;
        const char* label;
    } ranges[] = {
        {withEntries(twelve), "1-12"},
        {withEntries({catalogEntry(12)}, 12), "1-12"},
        {withEntries({}), "0"},
        {withEntries({catalogEntry(1)}), "1"},
        {withEntries({catalogEntry(5, 8), catalogEntry(9)}), "5-9"},
        {withEntries({}, 0, 3, 10), "3-10"},
        {withEntries({}, 24, 24, 24), "1-24"},
        {withEntries({}, 0, 0, 90000), "1-10000"},
    };
    for (const auto& c : ranges) EXPECT_EQ(quorvinel::episodeRangeLabel(c.translation), c.label) << c.label;
    const struct {
        qint64 seconds;
        const char* text;
    } times[] = {{59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {100000, "24:00:00"}, {-5, "0:00"}, {3, "0:03"}};
    for (const auto& c : times) EXPECT_EQ(quorvinel::formatProgressTime(c.seconds), c.text) << c.seconds;
    EXPECT_TRUE(KodikVoiceCatalogState::narrowPortrait(390, 844));
    EXPECT_FALSE(KodikVoiceCatalogState::narrowPortrait(400, 844));
    EXPECT_FALSE(KodikVoiceCatalogState::narrowPortrait(390, 300));
    EXPECT_FALSE(KodikVoiceCatalogState::narrowPortrait(NAN, 844));
}

// ---- the choice at start and at switches ----------------------------------------------

TEST_F(KodikVoiceCatalogTest, TheChoiceAtStart) {
    const struct {
        const char* name;
        const char* translation;  // stored key, "" for none
        std::optional<qint64> season, episode;
        std::optional<KodikWatchProgress> progress;
        const char* chosen;
        qint64 expectedSeason;
        std::optional<qint64> expectedEpisode;
    } cases[] = {
        {"nothing stored", "", {}, {}, {}, "voice:id:610", 1, 1},
        {"a vanished translation: the progress's", "voice:id:999", {}, {}, watched(3, 100, 1400, 1, 611),
         "voice:id:611", 1, 3},
        {"a vanished translation, no progress: the default", "voice:id:999", {}, {}, {}, "voice:id:610", 1, 1},
        {"season 3 of 1 and 2", "voice:id:610", 3, 5, {}, "voice:id:610", 1, 5},
        {"season 0", "voice:id:610", 0, 4, {}, "voice:id:610", 1, 4},
        {"episode 40 of 1..12", "voice:id:610", 2, 40, {}, "voice:id:610", 2, 1},
        {"unfinished progress wins", "voice:id:610", 1, 3, watched(7, 300, 1400, 2), "voice:id:610", 2, 7},
        {"completed progress does not resume", "voice:id:610", 1, 3, watched(7, 1390, 1400, 2), "voice:id:610", 1,
         3},
        {"the subtitles of the same id", "subtitles:id:610", 1, 2, {}, "subtitles:id:610", 1, 2},
    };
    for (const auto& c : cases) {
        // Each case from an empty memory: the last one's load wrote its choice.
        runTask(progress().clearTitleProgress(1001));
        for (const QString& stale : prefs()->getKeys()) {
            if (stale.startsWith("kodik_catalog_")) runTask(prefs()->remove(stale));
        }
        if (*c.translation) put(key(KodikVoiceCatalogState::kTranslationPrefix), QString::fromUtf8(c.translation));
        if (c.season) put(key(KodikVoiceCatalogState::kSeasonPrefix), *c.season);
        if (c.episode) put(key(KodikVoiceCatalogState::kEpisodePrefix), *c.episode);
        if (c.progress) saveProgress(*c.progress);
        open();
        EXPECT_EQ(catalog->translationKey(), c.chosen) << c.name;
        EXPECT_EQ(catalog->season(), c.expectedSeason) << c.name;
        EXPECT_EQ(catalog->episode(), c.expectedEpisode) << c.name;
        EXPECT_FALSE(catalog->loading()) << c.name;
        catalog.reset();
        clock.advance(1s);
    }
}

TEST_F(KodikVoiceCatalogTest, SwitchingTranslationAndSeasonIsRemembered) {
    open();
    put(translationKey(KodikVoiceCatalogState::kTranslationSeasonPrefix, "voice:id:611"), 1);
    put(translationKey(KodikVoiceCatalogState::kTranslationEpisodePrefix, "voice:id:611"), 9);
    runTask(catalog->selectTranslationNow("voice:id:611"));
    EXPECT_EQ(catalog->translationKey(), "voice:id:611");
    EXPECT_EQ(catalog->episode(), 9);
    runTask(catalog->selectTranslationNow("voice:id:404"));  // none has it
    EXPECT_EQ(catalog->translationKey(), "voice:id:611");
    runTask(catalog->selectTranslationNow("voice:id:610"));
    catalog->selectSeason(2);
    EXPECT_EQ(catalog->episode(), 1);
    catalog->toggleSortOrder();
    settle();
    EXPECT_EQ(text(key(KodikVoiceCatalogState::kTranslationPrefix)), "voice:id:610");
    EXPECT_EQ(*value(key(KodikVoiceCatalogState::kSeasonPrefix))->asInt(), 2);
    EXPECT_EQ(*value(translationKey(KodikVoiceCatalogState::kTranslationSeasonPrefix, "voice:id:610"))->asInt(), 2);
    EXPECT_EQ(*value(key(KodikVoiceCatalogState::kSortPrefix))->asBool(), true);
    // Opened again: the same place, the last-first order kept.
    catalog.reset();
    open();
    EXPECT_EQ(catalog->season(), 2);
    EXPECT_EQ(catalog->episode(), 1);
    EXPECT_TRUE(catalog->lastFirst());
}

TEST_F(KodikVoiceCatalogTest, AChoiceOnItsWayToTheStoreOutlivesARebuild) {
    using Reply = quorvinel::test::FakePreferencesPlatform::Reply;
    const struct {
        const char* name;
        std::function<void(KodikVoiceCatalogState&)> choose;
        Reply answer;
        const char* translation;  // what the rebuilt state shows, then what is stored
        qint64 season;
        bool lastFirst;
    } cases[] = {
        {"another voice-over", [](KodikVoiceCatalogState& c) { c.selectTranslation("voice:id:611"); }, Reply::accept,
         "voice:id:611", 1, false},
        {"another season", [](KodikVoiceCatalogState& c) { c.selectSeason(2); }, Reply::accept, "voice:id:610", 2,
         false},
        {"the order", [](KodikVoiceCatalogState& c) { c.toggleSortOrder(); }, Reply::accept, "voice:id:610", 1, true},
    };
    for (const auto& c : cases) {
        for (const QString& stale : prefs()->getKeys()) {
            if (stale.startsWith("kodik_catalog_")) runTask(prefs()->remove(stale));
        }
        open();
        ASSERT_EQ(catalog->translationKey(), "voice:id:610") << c.name;
        // The platform holds the choice's batch: the store still reads the old one.
        platform->replies.push_back(Reply::hold);
        c.choose(*catalog);
        settle();
        ASSERT_EQ(platform->heldCount(), 1u) << c.name;
        // The page rebuilds its tab: a new catalog reads while the write waits.
        open();
        EXPECT_EQ(catalog->translationKey(), c.translation) << c.name;
        EXPECT_EQ(catalog->season(), c.season) << c.name;
        EXPECT_EQ(catalog->lastFirst(), c.lastFirst) << c.name;
        platform->release(c.answer);
        settle();
        // The rebuilt state's own save came after and kept the choice.
        EXPECT_EQ(text(key(KodikVoiceCatalogState::kTranslationPrefix)), c.translation) << c.name;
        EXPECT_EQ(*value(key(KodikVoiceCatalogState::kSeasonPrefix))->asInt(), c.season) << c.name;
        EXPECT_EQ(*value(key(KodikVoiceCatalogState::kSortPrefix))->asBool(), c.lastFirst) << c.name;
        catalog.reset();
        clock.advance(1s);
    }
    // A refused write leaves the store's copy: a catalog opened after it reads that.
    open();
    platform->replies.push_back(Reply::refuse);
    catalog->selectTranslation("voice:id:611");
    settle();
    open();
    EXPECT_EQ(catalog->translationKey(), "voice:id:610");
}

TEST_F(KodikVoiceCatalogTest, AChoiceMadeWhileTheCatalogReloadsWins) {
    // The catalog of a reload (a new link or count for the title) comes only
    // when the test says; the viewer switches the voice-over meanwhile.
    open();
    quorvinel::Completer<KodikCatalog> reply;
    catalog->catalogSource = [&reply](qint64, qint64, QString, qint64, bool) -> Task<KodikCatalog> {
        co_return co_await reply.task();
    };
    catalog->setView(1001, QStringLiteral("https://kodik-player.invalid/serial/1001/demo/720p"), 25);
    settle();
    ASSERT_TRUE(catalog->loading());
    runTask(catalog->selectTranslationNow("voice:id:611"));
    reply.complete(demoCatalog());
    settle();
    EXPECT_FALSE(catalog->loading());
    EXPECT_EQ(catalog->translationKey(), "voice:id:611");
    EXPECT_EQ(text(key(KodikVoiceCatalogState::kTranslationPrefix)), "voice:id:611");
}

TEST_F(KodikVoiceCatalogTest, TheMemoryIsWrittenInOneBatchAndNeverForNoTitle) {
    open();
    const size_t before = platform->calls.size();
    runTask(catalog->saveChoice());
    const std::vector calls(platform->calls.begin() + long(before), platform->calls.end());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "batch");
    EXPECT_EQ(calls[0].sets.size(), 6u);  // translation, season, episode, its season and episode, sort
    catalog.reset();
    const auto snapshot = snapshotOfKeys();
    open(demoCatalog, 0);
    runTask(catalog->saveChoice());
    settle();
    EXPECT_EQ(snapshotOfKeys(), snapshot);
}

TEST_F(KodikVoiceCatalogTest, AFailedCatalogFallsBackAndRetryForces) {
    open([]() -> KodikCatalog { throw quorvinel::MessageException(QStringLiteral("Каталог озвучек временно недоступен")); });
    EXPECT_FALSE(catalog->unavailable());
    EXPECT_TRUE(catalog->fallbackNotice());
    ASSERT_TRUE(catalog->catalog());
    EXPECT_EQ(catalog->catalog()->source, "local_fallback");
    EXPECT_EQ(forced, QList<bool>{false});
    // Nothing at all: the unavailable view, whose retry forces.
    catalog.reset();
    forced.clear();
    open([] { return KodikCatalog(); });
    EXPECT_TRUE(catalog->unavailable());
    catalog->retry();
    settle();
    EXPECT_EQ(forced, (QList<bool>{false, true}));
}

TEST_F(KodikVoiceCatalogTest, ANewTitleDropsTheOldLoad) {
    quorvinel::Completer<KodikCatalog> slow;
    catalog = std::make_unique<KodikVoiceCatalogState>();
    int calls = 0;
    catalog->catalogSource = [&](qint64 postId, qint64, QString, qint64, bool) -> Task<KodikCatalog> {
        ++calls;
        if (postId == 1001) co_return co_await slow.task();
        KodikCatalog other = demoCatalog();
        other.translations.removeFirst();
        co_return other;
    };
    catalog->setView(1001, QString(), 24);
    catalog->created();
    settle();
    catalog->setSearchText("12");
    catalog->setView(1002, QString(), 12);
    settle();
    EXPECT_TRUE(catalog->searchText().isEmpty());
    EXPECT_EQ(catalog->translationKey(), "subtitles:id:610");
    slow.complete(demoCatalog());
    settle();
    EXPECT_EQ(catalog->translationKey(), "subtitles:id:610");
    EXPECT_EQ(calls, 2);
}

// ---- the list ---------------------------------------------------------------------------

TEST_F(KodikVoiceCatalogTest, SearchAndRowStates) {
    open([] {
        KodikCatalog c = demoCatalog();
        c.translations[0].seasons[0] = catalogSeason(1, 24);
        c.translations[0].seasons[0].episodes[10] = catalogEntry(11, 12, "Финал");
        c.translations[0].seasons[0].episodes.removeAt(11);
        return c;
    });
    const auto numbers = [this] {
        QList<qint64> out;
        for (const KodikEpisode& e : catalog->visibleEpisodes()) out << e.number;
        return out;
    };
    const struct {
        const char* query;
        QList<qint64> numbers;
    } searches[] = {{"12", {11}}, {"2", {2, 11, 20, 21, 22, 23, 24}}, {"финал", {11}}, {"99", {}}, {" ", {}}};
    for (const auto& c : searches) {
        catalog->setSearchText(QString::fromUtf8(c.query));
        if (QString::fromUtf8(c.query).trimmed().isEmpty()) {
            EXPECT_EQ(numbers().size(), 23) << c.query;
        } else {
            EXPECT_EQ(numbers(), c.numbers) << c.query;
        }
    }
    catalog->setSearchText("99");
    EXPECT_EQ(catalog->emptyText(), "Серия не найдена");
    catalog->setSearchText("");

    // Row states from the stored progress.
    saveProgress(watched(2, 2, 1400));
    saveProgress(watched(3, 3, 0));
    saveProgress(watched(4, 1440, 1440));
    catalog.reset();
    open();
    const QVariantList rows = catalog->episodeRows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_FALSE(rows[1].toMap()["started"].toBool());
    EXPECT_EQ(rows[2].toMap()["status"].toString(), "Остановились на 0:03");
    EXPECT_TRUE(rows[2].toMap()["resumable"].toBool());
    EXPECT_EQ(rows[3].toMap()["status"].toString(), "Просмотрено · 24:00");
    EXPECT_EQ(rows[3].toMap()["fraction"].toDouble(), 1.0);
    EXPECT_EQ(rows[0].toMap()["title"].toString(), "1 серия");
}

TEST_F(KodikVoiceCatalogTest, TheContinueCandidate) {
    saveProgress(watched(5, 300, 1400, 1, 611, 1'700'009'000));
    put(key(KodikVoiceCatalogState::kTranslationPrefix), QStringLiteral("voice:id:610"));
    open();
    ASSERT_EQ(catalog->translationKey(), "voice:id:610");
    // Only another voice-over's unfinished entry: it is offered.
    ASSERT_TRUE(catalog->resumableProgressFor(*catalog->selectedTranslation()));
    EXPECT_EQ(catalog->resumableProgressFor(*catalog->selectedTranslation())->translationId, 611);
    saveProgress(watched(3, 200, 1400, 2, 610, 1'700'000'000));
    catalog.reset();
    open();
    EXPECT_EQ(catalog->resumableProgressFor(*catalog->selectedTranslation())->translationId, 610);
    const QVariantMap block = catalog->continueBlock();
    EXPECT_TRUE(block["visible"].toBool());
    EXPECT_EQ(block["season"].toInt(), 2);
    EXPECT_FALSE(block["inToolbar"].toBool());  // 12 entries: under the card
}

// ---- the launch -------------------------------------------------------------------------

TEST_F(KodikVoiceCatalogTest, LaunchingAndFollowingThePlayer) {
    saveProgress(watched(3, 300, 1400));
    open();
    KodikEpisode third = catalog->selectedSeason()->episodes[2];
    quorvinel::launch([this, third] { return catalog->openEpisode(third); });
    settle();
    ASSERT_EQ(launched.size(), 1);
    EXPECT_TRUE(catalog->opening());
    EXPECT_EQ(launched[0].episode, 3);
    EXPECT_EQ(launched[0].season, 1);
    EXPECT_FALSE(launched[0].startFromBeginning);
    ASSERT_TRUE(launched[0].resumeProgress);
    EXPECT_EQ(launched[0].resumeProgress->positionSeconds, 300);
    EXPECT_TRUE(launched[0].url.contains("episode=3")) << launched[0].url.toStdString();
    EXPECT_EQ(launched[0].link, third.playerUrl);
    // A second tap while the player is open starts nothing.
    runTask(catalog->openEpisode(catalog->selectedSeason()->episodes[6]));
    EXPECT_EQ(launched.size(), 1);
    // The player reached episode 5 and closed: the list follows.
    clock.advance(60s);
    saveProgress(watched(5, 40, 1400, 1, 610, quorvinel::clock::nowMs() / 1000));
    playerClosed.complete();
    settle();
    EXPECT_FALSE(catalog->opening());
    EXPECT_EQ(catalog->episode(), 5);
    EXPECT_EQ(*value(key(KodikVoiceCatalogState::kEpisodePrefix))->asInt(), 5);

    // "Начать сначала": from 0, no resume.
    playerClosed = {};
    quorvinel::launch([this] { return catalog->openEpisode(catalog->selectedSeason()->episodes[2], true); });
    settle();
    ASSERT_EQ(launched.size(), 2);
    EXPECT_TRUE(launched[1].startFromBeginning);
    EXPECT_FALSE(launched[1].resumeProgress);
    playerClosed.complete();
    settle();
}

// The watch tab could not show the player (its ticket completes unopened):
// opening ends and the list stays as launched, with no follow-up as if the
// player had closed on another episode.
TEST_F(KodikVoiceCatalogTest, APlayerTheTabCouldNotShowChangesNothingElse) {
    saveProgress(watched(3, 300, 1400));
    open();
    catalog->onOpenPlayer = nullptr;
    QList<QPointer<quorvinel::KodikLaunchTicket>> tickets;
    QObject::connect(catalog.get(), &KodikVoiceCatalogState::launchRequested, [&](const QVariantMap& made) {
        tickets << qobject_cast<quorvinel::KodikLaunchTicket*>(made.value("ticket").value<QObject*>());
    });
    catalog->openEpisodeAt(2);
    settle();
    ASSERT_EQ(tickets.size(), 1);
    ASSERT_TRUE(catalog->opening());
    EXPECT_EQ(catalog->episode(), 3);
    // Written meanwhile, after the launch: a closed player would be followed to it.
    clock.advance(60s);
    saveProgress(watched(5, 40, 1400, 1, 610, quorvinel::clock::nowMs() / 1000));
    tickets[0]->complete(false);
    settle();
    EXPECT_FALSE(catalog->opening());
    EXPECT_EQ(catalog->episode(), 3);
    EXPECT_EQ(catalog->progressEntries().size(), 1) << "the progress was not read again";
}

// The player closed on the episode it was opened on after a step on to the
// next and back: the list stays on it, not on the further one.
TEST_F(KodikVoiceCatalogTest, TheListFollowsTheEpisodeThePlayerEndedOn) {
    open();
    quorvinel::launch([this] { return catalog->openEpisode(catalog->selectedSeason()->episodes[0]); });
    settle();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].episode, 1);
    clock.advance(20s);
    saveProgress(watched(2, 30, 1400, 1, 610, quorvinel::clock::nowMs() / 1000));
    clock.advance(20s);
    saveProgress(watched(1, 50, 1400, 1, 610, quorvinel::clock::nowMs() / 1000));
    playerClosed.complete();
    settle();
    EXPECT_EQ(catalog->episode(), 1);
    EXPECT_EQ(*value(key(KodikVoiceCatalogState::kEpisodePrefix))->asInt(), 1);
}

TEST_F(KodikVoiceCatalogTest, AFollowUpForAnotherTitleIsDropped) {
    open();
    quorvinel::launch([this] { return catalog->openEpisode(catalog->selectedSeason()->episodes[1]); });
    settle();
    // Another title while the player is open; the old one reaches episode 9.
    catalog->setView(1002, QString(), 12);
    settle();
    const QVariant before = value(key(KodikVoiceCatalogState::kEpisodePrefix)) ?
        QVariant(*value(key(KodikVoiceCatalogState::kEpisodePrefix))->asInt()) : QVariant();
    clock.advance(60s);
    saveProgress(watched(9, 40, 1400, 1, 610, quorvinel::clock::nowMs() / 1000));
    playerClosed.complete();
    settle();
    EXPECT_NE(catalog->episode(), 9);
    const QString otherKey = QStringLiteral("kodik_catalog_episode_v1_scope_guest_1002");
    ASSERT_TRUE(value(otherKey));
    EXPECT_NE(*value(otherKey)->asInt(), 9);
    (void)before;
}

TEST_F(KodikVoiceCatalogTest, LandscapeSettingWritesOnlyAChange) {
    open();
    int notifiedCount = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &quorvinel::AppSettings::instance(), &quorvinel::AppSettings::changed, [&] { ++notifiedCount; });
    const size_t before = platform->calls.size();
    catalog->setForceLandscape(false);
    settle();
    EXPECT_EQ(notifiedCount, 0);
    EXPECT_EQ(platform->calls.size(), before);
    catalog->setForceLandscape(true);
    settle();
    EXPECT_EQ(notifiedCount, 1);
    EXPECT_EQ(prefs()->getBool("force_landscape_voice_player"), true);
    catalog->setForceLandscape(false);
    settle();
    QObject::disconnect(counting);
}

}  // namespace

#include "core/ui/app_colors.h"
#include "core/ui/app_text_scale.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/rounded_clip.h"
#include "support/test_http_server.h"
#include "support/running_animations.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The catalog's view in a window of the given size, on the fake clock.
class KodikVoiceCatalogViewTest : public KodikVoiceCatalogTest {
protected:
    void SetUp() override {
        KodikVoiceCatalogTest::SetUp();
        quorvinel::test::useSoftwareRendering();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        view.reset();
        window.reset();
        KodikVoiceCatalogState::setCatalogSourceForTesting({});
        KodikVoiceCatalogTest::TearDown();
    }
    QQuickItem* show(QSize size, bool compact = false, std::function<KodikCatalog()> source = demoCatalog) {
        view.reset();
        KodikVoiceCatalogState::setCatalogSourceForTesting(
            [source](qint64, qint64, QString, qint64, bool) -> Task<KodikCatalog> { co_return source(); });
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/Catalog/KodikVoiceCatalog.qml")));
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"animeId", 1001}, {"episodeCount", 24}, {"compact", compact},
             {"playerLink", "https://kodik-player.invalid/serial/1001/demo/720p"}})));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view) return nullptr;
        view->setParentItem(window->contentItem());
        view->setSize(QSizeF(size));
        spin([&] { return !state()->loading(); });
        return view.get();
    }
    KodikVoiceCatalogState* state() const { return view->property("catalogState").value<KodikVoiceCatalogState*>(); }
    // Clicks a started row's "Дополнительно": its "Начать сначала" item once
    // shown in the window's overlay, else null.
    QQuickItem* openRowMenu(QQuickItem* row) {
        QQuickItem* more = quorvinel::test::findItem(row, QStringLiteral("kodikVoiceEpisodeMore"));
        if (!more || !more->isVisible()) return nullptr;
        quorvinel::test::click(*window, more);
        QQuickItem* restart = nullptr;
        const bool shown = spin([&] {
            restart = quorvinel::test::findItem(window->contentItem(), QStringLiteral("kodikVoiceEpisodeRestart"));
            return restart && restart->isVisible() && restart->width() > 0;
        });
        return shown ? restart : nullptr;
    }
    QQuickItem* item(const char* name) const { return quorvinel::test::findItem(view.get(), QString::fromUtf8(name)); }
    bool spin(const std::function<bool()>& done) {
        return quorvinel::test::spinUntil([&] {
            clock.advance(20ms);
            return done();
        }, 10s);
    }
    // Animations run on real time: a few frames of it.
    void frames() {
        quorvinel::test::spinUntil([&] {
            clock.advance(20ms);
            return false;
        }, 400ms);
    }

    quorvinel::test::QmlTestLoader loader;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(KodikVoiceCatalogViewTest, LayoutsByWidth) {
    const struct {
        QSize size;
        bool compact;
        bool menu, sortLabel;
    } cases[] = {{{720, 900}, false, true, true},
                 {{719, 900}, false, false, true},
                 {{1280, 800}, true, false, true},
                 {{390, 844}, false, false, false},
                 {{400, 844}, false, false, true}};
    for (const auto& c : cases) {
        QQuickItem* root = show(c.size, c.compact);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->property("menuMode").toBool(), c.menu) << c.size.width();
        ASSERT_TRUE(item("kodikCatalogSortLabel"));
        EXPECT_EQ(item("kodikCatalogSortLabel")->isVisible(), c.sortLabel) << c.size.width();
        ASSERT_TRUE(spin([&] { return item("kodikVoiceEpisode_1:1") != nullptr; }));
        EXPECT_TRUE(item("kodikCatalogSeasons")->isVisible());
        EXPECT_TRUE(spin([&] { return item("kodikCatalogSeason_2") != nullptr; }));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The wide window's menu names every translation with its icon and, set
// apart at the end, its episode count.
TEST_F(KodikVoiceCatalogViewTest, TheTranslationMenuShowsEachCount) {
    ASSERT_TRUE(show({1280, 800}));
    ASSERT_TRUE(view->property("menuMode").toBool());
    QObject* menu = view->findChild<QObject*>(QStringLiteral("kodikCatalogTranslationMenu"));
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    frames();
    const int translations = int(state()->catalog()->translations.size());
    ASSERT_GE(translations, 2);
    // The menu's items live under it, shown in the window's overlay.
    QStringList counts;
    for (QQuickItem* item : menu->findChildren<QQuickItem*>()) {
        if (item->objectName() == u"kodikCatalogTranslationItemCount" && item->isVisible())
            counts << item->property("text").toString();
    }
    ASSERT_EQ(counts.size(), translations);
    for (const QString& count : counts) EXPECT_TRUE(count.endsWith(QStringLiteral(" серий"))) << count.toStdString();
    quorvinel::test::saveViewShot(*window, "kodik-catalog-translation-menu");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A narrow window's sheet is at most 78 % of the window high; with more
// voice-overs than that holds, its rows scroll, so the last one can be
// reached and picked. Every row shows its count in a pill.
TEST_F(KodikVoiceCatalogViewTest, TheTranslationSheetScrollsToItsLastRow) {
    const auto many = [] {
        KodikCatalog catalog = demoCatalog();
        for (int i = 0; i < 24; ++i) {
            catalog.translations << voice(QString::number(700 + i), QStringLiteral("Voice %1").arg(i),
                                          {catalogSeason(1, 12)});
        }
        return catalog;
    };
    ASSERT_TRUE(show({400, 700}, false, many));
    ASSERT_FALSE(view->property("menuMode").toBool());
    QObject* sheet = view->findChild<QObject*>(QStringLiteral("kodikCatalogTranslationSheet"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "open");
    frames();
    auto* popupItem = sheet->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(popupItem);
    // It lies on the sheets' ground (the dialog colour away from a backdrop).
    auto* ground = sheet->property("background").value<QQuickItem*>();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->objectName(), QStringLiteral("sheetGround"));
    EXPECT_EQ(ground->property("color").value<QColor>(), AppColors::palette().dialog);
    QList<QQuickItem*> rows;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        if (at->objectName() == u"kodikCatalogTranslationRow") rows << at;
        for (QQuickItem* child : at->childItems()) collect(child);
    };
    collect(popupItem);
    ASSERT_EQ(rows.size(), 27);
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    const double sheetHeight = sheet->property("height").toDouble();
    EXPECT_LE(sheetHeight, 0.78 * 700 + 0.5);

    // Dragging the rows up brings the last one inside the sheet.
    QQuickItem* last = rows.last();
    const double x = popupItem->mapToScene(QPointF(popupItem->width() / 2, 0)).x();
    for (int i = 0; i < 8 && last->mapToScene(QPointF(0, last->height())).y() > 700; ++i) {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(int(x), 640));
        for (int y = 620; y >= 260; y -= 20) QTest::mouseMove(window.get(), QPoint(int(x), y), 16);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(int(x), 260), 16);
        frames();
    }
    const QRectF lastInScene = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    EXPECT_LE(lastInScene.bottom(), 700.5);
    EXPECT_GE(lastInScene.top(), 700 - sheetHeight);
    quorvinel::test::saveViewShot(*window, "kodik-catalog-translation-sheet-end");
    EXPECT_TRUE(quorvinel::test::click(*window, last));
    EXPECT_TRUE(spin([&] { return state()->translationKey() == QStringLiteral("voice:id:723"); }))
        << state()->translationKey().toStdString();
    int pills = 0;
    for (QQuickItem* row : rows) {
        QQuickItem* count = quorvinel::test::findItem(row, QStringLiteral("kodikCatalogCountPillText"));
        if (count && count->property("text").toString().endsWith(QStringLiteral(" серий"))) ++pills;
    }
    EXPECT_EQ(pills, rows.size());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Under the translation card (a season of more than 10 entries) the continue
// block carries its own "Продолжить" button, which launches the episode.
TEST_F(KodikVoiceCatalogViewTest, TheListFormOfTheContinueBlockHasItsButton) {
    saveProgress(watched(3, 600, 1400));
    ASSERT_TRUE(show({1280, 800}));
    QQuickItem* button = nullptr;
    ASSERT_TRUE(spin([&] {
        button = item("kodikCatalogContinueButton");
        return button && button->isVisible() && button->width() > 0;
    }));
    EXPECT_TRUE(quorvinel::test::shownTexts(button).contains(QStringLiteral("Продолжить")));
    QVariantMap choice;
    QObject::connect(state(), &KodikVoiceCatalogState::launchRequested, [&](const QVariantMap& made) { choice = made; });
    frames();
    ASSERT_TRUE(quorvinel::test::clickStamped(*window, button));
    ASSERT_TRUE(spin([&] { return !choice.isEmpty(); }));
    const KodikLaunchRequest request = choice.value("request").value<KodikLaunchRequest>();
    EXPECT_EQ(request.episode, 3);
    EXPECT_FALSE(request.startFromBeginning);
    auto* ticket = qobject_cast<quorvinel::KodikLaunchTicket*>(choice.value("ticket").value<QObject*>());
    ASSERT_TRUE(ticket);
    ticket->complete(true);
    ASSERT_TRUE(spin([&] { return !state()->opening(); }));
}

// The launch settings card is rounded 24 at the top and 18 at the bottom:
// three rows in from its top edge the fill starts about 11.5 px from the
// left side, three rows in from its bottom edge about 7.3 px.
TEST_F(KodikVoiceCatalogViewTest, TheLaunchSettingsCardHasItsCorners) {
    ASSERT_TRUE(show({1280, 800}));
    QObject* sheet = view->findChild<QObject*>(QStringLiteral("kodikLaunchSettingsSheet"));
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "open");
    QQuickItem* card = nullptr;
    ASSERT_TRUE(spin([&] {
        card = qobject_cast<QQuickItem*>(sheet->property("background").value<QObject*>());
        return card && sheet->property("opened").toBool() && card->height() > 100;
    }));
    frames();
    const QImage shot = window->grabWindow();
    const qreal scale = shot.width() / qreal(window->width());
    const QPoint origin = (card->mapToScene(QPointF(0, 0)) * scale).toPoint();
    const int w = int(card->width() * scale), h = int(card->height() * scale);
    const QColor fill = shot.pixelColor(origin + QPoint(w / 2, h - 6));
    const auto isFill = [&](int x, int y) {
        const QColor c = shot.pixelColor(origin + QPoint(x, y));
        return std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                   std::abs(c.blue() - fill.blue()) <= 40;
    };
    // The first row from outside whose middle is filled: the card's edge.
    const auto edge = [&](int from, int step) {
        for (int y = from; std::abs(y - from) < 8; y += step) {
            if (isFill(w / 2, y)) return y;
        }
        return from;
    };
    const auto fillStart = [&](int y) {
        for (int x = 0; x < 30; ++x) {
            if (isFill(x, y)) return x;
        }
        return 30;
    };
    const int topStart = fillStart(edge(-3, 1) + 3);
    const int bottomStart = fillStart(edge(h + 3, -1) - 3);
    EXPECT_GE(topStart, 10) << "top corners are 24";
    EXPECT_LE(bottomStart, topStart - 3) << "bottom corners are 18: " << bottomStart << " against " << topStart;
    quorvinel::test::saveViewShot(*window, "kodik-launch-settings-corners");
}

// The launch settings sheet: its switch shows the setting however it was
// changed (here and in the app's settings), its close button is a button the
// keyboard presses, and a drag down closes it as a sheet.
TEST_F(KodikVoiceCatalogViewTest, TheLaunchSettingsSheetFollowsTheSettingAndClosesAsASheet) {
    auto& settings = quorvinel::AppSettings::instance();
    settings.setForceLandscapeVoicePlayer(false);
    ASSERT_TRUE(show({1280, 800}));
    QObject* sheet = view->findChild<QObject*>(QStringLiteral("kodikLaunchSettingsSheet"));
    ASSERT_TRUE(sheet);
    const auto openSheet = [&] {
        QMetaObject::invokeMethod(sheet, "open");
        return spin([&] { return sheet->property("opened").toBool(); });
    };
    const auto find = [&](const char* name) {
        return quorvinel::test::findItem(window->contentItem(), QString::fromUtf8(name));
    };
    ASSERT_TRUE(openSheet());
    QQuickItem* toggle = find("kodikLaunchSettingsSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    ASSERT_TRUE(quorvinel::test::clickStamped(*window, toggle));
    ASSERT_TRUE(spin([&] { return settings.forceLandscapeVoicePlayer(); }));
    EXPECT_TRUE(toggle->property("checked").toBool());
    // The settings screen's way: the same setter, not through this sheet.
    for (const bool on : {false, true, false}) {
        settings.setForceLandscapeVoicePlayer(on);
        EXPECT_TRUE(spin([&] { return toggle->property("checked").toBool() == on; })) << on;
    }

    QQuickItem* close = find("kodikLaunchSettingsClose");
    ASSERT_TRUE(close);
    close->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(close->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(spin([&] { return !sheet->property("visible").toBool(); })) << "Enter on the close button";

    ASSERT_TRUE(openSheet());
    const std::optional<QPointF> grip = quorvinel::test::settledCentre(*window, find("kodikLaunchSettingsTitle"));
    ASSERT_TRUE(grip);
    // Stamped after the clicks before it, in steps of 20 px.
    const QPoint from = grip->toPoint();
    const int steps = int(sheet->property("height").toDouble() * 0.8 / 20) + 1;
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= steps; ++step) QTest::mouseMove(window.get(), from + QPoint(0, step * 20));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(0, steps * 20));
    EXPECT_TRUE(spin([&] { return !sheet->property("visible").toBool(); })) << "dragged down past its half";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// An animated reveal glides the list to the row (260 ms) instead of jumping;
// an unanimated one jumps at once.
TEST_F(KodikVoiceCatalogViewTest, AnAnimatedRevealGlides) {
    ASSERT_TRUE(show({1280, 800}));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(spin([&] {
        list = item("kodikCatalogEpisodes");
        return list && item("kodikVoiceEpisode_1:1") && list->property("contentHeight").toReal() > list->height();
    }));
    // The load's own reveal and its settling passes end first.
    for (int i = 0; i < 40; ++i) clock.advance(100ms);
    frames();
    const qreal from = list->property("contentY").toReal();
    QMetaObject::invokeMethod(list, "reveal", Q_ARG(QVariant, 11), Q_ARG(QVariant, true));
    EXPECT_DOUBLE_EQ(list->property("contentY").toReal(), from) << "the glide starts where the list stands";
    ASSERT_TRUE(spin([&] { return list->property("contentY").toReal() > from + 100; }));
    ASSERT_TRUE(spin([&] { return quorvinel::test::runningAnimations(list).isEmpty(); }));
    const qreal there = list->property("contentY").toReal();
    QMetaObject::invokeMethod(list, "reveal", Q_ARG(QVariant, 0), Q_ARG(QVariant, false));
    EXPECT_LT(list->property("contentY").toReal(), there - 100) << "without animation it jumps";
}

// Everything the mouse taps the keyboard reaches: Tab walks the card, the
// season chips, sort, settings and the rows; Enter and Space press them.
TEST_F(KodikVoiceCatalogViewTest, TheKeyboardReachesEveryControl) {
    ASSERT_TRUE(show({1280, 800}));
    ASSERT_TRUE(spin([&] { return item("kodikVoiceEpisode_1:1") != nullptr; }));
    frames();
    window->requestActivate();
    window->contentItem()->forceActiveFocus();
    const auto focused = [&] {
        QQuickItem* at = window->activeFocusItem();
        return at ? at->objectName() : QString();
    };
    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 24 && focused() != name; ++i) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            frames();
        }
        return focused() == name;
    };
    ASSERT_TRUE(tabTo(QStringLiteral("kodikCatalogTranslationCard"))) << focused().toStdString();
    // Enter opens the translation menu; Escape closes it and the card has the focus again.
    QObject* menu = view->findChild<QObject*>(QStringLiteral("kodikCatalogTranslationMenu"));
    ASSERT_TRUE(menu);
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(spin([&] { return menu->property("opened").toBool(); }));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(spin([&] { return !menu->property("visible").toBool(); }));
    EXPECT_EQ(focused(), QStringLiteral("kodikCatalogTranslationCard"));
    ASSERT_TRUE(tabTo(QStringLiteral("kodikCatalogSeason_2"))) << focused().toStdString();
    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_TRUE(spin([&] { return state()->season() == 2; }));
    ASSERT_TRUE(tabTo(QStringLiteral("kodikCatalogSort"))) << focused().toStdString();
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(spin([&] { return state()->lastFirst(); }));
    ASSERT_TRUE(tabTo(QStringLiteral("kodikCatalogLaunchSettings"))) << focused().toStdString();
    QVariantMap choice;
    QObject::connect(state(), &KodikVoiceCatalogState::launchRequested, [&](const QVariantMap& made) { choice = made; });
    ASSERT_TRUE(tabTo(QStringLiteral("kodikVoiceEpisode_2:12"))) << focused().toStdString();
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(spin([&] { return !choice.isEmpty(); }));
    EXPECT_EQ(choice.value("request").value<KodikLaunchRequest>().episode, 12);
    auto* ticket = qobject_cast<quorvinel::KodikLaunchTicket*>(choice.value("ticket").value<QObject*>());
    ASSERT_TRUE(ticket);
    ticket->complete(true);
    ASSERT_TRUE(spin([&] { return !state()->opening(); }));
}

// A click on a row's icon is the icon's alone: "Дополнительно" opens the
// menu and starts nothing, "Начать сначала" then restarts the episode, and
// the play icon opens it once, not once for the icon and again for the row.
TEST_F(KodikVoiceCatalogViewTest, ARowsIconsTakeTheirClickAlone) {
    saveProgress(watched(3, 600, 1400));
    ASSERT_TRUE(show({1280, 800}));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(spin([&] { return (row = item("kodikVoiceEpisode_1:3")) != nullptr; }));
    // The load's reveal and its settling passes end first: a press on a
    // moving list only stops it.
    for (int i = 0; i < 40; ++i) clock.advance(100ms);
    frames();
    QList<KodikLaunchRequest> requests;
    QList<quorvinel::KodikLaunchTicket*> tickets;
    QObject::connect(state(), &KodikVoiceCatalogState::launchRequested, [&](const QVariantMap& made) {
        requests << made.value("request").value<KodikLaunchRequest>();
        tickets << qobject_cast<quorvinel::KodikLaunchTicket*>(made.value("ticket").value<QObject*>());
    });
    const auto finishLaunches = [&] {
        for (auto* ticket : tickets)
            if (ticket) ticket->complete(true);
        tickets.clear();
        ASSERT_TRUE(spin([&] { return !state()->opening(); }));
        frames();
    };

    QQuickItem* restart = openRowMenu(row);
    ASSERT_TRUE(restart);
    frames();
    EXPECT_TRUE(requests.isEmpty()) << "the row started episode " << requests.value(0).episode << " under the menu";
    EXPECT_FALSE(state()->opening());
    quorvinel::test::click(*window, restart);
    ASSERT_TRUE(spin([&] { return !requests.isEmpty(); }));
    frames();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].episode, 3);
    EXPECT_TRUE(requests[0].startFromBeginning);
    finishLaunches();

    requests.clear();
    QQuickItem* play = quorvinel::test::findItem(row, QStringLiteral("kodikVoiceEpisodeAction"));
    ASSERT_TRUE(play);
    int opened = 0;
    bool wasOpening = false;
    QObject::connect(state(), &KodikVoiceCatalogState::changed, [&] {
        opened += state()->opening() && !wasOpening ? 1 : 0;
        wasOpening = state()->opening();
    });
    quorvinel::test::click(*window, play);
    ASSERT_TRUE(spin([&] { return !requests.isEmpty(); }));
    frames();
    finishLaunches();
    frames();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(requests.value(0).startFromBeginning);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A started row holds its title, status and bar inside its card at both
// sizes, its screenshot takes the card's rounded corners, and its menu is
// wide enough for "Начать сначала" under a large text scale (the test font
// is narrower than the app's, hence 2).
TEST_F(KodikVoiceCatalogViewTest, AStartedRowHoldsItsLinesAndItsPictureTakesItsCorners) {
    saveProgress(watched(3, 600, 1400));
    QImage still(240, 156, QImage::Format_RGB32);
    still.fill(QColor(200, 60, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(still.save(&buffer, "PNG"));
    quorvinel::test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/shot.png", {200, png, "image/png"});
    const QString shotUrl = server.baseUrl() + QStringLiteral("/shot.png");
    const auto titled = [shotUrl] {
        KodikCatalog c = demoCatalog();
        KodikEpisode& entry = c.translations[0].seasons[0].episodes[2];
        entry.title = QStringLiteral("Кочевники степей");
        entry.screenshots = {shotUrl};
        return c;
    };
    for (const bool compact : {false, true}) {
        ASSERT_TRUE(show({1280, 800}, compact, titled));
        quorvinel::WindowTextScaler::of(window.get())->setScale(2.0);
        QQuickItem* row = nullptr;
        ASSERT_TRUE(spin([&] { return (row = item("kodikVoiceEpisode_1:3")) != nullptr; }));
        QQuickItem* shot = quorvinel::test::findItem(row, QStringLiteral("kodikVoiceEpisodeShot"));
        ASSERT_TRUE(shot);
        ASSERT_TRUE(spin([&] { return shot->isVisible(); })) << "the screenshot loads";
        frames();
        EXPECT_GE(row->height(), compact ? 68 : 78);
        for (const char* name : {"kodikVoiceEpisodeTitle", "kodikVoiceEpisodeStatus", "kodikVoiceEpisodeBar"}) {
            QQuickItem* part = quorvinel::test::findItem(row, QString::fromUtf8(name));
            ASSERT_TRUE(part && part->isVisible()) << name;
            const QRectF in = part->mapRectToItem(row, QRectF(0, 0, part->width(), part->height()));
            EXPECT_GE(in.top(), 0) << name << " compact " << compact;
            EXPECT_LE(in.bottom(), row->height()) << name << " compact " << compact;
        }
        QQuickItem* picture = nullptr;
        for (QQuickItem* at : shot->findChildren<QQuickItem*>()) {
            if (QString::fromLatin1(at->metaObject()->className()).startsWith(u"AppImage")) picture = at;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(quorvinel::test::roundClipRadius(picture, row), row->property("radius").toDouble());
        // The picture's right edge stays square: the rounded clip runs on beyond it.
        EXPECT_TRUE(shot->clip());

        QQuickItem* restart = openRowMenu(row);
        ASSERT_TRUE(restart);
        frames();
        for (QQuickItem* at : restart->findChildren<QQuickItem*>()) {
            if (at->inherits("QQuickText")) EXPECT_FALSE(at->property("truncated").toBool()) << "the item's label is cut";
        }
        const QRectF menuInWindow = restart->mapRectToScene(QRectF(0, 0, restart->width(), restart->height()));
        EXPECT_LE(menuInWindow.right(), window->width()) << "the menu runs off the window";
        QTest::keyClick(window.get(), Qt::Key_Escape);
        frames();
        quorvinel::WindowTextScaler::of(window.get())->setScale(1);
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The catalogue lies on the theme's ground: its white and theme-inked texts
// and icons read there in both themes, the white play button's on its fixed
// blue as much as the theme's inks.
TEST_F(KodikVoiceCatalogViewTest, TheCatalogsInksReadOnItsGroundInBothThemes) {
    saveProgress(watched(3, 600, 1400));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        quorvinel::AppThemeController::instance().setDark(dark);
        ASSERT_TRUE(show({1280, 800}));
        ASSERT_TRUE(spin([&] { return item("kodikCatalogContinueButton") != nullptr && item("kodikVoiceEpisode_1:3") != nullptr; }));
        frames();
        const QImage shot = window->grabWindow();
        quorvinel::test::saveViewShot(*window, dark ? "kodik-catalog-wide-dark" : "kodik-catalog-wide-light");
        // (The page accent's own inks are left to its palette.)
        const quorvinel::AppColors colors;
        const QStringList faint = quorvinel::test::faintTexts(
            window->contentItem(), shot, 3.0, {},
            {Qt::white, Qt::black, colors.surfaceForeground(), colors.surfaceForegroundVariant()});
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
    }
    quorvinel::AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(KodikVoiceCatalogViewTest, WideFallbackAndLaunchSettingsPictures) {
    saveProgress(watched(3, 600, 1400));
    ASSERT_TRUE(show({1280, 800}));
    ASSERT_TRUE(spin([&] { return item("kodikVoiceEpisode_1:3") != nullptr; }));
    frames();
    quorvinel::test::saveViewShot(*window, "kodik-catalog-wide");

    // A row hands its episode to the watch tab with a ticket.
    QVariantMap choice;
    QObject::connect(state(), &KodikVoiceCatalogState::launchRequested, [&](const QVariantMap& made) { choice = made; });
    state()->openEpisodeAt(2);
    ASSERT_TRUE(spin([&] { return !choice.isEmpty(); }));
    EXPECT_TRUE(state()->opening());
    const KodikLaunchRequest request = choice.value("request").value<KodikLaunchRequest>();
    EXPECT_EQ(request.episode, 3);
    EXPECT_FALSE(request.startFromBeginning);
    auto* ticket = qobject_cast<quorvinel::KodikLaunchTicket*>(choice.value("ticket").value<QObject*>());
    ASSERT_TRUE(ticket);
    ticket->complete(true);
    ASSERT_TRUE(spin([&] { return !state()->opening(); }));

    // The launch settings sheet.
    QMetaObject::invokeMethod(view.get(), [&] {
        QObject* sheet = view->findChild<QObject*>(QStringLiteral("kodikLaunchSettingsSheet"));
        if (sheet) QMetaObject::invokeMethod(sheet, "open");
    });
    frames();
    quorvinel::test::saveViewShot(*window, "kodik-launch-settings");

    ASSERT_TRUE(show({1280, 800}, false, []() -> KodikCatalog {
        throw quorvinel::MessageException(QStringLiteral("Каталог озвучек временно недоступен"));
    }));
    ASSERT_TRUE(spin([&] { return item("kodikCatalogFallbackNotice") && item("kodikCatalogFallbackNotice")->isVisible(); }));
    frames();
    quorvinel::test::saveViewShot(*window, "kodik-catalog-fallback");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace

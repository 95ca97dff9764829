#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "shell/watch/watch_test_titles.h"

#include <gtest/gtest.h>

#include <QFile>


#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using enums::AppFormFactor;
using test::spinUntil;

using test_titles::plainTitle;

// Records a state's scroll requests and change signals.
struct Recorder {
    explicit Recorder(AnimeWatchTabState& tab) {
        QObject::connect(&tab, &AnimeWatchTabState::scrollToEpisodeRequested,
                         [this](int index, bool force) { scrolls.append({index, force}); });
        QObject::connect(&tab, &AnimeWatchTabState::changed, [this] { ++changes; });
        QObject::connect(&tab, &AnimeWatchTabState::clearSearchFieldRequested, [this] { ++fieldClears; });
    }
    QList<QPair<int, bool>> scrolls;
    int changes = 0;
    int fieldClears = 0;
};

WatchTabLayoutInput phone(QSizeF screen) { return {AppFormFactor::Phone, screen, std::nullopt, screen}; }

class AnimeWatchTabStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
    }
    void TearDown() override {
        AnimeWatchTabHooks::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }

    test::TempAppData appData;
    test::FakeClock clock;
};

TEST_F(AnimeWatchTabStateTest, StartValues) {
    AnimeWatchTabState tab;
    EXPECT_EQ(tab.chosenPlayer(), "Внутренний");
    EXPECT_EQ(tab.playerOptions(), (QStringList{"Внутренний", "Озвучка"}));
    EXPECT_TRUE(tab.isInternalPlayerChosen());
    const AnimeWatchTabFields& f = tab.fields();
    EXPECT_EQ(f.listRevision, 0);
    EXPECT_TRUE(f.searchQuery.isEmpty());
    EXPECT_FALSE(tab.newestFirst());
    EXPECT_FALSE(f.currentEpisode);
    EXPECT_FALSE(f.episodeSelected);
    EXPECT_TRUE(f.controlsVisible);
    EXPECT_EQ(f.playerViewRevision, 0);
    EXPECT_EQ(f.loadGeneration, 0);
    EXPECT_FALSE(f.playerError);
    EXPECT_EQ(tab.currentEpisodeIndex(), -1);
    EXPECT_EQ(tab.episodeCount(), 0);
}

TEST_F(AnimeWatchTabStateTest, ChosenPlayerIsShownInTheCurrentLanguage) {
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        setAppLanguageSource([language] { return QString::fromLatin1(language); });
        AnimeWatchTabState tab;
        EXPECT_EQ(tab.chosenPlayer(), translateText(QStringLiteral("Внутренний")));
        EXPECT_TRUE(tab.isInternalPlayerChosen());
        tab.setChosenPlayer(tab.playerOptions().at(1));
        EXPECT_TRUE(tab.isVoicePlayerChosen());
        EXPECT_FALSE(tab.isInternalPlayerChosen());
    }
    EXPECT_EQ(AnimeWatchTabState().chosenPlayer(), "Internal");
    // A label of another language is no choice; the choice stays.
    AnimeWatchTabState tab;
    tab.setChosenPlayer(QStringLiteral("Озвучка"));
    EXPECT_TRUE(tab.isInternalPlayerChosen());
    // The choice outlives a switch of the language with the tab open.
    tab.setChosenPlayer(tab.playerOptions().at(1));
    setAppLanguageSource([] { return QStringLiteral("ru"); });
    EXPECT_TRUE(tab.isVoicePlayerChosen());
    EXPECT_EQ(tab.chosenPlayer(), "Озвучка");
    EXPECT_EQ(tab.playerOptions().indexOf(tab.chosenPlayer()), 1);
}

TEST_F(AnimeWatchTabStateTest, SearchStepsTheRevisionAndScrollsToTheBestMatchAfterAFrame) {
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(30));
    tab.setShowScrollToTop(true);
    Recorder r(tab);

    tab.onEpisodeSearchChanged(QStringLiteral(" 17 "));
    EXPECT_EQ(tab.searchQuery(), "17");
    EXPECT_EQ(tab.listRevision(), 1);
    EXPECT_FALSE(tab.showScrollToTop());
    EXPECT_EQ(tab.visibleEpisodeOrder(), (QList<int>{16}));
    EXPECT_EQ(tab.listKey(), "episodes-inner-asc-portrait-inner-v1-1");
    EXPECT_EQ(r.changes, 1);
    EXPECT_TRUE(r.scrolls.isEmpty());  // only after the next frame
    clock.advance(0ms);
    EXPECT_EQ(r.scrolls, (QList<QPair<int, bool>>{{16, true}}));

    // The same trimmed query changes nothing.
    tab.onEpisodeSearchChanged(QStringLiteral("17  "));
    clock.advance(0ms);
    EXPECT_EQ(tab.listRevision(), 1);
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.scrolls.size(), 1);

    // A query matching nothing does not scroll.
    tab.onEpisodeSearchChanged(QStringLiteral("99"));
    clock.advance(0ms);
    EXPECT_TRUE(tab.visibleEpisodeOrder().isEmpty());
    EXPECT_EQ(r.scrolls.size(), 1);

    tab.clearEpisodeSearch();
    EXPECT_EQ(tab.listRevision(), 3);
    EXPECT_EQ(tab.visibleEpisodeOrder().size(), 30);
    // Clearing an empty query only empties the field.
    tab.clearEpisodeSearch();
    EXPECT_EQ(tab.listRevision(), 3);
    EXPECT_EQ(r.fieldClears, 2);
}

TEST_F(AnimeWatchTabStateTest, OrientationTrackerRaisesTheRevisionOncePerChange) {
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(12));
    tab.onEpisodeTappedInList(4);
    Recorder r(tab);

    tab.buildLayout(phone({390, 844}));
    EXPECT_EQ(tab.listRevision(), 1);
    EXPECT_EQ(tab.layout(), WatchTabLayout::Portrait);
    tab.buildLayout(phone({390, 844}));
    tab.buildLayout(phone({390, 800}));
    EXPECT_EQ(tab.listRevision(), 1);

    // The initial scroll: after a frame and 70 ms, forced.
    clock.advance(0ms);
    clock.advance(69ms);
    EXPECT_TRUE(r.scrolls.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(r.scrolls, (QList<QPair<int, bool>>{{4, true}}));

    tab.setShowScrollToTop(true);
    tab.buildLayout(phone({844, 390}));
    EXPECT_EQ(tab.listRevision(), 2);
    EXPECT_EQ(tab.layout(), WatchTabLayout::PhoneLandscape);
    EXPECT_FALSE(tab.showScrollToTop());
    EXPECT_EQ(tab.listKey(), "episodes-inner-asc-landscape-inner-v2-12");
    tab.buildLayout(phone({844, 380}));
    EXPECT_EQ(tab.listRevision(), 2);
    tab.buildLayout(phone({390, 844}));
    EXPECT_EQ(tab.listRevision(), 3);
}

TEST_F(AnimeWatchTabStateTest, RowTapSelectsTheEpisodeAndCallsTheOpeningHook) {
    struct Opened {
        int index;
        std::optional<int> number;
        bool interstitial;
    };
    std::vector<Opened> opened;
    AnimeWatchTabHooks::instance().openEpisode = [&](AnimeWatchTabState&, int index, std::optional<int> number,
                                                     bool interstitial) {
        opened.push_back({index, number, interstitial});
    };
    for (bool offline : {false, true}) {
        AnimeWatchTabState tab;
        tab.setProperty("offlineMode", offline);
        tab.setAnime(plainTitle(5));
        tab.onEpisodeTappedInList(2);
        tab.onEpisodeTappedInList(9);  // not in the list: nothing
        EXPECT_EQ(tab.currentEpisodeIndex(), 2);
        EXPECT_EQ(tab.fields().currentEpisodeNumber, 3);
        EXPECT_TRUE(tab.episodeSelected());
        EXPECT_EQ(tab.initialListPosition(), 2);
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].index, 2);
    EXPECT_EQ(opened[0].number, 3);
    EXPECT_TRUE(opened[0].interstitial);
    EXPECT_FALSE(opened[1].interstitial);
}

TEST_F(AnimeWatchTabStateTest, WatchedCounterPosition) {
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(12));
    EXPECT_EQ(tab.totalEpisodeCount(), 12);
    EXPECT_EQ(tab.watchedEpisodeCount(), 0);
    tab.setInitialEpisodeIndex(2);
    EXPECT_EQ(tab.watchedEpisodeCount(), 3);
    tab.setInitialEpisodeIndex(40);
    EXPECT_EQ(tab.watchedEpisodeCount(), 12);
}

TEST_F(AnimeWatchTabStateTest, HeaderActionsReachTheirHooks) {
    QStringList calls;
    AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
    hooks.downloadAllEpisodes = [&](AnimeWatchTabState&) { calls << "all"; };
    hooks.downloadLatestEpisode = [&](AnimeWatchTabState&) { calls << "last"; };
    hooks.reportEpisode = [&](AnimeWatchTabState&) { calls << "report"; };
    hooks.openPlayerSettings = [&](AnimeWatchTabState&, int section) { calls << QStringLiteral("settings %1").arg(section); };
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(3));
    for (const char* action : {"downloadAll", "downloadLast", "report", "playerSettings", "sort", "unknown"}) {
        tab.onEpisodesHeaderAction(QString::fromLatin1(action));
    }
    EXPECT_EQ(calls, (QStringList{"all", "last", "report", "settings 2"}));
    EXPECT_TRUE(tab.newestFirst());
    EXPECT_EQ(tab.visibleEpisodeOrder(), (QList<int>{2, 1, 0}));
}

TEST_F(AnimeWatchTabStateTest, OrderIsKeptAcrossARestart) {
    {
        AnimeWatchTabState tab;
        tab.setAnime(plainTitle(3));
        tab.onEpisodeTappedInList(1);
        Recorder r(tab);
        tab.toggleEpisodeOrder();
        EXPECT_TRUE(tab.newestFirst());
        EXPECT_TRUE(tab.listKey().startsWith("episodes-inner-desc-"));
        clock.advance(0ms);
        EXPECT_EQ(r.scrolls, (QList<QPair<int, bool>>{{1, true}}));
        // Written to the preferences file, which the next start reads.
        ASSERT_TRUE(spinUntil([&] {
            QFile file(appData.appDataPath() + QStringLiteral("/preferences.json"));
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("episodes_newest_first");
        }));
    }
    PreferencesStore::resetInstanceForTesting();  // the next start reads the stored file
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(3));
    tab.start();
    ASSERT_TRUE(spinUntil([&] { return tab.newestFirst(); }));
    EXPECT_EQ(tab.visibleEpisodeOrder(), (QList<int>{2, 1, 0}));
}

TEST_F(AnimeWatchTabStateTest, FailingOrderWriteKeepsTheOrder) {
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    platform->replies = {test::FakePreferencesPlatform::Reply::fail};
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(3));
    tab.toggleEpisodeOrder();
    ASSERT_TRUE(spinUntil([&] { return !platform->calls.empty(); }));
    EXPECT_TRUE(tab.newestFirst());
    EXPECT_EQ(tab.visibleEpisodeOrder(), (QList<int>{2, 1, 0}));
}

TEST_F(AnimeWatchTabStateTest, FrameCallbackAfterDisposalDoesNothing) {
    int scrolls = 0;
    auto tab = std::make_unique<AnimeWatchTabState>();
    tab->setAnime(plainTitle(12));
    tab->onEpisodeTappedInList(3);
    bool ran = false;
    tab->afterNextFrame([&] { ran = true; });
    QObject::connect(tab.get(), &AnimeWatchTabState::scrollToEpisodeRequested, [&] { ++scrolls; });
    tab->onEpisodeSearchChanged(QStringLiteral("4"));
    tab->scheduleInitialScroll(120);
    tab.reset();
    clock.advance(200ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(AnimeWatchTabStateTest, TitleWithoutEpisodes) {
    AnimeDetails::Fields f;
    f.id = 9203;
    f.kodikUrl = QStringLiteral("  //kodik.example.invalid/serial/9203/720p ");
    AnimeWatchTabState tab;
    tab.setAnime(AnimeDetails(f));
    EXPECT_EQ(tab.episodeCount(), 0);
    EXPECT_TRUE(tab.hasVoicePlayerLink());
    EXPECT_EQ(tab.kodikUrl(), "//kodik.example.invalid/serial/9203/720p");
    tab.scheduleInitialScroll(70);  // nothing to scroll to
    EXPECT_FALSE(tab.fields().initialScrollScheduled);
    tab.setAnime(AnimeDetails());
    EXPECT_FALSE(tab.hasVoicePlayerLink());
}

}  // namespace
}  // namespace quorvinel::watch

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recent_episode_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/progress_scope.h"
#include "core/session/secure_store.h"
#include "core/titles/anime_cache.h"
#include "shell/title/title_opener.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel {
namespace {

using test::runTask;

AnimeDetails titleWithEpisodes(qint64 id, int count) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Тайтл %1").arg(id);
    for (int i = 1; i <= count; ++i) f.episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(i), "/v/" + QString::number(i)};
    return AnimeDetails(f);
}

RecentlyViewedEntry entryFor(qint64 id, qint64 episodeNumber, qint64 position) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QStringLiteral("Тайтл");
    entry.episodeIndex = episodeNumber;
    entry.episodeTitle = QStringLiteral("%1 серия").arg(episodeNumber);
    entry.positionSeconds = position;
    return entry;
}

class TitleOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    TitleOpenerHooks hooks() {
        TitleOpenerHooks h;
        h.isShown = [this] { return shown; };
        h.loadContinueWatching = [this]() -> Task<void> {
            ++reloads;
            co_return;
        };
        h.loadedItem = [this](qint64 id) -> std::optional<AnimeDetails> {
            if (loaded && loaded->id() == id) return loaded;
            return std::nullopt;
        };
        h.repaint = [this] { ++repaints; };
        h.showToast = [this](QString text) { toasts << text; };
        h.pushRoute = [this](TitleRouteArgs args) -> Task<void> {
            routes.push_back(args);
            if (failPush) throw MessageException(QStringLiteral("нет окна"));
            co_return;
        };
        h.fetchAnime = [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            ++fetches;
            if (fetched) co_return fetched;
            throw MessageException(QStringLiteral("нет сети"));
        };
        return h;
    }

    void storeProgress(qint64 id, int index, const char* value) {
        auto store = runTask(PreferencesStore::instance());
        const QString key = RecentlyViewedStore::episodeProgressKey(currentProgressScope());
        runTask(store->setString(key, QStringLiteral(R"({"%1:%2":%3})").arg(id).arg(index).arg(value)));
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    bool shown = true;
    bool failPush = false;
    int reloads = 0, repaints = 0, fetches = 0;
    QStringList toasts;
    std::vector<TitleRouteArgs> routes;
    std::optional<AnimeDetails> loaded, fetched;
};

TEST_F(TitleOpenerTest, OpenTitleWaitsForTheRouteThenReloads) {
    ContinueWatchingOpener opener(hooks());
    runTask(opener.openTitle(titleWithEpisodes(3, 1), {}));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].initialTab, 0);
    EXPECT_FALSE(routes[0].startWatching);
    EXPECT_EQ(reloads, 1);
    shown = false;
    runTask(opener.openTitle(titleWithEpisodes(3, 1), {}));
    EXPECT_EQ(reloads, 1);
}

TEST_F(TitleOpenerTest, LoadedItemOpensOnItsEpisodeAndRecordedPosition) {
    loaded = titleWithEpisodes(5, 3);
    storeProgress(5, 1, R"({"position_seconds":"95"})");
    ContinueWatchingOpener opener(hooks());
    runTask(opener.openContinueWatchingEntry(entryFor(5, 2, 40)));
    EXPECT_EQ(fetches, 0);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].initialTab, 1);
    EXPECT_EQ(routes[0].initialEpisodeIndex, 1);
    EXPECT_EQ(routes[0].startPositionSeconds, 95);
    EXPECT_TRUE(routes[0].startWatching);
    EXPECT_TRUE(routes[0].fromTitleCache);
    EXPECT_FALSE(routes[0].playDownloaded);
    EXPECT_FALSE(routes[0].offlineMode);
    EXPECT_EQ(opener.openingRecentId(), std::nullopt);
    EXPECT_EQ(reloads, 1);
}

TEST_F(TitleOpenerTest, ResumePositionFallsBackToTheEntry) {
    const AnimeDetails title = titleWithEpisodes(5, 3);
    EXPECT_EQ(runTask(resumePositionFor(title, entryFor(5, 2, 40))), 40);
    EXPECT_EQ(runTask(resumePositionFor(title, entryFor(5, 2, 0))), std::nullopt);
    storeProgress(5, 1, R"({"positionSeconds":12})");
    EXPECT_EQ(runTask(resumePositionFor(title, entryFor(5, 2, 40))), 12);
    storeProgress(5, 1, R"({"position_seconds":"x"})");
    EXPECT_EQ(runTask(readRecentEpisodeProgressSeconds(5, 1)), 0);
    EXPECT_EQ(runTask(readRecentEpisodeProgressSeconds(5, 2)), std::nullopt);
    EXPECT_EQ(runTask(readRecentEpisodeProgressSeconds(0, 1)), std::nullopt);
}

TEST_F(TitleOpenerTest, NoTitleWithEpisodesShowsTheCacheToast) {
    struct Case {
        const char* name;
        std::optional<AnimeDetails> fetched;
    };
    const Case cases[] = {{"lookup fails", std::nullopt}, {"no episodes", titleWithEpisodes(8, 0)}};
    for (const Case& c : cases) {
        toasts.clear();
        fetched = c.fetched;
        ContinueWatchingOpener opener(hooks());
        runTask(opener.openContinueWatchingEntry(entryFor(8, 1, 0)));
        EXPECT_EQ(toasts, QStringList({ContinueWatchingOpener::kCacheOpenFailedText})) << c.name;
        EXPECT_TRUE(routes.empty());
        EXPECT_EQ(opener.openingRecentId(), std::nullopt);
    }
}

TEST_F(TitleOpenerTest, OtherFailuresShowTheErrorToastAndClearTheMarker) {
    // The home block words the failure itself; the wide dashboard gives one text.
    const struct {
        QString openFailedText;
        QString toast;
    } cases[] = {
        {QString(), QStringLiteral("нет окна")},
        {QStringLiteral("Не удалось открыть тайтл"), QStringLiteral("Не удалось открыть тайтл")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        toasts.clear();
        repaints = 0;
        fetched = titleWithEpisodes(9, 2);
        failPush = true;
        TitleOpenerHooks h = hooks();
        h.openFailedText = c.openFailedText;
        ContinueWatchingOpener opener(h);
        runTask(opener.openContinueWatchingEntry(entryFor(9, 1, 0)));
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts[0], c.toast);
        EXPECT_EQ(opener.openingRecentId(), std::nullopt);
        EXPECT_EQ(repaints, 2);
    }
}

TEST_F(TitleOpenerTest, ASecondTapOnTheSameEntryIsIgnored) {
    fetched = titleWithEpisodes(9, 2);
    Completer<void> closed;
    TitleOpenerHooks h = hooks();
    h.pushRoute = [&](TitleRouteArgs args) {
        routes.push_back(args);
        return closed.task();
    };
    ContinueWatchingOpener opener(h);
    Task<void> first = opener.openContinueWatchingEntry(entryFor(9, 1, 0));
    ASSERT_TRUE(test::spinUntil([&] { return routes.size() == 1; }));
    EXPECT_EQ(opener.openingRecentId(), 9);
    runTask(opener.openContinueWatchingEntry(entryFor(9, 1, 0)));
    EXPECT_EQ(routes.size(), 1u);
    closed.complete();
    runTask(first);
    EXPECT_EQ(opener.openingRecentId(), std::nullopt);
}

}  // namespace
}  // namespace quorvinel

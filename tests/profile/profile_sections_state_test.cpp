#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/catalog/anime_lookup.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "profile/own/profile_screen_presence.h"
#include "profile/own/user_profile_screen_state.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;

const char* kFavorites = R"({"status":"success","result":{"favorites":{"user_id":1,"active_tab":"anime",
    "can_view":true,"is_owner":true,
    "anime":[{"post_id":11,"title":"Один","poster_url":"https://img.invalid/11.png","position":1}],
    "characters":[{"post_id":11,"character_index":0,"character_key":"k1","character_name":"Мика",
                   "character_image":"https://img.invalid/c.png","anime_title":"Один",
                   "anime_poster_url":"https://img.invalid/11.png"}]}}})";

// The own profile with its own section loads; the automatic refresh at
// start runs none of them, so each test drives one load at a time against
// the scripted mirror.
class ProfileSectionsStateTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        ProfileScreenPresence::resetForTesting();
        KeyedRequestCache::resetForTesting();
        AppReachability::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        setAnimeByIdLookup([](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); });
    }
    void TearDown() override {
        screen.reset();
        setAnimeByIdLookup({});
        ConnectivityMonitor::instance().resetForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn(qint64 id = 1) {
        UserAccount account;
        account.id = id;
        account.name = "demo";
        account.userHash = "h1";
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void startScreen() {
        UserProfileScreenHooks h;
        h.refreshDecorCatalog = [] { return Task<void>::ready(); };
        h.reloadAccount = [](std::chrono::milliseconds, bool) { return Task<bool>::fromValue(false); };
        const auto none = [](qint64, bool, std::function<bool()>) { return Task<void>::ready(); };
        h.loadAchievements = h.loadStats = h.loadFavorites = h.loadListStatistics = none;
        h.showNotice = [this](QString text) { notices << text; };
        h.fetchTitle = [this](qint64 postId) -> Task<std::optional<AnimeDetails>> {
            titleLookups << postId;
            if (onTitleLookup) onTitleLookup();
            if (postId == 666) throw MessageException("Нет связи");
            AnimeDetails::Fields fields;
            fields.id = postId;
            fields.title = "Тайтл";
            fields.poster = QStringLiteral("https://img.invalid/%1.png").arg(postId);
            if (postId == 404) co_return std::nullopt;
            co_return AnimeDetails(fields);
        };
        h.openTitle = [this](QQuickItem*, AnimeDetails title) { opened << title.id(); };
        screen = std::make_unique<UserProfileScreenState>();
        screen->setHooks(std::move(h), true);
        screen->start();
        for (int i = 0; i < 5; ++i) runTask(async::yieldToLoop());
    }
    void answer(std::initializer_list<const char*> bodies) {
        std::deque<test::TestHttpReply> replies;
        for (const char* body : bodies) replies.push_back(jsonReply(body));
        mirrors.script(0, std::move(replies));
    }
    QStringList methods() const {
        QStringList list;
        for (const test::TestHttpRequest& request : mirrors.servers[0]->requests())
            list << jsonToQString(bodyOf(request)["method"]);
        return list;
    }
    static QString pinnedKey() { return KeyedRequestCache::keyFor("pinned", 1); }

    test::FakeClock clock;
    std::unique_ptr<UserProfileScreenState> screen;
    QStringList notices;
    QList<qint64> titleLookups;
    QList<qint64> opened;
    std::function<void()> onTitleLookup;
};

TEST_F(ProfileSectionsStateTest, StatisticsSeedFromTheCacheAreForcedOnAUserRefreshAndToastOnlyWhenLoud) {
    signIn();
    ProfileStats cached;
    cached.profileViews = 3;
    KeyedRequestCache::store(KeyedRequestCache::keyFor("stats", 1), cached);
    startScreen();
    EXPECT_EQ(screen->stats().value("profileViews").toLongLong(), 3) << "shown before any load";

    answer({R"({"status":"success","result":{"profile_views":9,"rank_by_views":4}})"});
    runTask(screen->loadProfileStats(true));
    EXPECT_EQ(mirrors.count(0), 0) << "a silent refresh serves the fresh cached value";
    runTask(screen->loadProfileStats(false));
    EXPECT_EQ(methods(), QStringList{"getUserProfileStats"}) << "the user's refresh asks the server";
    EXPECT_EQ(screen->stats().value("profileViews").toLongLong(), 9);
    EXPECT_EQ(screen->stats().value("allTimeRank").toLongLong(), 4);
    EXPECT_FALSE(screen->statsLoading());

    // Without a cached value a failure reaches the load.
    KeyedRequestCache::resetForTesting();
    answer({R"({"status":"error","message":"Нет доступа"})"});
    runTask(screen->loadProfileStats(true));
    EXPECT_TRUE(notices.isEmpty()) << "silent failures show nothing";
    EXPECT_EQ(screen->stats().value("profileViews").toLongLong(), 9) << "and keep what was shown";
    clock.advance(std::chrono::seconds(46));
    runTask(screen->loadProfileStats(false));
    EXPECT_EQ(notices, QStringList{"Нет доступа"});
}

TEST_F(ProfileSectionsStateTest, ListStatisticsLoadFirstShowsLoadingThenKeepsNumbersAndClearsTheError) {
    signIn();
    startScreen();
    answer({R"({"status":"error","message":"Нет доступа"})"});
    Task<void> first = screen->loadListStatistics();
    EXPECT_TRUE(screen->listStatisticsLoading());
    EXPECT_FALSE(screen->listStatisticsValue()) << "the panel shows its loading state";
    runTask(std::move(first));
    EXPECT_EQ(screen->listStatisticsError(), "Нет доступа");
    EXPECT_FALSE(screen->listStatisticsLoading());

    clock.advance(std::chrono::seconds(46));
    answer({R"({"status":"success","result":{"counts":{"6":2,"1":"5"}}})"});
    runTask(screen->loadListStatistics());
    ASSERT_TRUE(screen->listStatisticsValue());
    EXPECT_EQ(screen->listStatisticsValue()->total, 7);
    EXPECT_EQ(screen->listStatisticsError(), "") << "a success clears the error";

    KeyedRequestCache::invalidateUser(1);
    answer({R"({"status":"success","result":{"total_titles":12}})"});
    Task<void> later = screen->loadListStatistics();
    EXPECT_EQ(screen->listStatisticsValue()->total, 7) << "a later refresh keeps the old numbers";
    runTask(std::move(later));
    EXPECT_EQ(screen->listStatisticsValue()->total, 12);
}

TEST_F(ProfileSectionsStateTest, AchievementsLoadAsksForHiddenOnesAndAFailureKeepsTheSection) {
    signIn();
    startScreen();
    answer({R"({"status":"success","result":{"points":40,"catalog":[{"id":1}],"ranks":[{"id":1,"name":"A"}],
                "current_rank":{"id":1,"name":"A"}}})"});
    runTask(screen->loadAchievements());
    EXPECT_EQ(bodyOf(mirrors.last(0))["include_hidden"], "1");
    ASSERT_TRUE(screen->achievementsValue());
    EXPECT_EQ(screen->achievementsValue()->points, 40);
    EXPECT_TRUE(KeyedRequestCache::peek<UserAchievements>(KeyedRequestCache::keyFor("achievements", 1, "hidden")));

    KeyedRequestCache::resetForTesting();
    answer({R"({"status":"success","result":"broken"})"});
    runTask(screen->loadAchievements());
    EXPECT_EQ(screen->achievementsValue()->points, 40);
    EXPECT_FALSE(screen->achievementsLoading());
}

TEST(FavoritesLoadGuardTest, OneLoadPerUserAndLoadingOnlyWithoutContent) {
    FavoritesLoadGuard guard;
    EXPECT_FALSE(guard.begin(false, 0));
    EXPECT_TRUE(guard.begin(false, 4));
    EXPECT_TRUE(guard.loadingShown);
    EXPECT_FALSE(guard.begin(true, 4)) << "one load at a time";
    EXPECT_FALSE(guard.end(5)) << "another user's end changes nothing";
    EXPECT_TRUE(guard.busy);
    EXPECT_TRUE(guard.end(4));
    EXPECT_FALSE(guard.busy);
    EXPECT_FALSE(guard.end(4));
    EXPECT_TRUE(guard.begin(true, 4));
    EXPECT_FALSE(guard.end(4)) << "content was shown, so no loading";
}

TEST_F(ProfileSectionsStateTest, AnOlderServerFallsBackToThePinnedTitlesNumberedWithoutRemoval) {
    signIn();
    startScreen();
    answer({R"({"status":"error","message":"API Method not valid"})",
            R"({"status":"success","result":[{"post_id":21,"title":"Первый","poster":"https://img.invalid/21.png"},
                                             {"post_id":22,"title":"Второй"}]})"});
    runTask(screen->loadFavorites());
    EXPECT_EQ(methods(), (QStringList{"getUserProfileFavorites", "getUserPinnedFavorites"}));
    EXPECT_TRUE(screen->favoritesUnavailable());
    EXPECT_FALSE(screen->favoritesFull()) << "the dialog then offers no removal";
    EXPECT_EQ(screen->favoritesTabValue(), ProfileFavoritesActiveTab::Anime);
    const QList<FavoriteAnimeEntry> titles = screen->favoriteTitleEntries();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0].position, 1);
    EXPECT_EQ(titles[1].position, 2);
    EXPECT_EQ(titles[1].posterUrl, "https://img.invalid/22.png") << "the missing poster completed";
    EXPECT_EQ(titleLookups, QList<qint64>{22}) << "only the entry without a poster";
    const auto stored = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(pinnedKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[1].posterUrl, "https://img.invalid/22.png") << "written back";
    EXPECT_FALSE(screen->favoritesBusy());
}

TEST_F(ProfileSectionsStateTest, PostersAreWrittenBackOnlyWhileTheCacheHoldsTheReloadedList) {
    signIn();
    PinnedFavoriteEntry shown;
    shown.postId = 5;
    shown.title = "Старый";
    shown.posterUrl = "https://img.invalid/5.png";
    KeyedRequestCache::store(pinnedKey(), QList<PinnedFavoriteEntry>{shown});
    startScreen();
    ASSERT_EQ(screen->pinned().size(), 1) << "the cached list shows at once";
    // While the poster is looked up, something else stores another list.
    PinnedFavoriteEntry other;
    other.postId = 9;
    other.title = "Другой";
    onTitleLookup = [other] { KeyedRequestCache::store(pinnedKey(), QList<PinnedFavoriteEntry>{other}); };
    answer({R"({"status":"error","message":"Unknown method"})",
            R"({"status":"success","result":[{"post_id":22,"title":"Второй"}]})"});
    runTask(screen->loadFavorites());
    ASSERT_EQ(screen->pinned().size(), 1);
    EXPECT_EQ(screen->pinned()[0].postId, 22) << "the forced reload replaced the cached list";
    EXPECT_EQ(screen->pinned()[0].posterUrl, "https://img.invalid/22.png");
    const auto stored = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(pinnedKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0].postId, 9) << "the other list is left alone";
}

TEST_F(ProfileSectionsStateTest, OtherFailuresReachTheRefreshAndASignOutMidLoadAppliesNothing) {
    signIn();
    startScreen();
    answer({R"({"status":"error","message":"Сервер занят"})"});
    EXPECT_EQ(test::failureText(screen->loadFavorites()), "Сервер занят");
    EXPECT_FALSE(screen->favoritesBusy()) << "the guard ends on every path";

    answer({kFavorites});
    Task<void> loading = screen->loadFavorites();
    EXPECT_TRUE(screen->favoritesBusy());
    UserSession::instance().clearCurrent();
    runTask(std::move(loading));
    EXPECT_FALSE(screen->favorites()) << "the result of the signed-out user is dropped";
}

TEST_F(ProfileSectionsStateTest, TheTabShowsAtOnceAndComesBackWhenTheSaveFails) {
    signIn();
    startScreen();
    answer({kFavorites});
    runTask(screen->loadFavorites());
    ASSERT_TRUE(screen->favoritesFull());

    answer({R"({"status":"error","message":"Нет сети"})"});
    Task<ProfileFavoritesActiveTab> switching = screen->switchFavoritesTab(ProfileFavoritesActiveTab::Characters);
    EXPECT_EQ(screen->favoritesTabValue(), ProfileFavoritesActiveTab::Characters) << "optimistic";
    EXPECT_TRUE(screen->favoritesBusy());
    EXPECT_EQ(runTask(screen->switchFavoritesTab(ProfileFavoritesActiveTab::Anime)),
              ProfileFavoritesActiveTab::Characters) << "a change while saving is ignored";
    EXPECT_EQ(runTask(std::move(switching)), ProfileFavoritesActiveTab::Anime);
    EXPECT_EQ(screen->favoritesTabValue(), ProfileFavoritesActiveTab::Anime);
    EXPECT_FALSE(screen->favoritesBusy());
    EXPECT_EQ(notices, QStringList{"Нет сети"});
}

TEST_F(ProfileSectionsStateTest, RemovalsNoticeDeclineAndPartialFailure) {
    signIn();
    startScreen();
    answer({kFavorites});
    runTask(screen->loadFavorites());
    const FavoriteCharacterEntry character = screen->favoriteCharacterEntries().value(0);
    ASSERT_EQ(character.characterKey, "k1");

    // The server still calls it a favourite: nothing changes, nothing shows.
    answer({R"({"status":"success","result":{"favorite":true}})"});
    EXPECT_FALSE(runTask(screen->removeFavoriteCharacter(character)));
    EXPECT_TRUE(notices.isEmpty());

    // Removed, but the reload fails: the partial notice, then a full reload.
    const int before = mirrors.count(0);
    answer({R"({"status":"success","result":{"favorite":false}})", R"({"status":"error","message":"Сбой"})",
            kFavorites});
    EXPECT_FALSE(runTask(screen->removeFavoriteCharacter(character)));
    EXPECT_EQ(notices, QStringList{"Герой удалён. Обновляем коллекцию…"});
    // The reload's reply must be in: a request still in flight would be shared by the next one.
    EXPECT_TRUE(test::spinUntil([&] {
        return mirrors.count(0) == before + 3 && InFlightRequests::size() == 0 && !screen->favoritesBusy();
    }));
    EXPECT_EQ(methods().mid(before),
              (QStringList{"toggleFavoriteCharacter", "getUserProfileFavorites", "getUserProfileFavorites"}));

    // A title removal that works returns the new list; a double tap sends one request.
    notices.clear();
    const int start = mirrors.count(0);
    answer({R"({"status":"success","result":{"pinned":false}})", kFavorites});
    Task<std::optional<QList<FavoriteAnimeEntry>>> first = screen->removeFavoriteAnime(screen->favoriteTitleEntries()[0]);
    EXPECT_FALSE(runTask(screen->removeFavoriteAnime(screen->favoriteTitleEntries()[0]))) << "the second tap";
    const auto removed = runTask(std::move(first));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->size(), 1);
    EXPECT_EQ(methods().mid(start), (QStringList{"togglePinnedFavorite", "getUserProfileFavorites"}));
    EXPECT_EQ(notices, QStringList{"Аниме убрано из любимых"});
}

TEST_F(ProfileSectionsStateTest, OpeningATitleFindsItOrSaysWhy) {
    signIn();
    startScreen();
    struct Row {
        qint64 postId;
        QList<qint64> opened;
        QStringList notices;
    };
    const Row rows[] = {
        {11, {11}, {}},
        {404, {}, {"Тайтл не найден"}},
        {666, {}, {"Нет связи"}},  // a lookup that throws: its text without the prefix
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.postId);
        opened.clear();
        notices.clear();
        FavoriteCharacterEntry character;
        character.postId = row.postId;
        runTask(screen->openFavoriteCharacter(character));
        EXPECT_EQ(opened, row.opened);
        EXPECT_EQ(notices, row.notices);
    }
}

}  // namespace
}  // namespace quorvinel

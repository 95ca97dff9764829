#include "core/apiclient/api_exception.h"
#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "profile/public/public_profile_state.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::runTask;
using test::spinUntil;

TEST(PublicProfileKeys, NameTheTargetTheContextAndTheViewer) {
    EXPECT_EQ(publicProfileCacheKey(42, false, 0), "public_user:42:profile-0");
    EXPECT_EQ(publicProfileCacheKey(42, true, 7), "public_user:42:messages-7");
    EXPECT_EQ(publicSectionCacheKey("stats", 42, 7), "stats:42:v7");
    EXPECT_EQ(publicSectionCacheKey("achievements", 42, 0, "public"), "achievements:42:public-v0");
    EXPECT_EQ(headerSoundPreferenceKey(42), "profile_header_sound_enabled.42");
}

TEST(PublicProfileRules, HiddenProfilesShowOnlyToTheOwnerAndAdministrators) {
    UserProfile hidden;
    hidden.id = 5;
    hidden.profileAccessible = false;
    UserProfile open = hidden;
    open.profileAccessible = true;
    struct Row {
        const UserProfile* profile;
        qint64 viewer, group;
        bool hiddenFromViewer;
    } rows[] = {
        {&hidden, 0, 0, true}, {&hidden, 9, 4, true}, {&hidden, 9, 1, false},
        {&hidden, 5, 4, false}, {&open, 0, 0, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isProfileHiddenFromViewer(*r.profile, r.viewer, r.group), r.hiddenFromViewer) << r.viewer << r.group;
    UserProfile noLists = open;
    noLists.showLists = false;
    EXPECT_FALSE(profileListsIncluded(noLists, 9));
    EXPECT_TRUE(profileListsIncluded(noLists, 5));
}

TEST(PublicProfileRules, CommentDatesAndCompatibilityPercent) {
    const auto spaced = parseCommentDate(" 2024-06-01 10:20:30 ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced, parseCommentDate("2024-06-01T10:20:30"));
    EXPECT_FALSE(parseCommentDate("").has_value());
    EXPECT_FALSE(parseCommentDate("вчера").has_value());
    EXPECT_EQ(compatibilityPercent(Json{{"percent", 140}}), 100);
    EXPECT_EQ(compatibilityPercent(Json{{"compatibility_percent", "-3"}}), 0);
    EXPECT_EQ(compatibilityPercent(Json{{"percent", "62.4"}}), 62);
    EXPECT_EQ(compatibilityPercent(Json::object()), 0);
}

// Fake requests the test answers through gates.
struct FakeServer {
    QMap<qint64, Completer<UserProfile>> profiles;
    int profileFetches = 0;
    QList<std::pair<qint64, qint64>> views;
    int friendStateCalls = 0;
    bool friendStateFails = false;
    int compares = 0;
    QList<ListCompatibility> sheets;
    QStringList notices;

    PublicProfileHooks hooks() {
        PublicProfileHooks h;
        h.fetchProfile = [this](qint64 id, QString) -> Task<UserProfile> {
            ++profileFetches;
            if (!profiles.contains(id)) profiles.insert(id, Completer<UserProfile>());
            co_return co_await profiles[id].task();
        };
        h.addProfileView = [this](qint64 target, qint64 viewer) -> Task<void> {
            views << std::pair{target, viewer};
            co_return;
        };
        h.getComments = [](int, int, qint64, std::optional<int>) -> Task<UserCommentsPage> { co_return UserCommentsPage{}; };
        h.getFriendState = [this](qint64, qint64) -> Task<FriendshipState> {
            ++friendStateCalls;
            FriendshipState state;
            state.status = "friends";
            co_return state;
        };
        h.getMutualFriends = [this](int, qint64, qint64) -> Task<PagedResult<FriendEntry>> {
            if (friendStateFails) throw MessageException("нет сети");
            co_return PagedResult<FriendEntry>{};
        };
        h.compareLists = [this](qint64) -> Task<ListCompatibility> {
            ++compares;
            co_return ListCompatibility::fromJson(Json{{"percent", 70}});
        };
        h.showCompatibility = [this](QQuickItem*, QString, ListCompatibility shown) {
            sheets << shown;
            return Task<void>::ready();
        };
        h.getAchievements = [](qint64) -> Task<UserAchievements> { co_return UserAchievements{}; };
        h.getStats = [](qint64) -> Task<ProfileStats> { co_return ProfileStats{}; };
        h.notice = [this](QQuickItem*, QString text) { notices << text; };
        h.refreshDecorCatalog = [] { return Task<void>::ready(); };
        return h;
    }
    void answer(qint64 id, const char* name, bool accessible = true) {
        UserProfile profile;
        profile.id = id;
        profile.name = QString::fromUtf8(name);
        profile.profileAccessible = accessible;
        if (!profiles.contains(id)) profiles.insert(id, Completer<UserProfile>());
        if (!profiles[id].isCompleted()) profiles[id].complete(profile);
    }
};

class PublicProfileStateTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        KeyedRequestCache::resetForTesting();
        AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    }
    void TearDown() override {
        state.reset();
        ApiClientTestBase::TearDown();
    }
    void signIn(qint64 id, qint64 group = 4) {
        UserAccount account;
        account.id = id;
        account.name = "viewer";
        account.userHash = "h";
        account.groupId = group;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    PublicProfileState& open(qint64 userId) {
        state = std::make_unique<PublicProfileState>();
        state->setHooks(server.hooks());
        state->openProfile(userId, false);
        state->start();
        return *state;
    }
    static void settle() {
        for (int i = 0; i < 8; ++i) runTask(async::yieldToLoop());
    }
    FakeServer server;
    std::unique_ptr<PublicProfileState> state;
};

TEST_F(PublicProfileStateTest, ShowsTheCachedProfileFirstAndRecordsOneViewPerOpening) {
    signIn(1);
    UserProfile cached;
    cached.id = 42;
    cached.name = "old";
    KeyedRequestCache::store(publicProfileCacheKey(42, false, 1), cached);
    auto& s = open(42);
    ASSERT_TRUE(s.profile());
    EXPECT_EQ(s.profile()->name, "old") << "peeked before any request";
    EXPECT_FALSE(s.profileLoading());
    settle();
    EXPECT_EQ(server.profileFetches, 0) << "a fresh cached copy needs no request";
    EXPECT_EQ(server.views, (QList<std::pair<qint64, qint64>>{{42, 1}}));
    runTask(s.reloadProfile());
    EXPECT_EQ(server.views.size(), 1) << "one view per opening";
    EXPECT_EQ(s.headerSoundOverride(), false) << "no stored preference: sound on";
}

TEST_F(PublicProfileStateTest, ARetargetDropsTheOldReply) {
    signIn(1);
    auto& s = open(42);
    EXPECT_TRUE(s.profileLoading());
    s.openProfile(43, false);
    server.answer(42, "old target");
    settle();
    EXPECT_FALSE(s.profile().has_value()) << "the reply for another id never shows";
    server.answer(43, "new target");
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    EXPECT_EQ(s.profile()->name, "new target");
    EXPECT_EQ(server.views, (QList<std::pair<qint64, qint64>>{{43, 1}}));
}

TEST_F(PublicProfileStateTest, HiddenProfilesLoadNoSectionsForOrdinaryViewers) {
    signIn(1);
    auto& s = open(42);
    server.answer(42, "secret", false);
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    settle();
    EXPECT_TRUE(server.views.isEmpty());
    EXPECT_EQ(server.friendStateCalls, 0);
    // An administrator sees it all.
    KeyedRequestCache::resetForTesting();
    signIn(1, 1);
    auto& admin = open(42);
    settle();
    ASSERT_TRUE(admin.profile().has_value());
    EXPECT_EQ(server.views.size(), 1);
}

TEST_F(PublicProfileStateTest, TheFriendshipPairIsClearedWhenEitherFails) {
    signIn(1);
    server.friendStateFails = true;
    auto& s = open(42);
    server.answer(42, "peer");
    ASSERT_TRUE(spinUntil([&] { return server.friendStateCalls == 1 && !s.friendStateLoading(); }));
    EXPECT_FALSE(s.friendState().has_value());
    EXPECT_FALSE(s.mutualFriends().has_value());
    server.friendStateFails = false;
    runTask(s.reloadFriendState());
    ASSERT_TRUE(s.friendState().has_value());
    EXPECT_EQ(s.friendState()->status, "friends");
}

TEST_F(PublicProfileStateTest, TheRefreshSkipsWhileCoveredPausedOrLoading) {
    signIn(1);
    test::FakeClock clock;
    auto& s = open(42);
    EXPECT_TRUE(s.isRefreshTimerActive());
    s.refreshTick();
    EXPECT_EQ(server.profileFetches, 1) << "still loading: no refresh";
    server.answer(42, "peer");
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    s.setCovered(true);
    s.refreshTick();
    s.setCovered(false);
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    s.refreshTick();
    settle();
    EXPECT_EQ(server.profileFetches, 1);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    server.profiles.remove(42);
    clock.advance(45s);
    EXPECT_EQ(server.profileFetches, 2) << "the 45 s tick re-reads the profile past the cache";
    server.answer(42, "peer again");
    settle();
    state.reset();  // its timer goes before the clock
}

TEST_F(PublicProfileStateTest, ActionsAnswerGuestsTheOwnerAndLoadingStates) {
    struct Row {
        const char* who;
        std::function<Task<void>(PublicProfileState&)> act;
        const char* guest;
        const char* own;
    } rows[] = {
        {"compare", [](PublicProfileState& s) { return s.compareLists(); },
         "Войдите в аккаунт, чтобы сравнивать списки.", "Открой другой профиль для сравнения списков."},
        {"write", [](PublicProfileState& s) { s.writeToUser(); return Task<void>::ready(); },
         "Войдите в профиль, чтобы написать пользователю.", "Это ваш профиль."},
        {"friends", [](PublicProfileState& s) { return s.openFriendActions(); },
         "Войдите в профиль, чтобы работать с друзьями.", "Это ваш профиль."},
        {"history", [](PublicProfileState& s) { return s.showLoginHistory("x", 0); },
         "Войдите в профиль, чтобы посмотреть историю логина.", "Войдите в профиль, чтобы посмотреть историю логина."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        runTask(UserSession::instance().clearStoredAccount());
        server.notices.clear();
        runTask(row.act(open(42)));
        EXPECT_EQ(server.notices, QStringList{QString::fromUtf8(row.guest)});
        signIn(42);
        server.notices.clear();
        runTask(row.act(open(42)));
        EXPECT_EQ(server.notices, QStringList{QString::fromUtf8(row.own)});
    }
    // Another user's profile while the friendship state still loads.
    signIn(1);
    server.notices.clear();
    runTask(open(42).openFriendActions());
    EXPECT_EQ(server.notices, QStringList{"Статус дружбы ещё загружается"});
    EXPECT_EQ(server.compares, 0);
}

TEST_F(PublicProfileStateTest, TwoComparisonsSendOneRequest) {
    signIn(1);
    auto& s = open(42);
    runTask(s.compareLists());
    runTask(s.compareLists());
    EXPECT_EQ(server.compares, 1);
    ASSERT_EQ(server.sheets.size(), 2) << "the kept result opens the sheet again";
    EXPECT_EQ(server.sheets[1].percent, 70);
    EXPECT_FALSE(s.compatibilityBusy());
    s.openProfile(43, false);
    runTask(s.compareLists());
    EXPECT_EQ(server.compares, 2) << "another profile compares again";
}

TEST_F(PublicProfileStateTest, HeaderSoundOfAnotherProfileIsThisDevicesPreference) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        KeyedRequestCache::resetForTesting();
        if (signedIn) signIn(1);
        else runTask(UserSession::instance().clearStoredAccount());
        auto& s = open(42);
        server.answer(42, "peer");
        ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
        const bool before = s.headerMuted();
        runTask(s.toggleHeaderSoundFlow());
        EXPECT_EQ(s.headerMuted(), !before);
        EXPECT_FALSE(s.headerSoundBusy());
        auto store = runTask(PreferencesStore::instance());
        EXPECT_EQ(store->getBool(headerSoundPreferenceKey(42)), before) << "true means sound on";
        runTask(s.toggleHeaderSoundFlow());  // back again
    }
}

TEST_F(PublicProfileStateTest, OwnHeaderSoundSavesTheAccountAndTheCachedProfile) {
    signIn(42);
    auto& s = open(42);
    server.answer(42, "me");
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    EXPECT_FALSE(s.headerSoundOverride().has_value()) << "the own profile follows its own flag";
    mirrors.script(0, {jsonReply(R"({"status":"success"})")});
    runTask(s.toggleHeaderSoundFlow());
    EXPECT_TRUE(UserSession::instance().current()->profileHeaderSoundMuted);
    const auto cached = KeyedRequestCache::peek<UserProfile>(s.profileCacheKey());
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->headerSoundMuted) << "the reload through the cache keeps the new flag";
    EXPECT_EQ(server.notices.back(), "Звук шапки выключен");

    // A refused save puts the account's flag and the button back.
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Нет доступа"})")});
    settle();
    runTask(s.toggleHeaderSoundFlow());
    EXPECT_TRUE(UserSession::instance().current()->profileHeaderSoundMuted);
    EXPECT_TRUE(s.headerMuted());
    EXPECT_EQ(server.notices.back(), "Нет доступа");
}

// A toggle still saving when the screen moves to another profile keeps the
// button busy (no second write races it) and ends it itself when done.
TEST_F(PublicProfileStateTest, ASwitchWhileTheSoundSavesLeavesTheToggleToEndItself) {
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    signIn(1);
    auto& s = open(42);
    server.answer(42, "peer");
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    settle();
    platform->replies.push_back(test::FakePreferencesPlatform::Reply::hold);
    Task<void> toggling = s.toggleHeaderSoundFlow();
    ASSERT_TRUE(spinUntil([&] { return platform->heldCount() == 1; }));
    EXPECT_TRUE(s.headerSoundBusy());
    s.openProfile(43, false);
    server.answer(43, "other");
    ASSERT_TRUE(spinUntil([&] { return s.profile() && s.profile()->id == 43; }));
    EXPECT_TRUE(s.headerSoundBusy()) << "the first toggle's write still runs";
    platform->release();
    runTask(std::move(toggling));
    EXPECT_FALSE(s.headerSoundBusy()) << "the toggle ended itself for the new profile too";
    EXPECT_FALSE(s.headerMuted()) << "the new profile starts from its own preference";
    PreferencesStore::resetInstanceForTesting();
}

// A device store that takes every write but the putting back of an unmuted
// header.
class RestoreRefusingPlatform : public test::FakePreferencesPlatform {
public:
    bool armed = false;
    Task<bool> setValue(const QString& key, const PreferenceValue& value) override {
        if (armed && key.endsWith(QStringLiteral("user_profile_header_sound_muted")) && value.asBool() && !*value.asBool())
            return Task<bool>::fromError(std::make_exception_ptr(MessageException("Диск переполнен")));
        return FakePreferencesPlatform::setValue(key, value);
    }
};

// When the server refuses and putting the account's old flag back fails
// too, the toggle still ends (the button takes taps again) and the failure
// reaches the caller.
TEST_F(PublicProfileStateTest, AFailedRestoreOfTheOwnFlagStillEndsTheToggle) {
    auto platform = std::make_shared<RestoreRefusingPlatform>();
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    signIn(42);
    auto& s = open(42);
    server.answer(42, "me");
    ASSERT_TRUE(spinUntil([&] { return s.profile().has_value(); }));
    platform->armed = true;
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Нет доступа"})")});
    EXPECT_THROW(runTask(s.toggleHeaderSoundFlow()), MessageException);
    EXPECT_FALSE(s.headerSoundBusy());
    PreferencesStore::resetInstanceForTesting();
}

TEST_F(PublicProfileStateTest, WithoutTheFavouritesMethodThePinnedTitlesGetTheirPosters) {
    signIn(1);
    int posterLookups = 0;
    state = std::make_unique<PublicProfileState>();
    PublicProfileHooks hooks = server.hooks();
    hooks.getFavorites = [](qint64) -> Task<ProfileFavorites> { throw ApiException("unknown method"); };
    hooks.getPinned = [](qint64) -> Task<QList<PinnedFavoriteEntry>> {
        PinnedFavoriteEntry bare;
        bare.postId = 1001;
        PinnedFavoriteEntry shown;
        shown.postId = 1002;
        shown.posterUrl = "https://cdn.invalid/p/1002.jpg";
        co_return QList<PinnedFavoriteEntry>{bare, shown};
    };
    hooks.titlePoster = [&posterLookups](qint64 postId) -> Task<QString> {
        ++posterLookups;
        co_return QStringLiteral("https://cdn.invalid/p/%1.jpg").arg(postId);
    };
    state->setHooks(hooks);
    state->openProfile(42, false);
    state->start();
    server.answer(42, "peer");
    ASSERT_TRUE(spinUntil([&] { return state->favoritesUnavailable() && !state->pinnedLoading(); }));
    ASSERT_EQ(state->pinnedFavorites().size(), 2);
    EXPECT_EQ(state->pinnedFavorites()[0].posterUrl, "https://cdn.invalid/p/1001.jpg");
    EXPECT_EQ(state->pinnedFavorites()[1].posterUrl, "https://cdn.invalid/p/1002.jpg");
    EXPECT_EQ(posterLookups, 1) << "only the entry without a poster";
    // The poster is remembered for the next list.
    PinnedFavoriteEntry again;
    again.postId = 1001;
    const auto filled = runTask(fillPinnedPosters({again}, hooks.titlePoster));
    EXPECT_EQ(filled[0].posterUrl, "https://cdn.invalid/p/1001.jpg");
    EXPECT_EQ(posterLookups, 1);
}

// A favourite's or a comment's title opens only while the screen lives: a
// title that arrives after the profile closed pushes nothing.
TEST_F(PublicProfileStateTest, ATitleLoadedAfterTheScreenClosedOpensNothing) {
    QMap<qint64, Completer<std::optional<AnimeDetails>>> titles;
    QList<qint64> opened;
    PublicProfileHooks hooks = server.hooks();
    hooks.fetchTitle = [&titles](qint64 postId) -> Task<std::optional<AnimeDetails>> {
        if (!titles.contains(postId)) titles.insert(postId, Completer<std::optional<AnimeDetails>>());
        co_return co_await titles[postId].task();
    };
    hooks.openTitle = [&opened](QQuickItem*, AnimeDetails title) { opened << title.id(); };
    const auto openOn = [&](qint64 postId) {
        state = std::make_unique<PublicProfileState>();
        state->setHooks(hooks);
        state->openProfile(42, false);
        state->start();
        server.answer(42, "peer");
        state->openFavoriteAnime(postId);
        ASSERT_TRUE(spinUntil([&] { return titles.contains(postId); }));
    };
    openOn(7);
    titles[7].complete(AnimeDetails::fromJson(Json{{"id", 7}}));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<qint64>{7});

    openOn(8);
    state.reset();
    titles[8].complete(AnimeDetails::fromJson(Json{{"id", 8}}));
    settle();
    EXPECT_EQ(opened, QList<qint64>{7}) << "the closed screen pushed a title";

    // A failure or no title is silent.
    openOn(9);
    titles[9].complete(std::nullopt);
    settle();
    EXPECT_EQ(opened, QList<qint64>{7});
    EXPECT_TRUE(server.notices.isEmpty());
}

}  // namespace
}  // namespace quorvinel

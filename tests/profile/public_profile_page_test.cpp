// What another user's profile page reads of its state (the access check,
// the friends card, the favourites), the friendship actions, the favourites
// actions and the collection dialog's own state, over fake requests.

#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/errors.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "profile/public/favorites_collection_dialog_state.h"
#include "profile/public/public_profile_state.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

UserProfile profileOf(qint64 id, bool accessible = true, QString visibility = "public") {
    UserProfile profile;
    profile.id = id;
    profile.name = QStringLiteral("user %1").arg(id);
    profile.profileAccessible = accessible;
    profile.profileVisibility = visibility;
    return profile;
}

FavoriteAnimeEntry title(qint64 postId) {
    FavoriteAnimeEntry entry;
    entry.postId = postId;
    entry.title = QStringLiteral("Тайтл %1").arg(postId);
    return entry;
}

FavoriteCharacterEntry character(qint64 postId, qint64 index) {
    FavoriteCharacterEntry entry;
    entry.postId = postId;
    entry.characterIndex = index;
    entry.characterKey = QStringLiteral("k%1").arg(index);
    entry.characterName = QStringLiteral("Герой %1").arg(index);
    return entry;
}

class PublicProfilePageTest : public test::ApiClientTestBase {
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
    PublicProfileHooks hooks() {
        PublicProfileHooks h;
        h.fetchProfile = [this](qint64 id, QString) -> Task<UserProfile> {
            ++fetches[id];
            if (gates.contains(id)) co_return co_await gates[id].task();
            if (!served.contains(id)) throw MessageException("Пользователь не найден");
            co_return served.value(id);
        };
        h.addProfileView = [this](qint64 target, qint64) -> Task<void> {
            views << target;
            co_return;
        };
        h.getComments = [this](int, int, qint64 id, std::optional<int>) -> Task<UserCommentsPage> {
            commentLoads << id;
            co_return UserCommentsPage{};
        };
        h.getFriendState = [this](qint64, qint64) -> Task<FriendshipState> {
            ++friendStateCalls;
            if (friendStateFails) throw MessageException("нет сети");
            co_return friendship;
        };
        h.getMutualFriends = [this](int, qint64, qint64) -> Task<PagedResult<FriendEntry>> { co_return mutual; };
        h.getFavorites = [this](qint64) -> Task<ProfileFavorites> {
            ++favoritesReads;
            if (favoritesReadFails) throw MessageException("нет сети");
            co_return favorites;
        };
        h.saveFavoritesTab = [this](ProfileFavoritesActiveTab tab, qint64) -> Task<ProfileFavoritesActiveTab> {
            ++tabSaves;
            co_return tab;
        };
        h.unfavoriteCharacter = [this](FavoriteCharacterEntry, qint64) -> Task<FavoriteCharacterToggleResult> {
            FavoriteCharacterToggleResult result;
            result.favorite = stillFavorite;
            co_return result;
        };
        h.unpinAnime = [this](qint64, qint64) -> Task<bool> { co_return stillFavorite; };
        h.askFriendAction = [this](QQuickItem*, FriendshipState, MemberAvatar) -> Task<std::optional<QString>> {
            ++sheets;
            co_return chosen;
        };
        h.notice = [this](QQuickItem*, QString text) { notices << text; };
        h.refreshDecorCatalog = [] { return Task<void>::ready(); };
        return h;
    }
    PublicProfileState& open(qint64 userId) {
        state = std::make_unique<PublicProfileState>();
        state->setHooks(hooks());
        state->openProfile(userId, false);
        state->start();
        return *state;
    }
    static void settle() {
        for (int i = 0; i < 10; ++i) runTask(async::yieldToLoop());
    }

    QHash<qint64, UserProfile> served;
    QMap<qint64, Completer<UserProfile>> gates;
    QHash<qint64, int> fetches;
    QList<qint64> views;
    QList<qint64> commentLoads;
    int friendStateCalls = 0;
    bool friendStateFails = false;
    FriendshipState friendship;
    PagedResult<FriendEntry> mutual;
    ProfileFavorites favorites;
    int favoritesReads = 0;
    bool favoritesReadFails = false;
    int tabSaves = 0;
    bool stillFavorite = false;
    int sheets = 0;
    std::optional<QString> chosen;
    QStringList notices;
    std::unique_ptr<PublicProfileState> state;
};

TEST_F(PublicProfilePageTest, TheAccessCheckDecidesThePageTheSectionsAndTheView) {
    struct Row {
        const char* who;
        qint64 viewer, group;
        UserProfile shown;
        bool hidden;
    } rows[] = {
        {"the owner", 42, 4, profileOf(42, false, "private"), false},
        {"an administrator", 7, 1, profileOf(42, false, "private"), false},
        {"a stranger, hidden", 7, 4, profileOf(42, false, "private"), true},
        {"a friend, friends only", 7, 4, profileOf(42, true, "friends"), false},
        {"a stranger, friends only", 7, 4, profileOf(42, false, "friends"), true},
        {"a guest", 0, 0, profileOf(42, true), false},
        {"a guest, hidden", 0, 0, profileOf(42, false), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        KeyedRequestCache::resetForTesting();
        if (row.viewer > 0) signIn(row.viewer, row.group);
        else runTask(UserSession::instance().clearStoredAccount());
        served = {{42, row.shown}};
        views.clear();
        commentLoads.clear();
        auto& s = open(42);
        ASSERT_TRUE(spinUntil([&] { return s.hasProfile(); }));
        settle();
        EXPECT_EQ(s.hiddenFromViewer(), row.hidden);
        EXPECT_EQ(commentLoads.isEmpty(), row.hidden) << "a hidden profile loads no section";
        const bool counted = !row.hidden && row.viewer > 0 && row.viewer != 42;
        EXPECT_EQ(views, counted ? QList<qint64>{42} : QList<qint64>{});
        if (row.hidden) {
            EXPECT_EQ(s.hiddenReason(), row.shown.profileVisibility == u"friends"
                                            ? "Этот профиль доступен только друзьям пользователя."
                                            : "Пользователь скрыл профиль от общего просмотра.");
        }
    }
}

TEST_F(PublicProfilePageTest, AToBToAShowsOnlyTheLastAndAFailedLoadLeavesNoProfile) {
    signIn(7);
    gates.insert(1, Completer<UserProfile>());
    gates.insert(2, Completer<UserProfile>());
    auto& s = open(1);
    s.openProfile(2, false);
    s.openProfile(1, false);
    gates[2].complete(profileOf(2));
    settle();
    EXPECT_FALSE(s.hasProfile()) << "B's reply came for a load that was left";
    gates[1].complete(profileOf(1));
    ASSERT_TRUE(spinUntil([&] { return s.hasProfile(); }));
    EXPECT_EQ(s.profile()->id, 1);
    settle();
    EXPECT_EQ(views, QList<qint64>{1}) << "B never counted a view";

    // A reply for another id shows but loads nothing and counts nothing.
    views.clear();
    commentLoads.clear();
    served = {{5, profileOf(6)}};
    auto& other = open(5);
    ASSERT_TRUE(spinUntil([&] { return other.hasProfile(); }));
    settle();
    EXPECT_EQ(other.profile()->id, 6);
    EXPECT_TRUE(views.isEmpty());
    EXPECT_TRUE(commentLoads.isEmpty());

    open(99);  // nothing served: the error panel, not a spinner
    ASSERT_TRUE(spinUntil([&] { return !state->profileLoading(); }));
    EXPECT_FALSE(state->hasProfile());
}

TEST_F(PublicProfilePageTest, TheFriendsCardOutlivesAFailedStateWithItsMutualFriends) {
    signIn(7);
    served = {{42, profileOf(42)}};
    friendStateFails = true;
    FriendEntry friendOf;
    friendOf.user = profileOf(101);
    mutual.items = {friendOf};
    mutual.total = 14;
    auto& s = open(42);
    ASSERT_TRUE(spinUntil([&] { return friendStateCalls == 1 && !s.friendStateLoading(); }));
    // The pair is cleared together, so the card shows nothing but its title.
    EXPECT_FALSE(s.friendsCardShown());
    friendStateFails = false;
    friendship.status = "friends";
    friendship.isFriend = true;
    runTask(s.reloadFriendState());
    EXPECT_TRUE(s.friendsCardShown());
    EXPECT_EQ(s.mutualTotal(), 14) << "the server's total, not the chips";
    ASSERT_EQ(s.mutualFriendsList().size(), 1);
    EXPECT_EQ(s.friendStatus().toString(), "friends");
}

TEST_F(PublicProfilePageTest, OneFriendActionAtATime) {
    signIn(7);
    served = {{42, profileOf(42)}};
    friendship.status = "incoming";
    auto& s = open(42);
    ASSERT_TRUE(spinUntil([&] { return s.friendState().has_value(); }));
    chosen.reset();
    runTask(s.openFriendActions());
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(s.friendActionBusy()) << "a dismissed sheet runs nothing";

    Completer<FriendshipState> gate;
    int runs = 0;
    const auto action = [&]() -> Task<FriendshipState> {
        ++runs;
        co_return co_await gate.task();
    };
    Task<void> first = s.runFriendAction(action);
    EXPECT_TRUE(s.friendActionBusy());
    runTask(s.runFriendAction(action));  // a double tap
    EXPECT_EQ(runs, 1);
    const int statesBefore = friendStateCalls;
    gate.complete(FriendshipState{});
    runTask(first);
    EXPECT_EQ(friendStateCalls, statesBefore + 1) << "a success reloads the state";
    EXPECT_FALSE(s.friendActionBusy());
}

TEST_F(PublicProfilePageTest, FavouritesPlaceholderTabsAndTheCollection) {
    signIn(7);
    UserProfile noLists = profileOf(42);
    noLists.showLists = false;
    served = {{42, noLists}};
    auto& hidden = open(42);
    ASSERT_TRUE(spinUntil([&] { return hidden.hasProfile(); }));
    settle();
    EXPECT_EQ(hidden.favoritesPlaceholder().toString(), "Пользователь скрыл списки");
    EXPECT_EQ(favoritesReads, 0) << "hidden lists are not requested";

    favorites.canView = true;
    favorites.anime = {title(1), title(2)};
    favorites.characters = {character(1, 0)};
    served = {{43, profileOf(43)}};
    auto& s = open(43);
    ASSERT_TRUE(spinUntil([&] { return s.favoritesFull(); }));
    EXPECT_FALSE(s.favoritesPlaceholder().isValid());
    EXPECT_EQ(s.favoriteAnime().size(), 2);
    EXPECT_EQ(runTask(s.selectFavoritesTab(ProfileFavoritesActiveTab::Characters)), ProfileFavoritesActiveTab::Characters);
    EXPECT_EQ(s.favoritesTabText(), "characters");
    EXPECT_EQ(tabSaves, 0) << "another user's tab stays on this screen";
    // Removal is the owner's alone.
    EXPECT_EQ(runTask(s.removeFavoriteAnime(title(1))), std::nullopt);
    EXPECT_EQ(notices, QStringList{});
}

TEST_F(PublicProfilePageTest, TheOwnersRemovalsReReadOrReloadTheCollection) {
    signIn(42);
    favorites.canView = true;
    favorites.anime = {title(1), title(2)};
    favorites.characters = {character(1, 0), character(1, 1)};
    served = {{42, profileOf(42)}};
    auto& s = open(42);
    ASSERT_TRUE(spinUntil([&] { return s.favoritesFull(); }));
    const int reads = favoritesReads;

    stillFavorite = true;
    EXPECT_EQ(runTask(s.removeFavoriteCharacter(character(1, 0))), std::nullopt);
    EXPECT_EQ(favoritesReads, reads) << "still a favourite: no re-read, no notice";
    EXPECT_TRUE(notices.isEmpty());

    stillFavorite = false;
    favorites.anime = {title(2)};
    const auto titles = runTask(s.removeFavoriteAnime(title(1)));
    ASSERT_TRUE(titles.has_value());
    EXPECT_EQ(titles->size(), 1);
    EXPECT_EQ(notices.last(), "Аниме убрано из любимых");

    favoritesReadFails = true;
    EXPECT_EQ(runTask(s.removeFavoriteCharacter(character(1, 1))), std::nullopt);
    EXPECT_EQ(notices.last(), "Герой удалён. Обновляем коллекцию…");
    ASSERT_TRUE(spinUntil([&] { return favoritesReads >= reads + 3; })) << "the favourites load again";
}

TEST_F(PublicProfilePageTest, TheCollectionDialogCountsGuardsAndClosesOnNone) {
    ProfileFavoritesLimits limits;
    limits.animeTotal = 9;
    Completer<std::optional<QList<FavoriteCharacterEntry>>> removal;
    int removals = 0;
    Completer<ProfileFavoritesActiveTab> tabGate;
    int tabChanges = 0;
    FavoritesCollectionHandlers handlers;
    handlers.onRemoveCharacter = [&](FavoriteCharacterEntry) -> Task<std::optional<QList<FavoriteCharacterEntry>>> {
        ++removals;
        co_return co_await removal.task();
    };
    handlers.onTabChanged = [&](ProfileFavoritesActiveTab) -> Task<ProfileFavoritesActiveTab> {
        ++tabChanges;
        co_return co_await tabGate.task();
    };
    FavoritesCollectionDialogState dialog({title(1), title(2), title(3), title(4), title(5)},
                                          {character(1, 0)}, ProfileFavoritesActiveTab::Anime, limits, handlers);
    EXPECT_EQ(dialog.titleCount(), 9) << "the server counts 9";
    EXPECT_FALSE(dialog.removesTitles());
    EXPECT_TRUE(dialog.removesCharacters());

    Task<void> first = dialog.removeCharacterFlow(character(1, 0));
    runTask(dialog.removeCharacterFlow(character(1, 0)));  // pressed again while it runs
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(dialog.characterBusy("k0"));

    Task<void> tab = dialog.changeTabFlow(ProfileFavoritesActiveTab::Characters);
    runTask(dialog.changeTabFlow(ProfileFavoritesActiveTab::Anime));  // ignored until the first ends
    EXPECT_EQ(tabChanges, 1);
    tabGate.completeError(MessageException("нет сети"));
    runTask(tab);
    EXPECT_EQ(dialog.tab(), ProfileFavoritesActiveTab::Anime) << "a failing handler reverts silently";

    bool closed = false;
    QObject::connect(&dialog, &FavoritesCollectionDialogState::closeRequested, [&] { closed = true; });
    removal.complete(std::nullopt);
    runTask(first);
    EXPECT_TRUE(closed) << "a declined removal closes the dialog";
}

// Two removals in flight, answered in either order: each takes its own title
// and nothing else, and a list read before the other removal ended does not
// bring that title back.
TEST_F(PublicProfilePageTest, TheCollectionDialogRemovesByEntryWhateverOrderTheAnswersCome) {
    using Titles = QList<FavoriteAnimeEntry>;
    const auto ids = [](const QList<FavoriteAnimeEntry>& list) {
        QList<qint64> out;
        for (const FavoriteAnimeEntry& e : list) out << e.postId;
        return out;
    };
    struct Case {
        const char* name;
        bool laterFirst;  // the second removal's answer comes first
    };
    for (const Case c : {Case{"in order", false}, Case{"out of order", true}}) {
        SCOPED_TRACE(c.name);
        std::map<qint64, Completer<std::optional<Titles>>> answers;
        QList<qint64> asked;
        FavoritesCollectionHandlers handlers;
        handlers.onRemoveAnime = [&](FavoriteAnimeEntry e) -> Task<std::optional<Titles>> {
            asked << e.postId;
            co_return co_await answers[e.postId].task();
        };
        FavoritesCollectionDialogState dialog({title(11), title(12), title(13), title(14)}, {},
                                              ProfileFavoritesActiveTab::Anime, {}, handlers);
        Task<void> first = dialog.removeTitleFlow(title(11));
        Task<void> second = dialog.removeTitleFlow(title(13));
        EXPECT_EQ(asked, (QList<qint64>{11, 13}));
        if (c.laterFirst) {
            // 13's list was read after both removals; 11's before 13's.
            answers[13].complete(Titles{title(12), title(14)});
            runTask(second);
            answers[11].complete(Titles{title(12), title(13), title(14)});
            runTask(first);
        } else {
            answers[11].complete(Titles{title(12), title(13), title(14)});
            runTask(first);
            EXPECT_EQ(ids(dialog.titles()), (QList<qint64>{12, 13, 14}));
            answers[13].complete(Titles{title(12), title(14)});
            runTask(second);
        }
        EXPECT_FALSE(dialog.titleBusy(11) || dialog.titleBusy(13));
        EXPECT_EQ(ids(dialog.titles()), (QList<qint64>{12, 14}));
    }
}

TEST_F(PublicProfilePageTest, TheCollectionDialogRemovesNothingOnceClosed) {
    std::optional<Completer<std::optional<QList<FavoriteCharacterEntry>>>> answer;
    QStringList asked;
    FavoritesCollectionHandlers handlers;
    handlers.onRemoveCharacter = [&](FavoriteCharacterEntry e) -> Task<std::optional<QList<FavoriteCharacterEntry>>> {
        asked << e.identityKey();
        answer.emplace();
        co_return co_await answer->task();
    };
    FavoritesCollectionDialogState dialog({}, {character(1, 0), character(1, 1), character(1, 2)},
                                          ProfileFavoritesActiveTab::Characters, {}, handlers);
    const QString second = character(1, 1).identityKey();
    EXPECT_FALSE(dialog.canRemoveCharacter(QStringLiteral("nobody")));
    EXPECT_TRUE(dialog.canRemoveCharacter(second));
    Task<void> running = dialog.removeCharacterFlow(character(1, 1));
    EXPECT_EQ(asked, QStringList{second});
    // Closed while it runs: the answer changes nothing, and a confirmation
    // answered afterwards starts nothing.
    dialog.markClosed();
    answer->complete(QList<FavoriteCharacterEntry>{character(1, 0), character(1, 2)});
    runTask(running);
    EXPECT_EQ(dialog.characters().size(), 3);
    EXPECT_FALSE(dialog.canRemoveCharacter(character(1, 0).identityKey()));
    dialog.removeCharacter(character(1, 0).identityKey());
    EXPECT_EQ(asked.size(), 1);
}

}  // namespace
}  // namespace quorvinel

// Another user's profile as a page of the root ("publicProfileScreen"), and
// the views and pages its state opens: the friendship sheet, the login
// history, the collection dialog, conversations, friends lists and titles;
// and the own profile's collection dialog and title page.

#include "profile/public/favorites_collection_dialog_state.h"
#include "profile/public/public_profile_rules.h"
#include "profile/public/public_profile_section_rules.h"
#include "profile/public/public_profile_state.h"

#include "core/catalog/anime_lookup.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/conversation_utils.h"
#include "core/profile/login_history.h"
#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/ui/form_factor_context.h"
#include "messages/hub/messages_hub_hooks.h"
#include "profile/own/profile_popups.h"
#include "profile/own/user_profile_screen_state.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"

#include <QPointer>

namespace quorvinel {
namespace {

const QUrl kScreen(QStringLiteral("qrc:/Quorvinel/Profile/Public/PublicProfileScreen.qml"));
const QUrl kFriendshipSheet(QStringLiteral("qrc:/Quorvinel/Profile/Public/FriendshipActionsSheet.qml"));
const QUrl kCollectionDialog(QStringLiteral("qrc:/Quorvinel/Profile/Public/FavoritesCollectionDialog.qml"));
const QUrl kCompatibilitySheet(QStringLiteral("qrc:/Quorvinel/Profile/Public/ListCompatibilitySheet.qml"));

QQuickItem* navigator() { return RootViewRules::instance().navigator(); }

Task<void> pushPage(QString name, QString title, QVariantMap properties) {
    co_await pushRootPage(navigator(), std::move(name), std::move(title), std::move(properties));
}

Task<void> openTitlePage(AnimeDetails title) {
    TitleRouteArgs args;
    args.anime = std::move(title);
    co_await pushAnimeTitleRoute(std::move(args), navigator());
}

}  // namespace

Task<std::optional<QString>> showFriendshipActionsSheet(QQuickItem* view, FriendshipState state, MemberAvatar face) {
    const std::optional<QString> status = state.status;
    QVariantMap properties{
        {QStringLiteral("name"), face.name},
        {QStringLiteral("avatar"), face.photoUrl},
        {QStringLiteral("decoration"), face.decorationPath},
        {QStringLiteral("frame"), face.framePath},
        {QStringLiteral("stateLabel"), translateText(friendshipStateLabel(status))},
        {QStringLiteral("stateIcon"), friendshipStateIcon(status)},
        {QStringLiteral("entries"), friendshipSheetEntries(state)},
    };
    const std::optional<QVariant> chosen =
        co_await showProfilePopup(view, kFriendshipSheet, std::move(properties), QStringLiteral("chosen"));
    if (!chosen || chosen->toString().isEmpty()) co_return std::nullopt;
    co_return chosen->toString();
}

namespace {

Task<void> showLoginHistory(QQuickItem* view, QString name, QList<LoginHistoryEntry> entries) {
    QVariantList rows;
    for (const LoginHistoryEntry& entry : entries) {
        rows << QVariantMap{{QStringLiteral("title"), translateText(entry.title(name))},
                            {QStringLiteral("date"), formatLoginChangeTime(Json(entry.changedAt))}};
    }
    co_await showProfilePopup(view, loginHistorySheetUrl(),
                              {{QStringLiteral("shownName"), name}, {QStringLiteral("rows"), rows}}, QString());
}

}  // namespace

Task<void> showFavoritesCollectionDialog(QQuickItem* view, QList<FavoriteAnimeEntry> titles,
                                         QList<FavoriteCharacterEntry> characters, ProfileFavoritesActiveTab tab,
                                         ProfileFavoritesLimits limits, FavoritesCollectionHandlers handlers) {
    auto* collection = new FavoritesCollectionDialogState(std::move(titles), std::move(characters), tab, limits,
                                                          std::move(handlers), FormFactorContext::of(view).isTv());
    const QPointer<FavoritesCollectionDialogState> alive(collection);
    co_await showProfilePopup(view, kCollectionDialog,
                              {{QStringLiteral("collection"), QVariant::fromValue(collection)}}, QString(), collection);
    if (alive) alive->markClosed();
}

namespace {

// The collection's removals through the owner's own, while it lives.
template <class Owner>
void addRemovals(FavoritesCollectionHandlers& handlers, QPointer<Owner> owner) {
    handlers.onRemoveAnime = [owner](FavoriteAnimeEntry entry) -> Task<std::optional<QList<FavoriteAnimeEntry>>> {
        if (!owner) co_return std::nullopt;
        co_return co_await owner->removeFavoriteAnime(entry);
    };
    handlers.onRemoveCharacter =
        [owner](FavoriteCharacterEntry entry) -> Task<std::optional<QList<FavoriteCharacterEntry>>> {
        if (!owner) co_return std::nullopt;
        co_return co_await owner->removeFavoriteCharacter(entry);
    };
}

Task<void> showCollection(QQuickItem* view, PublicProfileState* state, bool removable) {
    const QPointer<PublicProfileState> owner(state);
    FavoritesCollectionHandlers handlers;
    handlers.onTabChanged = [owner](ProfileFavoritesActiveTab tab) -> Task<ProfileFavoritesActiveTab> {
        if (!owner) co_return tab;
        co_return co_await owner->selectFavoritesTab(tab);
    };
    handlers.onOpenAnime = [owner](FavoriteAnimeEntry entry) {
        if (owner) owner->openFavoriteAnime(entry.postId);
    };
    handlers.onOpenCharacter = [owner](FavoriteCharacterEntry entry) {
        if (owner) owner->openFavoriteAnime(entry.postId);
    };
    if (removable) addRemovals(handlers, owner);
    co_await showFavoritesCollectionDialog(view, state->favoriteAnimeEntries(), state->favoriteCharacterEntries(),
                                  state->favoritesTab(), state->favoritesLimitsValue(), std::move(handlers));
}

// The own profile's collection: its tab switch, openings and removals.
Task<void> showOwnCollection(QQuickItem* view, UserProfileScreenState* state, bool removable) {
    const QPointer<UserProfileScreenState> owner(state);
    FavoritesCollectionHandlers handlers;
    handlers.onTabChanged = [owner](ProfileFavoritesActiveTab tab) -> Task<ProfileFavoritesActiveTab> {
        if (!owner) co_return tab;
        co_return co_await owner->switchFavoritesTab(tab);
    };
    handlers.onOpenAnime = [owner](FavoriteAnimeEntry entry) {
        if (owner) launch([owner, entry]() -> Task<void> {
            if (owner) co_await owner->openFavoriteAnime(entry);
        });
    };
    handlers.onOpenCharacter = [owner](FavoriteCharacterEntry entry) {
        if (owner) launch([owner, entry]() -> Task<void> {
            if (owner) co_await owner->openFavoriteCharacter(entry);
        });
    };
    if (removable) addRemovals(handlers, owner);
    co_await showFavoritesCollectionDialog(view, state->favoriteTitleEntries(), state->favoriteCharacterEntries(),
                                  state->favoritesTabValue(), state->favoritesLimits(), std::move(handlers));
}

const StartRoutineRegistration publicProfileRoutine{
    {QStringLiteral("PublicProfileScreen.page"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("publicProfileScreen"), kScreen);
         PublicProfileHooks& hooks = publicProfileHooks();
         if (!hooks.askFriendAction) hooks.askFriendAction = showFriendshipActionsSheet;
         if (!hooks.showLoginHistory) hooks.showLoginHistory = showLoginHistory;
         if (!hooks.showFavoritesCollection) hooks.showFavoritesCollection = showCollection;
         if (!hooks.showCompatibility) {
             hooks.showCompatibility = [](QQuickItem* view, QString name, ListCompatibility compatibility) -> Task<void> {
                 co_await showProfilePopup(
                     view, kCompatibilitySheet,
                     {{QStringLiteral("name"), name},
                      {QStringLiteral("compatibility"), compatibility.toVariantMap(kCompatibilityPreviewLimit)}},
                     QString());
             };
         }
         if (!hooks.openAchievementsTop) {
             hooks.openAchievementsTop = [](QQuickItem*, qint64 userId) {
                 launch([userId]() -> Task<void> {
                     co_await pushPage(QStringLiteral("achievementsTopScreen"), QString(),
                                       {{QStringLiteral("userId"), userId}});
                 });
             };
         }
         if (!hooks.openConversation) {
             hooks.openConversation = [](QQuickItem*, UserProfile profile, QString avatar) {
                 PmDialogPageArgs page;
                 page.peerId = profile.id;
                 page.peerName = profile.name;
                 page.peerAvatarUrl = avatar;
                 if (profile.groupId > 0) page.peerGroupId = profile.groupId;
                 launch([page] { return pushPmDialogPage(page); });
             };
         }
         if (!hooks.openPublicProfile) {
             hooks.openPublicProfile = [](QQuickItem*, qint64 userId) {
                 launch([userId] { return pushPublicProfilePage(userId, false); });
             };
         }
         if (!hooks.inviteToGroupChat) {
             hooks.inviteToGroupChat = [](QQuickItem* view, UserProfile user) {
                 const auto show = messagesHubSheets().showInviteToGroupChatSheet;
                 if (!show) return;
                 launch([show, view = QPointer<QQuickItem>(view), user]() -> Task<void> { co_await show(view, user); });
             };
         }
         if (!hooks.openFriendUsers) {
             hooks.openFriendUsers = [](QQuickItem*, QString mode, qint64 userId, QString title) -> Task<void> {
                 co_await pushPage(QStringLiteral("friendUsersScreen"), title,
                                   {{QStringLiteral("mode"), mode}, {QStringLiteral("userId"), userId},
                                    {QStringLiteral("title"), title}});
             };
         }
         if (!hooks.openUserPosts) {
             hooks.openUserPosts = [](QQuickItem*, qint64 authorUserId, QString title) -> Task<void> {
                 co_await pushPage(QStringLiteral("userPostsFeedScreen"), title,
                                   {{QStringLiteral("authorUserId"), authorUserId}, {QStringLiteral("title"), title}});
             };
         }
         if (!hooks.openTitle) {
             hooks.openTitle = [](QQuickItem*, AnimeDetails title) { launch([title] { return openTitlePage(title); }); };
         }
         UserProfileScreenHooks& own = userProfileScreenHooks();
         if (!own.openFavoritesCollection) own.openFavoritesCollection = showOwnCollection;
         if (!own.openTitle) {
             own.openTitle = [](QQuickItem*, AnimeDetails title) { launch([title] { return openTitlePage(title); }); };
         }
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel

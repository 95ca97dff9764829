// What another user's profile page reads of its state, the page's actions
// that start there, and the favourites actions (tab, collection, removals).

#include "profile/public/public_profile_rules.h"
#include "profile/public/public_profile_section_rules.h"
#include "profile/public/public_profile_state.h"

#include "core/catalog/anime_lookup.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_media_paths.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/conversation_utils.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorvinel {
namespace {

std::optional<QString> meaningful(const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    const QString text = key->trimmed();
    if (text.isEmpty() || text == u"none" || text == u"null") return std::nullopt;
    return text;
}

QString avatarOf(const UserProfile& user) {
    return webImageAddress(siteUrlWithAvatarCacheBust(user.avatarUrl).value_or(user.avatarUrl.value_or(QString())));
}

QString decorationOf(const UserProfile& user) { return memberAvatarOf(user).decorationPath; }

QString frameOf(const UserProfile& user) { return memberAvatarOf(user).framePath; }

qint64 viewerGroupId() {
    const auto& current = UserSession::instance().current();
    return current ? current->groupId.value_or(0) : 0;
}

}  // namespace

QVariant PublicProfileState::profileValue() const {
    return profile_ ? QVariant::fromValue(*profile_) : QVariant();
}

bool PublicProfileState::isSignedIn() const { return UserSession::instance().currentUserId() > 0; }

bool PublicProfileState::hiddenFromViewer() const {
    return profile_ && isProfileHiddenFromViewer(*profile_, UserSession::instance().currentUserId(), viewerGroupId());
}

QVariant PublicProfileState::friendStatus() const {
    return friendState_ ? QVariant(friendState_->status) : QVariant();
}

QVariantList PublicProfileState::mutualFriendsList() const {
    QVariantList out;
    if (!mutualFriends_) return out;
    for (const FriendEntry& entry : mutualFriends_->items) {
        out << QVariantMap{{QStringLiteral("id"), entry.user.id},
                           {QStringLiteral("name"), entry.user.name},
                           {QStringLiteral("avatar"), avatarOf(entry.user)},
                           {QStringLiteral("decoration"), decorationOf(entry.user)},
                           {QStringLiteral("frame"), frameOf(entry.user)}};
    }
    return out;
}

int PublicProfileState::mutualTotal() const { return mutualFriends_ ? int(mutualFriends_->total) : 0; }

QVariantList PublicProfileState::commentsList() const {
    QVariantList out;
    for (qsizetype i = 0; i < comments_.size(); ++i) {
        const Json& comment = comments_[i];
        const QString text = readCommentText(comment);
        out << QVariantMap{{QStringLiteral("date"), commentDateLabel(comment)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("long"), isLongProfileCommentText(text)},
                           {QStringLiteral("expanded"), expandedComments_.contains(int(i))},
                           {QStringLiteral("hasPost"), readCommentPostId(comment).has_value()}};
    }
    return out;
}

QString PublicProfileState::commentTitleText(int index) const {
    if (index < 0 || index >= comments_.size()) return {};
    const std::optional<qint64> post = readCommentPostId(comments_[index]);
    if (!post) return translateText(QStringLiteral("Аниме"));
    if (titleNames_.contains(*post)) return titleNames_.value(*post);
    if (titleLookups_.contains(*post)) return translateText(QStringLiteral("Загрузка..."));
    return translateTextWith(QStringLiteral("Аниме #{id}"), {{QStringLiteral("id"), QString::number(*post)}});
}

void PublicProfileState::setListStatisticsError(const QString& text) {
    if (listStatisticsError_ == text) return;
    listStatisticsError_ = text;
    rebuild();
}

QVariant PublicProfileState::favoritesPlaceholder() const {
    if (!profile_) return {};
    const auto text = favoritesPlaceholderText(ownsShownProfile(), profile_->showLists, favorites_);
    return text ? QVariant(translateText(*text)) : QVariant();
}

QList<FavoriteAnimeEntry> PublicProfileState::favoriteAnimeEntries() const {
    return favorites_ ? favorites_->anime : favoriteAnimeFromPinned(pinnedFavorites_);
}

QList<FavoriteCharacterEntry> PublicProfileState::favoriteCharacterEntries() const {
    return favorites_ ? favorites_->characters : QList<FavoriteCharacterEntry>();
}

QVariantList PublicProfileState::favoriteAnime() const {
    QVariantList out;
    for (const FavoriteAnimeEntry& entry : favoriteAnimeEntries()) {
        out << QVariantMap{{QStringLiteral("postId"), entry.postId},
                           {QStringLiteral("title"), entry.title},
                           {QStringLiteral("poster"), webImageAddress(entry.posterUrl)},
                           {QStringLiteral("position"), entry.position}};
    }
    return out;
}

QVariantList PublicProfileState::favoriteCharacters() const {
    QVariantList out;
    for (const FavoriteCharacterEntry& entry : favoriteCharacterEntries()) {
        out << QVariantMap{{QStringLiteral("key"), entry.identityKey()},
                           {QStringLiteral("postId"), entry.postId},
                           {QStringLiteral("name"), entry.characterName},
                           {QStringLiteral("image"), webImageAddress(entry.characterImage)},
                           {QStringLiteral("animeTitle"), entry.animeTitle}};
    }
    return out;
}

ProfileFavoritesLimits PublicProfileState::favoritesLimitsValue() const {
    return favorites_ ? favorites_->limits : ProfileFavoritesLimits{};
}

QVariantMap PublicProfileState::favoritesLimits() const {
    const ProfileFavoritesLimits limits = favoritesLimitsValue();
    return {{QStringLiteral("animeLimit"), limits.animeLimit},
            {QStringLiteral("characterLimit"), limits.characterLimit},
            {QStringLiteral("animeTotal"), limits.animeTotal},
            {QStringLiteral("characterTotal"), limits.characterTotal}};
}

QString PublicProfileState::backgroundPath(bool dark) const {
    if (!profile_ || !decorationsAllowed(*profile_)) return {};
    const auto key = meaningful(profile_->backgroundKey);
    if (!key) return {};
    return resolveProfileBackgroundPath(*key, dark ? DecorBrightness::Dark : DecorBrightness::Light).value_or(QString());
}

QString PublicProfileState::headerPath() const {
    if (!profile_ || !decorationsAllowed(*profile_)) return {};
    const auto key = meaningful(profile_->headerKey);
    return key ? resolveProfileHeaderPath(*key).value_or(QString()) : QString();
}

QString PublicProfileState::avatarAddress() const { return profile_ ? avatarOf(*profile_) : QString(); }
QString PublicProfileState::avatarDecorationPath() const { return profile_ ? decorationOf(*profile_) : QString(); }
QString PublicProfileState::framePath() const { return profile_ ? frameOf(*profile_) : QString(); }

bool PublicProfileState::hasBackdrop() const { return view_ && hasAppBackdrop(view_); }

bool PublicProfileState::backdropShows(const QString& path) const {
    if (!view_ || path.isEmpty()) return false;
    const AppBackdropScope* scope = findAppBackdropScope(view_);
    return scope && scope->active() && scope->picture() == path;
}

bool PublicProfileState::cardsUnderBackdrop() const {
    if (hasBackdrop()) return true;
    return profile_ && decorationsAllowed(*profile_) && meaningful(profile_->backgroundKey).has_value();
}

bool PublicProfileState::onlineNow() const { return profile_ && isOnlineNow(*profile_); }

QString PublicProfileState::hiddenReason() const {
    return profile_ ? translateText(hiddenProfileReasonText(*profile_)) : QString();
}

bool PublicProfileState::aboutShown() const { return profile_ && hasAboutContent(*profile_); }

bool PublicProfileState::friendsCardShown() const {
    return hasFriendsCard(isSignedIn(), ownsShownProfile(), friendStateLoading_, friendState_.has_value(),
                          mutualFriends_ ? mutualFriends_->items.size() : 0);
}

QString PublicProfileState::chronicleEmail() const {
    return profile_ ? quorvinel::chronicleEmail(*profile_, ownsShownProfile()) : QString();
}

QVariant PublicProfileState::lastActivity() const {
    if (!profile_) return {};
    std::optional<QDateTime> newest;
    if (!comments_.isEmpty())
        newest = parseCommentDate(readCommentDateText(comments_.first()));
    const auto time = lastActivityTime(profile_->lastSeenAt, newest);
    return time ? QVariant(*time) : QVariant();
}

void PublicProfileState::openLoginHistory() {
    const QString name = profile_ ? profile_->name : QString();
    const qint64 id = profile_ ? profile_->id : 0;
    launch([self = QPointer<PublicProfileState>(this), name, id]() -> Task<void> {
        if (self) co_await self->showLoginHistory(name, id);
    });
}

void PublicProfileState::inviteToGroupChat() {
    if (profile_ && hooks_.inviteToGroupChat) hooks_.inviteToGroupChat(view_, *profile_);
}

void PublicProfileState::openFriendProfile(qint64 userId) {
    if (userId > 0 && hooks_.openPublicProfile) hooks_.openPublicProfile(view_, userId);
}

void PublicProfileState::loadMoreComments() {
    launch([self = QPointer<PublicProfileState>(this)]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->loadComments(false);
        } catch (...) {
            // The list keeps what it had; the button may try again.
        }
    });
}

void PublicProfileState::openComment(int index) {
    if (index < 0 || index >= comments_.size()) return;
    if (const auto post = readCommentPostId(comments_[index])) openFavoriteAnime(*post);
}

void PublicProfileState::openFavoriteAnime(qint64 postId) {
    if (postId < 1) return;
    launch([self = QPointer<PublicProfileState>(this), postId]() -> Task<void> {
        if (self) co_await self->openCommentedTitle(postId);
    });
}

Task<void> PublicProfileState::openCommentedTitle(qint64 postId) {
    const QPointer<PublicProfileState> self(this);
    const auto fetch = hooks_.fetchTitle ? hooks_.fetchTitle : std::function(fetchAnimeById);
    std::optional<AnimeDetails> title;
    try {
        title = co_await fetch(postId);
    } catch (...) {
        co_return;
    }
    // The screen may have closed while the title loaded.
    if (!self || !title || !self->hooks_.openTitle) co_return;
    self->hooks_.openTitle(self->view_, *title);
}

void PublicProfileState::switchFavoritesTab(const QString& tab) {
    const ProfileFavoritesActiveTab chosen = parseProfileFavoritesActiveTab(Json(tab.toStdString()));
    launch([self = QPointer<PublicProfileState>(this), chosen]() -> Task<void> {
        if (self) co_await self->selectFavoritesTab(chosen);
    });
}

Task<ProfileFavoritesActiveTab> PublicProfileState::selectFavoritesTab(ProfileFavoritesActiveTab tab) {
    const QPointer<PublicProfileState> self(this);
    if (!favorites_ || tab == favoritesTab_ || favoritesTabBusy_) co_return favoritesTab();
    const ProfileFavoritesActiveTab previous = favoritesTab_;
    favoritesTab_ = tab;
    rebuild();
    // Another user's tab is this screen's own choice: nothing to save.
    if (!ownsShownProfile()) co_return tab;
    const auto current = currentCheck(generation_, userId_);
    favoritesTabBusy_ = true;
    rebuild();
    std::exception_ptr failure;
    ProfileFavoritesActiveTab saved = tab;
    try {
        const auto save = hooks_.saveFavoritesTab;
        Task<ProfileFavoritesActiveTab> saving =
            save ? save(tab, userId_) : ProfileApi::setProfileFavoritesActiveTab(tab, userId_);
        saved = co_await saving;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return saved;
    self->favoritesTab_ = failure ? previous : saved;
    self->favoritesTabBusy_ = false;
    self->rebuild();
    if (failure) self->showNotice(stripExceptionPrefix(failure));
    co_return self->favoritesTab_;
}

Task<void> PublicProfileState::openFavoritesCollectionFlow() {
    if (!profile_ || !hooks_.showFavoritesCollection) co_return;
    const bool removable = ownsShownProfile() && favorites_.has_value();
    const auto show = hooks_.showFavoritesCollection;
    co_await show(view_, this, removable);
}

Task<std::optional<QList<FavoriteCharacterEntry>>> PublicProfileState::removeFavoriteCharacter(FavoriteCharacterEntry entry) {
    const QPointer<PublicProfileState> self(this);
    const qint64 me = UserSession::instance().currentUserId();
    if (me <= 0 || me != userId_ || entry.postId <= 0 || entry.characterIndex < 0) co_return std::nullopt;
    const auto current = currentCheck(generation_, userId_);
    bool confirmed = false;
    std::exception_ptr failure;
    std::optional<ProfileFavorites> reread;
    try {
        const auto unfavorite = hooks_.unfavoriteCharacter;
        Task<FavoriteCharacterToggleResult> toggling =
            unfavorite ? unfavorite(entry, me)
                       : ProfileApi::toggleFavoriteCharacter(entry.characterId, entry.characterImage, entry.characterIndex,
                                                             entry.characterKey, entry.characterName, false,
                                                             entry.postId, me);
        const FavoriteCharacterToggleResult result = co_await toggling;
        if (result.favorite) co_return std::nullopt;
        if (!self) co_return std::nullopt;
        confirmed = true;
        const auto getFavorites = self->hooks_.getFavorites;
        Task<ProfileFavorites> reading = getFavorites ? getFavorites(me) : ProfileApi::getUserProfileFavorites(me);
        reread = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return std::nullopt;
    if (!self->applyFavoriteRemoval(me, confirmed, failure, reread, QStringLiteral("Герой удалён. Обновляем коллекцию…"),
                                    QStringLiteral("Герой убран из любимых"))) {
        co_return std::nullopt;
    }
    co_return reread->characters;
}

Task<std::optional<QList<FavoriteAnimeEntry>>> PublicProfileState::removeFavoriteAnime(FavoriteAnimeEntry entry) {
    const QPointer<PublicProfileState> self(this);
    const qint64 me = UserSession::instance().currentUserId();
    if (me <= 0 || me != userId_ || entry.postId <= 0) co_return std::nullopt;
    const auto current = currentCheck(generation_, userId_);
    bool confirmed = false;
    std::exception_ptr failure;
    std::optional<ProfileFavorites> reread;
    try {
        const auto unpin = hooks_.unpinAnime;
        Task<bool> unpinning = unpin ? unpin(entry.postId, me) : setPinnedFavorite(false, entry.postId, me);
        const bool stillPinned = co_await unpinning;
        if (stillPinned) co_return std::nullopt;
        if (!self) co_return std::nullopt;
        confirmed = true;
        const auto getFavorites = self->hooks_.getFavorites;
        Task<ProfileFavorites> reading = getFavorites ? getFavorites(me) : ProfileApi::getUserProfileFavorites(me);
        reread = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return std::nullopt;
    if (!self->applyFavoriteRemoval(me, confirmed, failure, reread, QStringLiteral("Аниме удалено. Обновляем коллекцию…"),
                                    QStringLiteral("Аниме убрано из любимых"))) {
        co_return std::nullopt;
    }
    co_return reread->anime;
}

bool PublicProfileState::applyFavoriteRemoval(qint64 me, bool confirmed, std::exception_ptr failure,
                                              const std::optional<ProfileFavorites>& reread,
                                              const QString& reloadingText, const QString& doneText) {
    if (failure || !reread) {
        if (confirmed) {
            showNotice(reloadingText);
            launch([self = QPointer<PublicProfileState>(this), me, gen = generation_]() -> Task<void> {
                if (self) co_await self->loadFavorites(me, gen);
            });
        } else if (failure) {
            showNotice(stripExceptionPrefix(failure));
        }
        return false;
    }
    favorites_ = reread;
    favoritesTab_ = reread->activeTab;
    favoritesUnavailable_ = false;
    rebuild();
    showNotice(doneText);
    return true;
}

}  // namespace quorvinel

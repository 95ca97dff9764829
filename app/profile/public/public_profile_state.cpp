#include "profile/public/public_profile_state.h"

#include "profile/public/public_profile_section_rules.h"

#include "core/apiclient/api_client.h"
#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/catalog/anime_lookup.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/prefs/preferences_store.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/profile/user_profile_fetch.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/values/json_value_readers.h"

#include <QLoggingCategory>

#include <algorithm>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcPublicProfile, "quorvinel.profile.public")

// A coroutine of plain parameters, so the cache may run it after the
// closure that started it is gone.
Task<UserProfile> fetchProfileFor(QPointer<PublicProfileState> self, qint64 userId, QString context) {
    if (!self) throw StateException(QStringLiteral("profile screen closed"));
    co_return co_await self->fetchProfile(userId, std::move(context));
}

qint64 viewerGroup() {
    const auto& current = UserSession::instance().current();
    return current ? current->groupId.value_or(0) : 0;
}

}  // namespace

Task<QList<PinnedFavoriteEntry>> fillPinnedPosters(QList<PinnedFavoriteEntry> entries,
                                                   std::function<Task<QString>(qint64 postId)> poster) {
    if (std::none_of(entries.begin(), entries.end(), [](const PinnedFavoriteEntry& e) { return e.needsPoster(); }))
        co_return entries;
    if (!poster) {
        poster = [](qint64 postId) -> Task<QString> {
            const auto title = co_await fetchAnimeById(postId);
            co_return title && title->poster() ? title->poster()->trimmed() : QString();
        };
    }
    std::vector<Task<QString>> lookups;
    for (const PinnedFavoriteEntry& entry : entries) {
        if (!entry.needsPoster()) {
            lookups.push_back(Task<QString>::fromValue(QString()));
            continue;
        }
        lookups.push_back(KeyedRequestCache::fetch<QString>(
            KeyedRequestCache::keyFor(QStringLiteral("anime_poster"), entry.postId),
            [poster, id = entry.postId] { return poster(id); }, false, std::chrono::hours(24 * 30)));
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        try {
            const QString url = co_await lookups[size_t(i)];
            if (!url.isEmpty()) entries[i] = entries[i].withPoster(url);
        } catch (...) {
            // The entry stays as it was.
        }
    }
    co_return entries;
}

int compatibilityPercent(const Json& compatibility) {
    const Json& value = firstNonNullValue(compatibility, {"percent", "compatibility_percent"});
    const double percent = value.is_number() ? value.get<double>() : jsonTextForm(value).toDouble();
    return int(std::clamp(std::isfinite(percent) ? std::round(percent) : 0.0, 0.0, 100.0));
}

Task<ListCompatibility> compareUserListCompatibility(qint64 targetUserId) {
    if (targetUserId < 1) co_return ListCompatibility{};
    UserSession& session = UserSession::instance();
    const qint64 userId = session.currentUserId();
    if (userId <= 0) throw MessageException(QStringLiteral("Войдите в аккаунт, чтобы сравнивать списки"));
    const QString hash = co_await session.requireUserHash(userId);
    Json request = Json::object();
    request["method"] = "compareUserListCompatibility";
    request["user_id"] = std::to_string(userId);
    request["user_hash"] = hash.toStdString();
    request["target_user_id"] = std::to_string(targetUserId);
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (readJsonString(jsonValueAt(reply, "status")) != QLatin1String("success")) {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(message.isEmpty() ? QStringLiteral("Не удалось сравнить списки") : message);
    }
    const Json& result = reply.contains("result") ? jsonValueAt(reply, "result") : jsonValueAt(reply, "message");
    co_return result.is_object() ? ListCompatibility::fromJson(result) : ListCompatibility{};
}

PublicProfileHooks& publicProfileHooks() {
    static PublicProfileHooks hooks;
    return hooks;
}

PublicProfileState::PublicProfileState(QObject* parent) : QObject(parent), hooks_(publicProfileHooks()) {}

PublicProfileState::~PublicProfileState() { refreshTimer_.stop(); }

void PublicProfileState::setUserId(qint64 userId) { openProfile(userId, fromConversations_); }
void PublicProfileState::setFromConversations(bool fromConversations) { openProfile(userId_, fromConversations); }

void PublicProfileState::openProfile(qint64 userId, bool fromConversations) {
    if (userId == userId_ && fromConversations == fromConversations_) return;
    userId_ = userId;
    fromConversations_ = fromConversations;
    emit targetChanged();
    if (started_) retarget();
}

void PublicProfileState::setCovered(bool covered) {
    if (covered_ == covered) return;
    covered_ = covered;
    emit changed();
}

void PublicProfileState::start() {
    if (started_) return;
    started_ = true;
    retarget();
}

void PublicProfileState::retarget() {
    resetForProfile();
    const quint64 generation = generation_;
    const qint64 userId = userId_;
    const QPointer<PublicProfileState> self(this);
    if (!ProfileDecorCatalog::isFresh()) {
        const auto refresh = hooks_.refreshDecorCatalog;
        launch([self, generation, userId, refresh]() -> Task<void> {
            Task<void> refreshing = refresh ? refresh() : ProfileDecorCatalog::refresh(false);
            co_await refreshing;
            if (self && self->isCurrentLoad(generation, userId)) self->rebuild();
        });
    }
    startRefreshTimer();
    launch([self]() -> Task<void> {
        if (self) co_await self->reloadProfile();
    });
}

QString PublicProfileState::profileCacheKey() const {
    return publicProfileCacheKey(userId_, fromConversations_, UserSession::instance().currentUserId());
}

QString PublicProfileState::profileContext() const {
    return fromConversations_ ? QStringLiteral("messages") : QString();
}

void PublicProfileState::resetForProfile() {
    ++generation_;
    profile_ = KeyedRequestCache::peek<UserProfile>(profileCacheKey());
    profileLoading_ = !profile_;
    headerSoundOverride_.reset();
    // headerSoundBusy_ stays: a toggle still saving ends it itself, so a
    // second toggle never races the first one's write.
    viewRecorded_ = false;
    comments_.clear();
    commentsLoading_ = false;
    commentsHasMore_ = true;
    commentsOffset_ = 0;
    commentsForm_.reset();
    commentsFailed_ = false;
    commentsTopUpDone_ = false;
    expandedComments_.clear();
    titleNames_.clear();
    titleLookups_.clear();
    const qint64 viewer = UserSession::instance().currentUserId();
    achievements_ = KeyedRequestCache::peek<UserAchievements>(
        publicSectionCacheKey(QStringLiteral("achievements"), userId_, viewer, QStringLiteral("public")));
    achievementsLoading_ = false;
    stats_ = KeyedRequestCache::peek<ProfileStats>(publicSectionCacheKey(QStringLiteral("stats"), userId_, viewer));
    statsLoading_ = false;
    desktopTab_ = QStringLiteral("activity");
    desktopProfileScroll_ = 0;
    desktopFriendsScroll_ = 0;
    emit desktopScrollsReset();
    friendStateLoading_ = false;
    friendActionBusy_ = false;
    friendState_.reset();
    mutualFriends_.reset();
    favorites_.reset();
    favoritesUnavailable_ = false;
    pinnedFavorites_ = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(
                           publicSectionCacheKey(QStringLiteral("pinned"), userId_, UserSession::instance().currentUserId()))
                           .value_or(QList<PinnedFavoriteEntry>());
    pinnedLoading_ = false;
    favoritesTab_ = ProfileFavoritesActiveTab::Anime;
    favoritesTabBusy_ = false;
    listStatisticsError_.clear();
    listAnalytics_ = KeyedRequestCache::peek<ListStatistics>(
        publicSectionCacheKey(QStringLiteral("list_analytics"), userId_, UserSession::instance().currentUserId()));
    listAnalyticsLoading_ = false;
    compatibilityBusy_ = false;
    compatibilityLoading_ = false;
    compatibility_.reset();
    rebuild();
}

bool PublicProfileState::isCurrentLoad(quint64 generation, qint64 userId) const {
    return started_ && generation == generation_ && userId == userId_;
}

std::function<bool()> PublicProfileState::currentCheck(quint64 generation, qint64 userId) const {
    const QPointer<const PublicProfileState> self(this);
    return [self, generation, userId] { return self && self->isCurrentLoad(generation, userId); };
}

void PublicProfileState::rebuild() {
    ++buildGeneration_;
    emit changed();
}

void PublicProfileState::showNotice(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    if (hooks_.notice) hooks_.notice(view_, text);
    else showTextToast(view_, text);
}

bool PublicProfileState::ownsShownProfile() const {
    const qint64 viewer = UserSession::instance().currentUserId();
    return viewer > 0 && viewer == userId_;
}

Task<UserProfile> PublicProfileState::fetchProfile(qint64 userId, QString context) {
    if (hooks_.fetchProfile) return hooks_.fetchProfile(userId, std::move(context));
    return fetchUserProfileById(userId, std::move(context));
}

Task<void> PublicProfileState::reloadProfile() {
    const QPointer<PublicProfileState> self(this);
    const qint64 userId = userId_;
    const quint64 generation = generation_;
    const QString context = profileContext();
    const auto current = currentCheck(generation, userId);
    std::optional<UserProfile> loaded;
    try {
        const auto fetch = [self, userId, context]() { return fetchProfileFor(self, userId, context); };
        loaded = co_await KeyedRequestCache::fetch<UserProfile>(profileCacheKey(), fetch);
    } catch (...) {
        qCWarning(lcPublicProfile).noquote() << "profile load failed:" << stripExceptionPrefix(std::current_exception());
    }
    if (!current()) co_return;
    if (!loaded) {
        self->profileLoading_ = false;
        self->rebuild();
        co_return;
    }
    const UserProfile profile = *loaded;
    const qint64 viewer = UserSession::instance().currentUserId();
    const bool own = viewer > 0 && viewer == profile.id;
    std::optional<bool> override;
    if (!own) override = !(co_await self->readHeaderSoundPreference(profile.id));
    if (!current()) co_return;
    self->profile_ = profile;
    self->headerSoundOverride_ = override;
    self->profileLoading_ = false;
    self->rebuild();
    if (isProfileHiddenFromViewer(profile, viewer, viewerGroup())) co_return;
    try {
        co_await self->loadProfileSections(profile, profileListsIncluded(profile, viewer), generation);
    } catch (...) {
        // Each section keeps what it showed.
    }
}

Task<void> PublicProfileState::loadProfileSections(UserProfile profile, bool includeLists, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    // A reply for another id shows, but loads nothing of that user.
    const qint64 userId = profile.id;
    if (!isCurrentLoad(generation, userId)) co_return;
    std::vector<Task<void>> loads;
    loads.push_back(recordProfileView(userId));
    loads.push_back(loadComments(true, generation));
    loads.push_back(loadAchievements(userId, generation));
    loads.push_back(loadStats(userId, generation));
    if (includeLists) {
        loads.push_back(loadFavorites(userId, generation));
        loads.push_back(loadListAnalytics(userId, generation));
    }
    loads.push_back(loadFriendState(userId, generation));
    for (Task<void>& load : loads) {
        try {
            co_await load;
        } catch (...) {
            // Failures of one section never stop the others.
        }
    }
    (void)self;
}

Task<void> PublicProfileState::recordProfileView(qint64 userId) {
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewRecorded_ || viewer <= 0 || userId <= 0) co_return;
    viewRecorded_ = true;
    if (userId == viewer) co_return;
    const auto record = hooks_.addProfileView;
    if (record) co_await record(userId, viewer);
    else co_await addProfileView(userId, viewer);
}

Task<void> PublicProfileState::loadFavorites(qint64 userId, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation, userId_);
    if (userId <= 0 || !current()) co_return;
    const QString pinnedKey =
        publicSectionCacheKey(QStringLiteral("pinned"), userId, UserSession::instance().currentUserId());
    if (const auto cached = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(pinnedKey)) {
        if (*cached != pinnedFavorites_) pinnedFavorites_ = *cached;
    } else {
        pinnedLoading_ = true;
    }
    rebuild();
    const auto getFavorites = hooks_.getFavorites;
    const auto getPinned = hooks_.getPinned;
    const auto titlePoster = hooks_.titlePoster;
    std::exception_ptr failure;
    try {
        Task<ProfileFavorites> loading = getFavorites ? getFavorites(userId) : ProfileApi::getUserProfileFavorites(userId);
        const ProfileFavorites favorites = co_await loading;
        if (current()) {
            self->favorites_ = favorites;
            self->favoritesTab_ = favorites.activeTab;
            self->favoritesUnavailable_ = false;
            self->rebuild();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isApiMethodUnavailableError(failure)) {
        if (current()) {
            self->favorites_.reset();
            self->favoritesTab_ = ProfileFavoritesActiveTab::Anime;
            self->favoritesUnavailable_ = true;
            self->rebuild();
        }
        try {
            std::function<Task<QList<PinnedFavoriteEntry>>()> loader = [getPinned, userId] {
                return getPinned ? getPinned(userId) : ProfileApi::getUserPinnedFavorites(15, userId);
            };
            const QList<PinnedFavoriteEntry> pinned =
                co_await KeyedRequestCache::fetch<QList<PinnedFavoriteEntry>>(pinnedKey, loader, true);
            if (current() && pinned != self->pinnedFavorites_) {
                self->pinnedFavorites_ = pinned;
                self->rebuild();
            }
            const QList<PinnedFavoriteEntry> filled = co_await fillPinnedPosters(pinned, titlePoster);
            if (current()) {
                KeyedRequestCache::store(pinnedKey, filled);
                if (filled != self->pinnedFavorites_) {
                    self->pinnedFavorites_ = filled;
                    self->rebuild();
                }
            }
        } catch (...) {
            // The cached pinned titles stay.
        }
    }
    if (current() && self->pinnedLoading_) {
        self->pinnedLoading_ = false;
        self->rebuild();
    }
}

Task<void> PublicProfileState::loadComments(bool reset, std::optional<quint64> generation) {
    const QPointer<PublicProfileState> self(this);
    const quint64 gen = generation.value_or(generation_);
    const qint64 userId = userId_;
    const auto current = currentCheck(gen, userId);
    if (!current() || commentsLoading_ || (!commentsHasMore_ && !reset)) co_return;
    commentsLoading_ = true;
    emit changed();
    if (reset) {
        // The opened cards are counted by row: a new list opens none.
        comments_.clear();
        expandedComments_.clear();
        commentsOffset_ = 0;
        commentsHasMore_ = true;
        commentsForm_.reset();
    }
    const int size = reset ? 1 : 3;
    std::exception_ptr failure;
    try {
        const auto get = hooks_.getComments;
        Task<UserCommentsPage> loading = get ? get(size, commentsOffset_, userId, commentsForm_)
                                             : getUserComments(size, commentsOffset_, userId, commentsForm_);
        const UserCommentsPage page = co_await loading;
        if (current() && page.failed) {
            // Nothing answered: the list stays as it was and may be asked again.
            if (reset) self->commentsFailed_ = true;
            self->rebuild();
        } else if (current()) {
            self->commentsFailed_ = false;
            self->comments_ << page.comments;
            self->commentsOffset_ += int(page.comments.size());
            if (page.form) self->commentsForm_ = page.form;
            if (page.comments.size() < size) self->commentsHasMore_ = false;
            for (const Json& comment : page.comments)
                if (const auto post = readCommentPostId(comment)) launch([self, id = *post]() -> Task<void> {
                        if (self) co_await self->resolveTitleName(id);
                    });
            self->rebuild();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (current()) {
        // The views follow the flag too (the pager's top-up waits for it).
        self->commentsLoading_ = false;
        self->rebuild();
    }
    if (failure) std::rethrow_exception(failure);
}

Task<void> PublicProfileState::resolveTitleName(qint64 postId) {
    const QPointer<PublicProfileState> self(this);
    if (titleNames_.contains(postId) || titleLookups_.contains(postId)) co_return;
    titleLookups_.insert(postId);
    const quint64 generation = generation_;
    std::optional<QString> name;
    try {
        if (hooks_.titleName) {
            name = co_await hooks_.titleName(postId);
        } else {
            const auto title = co_await fetchAnimeById(postId);
            if (title) name = title->title();
        }
    } catch (...) {
        name.reset();
    }
    if (name && name->trimmed().isEmpty()) name.reset();
    if (!self || self->generation_ != generation) co_return;
    self->titleLookups_.remove(postId);
    if (name) {
        self->titleNames_.insert(postId, *name);
        self->rebuild();
    }
}

Task<void> PublicProfileState::loadFriendState(qint64 userId, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation, userId_);
    if (!current()) co_return;
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer <= 0 || userId == viewer) {
        friendState_.reset();
        mutualFriends_.reset();
        co_return;
    }
    friendStateLoading_ = true;
    rebuild();
    const auto stateOf = hooks_.getFriendState;
    const auto mutualOf = hooks_.getMutualFriends;
    Task<FriendshipState> state = stateOf ? stateOf(userId, viewer) : FriendsApi::getFriendState(userId, viewer);
    Task<PagedResult<FriendEntry>> mutual = mutualOf ? mutualOf(kMutualFriendsPage, userId, viewer)
                                                     : FriendsApi::getMutualFriends(kMutualFriendsPage, userId, viewer);
    std::optional<FriendshipState> gotState;
    std::optional<PagedResult<FriendEntry>> gotMutual;
    try {
        gotState = co_await state;
    } catch (...) {
        gotState.reset();
    }
    try {
        gotMutual = co_await mutual;
    } catch (...) {
        gotMutual.reset();
    }
    if (!current()) co_return;
    // Both or neither: one without the other would show a wrong count.
    const bool both = gotState && gotMutual;
    self->friendState_ = both ? gotState : std::nullopt;
    self->mutualFriends_ = both ? gotMutual : std::nullopt;
    self->friendStateLoading_ = false;
    self->rebuild();
}

Task<void> PublicProfileState::reloadFriendState() { co_await loadFriendState(userId_, generation_); }

Task<bool> PublicProfileState::readHeaderSoundPreference(qint64 userId) {
    try {
        const auto store = co_await PreferencesStore::instance();
        co_return store->getBool(headerSoundPreferenceKey(userId)).value_or(true);
    } catch (...) {
        co_return true;
    }
}

Task<void> PublicProfileState::saveHeaderSoundPreference(bool enabled, qint64 userId) {
    const auto store = co_await PreferencesStore::instance();
    co_await store->setBool(headerSoundPreferenceKey(userId), enabled);
}

void PublicProfileState::startRefreshTimer() {
    refreshTimer_.start(kRefreshInterval, [this] { refreshTick(); });
}

void PublicProfileState::refreshTick() {
    // Never while covered by another page, hidden in the tray or minimised.
    if (!started_ || covered_ || AppLifecycle::instance().state() != AppLifecycleState::Resumed) return;
    if (profileLoading_ || !profile_) return;
    const QPointer<PublicProfileState> self(this);
    const qint64 userId = userId_;
    launch([self, userId]() -> Task<void> {
        if (self) co_await self->refreshProfileSilently(userId);
    });
}

Task<void> PublicProfileState::refreshProfileSilently(qint64 userId) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation_, userId);
    const QString key = profileCacheKey();
    try {
        const UserProfile profile = co_await fetchProfile(userId, profileContext());
        if (!current()) co_return;
        KeyedRequestCache::store(key, profile);
        self->profile_ = profile;
        self->rebuild();
    } catch (...) {
        // The shown profile stays.
    }
}

bool PublicProfileState::headerMuted() const {
    if (headerSoundOverride_) return *headerSoundOverride_;
    return ownsShownProfile() && profile_ ? profile_->headerSoundMuted : false;
}

Task<void> PublicProfileState::toggleHeaderSoundFlow() {
    const QPointer<PublicProfileState> self(this);
    if (headerSoundBusy_ || !profile_) co_return;
    const UserProfile shown = *profile_;
    const bool old = headerMuted();
    const bool muted = !old;
    UserSession& session = UserSession::instance();
    const bool own = session.currentUserId() > 0 && session.currentUserId() == shown.id;
    const quint64 generation = generation_;
    const auto current = currentCheck(generation, userId_);
    headerSoundBusy_ = true;
    headerSoundOverride_ = muted;
    rebuild();
    std::exception_ptr failure;
    try {
        if (own) {
            co_await session.save(session.current()->copyWith({.profileHeaderSoundMuted = muted}));
            co_await ProfileApi::setUserProfileHeaderSoundMuted(muted, shown.id);
            // The cached profile follows, so the reload below does not bring
            // back the old flag for the next 300 s.
            if (self) {
                UserProfile updated = shown;
                updated.headerSoundMuted = muted;
                KeyedRequestCache::store(self->profileCacheKey(), updated);
                launch([self]() -> Task<void> {
                    if (self) co_await self->reloadProfile();
                });
            }
        } else {
            co_await saveHeaderSoundPreference(!muted, shown.id);
        }
        if (current())
            self->showNotice(muted ? QStringLiteral("Звук шапки выключен") : QStringLiteral("Звук шапки включён на 50%"));
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed putting back of the account's flag still ends the toggle,
    // and then goes to the caller.
    std::exception_ptr restoreFailure;
    if (failure) {
        UserSession& now = UserSession::instance();
        try {
            if (own && now.currentUserId() == shown.id)
                co_await now.save(now.current()->copyWith({.profileHeaderSoundMuted = old}));
        } catch (...) {
            restoreFailure = std::current_exception();
        }
        if (!restoreFailure && current()) {
            self->headerSoundOverride_ = old;
            self->rebuild();
            self->showNotice(stripExceptionPrefix(failure));
        }
    }
    // Ended also when the screen moved on to another profile meanwhile.
    if (self) {
        self->headerSoundBusy_ = false;
        self->rebuild();
    }
    if (restoreFailure) std::rethrow_exception(restoreFailure);
}

Task<void> PublicProfileState::compareLists() {
    const QPointer<PublicProfileState> self(this);
    if (compatibilityBusy_) co_return;
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer < 1) {
        showNotice(QStringLiteral("Войдите в аккаунт, чтобы сравнивать списки."));
        co_return;
    }
    if (ownsShownProfile()) {
        showNotice(QStringLiteral("Открой другой профиль для сравнения списков."));
        co_return;
    }
    compatibilityBusy_ = true;
    compatibilityLoading_ = !compatibility_.has_value();
    rebuild();
    const QString name = profile_ ? profile_->name : QString();
    // A comparison for a profile the screen has left is neither kept nor shown.
    const auto current = currentCheck(generation_, userId_);
    std::exception_ptr failure;
    try {
        ListCompatibility result;
        if (compatibility_) {
            result = *compatibility_;
        } else {
            const auto compare = hooks_.compareLists;
            Task<ListCompatibility> comparing = compare ? compare(userId_) : compareUserListCompatibility(userId_);
            result = co_await comparing;
            if (!current()) co_return;
            self->compatibility_ = result;
            self->compatibilityLoading_ = false;
            self->rebuild();
        }
        if (self->hooks_.showCompatibility) co_await self->hooks_.showCompatibility(self->view_, name, result);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return;
    self->compatibilityLoading_ = false;
    if (failure) self->showNotice(stripExceptionPrefix(failure));
    self->compatibilityBusy_ = false;
    self->rebuild();
}

Task<void> PublicProfileState::showLoginHistory(QString name, qint64 userId) {
    const QPointer<PublicProfileState> self(this);
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer < 1 || userId < 1) {
        showNotice(QStringLiteral("Войдите в профиль, чтобы посмотреть историю логина."));
        co_return;
    }
    std::exception_ptr failure;
    QList<LoginHistoryEntry> entries;
    try {
        entries = loginHistoryEntries(co_await ProfileApi::getUserLoginHistory(userId, viewer));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        self->showNotice(stripExceptionPrefix(failure));
    } else if (entries.isEmpty()) {
        self->showNotice(QStringLiteral("История смены логина пока пуста"));
    } else if (self->hooks_.showLoginHistory) {
        co_await self->hooks_.showLoginHistory(self->view_, name, entries);
    }
}

void PublicProfileState::writeToUser() {
    if (!UserSession::instance().isSignedIn()) {
        showNotice(QStringLiteral("Войдите в профиль, чтобы написать пользователю."));
        return;
    }
    if (ownsShownProfile()) {
        showNotice(QStringLiteral("Это ваш профиль."));
        return;
    }
    if (!profile_ || !hooks_.openConversation) return;
    const auto busted = siteUrlWithAvatarCacheBust(profile_->avatarUrl);
    hooks_.openConversation(view_, *profile_, busted.value_or(profile_->avatarUrl.value_or(QString())));
}

Task<void> PublicProfileState::openFriendActions() {
    const QPointer<PublicProfileState> self(this);
    UserSession& session = UserSession::instance();
    if (!session.isSignedIn()) {
        showNotice(QStringLiteral("Войдите в профиль, чтобы работать с друзьями."));
        co_return;
    }
    if (ownsShownProfile()) {
        showNotice(QStringLiteral("Это ваш профиль."));
        co_return;
    }
    if (friendStateLoading_ || !friendState_) {
        showNotice(QStringLiteral("Статус дружбы ещё загружается"));
        co_return;
    }
    if (!hooks_.askFriendAction) co_return;
    const FriendshipState state = *friendState_;
    const auto ask = hooks_.askFriendAction;
    MemberAvatar face;
    face.name = profile_ ? profile_->name : QString();
    face.photoUrl = avatarAddress();
    face.decorationPath = avatarDecorationPath();
    face.framePath = framePath();
    const std::optional<QString> chosen = co_await ask(view_, state, std::move(face));
    if (!self || !chosen) co_return;
    const qint64 peer = self->userId_;
    const qint64 me = UserSession::instance().currentUserId();
    const auto idOrNone = [](qint64 id) { return id > 0 ? std::optional<qint64>(id) : std::nullopt; };
    std::function<Task<FriendshipState>()> action;
    if (*chosen == u"mutual") {
        co_await self->openMutualFriends();
        co_return;
    }
    if (*chosen == u"send") action = [peer, me] { return FriendsApi::sendFriendRequest(peer, me); };
    else if (*chosen == u"accept")
        action = [peer, me, id = idOrNone(state.incomingRequestId)] { return FriendsApi::acceptFriendRequest(peer, id, me); };
    else if (*chosen == u"reject")
        action = [peer, me, id = idOrNone(state.incomingRequestId)] { return FriendsApi::rejectFriendRequest(peer, id, me); };
    else if (*chosen == u"cancel")
        action = [peer, me, id = idOrNone(state.outgoingRequestId)] { return FriendsApi::cancelFriendRequest(peer, id, me); };
    else if (*chosen == u"remove") action = [peer, me] { return FriendsApi::removeFriend(peer, me); };
    if (action) co_await self->runFriendAction(std::move(action));
}

Task<void> PublicProfileState::runFriendAction(std::function<Task<FriendshipState>()> action) {
    const QPointer<PublicProfileState> self(this);
    if (friendActionBusy_) co_return;
    friendActionBusy_ = true;
    rebuild();
    std::exception_ptr failure;
    try {
        co_await action();
        if (self) co_await self->reloadFriendState();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) self->showNotice(stripExceptionPrefix(failure));
    self->friendActionBusy_ = false;
    self->rebuild();
}

Task<void> PublicProfileState::openMutualFriends() {
    if (!profile_ || !hooks_.openFriendUsers) co_return;
    const auto open = hooks_.openFriendUsers;
    co_await open(view_, QStringLiteral("mutual"), userId_, translateText(QStringLiteral("Общие друзья")));
}

Task<void> PublicProfileState::openFriendsList() {
    if (!profile_ || !hooks_.openFriendUsers) co_return;
    const auto open = hooks_.openFriendUsers;
    co_await open(view_, QStringLiteral("friends"), userId_, translateText(QStringLiteral("Друзья")));
}

Task<void> PublicProfileState::openUserPosts() {
    if (!profile_ || !hooks_.openUserPosts) co_return;
    const auto open = hooks_.openUserPosts;
    co_await open(view_, userId_,
                  translateTextWith(QStringLiteral("Посты {name}"), {{QStringLiteral("name"), profile_->name}}));
}

}  // namespace quorvinel

#include "moc_public_profile_state.cpp"

// The favourites of the own profile: the load with its fallback to the older
// pinned list, the tab switch, opening entries and the removals the
// collection dialog calls back into.

#include "core/async/async.h"
#include "core/catalog/anime_lookup.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "profile/own/user_profile_screen_state.h"

#include <QSet>

#include <chrono>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPosterLife = 30 * 24h;

// Marks a key busy for its scope; a key already busy is refused.
template <class Key>
class BusyMark {
public:
    BusyMark(QSet<Key>& set, Key key) : set_(set), key_(std::move(key)) {
        owned_ = !set_.contains(key_);
        if (owned_) set_.insert(key_);
    }
    ~BusyMark() {
        if (owned_) set_.remove(key_);
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    bool owned() const { return owned_; }

private:
    QSet<Key>& set_;
    Key key_;
    bool owned_ = false;
};

// Removals in progress, across screens: a second tap waits for nothing.
QSet<qint64>& removingTitles() {
    static QSet<qint64> set;
    return set;
}
QSet<QString>& removingCharacters() {
    static QSet<QString> set;
    return set;
}

}  // namespace

bool FavoritesLoadGuard::begin(bool hasContent, qint64 id) {
    if (id <= 0 || busy) return false;
    busy = true;
    userId = id;
    loadingShown = !hasContent;
    return true;
}

bool FavoritesLoadGuard::end(qint64 id) {
    if (!busy || userId != id) return false;
    const bool shown = loadingShown;
    busy = false;
    loadingShown = false;
    userId.reset();
    return shown;
}

QList<FavoriteAnimeEntry> UserProfileScreenState::favoriteTitleEntries() const {
    return favorites_ ? favorites_->anime : favoriteAnimeFromPinned(pinned_);
}

QList<FavoriteCharacterEntry> UserProfileScreenState::favoriteCharacterEntries() const {
    return favorites_ ? favorites_->characters : QList<FavoriteCharacterEntry>();
}

ProfileFavoritesLimits UserProfileScreenState::favoritesLimits() const {
    return favorites_ ? favorites_->limits : ProfileFavoritesLimits{};
}

QVariantList UserProfileScreenState::qmlFavoriteTitles() const {
    QVariantList out;
    for (const FavoriteAnimeEntry& entry : favoriteTitleEntries())
        out << QVariantMap{{QStringLiteral("postId"), entry.postId},
                           {QStringLiteral("title"), entry.title},
                           {QStringLiteral("poster"), entry.posterUrl},
                           {QStringLiteral("position"), entry.position}};
    return out;
}

QVariantList UserProfileScreenState::qmlFavoriteCharacters() const {
    QVariantList out;
    for (const FavoriteCharacterEntry& entry : favoriteCharacterEntries())
        out << QVariantMap{{QStringLiteral("key"), entry.identityKey()},
                           {QStringLiteral("name"), entry.characterName},
                           {QStringLiteral("image"), entry.characterImage},
                           {QStringLiteral("animeTitle"), entry.animeTitle}};
    return out;
}

QVariantMap UserProfileScreenState::qmlFavoritesLimits() const {
    const ProfileFavoritesLimits limits = favoritesLimits();
    return {{QStringLiteral("animeLimit"), limits.animeLimit},
            {QStringLiteral("characterLimit"), limits.characterLimit},
            {QStringLiteral("animeTotal"), limits.animeTotal},
            {QStringLiteral("characterTotal"), limits.characterTotal}};
}

QString UserProfileScreenState::qmlFavoritesTab() const { return profileFavoritesActiveTabText(favoritesTabValue()); }

Task<void> UserProfileScreenState::loadFavorites() {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 u = UserSession::instance().currentUserId();
    if (u <= 0) co_return;
    const QString key = KeyedRequestCache::keyFor(QStringLiteral("pinned"), u);
    const auto cached = KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(key);
    if (pinned_.isEmpty() && cached && isShowingUser(u)) pinned_ = *cached;
    const bool hasContent = favorites_ || cached ? true : !pinned_.isEmpty();
    if (!loadGuard_.begin(hasContent, u)) co_return;
    if (loadGuard_.loadingShown && isShowingUser(u)) rebuild();

    std::exception_ptr failure;
    try {
        const ProfileFavorites loaded = co_await ProfileApi::getUserProfileFavorites(u);
        if (self && self->isShowingUser(u)) {
            self->favorites_ = loaded;
            self->favoritesTab_ = loaded.activeTab;
            self->favoritesUnavailable_ = false;
            self->rebuild();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isApiMethodUnavailableError(failure)) {
        failure = nullptr;  // an older server: live on the pinned list
        if (self && self->isShowingUser(u)) {
            self->favorites_.reset();
            self->favoritesTab_ = ProfileFavoritesActiveTab::Anime;
            self->favoritesUnavailable_ = true;
        }
        try {
            const QList<PinnedFavoriteEntry> list = co_await KeyedRequestCache::fetch<QList<PinnedFavoriteEntry>>(
                key, [u] { return ProfileApi::getUserPinnedFavorites(15, u); }, true);
            if (self && self->isShowingUser(u) && self->pinned_ != list) {
                self->pinned_ = list;
                self->rebuild();
            }
            if (self) {
                const QList<PinnedFavoriteEntry> completed = co_await self->completePinnedPosters(list);
                if (completed != list && KeyedRequestCache::peek<QList<PinnedFavoriteEntry>>(key) == list)
                    KeyedRequestCache::store(key, completed);
                if (self && self->isShowingUser(u) && self->pinned_ != completed) {
                    self->pinned_ = completed;
                    self->rebuild();
                }
            }
        } catch (...) {
            // The pinned list is a fallback; its failures stay silent.
        }
    }
    if (self) {
        if (self->loadGuard_.end(u) && self->isShowingUser(u)) self->rebuild();
        else emit self->changed();
    }
    if (failure) std::rethrow_exception(failure);
}

Task<QList<PinnedFavoriteEntry>> UserProfileScreenState::completePinnedPosters(QList<PinnedFavoriteEntry> entries) {
    bool needed = false;
    for (const PinnedFavoriteEntry& entry : entries) needed = needed || entry.needsPoster();
    if (!needed) co_return entries;
    const auto fetchTitle = hooks_.fetchTitle ? hooks_.fetchTitle : std::function(fetchAnimeById);
    auto posters = std::make_shared<QList<QString>>(entries.size());
    std::vector<Task<void>> lookups;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].needsPoster()) continue;
        const qint64 postId = entries[i].postId;
        std::function<Task<QString>()> loader = [fetchTitle, postId]() -> Task<QString> {
            const std::optional<AnimeDetails> title = co_await fetchTitle(postId);
            co_return title ? title->poster().value_or(QString()).trimmed() : QString();
        };
        lookups.push_back([](std::function<Task<QString>()> load, qint64 id, qsizetype index,
                             std::shared_ptr<QList<QString>> out) -> Task<void> {
            try {
                (*out)[index] = co_await KeyedRequestCache::fetch<QString>(
                    KeyedRequestCache::keyFor(QStringLiteral("anime_poster"), id), std::move(load), false, kPosterLife);
            } catch (...) {
                // The entry stays as it is.
            }
        }(std::move(loader), postId, i, posters));
    }
    co_await async::whenAll(std::move(lookups));
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!(*posters)[i].isEmpty()) entries[i] = entries[i].withPoster((*posters)[i]);
    co_return entries;
}

Task<ProfileFavoritesActiveTab> UserProfileScreenState::switchFavoritesTab(ProfileFavoritesActiveTab tab) {
    const QPointer<UserProfileScreenState> self(this);
    if (!favorites_ || favoritesTabSaving_ || tab == favoritesTab_) co_return favoritesTab_;
    const ProfileFavoritesActiveTab previous = favoritesTab_;
    favoritesTab_ = tab;
    favoritesTabSaving_ = true;
    rebuild();
    ProfileFavoritesActiveTab inForce = previous;
    try {
        const ProfileFavoritesActiveTab confirmed =
            co_await ProfileApi::setProfileFavoritesActiveTab(tab, UserSession::instance().currentUserId());
        inForce = confirmed;
        if (self && !self->stopped_) self->favoritesTab_ = confirmed;
    } catch (...) {
        const QString text = profileFailureText(std::current_exception());
        if (self && !self->stopped_) {
            self->favoritesTab_ = previous;
            self->notify(text);
        }
    }
    if (self && !self->stopped_) {
        self->favoritesTabSaving_ = false;
        self->rebuild();
    }
    co_return inForce;
}

Task<void> UserProfileScreenState::openFavoriteAnime(FavoriteAnimeEntry entry) {
    const QPointer<UserProfileScreenState> self(this);
    const auto fetchTitle = hooks_.fetchTitle ? hooks_.fetchTitle : std::function(fetchAnimeById);
    std::optional<AnimeDetails> title;
    try {
        title = co_await fetchTitle(entry.postId);
    } catch (...) {
        const QString text = profileFailureText(std::current_exception());
        if (self && !self->stopped_) self->notify(text);
        co_return;
    }
    if (!self || self->stopped_) co_return;
    if (!title) {
        self->notify(translateText(QStringLiteral("Тайтл не найден")));
        co_return;
    }
    if (self->hooks_.openTitle) self->hooks_.openTitle(self->view_, *title);
}

Task<void> UserProfileScreenState::openFavoriteCharacter(FavoriteCharacterEntry entry) {
    FavoriteAnimeEntry title;
    title.postId = entry.postId;
    title.title = entry.animeTitle;
    title.posterUrl = entry.animePosterUrl;
    co_await openFavoriteAnime(std::move(title));
}

Task<std::optional<QList<FavoriteCharacterEntry>>> UserProfileScreenState::removeFavoriteCharacter(
    FavoriteCharacterEntry entry) {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 u = UserSession::instance().currentUserId();
    if (u <= 0 || entry.postId <= 0 || entry.characterIndex < 0) co_return std::nullopt;
    BusyMark<QString> mark(removingCharacters(), QString::number(u) + u':' + entry.identityKey());
    if (!mark.owned()) co_return std::nullopt;
    const QString done = translateText(QStringLiteral("Герой убран из любимых"));
    const QString partial = translateText(QStringLiteral("Герой удалён. Обновляем коллекцию…"));
    bool toggled = false;
    std::exception_ptr failure;
    try {
        const FavoriteCharacterToggleResult result = co_await ProfileApi::toggleFavoriteCharacter(
            entry.characterId, entry.characterImage, entry.characterIndex, entry.characterKey, entry.characterName,
            false, entry.postId, u);
        if (result.favorite) co_return std::nullopt;
        toggled = true;
        const ProfileFavorites reloaded = co_await ProfileApi::getUserProfileFavorites(u);
        if (!self || !self->isShowingUser(u)) co_return std::nullopt;
        self->favorites_ = reloaded;
        self->favoritesTab_ = reloaded.activeTab;
        self->favoritesUnavailable_ = false;
        self->rebuild();
        self->notify(done);
        co_return reloaded.characters;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->isShowingUser(u)) {
        if (toggled) {
            self->notify(partial);
            launch([self]() -> Task<void> {
                if (self) co_await self->loadFavorites();
            });
        } else {
            self->notify(profileFailureText(failure));
        }
    }
    co_return std::nullopt;
}

Task<std::optional<QList<FavoriteAnimeEntry>>> UserProfileScreenState::removeFavoriteAnime(FavoriteAnimeEntry entry) {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 u = UserSession::instance().currentUserId();
    if (u <= 0 || entry.postId <= 0) co_return std::nullopt;
    BusyMark<qint64> mark(removingTitles(), entry.postId);
    if (!mark.owned()) co_return std::nullopt;
    const QString partial = translateText(QStringLiteral("Аниме удалено. Обновляем коллекцию…"));
    bool unpinned = false;
    std::exception_ptr failure;
    try {
        if (co_await setPinnedFavorite(false, entry.postId, u)) co_return std::nullopt;
        unpinned = true;
        const ProfileFavorites reloaded = co_await ProfileApi::getUserProfileFavorites(u);
        if (!self || !self->isShowingUser(u)) co_return std::nullopt;
        self->favorites_ = reloaded;
        self->favoritesTab_ = reloaded.activeTab;
        self->favoritesUnavailable_ = false;
        self->rebuild();
        self->notify(translateText(QStringLiteral("Аниме убрано из любимых")));
        co_return reloaded.anime;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->isShowingUser(u)) {
        if (unpinned) {
            self->notify(partial);
            launch([self]() -> Task<void> {
                if (self) co_await self->loadFavorites();
            });
        } else {
            self->notify(profileFailureText(failure));
        }
    }
    co_return std::nullopt;
}

void UserProfileScreenState::chooseFavoritesTab(const QString& tab) {
    const ProfileFavoritesActiveTab wanted = parseProfileFavoritesActiveTab(toJson(tab));
    launch([this, wanted]() -> Task<void> { co_await switchFavoritesTab(wanted); });
}

void UserProfileScreenState::openFavoriteTitleAt(int index) {
    const QList<FavoriteAnimeEntry> entries = favoriteTitleEntries();
    if (index < 0 || index >= entries.size()) return;
    launch([this, entry = entries[index]] { return openFavoriteAnime(entry); });
}

void UserProfileScreenState::openFavoriteCharacterAt(int index) {
    const QList<FavoriteCharacterEntry> entries = favoriteCharacterEntries();
    if (index < 0 || index >= entries.size()) return;
    launch([this, entry = entries[index]] { return openFavoriteCharacter(entry); });
}

void UserProfileScreenState::openFavoritesCollection() {
    if (stopped_ || !hooks_.openFavoritesCollection) return;
    const auto open = hooks_.openFavoritesCollection;
    const bool removable = favorites_.has_value();
    launch([open, view = view_, self = QPointer<UserProfileScreenState>(this), removable]() -> Task<void> {
        if (self) co_await open(view, self, removable);
    });
}

}  // namespace quorvinel

#include "profile/own/profile_tv_page_state.h"

#include "core/async/async.h"
#include "core/auth/user_api.h"
#include "core/catalog/anime_lookup.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/users/user_profile.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

const QString kDash = QStringLiteral("—");

ProfileTvPageServices& initialServices() {
    static ProfileTvPageServices services;
    return services;
}

QString counterText(const std::optional<ProfileStats>& stats, bool loading, const std::function<QString()>& value) {
    if (!stats) return loading ? QStringLiteral("…") : kDash;
    const QString text = value().trimmed();
    return text.isEmpty() ? kDash : text;
}

}  // namespace

QList<ProfileTvCounter> profileTvCounters(const std::optional<ProfileStats>& stats, bool statsLoading) {
    const QString mode = stats ? stats->rankMode : QString();
    const auto views = [&] {
        return QString::number(mode == u"month" ? stats->profileViewsMonth : stats->profileViews);
    };
    const auto rank = [&] {
        const qint64 place = mode == u"none"    ? 0
                             : mode == u"month" ? stats->rankByViewsMonth
                                                : stats->rankByViewsAllTime;
        return place > 0 ? QStringLiteral("#%1").arg(place) : kDash;
    };
    return {
        {translateText(QStringLiteral("Просмотры")), counterText(stats, statsLoading, views)},
        {translateText(QStringLiteral("Комментарии")),
         counterText(stats, statsLoading, [&] { return QString::number(stats->commentsTotal); })},
        {translateText(QStringLiteral("Списки")),
         counterText(stats, statsLoading, [&] { return QString::number(stats->listsTotal); })},
        {translateText(QStringLiteral("Ранг")), counterText(stats, statsLoading, rank)},
    };
}

QString profileTvCounterTileSize(double width) {
    if (width < 178) return QStringLiteral("compact");
    if (width < 230) return QStringLiteral("medium");
    return QStringLiteral("large");
}

QString profileTvPinnedMeta(const PinnedFavoriteEntry& entry) {
    QStringList parts;
    if (!entry.listTypeLabel.trimmed().isEmpty()) parts << entry.listTypeLabel;
    if (entry.epWatched)
        parts << translateTextWith(QStringLiteral("Эп. {episode}"), {{QStringLiteral("episode"), *entry.epWatched}});
    if (entry.epTotal && *entry.epTotal > 0)
        parts << translateTextWith(QStringLiteral("из {total}"), {{QStringLiteral("total"), *entry.epTotal}});
    return parts.join(QStringLiteral(" • "));
}

QStringList profileTvBadgeLabels(const QString& groupTitle, qint64 points) {
    const QString group = groupTitle.trimmed();
    QStringList labels{group.isEmpty() ? translateText(QStringLiteral("Пользователь")) : group};
    if (points > 0)
        labels << translateTextWith(QStringLiteral("{count} очков"), {{QStringLiteral("count"), points}});
    return labels;
}

void ProfileTvPageState::setInitialServicesForTesting(ProfileTvPageServices services) {
    initialServices() = std::move(services);
}

ProfileTvPageState::ProfileTvPageState(QObject* parent) : QObject(parent), services_(initialServices()) {}

ProfileTvPageState::~ProfileTvPageState() = default;

void ProfileTvPageState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

bool ProfileTvPageState::signedIn() const { return UserSession::instance().isSignedIn(); }

QVariant ProfileTvPageState::qmlAccount() const {
    const auto& current = UserSession::instance().current();
    return current ? QVariant::fromValue(*current) : QVariant();
}

QString ProfileTvPageState::accountName() const {
    const auto& current = UserSession::instance().current();
    return current ? current->name : QString();
}

QString ProfileTvPageState::aboutText() const {
    const auto& current = UserSession::instance().current();
    return current ? current->about.value_or(QString()).trimmed() : QString();
}

bool ProfileTvPageState::headerSoundMuted() const {
    const auto& current = UserSession::instance().current();
    return !current || current->profileHeaderSoundMuted;
}

QString ProfileTvPageState::headerPath() const {
    const auto& current = UserSession::instance().current();
    if (!current || !current->profileHeaderKey) return {};
    const QString key = current->profileHeaderKey->trimmed();
    if (key.isEmpty() || key == u"none") return {};
    return resolveProfileHeaderPath(key).value_or(QString());
}

QString ProfileTvPageState::framePath() const {
    const auto& current = UserSession::instance().current();
    if (!current) return {};
    const auto key = profileFrameKeyOf(*current);
    return key ? profileFrameAssetPath(*key).value_or(QString()) : QString();
}

QString ProfileTvPageState::avatarDecorPath() const {
    const auto& current = UserSession::instance().current();
    if (!current) return {};
    const auto key = profileAvatarKeyOf(*current);
    return key ? profileAvatarAssetPath(*key).value_or(QString()) : QString();
}

QString ProfileTvPageState::avatarUrl() const {
    const auto& current = UserSession::instance().current();
    if (!current || !current->avatarUrl) return {};
    const std::optional<QString> busted = siteUrlWithAvatarCacheBust(normalizeAvatarUrl(*current->avatarUrl));
    return (busted ? *busted : *current->avatarUrl).trimmed();
}

QStringList ProfileTvPageState::badgeLabels() const {
    const auto& current = UserSession::instance().current();
    const QString group = current ? userGroupTitle(current->groupId.value_or(0), std::nullopt) : QString();
    return profileTvBadgeLabels(group, points());
}

QVariantList ProfileTvPageState::qmlCounters() const {
    QVariantList out;
    for (const ProfileTvCounter& counter : profileTvCounters(stats_, loading_))
        out << QVariantMap{{QStringLiteral("label"), counter.label}, {QStringLiteral("value"), counter.value}};
    return out;
}

QVariantList ProfileTvPageState::qmlAchievementTiles() const {
    QVariantList out;
    if (!achievements_) return out;
    for (const AchievementItem& item : achievements_->obtainedItems())
        out << QVariantMap{{QStringLiteral("name"), item.name}, {QStringLiteral("imageUrl"), item.imageUrl.trimmed()}};
    return out;
}

QVariantList ProfileTvPageState::qmlPinnedRows() const {
    QVariantList out;
    for (const PinnedFavoriteEntry& entry : pinned_) {
        const QString title = entry.title.trimmed();
        out << QVariantMap{{QStringLiteral("postId"), entry.postId},
                           {QStringLiteral("title"),
                            translateText(title.isEmpty() ? PinnedFavoriteEntry::kUntitled : title)},
                           {QStringLiteral("posterUrl"), entry.posterUrl.trimmed()},
                           {QStringLiteral("meta"), translateText(profileTvPinnedMeta(entry))}};
    }
    return out;
}

double ProfileTvRules::scrollTargetFor(double cardY, double viewportHeight, double contentHeight) {
    const double target = cardY - 0.14 * viewportHeight;
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewportHeight));
}

void ProfileTvPageState::rebuild() {
    ++buildGeneration_;
    emit changed();
}

void ProfileTvPageState::toast(const QString& text) {
    if (services_.showToast) services_.showToast(view_, text);
    else showTextToast(view_, text);
}

ProfileTvPageServices ProfileTvPageState::effective() const {
    ProfileTvPageServices s = services_;
    if (!s.loadAccount)
        s.loadAccount = [](qint64 id) { return UserApi::getUsersListById(id, /*forceProgressRefresh=*/true); };
    if (!s.loadAchievements)
        s.loadAchievements = [](qint64 id) { return ProfileApi::getUserAchievements(id, true, true); };
    if (!s.loadStats) s.loadStats = [](qint64 id) { return ProfileApi::getUserProfileStats(id); };
    if (!s.loadPinned) s.loadPinned = [](qint64 id) { return ProfileApi::getUserPinnedFavorites(10, id); };
    if (!s.fetchTitle) s.fetchTitle = fetchAnimeById;
    if (!s.refreshDecorCatalog) s.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(false); };
    if (!s.openSettings) {
        s.openSettings = [](QQuickItem*, qint64 userId) -> Task<void> {
            co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("profileSettingsScreen"),
                                  translateText(QStringLiteral("Настройки профиля")),
                                  {{QStringLiteral("userId"), userId}});
        };
    }
    if (!s.openTitle) {
        s.openTitle = [](QQuickItem*, AnimeDetails title) -> Task<void> {
            TitleRouteArgs args;
            args.anime = std::move(title);
            co_await pushAnimeTitleRoute(std::move(args), RootViewRules::instance().navigator());
        };
    }
    if (!s.logout) s.logout = [] { return ProfileApi::logoutCurrentSession(); };
    return s;
}

void ProfileTvPageState::start() {
    if (started_) return;
    started_ = true;
    // The account is read afresh; its changes rebuild from here on.
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, &ProfileTvPageState::changed);
    const QPointer<ProfileTvPageState> self(this);
    const auto refresh = effective().refreshDecorCatalog;
    launch([self, refresh]() -> Task<void> {
        try {
            co_await refresh();
        } catch (...) {
            co_return;  // a stale catalogue only means no rebuild
        }
        if (self) self->rebuild();
    });
    async::post([self]() -> Task<void> {
        if (self) co_await self->reload();
    });
}

Task<void> ProfileTvPageState::reload() {
    const QPointer<ProfileTvPageState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || loading_) co_return;
    loading_ = true;
    rebuild();
    const ProfileTvPageServices s = effective();
    try {
        const UserAccount account = co_await s.loadAccount(userId);
        co_await UserSession::instance().save(account);
        const UserAchievements achievements = co_await s.loadAchievements(account.id);
        const ProfileStats stats = co_await s.loadStats(account.id);
        const QList<PinnedFavoriteEntry> listed = co_await s.loadPinned(account.id);
        if (!self) co_return;
        const QList<PinnedFavoriteEntry> pinned = co_await self->refreshPinnedPosters(listed);
        if (!self) co_return;
        self->achievements_ = achievements;
        self->stats_ = stats;
        self->pinned_ = pinned;
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
    if (!self) co_return;
    self->loading_ = false;
    self->rebuild();
}

Task<QList<PinnedFavoriteEntry>> ProfileTvPageState::refreshPinnedPosters(QList<PinnedFavoriteEntry> entries) {
    if (entries.isEmpty()) co_return entries;
    const auto fetch = effective().fetchTitle;
    for (PinnedFavoriteEntry& entry : entries) {
        if (entry.postId <= 0) continue;
        try {
            const std::optional<AnimeDetails> title = co_await fetch(entry.postId);
            const QString poster = title && title->poster() ? title->poster()->trimmed() : QString();
            if (!poster.isEmpty()) entry = entry.withPoster(poster);
        } catch (...) {
            // the entry keeps its poster
        }
    }
    co_return entries;
}

Task<void> ProfileTvPageState::openPinnedTitle(PinnedFavoriteEntry entry) {
    const QPointer<ProfileTvPageState> self(this);
    if (entry.postId < 1) co_return;
    const ProfileTvPageServices s = effective();
    try {
        const std::optional<AnimeDetails> title = co_await s.fetchTitle(entry.postId);
        if (!self) co_return;
        if (!title) {
            self->toast(translateText(QStringLiteral("Тайтл не найден")));
            co_return;
        }
        co_await s.openTitle(self->view_, *title);
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> ProfileTvPageState::openSettings() {
    const QPointer<ProfileTvPageState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) co_return;
    const ProfileTvPageServices s = effective();
    co_await s.openSettings(view_, userId);
    if (self) co_await self->reload();
}

Task<void> ProfileTvPageState::logout() {
    const QPointer<ProfileTvPageState> self(this);
    const ProfileTvPageServices s = effective();
    co_await s.logout();
    if (!self) co_return;
    self->achievements_.reset();
    self->stats_.reset();
    self->pinned_.clear();
    self->rebuild();
}

void ProfileTvPageState::requestReload() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->reload();
    });
}

void ProfileTvPageState::requestPinned(int index) {
    if (index < 0 || index >= pinned_.size()) return;
    launch([self = QPointer(this), entry = pinned_.at(index)]() -> Task<void> {
        if (self) co_await self->openPinnedTitle(entry);
    });
}

void ProfileTvPageState::requestSettings() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openSettings();
    });
}

void ProfileTvPageState::requestLogout() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->logout();
    });
}

}  // namespace quorvinel

#include "moc_profile_tv_page_state.cpp"

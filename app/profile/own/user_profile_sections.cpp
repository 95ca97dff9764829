// The statistics, list statistics and achievements of the own profile: each
// shows what the cache holds at once, then the server's answer; a failed
// refresh keeps what was shown.

#include "core/async/async.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/ui/app_toast.h"
#include "profile/own/user_profile_screen_state.h"

namespace quorvinel {
namespace {

QVariantMap statsViewMap(const ProfileStats& stats) {
    QVariantMap map = stats.toVariantMap();
    // The activity block's names for the two places.
    map.insert(QStringLiteral("allTimeRank"), stats.rankByViewsAllTime);
    map.insert(QStringLiteral("monthRank"), stats.rankByViewsMonth);
    return map;
}

}  // namespace

void UserProfileScreenState::notify(const QString& text) {
    if (hooks_.showNotice) hooks_.showNotice(text);
    else showTextToast(view_, text);
}

QVariant UserProfileScreenState::qmlListStatistics() const {
    return listStatistics_ ? QVariant(listStatistics_->toVariantMap()) : QVariant();
}

QVariant UserProfileScreenState::qmlAchievements() const {
    return achievements_ ? QVariant(achievements_->toVariantMap()) : QVariant();
}

void UserProfileScreenState::fillSectionsFromCache(qint64 userId) {
    if (auto stats = KeyedRequestCache::peek<ProfileStats>(KeyedRequestCache::keyFor("stats", userId))) {
        profileStats_ = *stats;
        stats_ = statsViewMap(*stats);
    }
    listStatistics_ = KeyedRequestCache::peek<ListStatistics>(KeyedRequestCache::keyFor("list_analytics", userId));
    achievements_ =
        KeyedRequestCache::peek<UserAchievements>(KeyedRequestCache::keyFor("achievements", userId, "hidden"));
    favorites_.reset();
    favoritesTab_ = ProfileFavoritesActiveTab::Anime;
    loadGuard_ = {};
}

void UserProfileScreenState::resetSections() {
    profileStats_.reset();
    listStatistics_.reset();
    achievements_.reset();
}

Task<void> UserProfileScreenState::loadListStatistics() {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 id = UserSession::instance().currentUserId();
    if (id <= 0 || listStatisticsLoading_) co_return;
    const QString key = KeyedRequestCache::keyFor(QStringLiteral("list_analytics"), id);
    if (!listStatistics_ && isShowingUser(id)) {
        if (auto cached = KeyedRequestCache::peek<ListStatistics>(key)) {
            listStatistics_ = *cached;
            rebuild();
        }
    }
    listStatisticsLoading_ = true;
    try {
        const ListStatistics result = co_await KeyedRequestCache::fetch<ListStatistics>(
            key, [id] { return ProfileApi::getUserListAnalytics(id); });
        if (!self) co_return;
        if (!self->isShowingUser(id)) {
            self->listStatisticsLoading_ = false;
            co_return;
        }
        if (self->listStatistics_ != result || self->listStatisticsError_) {
            self->listStatistics_ = result;
            self->listStatisticsError_.reset();
            self->rebuild();
        }
    } catch (...) {
        const QString text = profileFailureText(std::current_exception());
        if (self && self->isShowingUser(id)) {
            self->listStatisticsError_ = text;
            self->rebuild();
        }
    }
    if (self && self->shownUserId_ == id) {
        self->listStatisticsLoading_ = false;
        emit self->changed();
    }
}

Task<void> UserProfileScreenState::loadProfileStats(bool silent) {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 id = UserSession::instance().currentUserId();
    if (id <= 0 || statsLoading_) co_return;
    const QString key = KeyedRequestCache::keyFor(QStringLiteral("stats"), id);
    if (!profileStats_ && isShowingUser(id)) {
        if (auto cached = KeyedRequestCache::peek<ProfileStats>(key)) {
            profileStats_ = *cached;
            stats_ = statsViewMap(*cached);
            rebuild();
        }
    }
    statsLoading_ = true;
    if (!silent) rebuild();
    try {
        const ProfileStats result = co_await KeyedRequestCache::fetch<ProfileStats>(
            key, [id] { return ProfileApi::getUserProfileStats(id); }, !silent);
        if (!self) co_return;
        if (!self->isShowingUser(id)) {
            self->statsLoading_ = false;
            co_return;
        }
        if (self->profileStats_ != result) {
            self->profileStats_ = result;
            self->stats_ = statsViewMap(result);
            self->rebuild();
        }
    } catch (...) {
        const QString text = profileFailureText(std::current_exception());
        if (self && !silent && self->isShowingUser(id)) self->notify(text);
    }
    if (!self) co_return;
    self->statsLoading_ = false;
    if (!silent && self->isShowingUser(id)) self->rebuild();
    else emit self->changed();
}

Task<void> UserProfileScreenState::loadAchievements() {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 id = UserSession::instance().currentUserId();
    if (id <= 0 || achievementsLoading_) co_return;
    const QString key = KeyedRequestCache::keyFor(QStringLiteral("achievements"), id, QStringLiteral("hidden"));
    if (!achievements_ && isShowingUser(id)) {
        if (auto cached = KeyedRequestCache::peek<UserAchievements>(key)) {
            achievements_ = *cached;
            rebuild();
        }
    }
    achievementsLoading_ = true;
    emit changed();
    try {
        const UserAchievements result = co_await KeyedRequestCache::fetch<UserAchievements>(
            key, [id] { return ProfileApi::getUserAchievements(id, true); });
        if (self && self->isShowingUser(id) && self->achievements_ != result) {
            self->achievements_ = result;
            self->rebuild();
        }
    } catch (...) {
        // The section keeps what it shows.
    }
    if (!self) co_return;
    self->achievementsLoading_ = false;
    emit self->changed();
}

void UserProfileScreenState::openAchievementsTop() {
    qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 && achievements_) userId = achievements_->userId;
    if (hooks_.openAchievementsTop) hooks_.openAchievementsTop(view_, userId);
}

}  // namespace quorvinel

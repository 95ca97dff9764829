// The public profile's achievements and counters, the comment cards' own
// requests (titles, expansion, the pager's top-up, the retry) and the
// desktop overview's tab.

#include "profile/public/public_profile_section_rules.h"
#include "profile/public/public_profile_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

// Plain parameters, so the cache may run the load after its caller is gone.
Task<UserAchievements> achievementsOf(std::function<Task<UserAchievements>(qint64)> get, qint64 userId) {
    if (get) co_return co_await get(userId);
    co_return co_await ProfileApi::getUserAchievements(userId, false);
}

Task<ProfileStats> statsOf(std::function<Task<ProfileStats>(qint64)> get, qint64 userId) {
    if (get) co_return co_await get(userId);
    co_return co_await ProfileApi::getUserProfileStats(userId);
}

Task<ListStatistics> listAnalyticsOf(std::function<Task<ListStatistics>(qint64)> get, qint64 userId) {
    if (get) co_return co_await get(userId);
    co_return co_await ProfileApi::getUserListAnalytics(userId);
}

}  // namespace

Task<void> PublicProfileState::loadAchievements(qint64 userId, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation, userId);
    if (userId < 1 || !current()) co_return;
    const QString key = publicSectionCacheKey(QStringLiteral("achievements"), userId,
                                              UserSession::instance().currentUserId(), QStringLiteral("public"));
    const auto cached = KeyedRequestCache::peek<UserAchievements>(key);
    if (cached && cached != achievements_) achievements_ = cached;
    achievementsLoading_ = !cached;
    rebuild();
    try {
        const UserAchievements result = co_await KeyedRequestCache::fetch<UserAchievements>(
            key, [get = hooks_.getAchievements, userId] { return achievementsOf(get, userId); });
        if (current() && self->achievements_ != result) self->achievements_ = result;
    } catch (...) {
        // The section keeps what it shows.
    }
    if (!current()) co_return;
    self->achievementsLoading_ = false;
    self->rebuild();
}

Task<void> PublicProfileState::loadStats(qint64 userId, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation, userId);
    if (userId < 1 || !current()) co_return;
    const QString key =
        publicSectionCacheKey(QStringLiteral("stats"), userId, UserSession::instance().currentUserId());
    const auto cached = KeyedRequestCache::peek<ProfileStats>(key);
    if (cached && cached != stats_) stats_ = cached;
    statsLoading_ = !cached;
    rebuild();
    try {
        const ProfileStats result = co_await KeyedRequestCache::fetch<ProfileStats>(
            key, [get = hooks_.getStats, userId] { return statsOf(get, userId); });
        if (current() && self->stats_ != result) self->stats_ = result;
    } catch (...) {
        // The counters keep what they show.
    }
    if (!current()) co_return;
    self->statsLoading_ = false;
    self->rebuild();
}

Task<void> PublicProfileState::loadListAnalytics(qint64 userId, quint64 generation) {
    const QPointer<PublicProfileState> self(this);
    const auto current = currentCheck(generation, userId);
    if (userId < 1 || !current()) co_return;
    const QString key =
        publicSectionCacheKey(QStringLiteral("list_analytics"), userId, UserSession::instance().currentUserId());
    const auto cached = KeyedRequestCache::peek<ListStatistics>(key);
    if (cached && cached != listAnalytics_) listAnalytics_ = cached;
    listAnalyticsLoading_ = !cached;
    rebuild();
    try {
        const ListStatistics result = co_await KeyedRequestCache::fetch<ListStatistics>(
            key, [get = hooks_.getListAnalytics, userId] { return listAnalyticsOf(get, userId); }, false,
            std::chrono::seconds(300));
        if (current() && self->listAnalytics_ != result) {
            self->listAnalytics_ = result;
            self->listStatisticsError_.clear();
        }
    } catch (...) {
        const QString text = stripExceptionPrefix(std::current_exception());
        if (current()) self->setListStatisticsError(text);
    }
    if (!current()) co_return;
    self->listAnalyticsLoading_ = false;
    self->rebuild();
}

QVariant PublicProfileState::qmlListAnalytics() const {
    return listAnalytics_ ? QVariant(listAnalytics_->toVariantMap()) : QVariant();
}

QVariant PublicProfileState::qmlAchievements() const {
    return achievements_ ? QVariant(achievements_->toVariantMap()) : QVariant();
}

QVariant PublicProfileState::qmlStats() const { return stats_ ? QVariant(stats_->toVariantMap()) : QVariant(); }

void PublicProfileState::setDesktopTab(const QString& tab) {
    if (tab != u"activity" && tab != u"profile" && tab != u"friends") return;
    if (tab == desktopTab_) return;
    desktopTab_ = tab;
    rebuild();
}

void PublicProfileState::setDesktopProfileScroll(double offset) {
    if (!std::isfinite(offset) || offset == desktopProfileScroll_) return;
    desktopProfileScroll_ = std::max(0.0, offset);
    emit desktopScrollsChanged();
}

void PublicProfileState::setDesktopFriendsScroll(double offset) {
    if (!std::isfinite(offset) || offset == desktopFriendsScroll_) return;
    desktopFriendsScroll_ = std::max(0.0, offset);
    emit desktopScrollsChanged();
}

void PublicProfileState::retryComments() {
    if (commentsLoading_) return;
    launch([self = QPointer<PublicProfileState>(this)]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->loadComments(true);
        } catch (...) {
            // The error stays with its retry.
        }
    });
}

void PublicProfileState::commentCardBuilt(int index) {
    if (index < 0 || index >= comments_.size()) return;
    const auto post = readCommentPostId(comments_[index]);
    if (!post || titleNames_.contains(*post) || titleLookups_.contains(*post)) return;
    launch([self = QPointer<PublicProfileState>(this), id = *post]() -> Task<void> {
        if (self) co_await self->resolveTitleName(id);
    });
}

void PublicProfileState::toggleCommentExpanded(int index) {
    if (index < 0 || index >= comments_.size()) return;
    if (!expandedComments_.remove(index)) expandedComments_.insert(index);
    rebuild();
}

void PublicProfileState::commentsPagerBuilt() {
    // Before the first page there is nothing to top up: the pager may be
    // built before the section loads start.
    if (commentsTopUpDone_ || commentsLoading_ || !commentsHasMore_ || comments_.isEmpty() ||
        comments_.size() >= kPagerTopUpBelow)
        return;
    commentsTopUpDone_ = true;
    const auto current = currentCheck(generation_, userId_);
    // After the frame that built the pager, while the page is still shown.
    async::post([self = QPointer<PublicProfileState>(this), current]() {
        if (!self || !current()) return;
        if (self->commentsLoading_) {
            // Another page got there first: the next build tries again.
            self->commentsTopUpDone_ = false;
            return;
        }
        self->loadMoreComments();
    });
}

void PublicProfileState::openAchievementsTop() {
    const qint64 focus =
        achievementsTopFocus(UserSession::instance().currentUserId(),
                             achievements_ && achievements_->userId > 0 ? achievements_->userId : userId_);
    if (hooks_.openAchievementsTop) hooks_.openAchievementsTop(view_, focus);
}

void PublicProfileState::openRanks() {
    if (userId_ > 0 && hooks_.openRanks) hooks_.openRanks(view_, userId_);
}

}  // namespace quorvinel

// The game panel's tournament activity: the first page of the tournaments
// tab and the whole history of the all-tournaments view.

#include "games/ranks/profile_game_panel_rules.h"
#include "games/ranks/profile_game_panel_state.h"

#include "core/errors.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

ProfileTournamentHistory::ProfileTournamentHistory(QList<UserTournamentActivityItem> shown, qint64 total,
                                                   QObject* parent)
    : QObject(parent), items_(std::move(shown)), total_(total) {}

QVariantList ProfileTournamentHistory::qmlItems() const {
    QVariantList list;
    for (const UserTournamentActivityItem& item : items_) list << activityItemVariant(item);
    return list;
}

void ProfileTournamentHistory::finish(const ProfileTournamentActivityPage& page) {
    pending_ = false;
    items_ = page.items;
    total_ = std::max(total_, page.total);
    failed_ = bool(page.error);
    emit changed();
}

void ProfileTournamentHistory::fail() {
    pending_ = false;
    failed_ = true;
    emit changed();
}

QVariantList ProfileGamePanelState::qmlActivityItems() const {
    QVariantList list;
    for (const UserTournamentActivityItem& item : activityItems_) list << activityItemVariant(item);
    return list;
}

QVariantMap ProfileGamePanelState::qmlActivityTotals() const {
    return {{QStringLiteral("total"), activityPage_.total},
            {QStringLiteral("hasMore"), activityPage_.hasMore},
            {QStringLiteral("totalVotes"), activityPage_.totalVotes},
            {QStringLiteral("totalTournaments"), activityPage_.totalTournaments},
            {QStringLiteral("totalCards"), activityPage_.totalCards}};
}

void ProfileGamePanelState::resetTournamentPage() {
    tournamentPageIndex_ = 0;
    emit tournamentPagerReset();
}

void ProfileGamePanelState::setTournamentPageIndex(int page) {
    if (page == tournamentPageIndex_) return;
    tournamentPageIndex_ = page;
    emit changed();
}

Task<void> ProfileGamePanelState::loadTournamentActivity() {
    if (userId_ <= 0 || activityLoading_) co_return;
    QPointer<ProfileGamePanelState> self(this);
    const quint64 gen = ++activityGeneration_;
    const qint64 userId = userId_;
    activityLoading_ = true;
    activityError_.reset();
    activityItems_.clear();
    activityPage_ = UserTournamentActivityPage::empty();
    resetTournamentPage();
    emit changed();
    std::optional<UserTournamentActivityPage> page;
    std::exception_ptr failure;
    try {
        Task<UserTournamentActivityPage> pending;
        if (loadActivity_) pending = loadActivity_(userId, 0, 10);
        else pending = ProfileGameApi::getUserTournamentActivity(userId, 0, 10);
        page = co_await pending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown_ || gen != self->activityGeneration_ || userId != self->userId_) co_return;
    if (page) {
        self->activityPage_ = *page;
        self->activityItems_ << page->items;
    } else {
        self->activityError_ = errorTextForm(failure);
    }
    self->activityLoaded_ = true;
    self->activityLoading_ = false;
    emit self->changed();
}

Task<ProfileTournamentActivityPage> ProfileGamePanelState::loadAllTournamentActivity() {
    const qint64 userId = userId_;
    ActivityLoader load = loadActivity_;
    if (!load) {
        load = [](qint64 user, qint64 offset, qint64 limit) {
            return ProfileGameApi::getUserTournamentActivity(user, offset, limit);
        };
    }
    return collectTournamentActivity(activityPage_, activityItems_,
                                     [userId, load](qint64 offset, qint64 limit) { return load(userId, offset, limit); });
}

ProfileTournamentHistory* ProfileGamePanelState::startAllTournamentActivity() {
    const QList<UserTournamentActivityItem> shown = activityItems_.mid(0, 10);
    const qint64 total =
        std::max({activityPage_.total, activityPage_.totalTournaments, qint64(shown.size())});
    // The view owns it; a view closed mid-collection drops the result.
    auto* history = new ProfileTournamentHistory(shown, total);
    QQmlEngine::setObjectOwnership(history, QQmlEngine::JavaScriptOwnership);
    QPointer<ProfileTournamentHistory> target(history);
    Task<ProfileTournamentActivityPage> pending = loadAllTournamentActivity();
    launch([pending, target]() mutable -> Task<void> {
        try {
            const ProfileTournamentActivityPage page = co_await pending;
            if (target) target->finish(page);
        } catch (...) {
            if (target) target->fail();
        }
    });
    return history;
}

}  // namespace quorvinel

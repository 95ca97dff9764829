// The game panel's tournament activity: the first page of the tournaments
// tab and the whole history of the all-tournaments view.

#include "games/ranks/profile_game_panel_state.h"

#include "core/errors.h"

#include <QPointer>

namespace quorvinel {

Task<void> ProfileGamePanelState::loadTournamentActivity() {
    if (userId_ <= 0 || activityLoading_) co_return;
    QPointer<ProfileGamePanelState> self(this);
    const quint64 gen = ++activityGeneration_;
    const qint64 userId = userId_;
    activityLoading_ = true;
    activityError_.reset();
    activityItems_.clear();
    activityFirstPage_ = UserTournamentActivityPage::empty();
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
    if (!self || gen != self->activityGeneration_ || userId != self->userId_) co_return;
    if (page) {
        self->activityFirstPage_ = *page;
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
    return collectTournamentActivity(activityFirstPage_, activityItems_,
                                     [userId, load](qint64 offset, qint64 limit) { return load(userId, offset, limit); });
}

}  // namespace quorvinel

#pragma once

// The profile's game panel start: its two pagers on page 0, the 2.4 s art
// loop, the cached summary of the viewed user shown at once (loading only
// without one), the prize page reset and the multiplier art, then the
// panel's own load of the summary.

#include "core/async/task.h"
#include "games/ranks/profile_game_summary.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace quorvinel {

// 10, 5, 2 or 1 from the last spin's multiplier, else from the wheel level;
// 1 without a summary.
int profileGameArtMultiplier(const std::optional<ProfileGameSummary>& summary);

class ProfileGamePanelState : public QObject {
    Q_OBJECT

public:
    static constexpr int kArtLoopMs = 2400;
    static constexpr int kPrizesPerPage = 4;

    // The summary cache's load when unset.
    using SummaryLoader = std::function<Task<ProfileGameSummary>(qint64 userId, bool force)>;
    // The server's activity pages when unset.
    using ActivityLoader = std::function<Task<UserTournamentActivityPage>(qint64 userId, qint64 offset, qint64 limit)>;
    ProfileGamePanelState(qint64 userId, SummaryLoader load = {}, QObject* parent = nullptr);
    void setActivityLoader(ActivityLoader load) { loadActivity_ = std::move(load); }

    void onStart();
    Task<void> loadGameSummary(bool force = false);
    // Forced, a new first prize, no prizes or a page past the last: page 0.
    void resetPrizePageOnChange(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void updatePrizePageSize(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void setPrizePage(int page) { prizePage_ = page; }
    // The first page of 10; nothing while one runs.
    Task<void> loadTournamentActivity();
    // The whole history for the all-tournaments view; the state is kept.
    Task<ProfileTournamentActivityPage> loadAllTournamentActivity();

    bool loading() const { return loading_; }
    const std::optional<ProfileGameSummary>& summary() const { return summary_; }
    const std::optional<QString>& summaryError() const { return summaryError_; }
    bool activityLoading() const { return activityLoading_; }
    bool activityLoaded() const { return activityLoaded_; }
    const std::optional<QString>& activityError() const { return activityError_; }
    const UserTournamentActivityPage& activityFirstPage() const { return activityFirstPage_; }
    const QList<UserTournamentActivityItem>& activityItems() const { return activityItems_; }
    int prizePage() const { return prizePage_; }
    int activityPage() const { return activityPage_; }
    int artMultiplier() const { return artMultiplier_; }
    const QVariantAnimation* artLoop() const { return artLoop_; }

signals:
    void changed();
    // The recent-prizes pager goes to page 0 after the frame.
    void prizePagerReset();

private:
    qint64 userId_ = 0;
    SummaryLoader load_;
    bool started_ = false;
    bool loading_ = false;
    std::optional<ProfileGameSummary> summary_;
    int prizePage_ = 0;
    int activityPage_ = 0;
    std::optional<qint64> firstPrizeId_;
    int artMultiplier_ = 1;
    QVariantAnimation* artLoop_ = nullptr;
    quint64 generation_ = 0;
    std::optional<QString> summaryError_;
    ActivityLoader loadActivity_;
    bool activityLoading_ = false;
    bool activityLoaded_ = false;
    std::optional<QString> activityError_;
    UserTournamentActivityPage activityFirstPage_;
    QList<UserTournamentActivityItem> activityItems_;
    quint64 activityGeneration_ = 0;
};

}  // namespace quorvinel

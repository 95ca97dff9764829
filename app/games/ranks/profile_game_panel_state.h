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
    ProfileGamePanelState(qint64 userId, SummaryLoader load = {}, QObject* parent = nullptr);

    void onStart();
    Task<void> loadGameSummary(bool force = false);
    // Forced, a new first prize, no prizes or a page past the last: page 0.
    void resetPrizePageOnChange(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void updatePrizePageSize(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void setPrizePage(int page) { prizePage_ = page; }

    bool loading() const { return loading_; }
    const std::optional<ProfileGameSummary>& summary() const { return summary_; }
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
};

}  // namespace quorvinel

#pragma once

// The profile's game panel: the viewed user's wheel summary (the cached one
// shown at once), the tournaments tab's first page and the whole history,
// the heroine of the wheel tab with its 8 s rotation, the recent-prize and
// tournament pages, and the reload after the wheel screen closes. Loads
// carry generations and drop results for another user or load.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "games/ranks/profile_game_summary.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

#include <cmath>
#include <functional>
#include <optional>

namespace quorvinel {

// 10, 5, 2 or 1 from the last spin's multiplier, else from the wheel level;
// 1 without a summary.
int profileGameArtMultiplier(const std::optional<ProfileGameSummary>& summary);
// The heroine table's position of the entry for a multiplier; 0 when none.
int profileGameHeroineIndexFor(int multiplier);

// The whole history for the all-tournaments view, as QML follows it: the
// shown items first, then the collected ones.
class ProfileTournamentHistory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProfileGamePanelState")
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    Q_PROPERTY(double total READ qmlTotal NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    ProfileTournamentHistory(QList<UserTournamentActivityItem> shown, qint64 total, QObject* parent = nullptr);
    bool pending() const { return pending_; }
    const QList<UserTournamentActivityItem>& items() const { return items_; }
    QVariantList qmlItems() const;
    qint64 total() const { return total_; }
    double qmlTotal() const { return double(total_); }
    bool failed() const { return failed_; }
    void finish(const ProfileTournamentActivityPage& page);
    void fail();

signals:
    void changed();

private:
    bool pending_ = true;
    QList<UserTournamentActivityItem> items_;
    qint64 total_ = 0;
    bool failed_ = false;
};

class ProfileGamePanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId READ qmlUserId WRITE setQmlUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool isOwnProfile READ isOwnProfile WRITE setIsOwnProfile NOTIFY changed)
    Q_PROPERTY(bool tickerEnabled READ tickerEnabled WRITE setTickerEnabled NOTIFY changed)
    Q_PROPERTY(bool canOpenWheel READ canOpenWheel NOTIFY changed)
    Q_PROPERTY(QVariant summary READ qmlSummary NOTIFY changed)
    Q_PROPERTY(bool summaryLoading READ summaryLoading NOTIFY changed)
    Q_PROPERTY(bool summaryFailed READ summaryFailed NOTIFY changed)
    Q_PROPERTY(bool activityLoading READ activityLoading NOTIFY changed)
    Q_PROPERTY(bool activityLoaded READ activityLoaded NOTIFY changed)
    Q_PROPERTY(bool activityFailed READ activityFailed NOTIFY changed)
    Q_PROPERTY(QVariantList activityItems READ qmlActivityItems NOTIFY changed)
    Q_PROPERTY(QVariantMap activityTotals READ qmlActivityTotals NOTIFY changed)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(int heroineIndex READ heroineIndex NOTIFY changed)
    Q_PROPERTY(int heroineMultiplier READ heroineMultiplier NOTIFY changed)
    Q_PROPERTY(int prizePageIndex READ prizePageIndex WRITE setPrizePageIndex NOTIFY changed)
    Q_PROPERTY(int tournamentPageIndex READ tournamentPageIndex WRITE setTournamentPageIndex NOTIFY changed)
    Q_PROPERTY(double glowPhase READ glowPhase NOTIFY glowPhaseChanged)
    Q_PROPERTY(bool glowRunning READ glowRunning NOTIFY changed)
    Q_PROPERTY(bool rotating READ rotating NOTIFY changed)
    // The shown heroine art lies within the visible part of the page: out of
    // it, her glow loop and her turns stand still.
    Q_PROPERTY(bool heroineInView READ heroineInView WRITE setHeroineInView NOTIFY changed)

public:
    static constexpr int kGlowLoopMs = 2400;
    static constexpr int kPrizesPerPage = 4;
    static constexpr std::chrono::milliseconds kHeroineTurn{8000};

    // The summary cache's load when unset.
    using SummaryLoader = std::function<Task<ProfileGameSummary>(qint64 userId, bool force)>;
    // The server's activity pages when unset.
    using ActivityLoader = std::function<Task<UserTournamentActivityPage>(qint64 userId, qint64 offset, qint64 limit)>;
    // Pushes the wheel screen; completes when it is gone.
    using WheelOpener = std::function<Task<void>()>;

    explicit ProfileGamePanelState(QObject* parent = nullptr);
    ProfileGamePanelState(qint64 userId, SummaryLoader load = {}, QObject* parent = nullptr);
    ~ProfileGamePanelState() override;
    void setActivityLoader(ActivityLoader load) { loadActivity_ = std::move(load); }
    void setWheelOpener(WheelOpener open) { openWheel_ = std::move(open); }
    // Whether a user is signed in (the session's account when unset).
    void setSignedInForTesting(std::optional<bool> signedIn) { signedInForTesting_ = signedIn; }

    // Attached: the cached summary, the prize pages, the heroine, then the
    // panel's own summary load.
    Q_INVOKABLE void onStart();
    // Removed: timers stop, late results are dropped.
    Q_INVOKABLE void dispose();
    Q_INVOKABLE void selectTab(int tab);
    // The header's refresh: the summary forced, the first page on tab 1.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openWheel();
    Q_INVOKABLE quorvinel::ProfileTournamentHistory* startAllTournamentActivity();

    Task<void> loadGameSummary(bool force = false);
    // The first page of 10; nothing while one runs.
    Task<void> loadTournamentActivity();
    // The whole history for the all-tournaments view; the state is kept.
    Task<ProfileTournamentActivityPage> loadAllTournamentActivity();
    Task<void> openWheelAndRefresh();
    // Forced, a new first prize, no prizes or a page past the last: page 0.
    void resetPrizePageOnChange(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void syncHeroineFromSummary(const std::optional<ProfileGameSummary>& summary, bool force = false);
    void restartHeroineRotation();

    qint64 userId() const { return userId_; }
    void setUserId(qint64 userId);
    double qmlUserId() const { return double(userId_); }
    void setQmlUserId(double userId) { setUserId(std::isfinite(userId) ? qint64(userId) : 0); }
    bool isOwnProfile() const { return isOwnProfile_; }
    void setIsOwnProfile(bool own);
    bool tickerEnabled() const { return tickerEnabled_; }
    void setTickerEnabled(bool enabled);
    bool canOpenWheel() const;
    bool shown() const { return shown_; }

    const std::optional<ProfileGameSummary>& summary() const { return summary_; }
    QVariant qmlSummary() const;
    bool summaryLoading() const { return summaryLoading_; }
    const std::optional<QString>& summaryError() const { return summaryError_; }
    bool summaryFailed() const { return summaryError_.has_value(); }
    bool activityLoading() const { return activityLoading_; }
    bool activityLoaded() const { return activityLoaded_; }
    const std::optional<QString>& activityError() const { return activityError_; }
    bool activityFailed() const { return activityError_.has_value(); }
    const UserTournamentActivityPage& activityPage() const { return activityPage_; }
    const QList<UserTournamentActivityItem>& activityItems() const { return activityItems_; }
    QVariantList qmlActivityItems() const;
    QVariantMap qmlActivityTotals() const;
    int selectedTab() const { return selectedTab_; }
    int heroineIndex() const { return heroineIndex_; }
    int heroineMultiplier() const { return heroineMultiplier_.value_or(1); }
    int prizePageIndex() const { return prizePageIndex_; }
    void setPrizePageIndex(int page);
    int tournamentPageIndex() const { return tournamentPageIndex_; }
    void setTournamentPageIndex(int page);
    double glowPhase() const;
    bool heroineInView() const { return heroineInView_; }
    void setHeroineInView(bool inView);
    bool glowRunning() const;
    bool rotating() const { return rotation_.isActive(); }
    quint64 summaryGeneration() const { return summaryGeneration_; }
    quint64 activityGeneration() const { return activityGeneration_; }

signals:
    void changed();
    void userIdChanged();
    void glowPhaseChanged();
    // The recent-prizes pager jumps to page 0 after the frame.
    void prizePagerReset();
    // The tournament pager jumps to page 0 after the frame.
    void tournamentPagerReset();

private:
    void resetTournamentPage();
    void startGlow();
    void stopGlow();

    qint64 userId_ = 0;
    bool isOwnProfile_ = false;
    bool tickerEnabled_ = false;
    bool started_ = false;
    bool shown_ = true;
    SummaryLoader load_;
    ActivityLoader loadActivity_;
    WheelOpener openWheel_;
    std::optional<bool> signedInForTesting_;

    std::optional<ProfileGameSummary> summary_;
    bool summaryLoading_ = true;
    std::optional<QString> summaryError_;
    quint64 summaryGeneration_ = 0;

    UserTournamentActivityPage activityPage_;
    QList<UserTournamentActivityItem> activityItems_;
    bool activityLoading_ = false;
    bool activityLoaded_ = false;
    std::optional<QString> activityError_;
    quint64 activityGeneration_ = 0;

    std::optional<int> heroineMultiplier_;
    int heroineIndex_ = 0;
    int prizePageIndex_ = 0;
    std::optional<qint64> firstRecentPrizeId_;
    int selectedTab_ = 0;
    int tournamentPageIndex_ = 0;

    QVariantAnimation* glow_ = nullptr;
    bool heroineInView_ = true;
    PeriodicTimer rotation_;
};

}  // namespace quorvinel

#pragma once

#include "games/wheel/daily_wheel_api.h"
#include "games/wheel/daily_wheel_reaction.h"
#include "games/wheel/daily_wheel_state.h"
#include "games/wheel/daily_wheel_track.h"
#include "games/wheel/daily_wheel_view_rules.h"

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <random>

class QVariantAnimation;

namespace quorvinel {

// The server calls the wheel page makes; DailyWheelApi unless a test scripts
// them.
struct DailyWheelScreenBackend {
    std::function<Task<DailyWheelState>()> getDailyWheel;
    std::function<Task<DailyWheelHistoryPage>(QString filter, qint64 offset)> getHistory;
    std::function<Task<DailyWheelState>(int count)> spin;
    std::function<Task<QList<DailyWheelWinner>>(QString mode)> getTopWins;
    std::function<Task<DailyWheelState>(QString bonusKey)> claimBonus;
    std::function<Task<DailyWheelState>()> claimAdBonus;

    static DailyWheelScreenBackend api();
};

// What the wheel reaches in later areas; unset entries do nothing.
struct DailyWheelScreenHooks {
    // Makes the user's cached game summary stale.
    std::function<void(qint64 userId)> invalidateGameSummary;
    // Opens a user's public profile; completes when it closes.
    std::function<Task<void>(qint64 userId)> openPublicProfile;
    // Shows the rewarded ad page; true only when it was watched to its end.
    // Unset: dailyWheelShowRewardedAdPage.
    std::function<Task<bool>(QObject* context, qint64 skipDelaySeconds, QString address)> showRewardedAdPage;

    static DailyWheelScreenHooks& instance();
};

// The tick gate of one spin: a tick when a new card reaches the pointer, at
// most one per 50 ms of stopwatch time.
struct DailyWheelTickGate {
    static constexpr qint64 kLeastGapMicros = 50000;
    int lastIndex = -1;
    std::optional<qint64> lastTickMicros;

    void reset(std::optional<double> pitch = std::nullopt, std::optional<double> offset = std::nullopt);
    bool shouldTick(qint64 elapsedMicros, double offset);
};

// What follows every new wheel state: the summary cache, the state stream and
// the sidebar. Also runs for a spin whose page has already gone.
void publishDailyWheelState(const DailyWheelState& state);
// A failure's text without the exception prefixes.
QString wheelErrorText(const QString& failure);
QString wheelErrorText(const std::exception_ptr& failure);
// 1, 2, 5, 10 not above the spins left; 1 alone when none is left.
QList<int> dailyWheelOfferedCounts(const DailyWheelState& state);
int dailyWheelEffectiveCount(const DailyWheelState& state, int chosen);
// The user's wheel animations switch, unless the platform asks for no
// animations or uses accessible navigation.
bool dailyWheelAnimationsAllowed(bool platformDisablesAnimations, bool accessibleNavigation);
// The history key of a section and decoration sub-filter; "" for none.
QString dailyWheelHistoryKey(int section, int decorFilter);
// At most 3 recent wins for the stage: one per id above 0 (the later win
// of an id), newest first.
QList<DailyWheelWinner> dailyWheelRecentWinsForStage(const DailyWheelState& state);
int dailyWheelClaimableBonusCount(const DailyWheelState& state);
// A win as the chips and rows read it; `still` drops moving pictures.
QVariantMap dailyWheelWinForQml(const DailyWheelWinner& win, qint64 place, bool still);
// The rewarded ad page over `context` after a profile refresh; true when the
// page closed after its countdown. `stillShown` none: the context lives.
Task<bool> dailyWheelShowRewardedAdPage(QPointer<QObject> context, qint64 skipDelaySeconds, QString address,
                                        std::function<bool()> stillShown = {});

// The daily wheel page's state: the loaded wheel, the spin from press to
// prize, the valuable-wins poll and the prize history.
class DailyWheelScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool spinning READ spinning NOTIFY changed)
    Q_PROPERTY(bool resultShown READ resultShown NOTIFY changed)
    Q_PROPERTY(bool hasWheelState READ hasWheelState NOTIFY changed)
    Q_PROPERTY(bool canInteract READ canInteract NOTIFY changed)
    Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY changed)
    Q_PROPERTY(int remainingSpins READ remainingSpins NOTIFY changed)
    Q_PROPERTY(int spinCount READ spinCount WRITE setSpinCount NOTIFY changed)
    Q_PROPERTY(QVariantList offeredCounts READ offeredCountsForQml NOTIFY changed)
    Q_PROPERTY(double trackOffset READ trackOffset NOTIFY trackOffsetChanged)
    Q_PROPERTY(QVariantList trackCards READ trackCardsForQml NOTIFY changed)
    Q_PROPERTY(int stopIndex READ stopIndex NOTIFY changed)
    Q_PROPERTY(bool hasReaction READ hasReaction NOTIFY changed)
    Q_PROPERTY(QString reactionText READ reactionText NOTIFY changed)
    Q_PROPERTY(QString reactionId READ reactionId NOTIFY changed)
    Q_PROPERTY(int reactionCount READ reactionCount NOTIFY changed)
    Q_PROPERTY(bool reactionCelebrates READ reactionCelebrates NOTIFY changed)
    Q_PROPERTY(QVariantMap wonCard READ wonCardForQml NOTIFY changed)
    Q_PROPERTY(QVariantList reactionWins READ reactionWinsForQml NOTIFY changed)
    Q_PROPERTY(bool reactionFeaturesDecoration READ reactionFeaturesDecoration NOTIFY changed)
    Q_PROPERTY(QVariantList recentWins READ recentWinsForQml NOTIFY changed)
    Q_PROPERTY(double highlightedWinId READ highlightedWinIdForQml NOTIFY changed)
    Q_PROPERTY(int historySection READ historySection WRITE selectHistorySection NOTIFY changed)
    Q_PROPERTY(int decorFilter READ decorFilter WRITE selectDecorFilter NOTIFY changed)
    Q_PROPERTY(QVariantList historyRows READ historyRowsForQml NOTIFY changed)
    Q_PROPERTY(bool historyHasMore READ historyHasMore NOTIFY changed)
    Q_PROPERTY(bool historyPageLoading READ historyPageLoading NOTIFY changed)
    // The spin panel and the side sections.
    Q_PROPERTY(bool claimMode READ claimMode NOTIFY changed)
    Q_PROPERTY(bool canSpin READ canSpin NOTIFY changed)
    Q_PROPERTY(QString spinActionLabel READ spinActionLabel NOTIFY changed)
    Q_PROPERTY(bool countMenuOffered READ countMenuOffered NOTIFY changed)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY changed)
    Q_PROPERTY(bool stagePaused READ stagePaused NOTIFY changed)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY changed)
    // The switch, unless the platform asks for reduced motion.
    Q_PROPERTY(bool animationsAllowed READ animationsAllowed NOTIFY changed)
    Q_PROPERTY(QVariantList stageRecentWins READ stageRecentWinsForQml NOTIFY changed)
    Q_PROPERTY(int upgradesFilter READ upgradesFilter WRITE selectUpgradesFilter NOTIFY changed)
    Q_PROPERTY(bool sidePanelExpanded READ sidePanelExpanded WRITE setSidePanelExpanded NOTIFY changed)
    Q_PROPERTY(QString claimingBonusKey READ claimingBonusKey NOTIFY changed)
    Q_PROPERTY(int claimableBonusCount READ claimableBonusCount NOTIFY changed)
    Q_PROPERTY(QVariantList bonuses READ bonusesForQml NOTIFY changed)
    Q_PROPERTY(double visitStreakDays READ visitStreakDaysForQml NOTIFY changed)
    Q_PROPERTY(QVariantList totals READ totalsForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap levelInfo READ levelInfoForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap featuredTask READ featuredTaskForQml NOTIFY changed)
    Q_PROPERTY(bool hasFeaturedTask READ hasFeaturedTask NOTIFY changed)
    Q_PROPERTY(QVariantList xpCards READ xpCardsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList decorCards READ decorCardsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList levelTasks READ levelTasksForQml NOTIFY changed)
    Q_PROPERTY(QString levelTheme READ levelTheme NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kPollInterval{12000};
    static constexpr std::chrono::milliseconds kHighlightFor{5000};
    static constexpr std::chrono::milliseconds kPreScrollPause{80};
    static constexpr std::chrono::milliseconds kWinSoundPause{420};
    static constexpr int kScrollMs = 3955;

    explicit DailyWheelScreenState(QObject* parent = nullptr);
    ~DailyWheelScreenState() override;

    static void setBackendForTesting(std::optional<DailyWheelScreenBackend> backend);
    // Tests give each spin's shuffle a known sequence.
    void setRandomSourceForTesting(std::function<std::mt19937()> source) { rngSource_ = std::move(source); }

    // --- loading and polling ---
    // The settings listener, the spin's track animation, the first load and
    // the top-wins timer; a view starts its state once it is complete, a
    // state made in C++ waits for this call. Only the first call counts.
    void start();
    bool started() const { return started_; }
    void classBegin() override {}
    void componentComplete() override { start(); }
    Q_INVOKABLE void loadWheel() { launch([this] { return loadWheelTask(); }); }
    Task<void> loadWheelTask();
    Task<void> pollValuableWins();
    void onSettingsChanged();
    // The 12 s top-wins refresh, made anew.
    void startTopWinsTimer();
    Task<void> runWithStagePaused(std::function<Task<void>()> action);
    Q_INVOKABLE void openWinnerProfile(qint64 userId);
    // The sheet of all recent wins over the paused stage, then the profile
    // of a winner chosen in it.
    Q_INVOKABLE void openRecentWinsSheet();
    Task<void> openRecentWinsSheetTask();
    // The sheet closed, with the chosen winner's user id or 0.
    Q_INVOKABLE void recentWinsSheetClosed(qint64 userId);
    bool recentWinsSheetOpen() const { return recentWinsSheet_.has_value(); }
    Task<QList<DailyWheelWinner>> fetchTopWins() { return backend_.getTopWins(QStringLiteral("all")); }
    // A browse moved another card to the front: a tick.
    Q_INVOKABLE void onSceneCardChanged(int index);
    // The page's route is the current one, the window shown (the view sets it).
    Q_INVOKABLE void setRouteCurrent(bool current);
    void setReducedMotion(bool reduced);
    bool reducedMotion() const { return reducedMotion_; }
    // Animations turned off for the desktop, or accessible navigation on.
    static bool platformRequestsReducedMotion();

    // --- the spin ---
    Q_INVOKABLE void pressSpin() { spin(); }
    Task<void> spin();
    Task<bool> scrollTrackTo(int index, bool jump);
    Task<void> waitWinSoundPause();
    void cancelWinSoundPause();
    Q_INVOKABLE void dismissSpinResult();
    void scheduleHighlightClear(qint64 id);

    // --- history ---
    void ensureHistoryLoaded(const QString& key);
    Task<void> loadHistoryPage(bool reset = false, QString key = {});
    Q_INVOKABLE void loadMoreHistory() { loadHistoryPage(); }
    Q_INVOKABLE void selectHistorySection(int section);
    Q_INVOKABLE void selectDecorFilter(int filter);
    QString historyKey() const { return dailyWheelHistoryKey(historySection_, decorFilter_); }
    QList<DailyWheelSpinRecord> historyEntries() const;

    // --- the spin panel ---
    bool claimMode() const;
    bool canSpin() const;
    QString spinActionLabel() const;
    bool countMenuOffered() const;
    int chosenCount() const;
    // The spin button's press: the spin, or the bonuses in claim mode.
    Q_INVOKABLE void pressSpinAction();
    Q_INVOKABLE void chooseSpinCount(int count);
    // Selects the bonuses; the view scrolls to them (bonusesScrollRequested).
    Q_INVOKABLE void goToBonuses();
    bool animationsEnabled() const { return animationsEnabled_; }
    bool animationsAllowed() const { return animationsEnabled_ && !reducedMotion_; }
    Q_INVOKABLE void setAnimationsEnabled(bool on);
    // The page's own vertical scroll starts and ends (the stage pause).
    Q_INVOKABLE void pageScrollStarted();
    Q_INVOKABLE void pageScrollEnded();
    static constexpr std::chrono::milliseconds kScrollResume{120};

    // --- side sections and bonuses ---
    Q_INVOKABLE void selectUpgradesFilter(int filter);
    int upgradesFilter() const { return upgradesFilter_; }
    bool sidePanelExpanded() const { return sidePanelExpanded_; }
    Q_INVOKABLE void setSidePanelExpanded(bool expanded);
    Q_INVOKABLE QString sectionLabel(int section) const;
    QString claimingBonusKey() const { return claimingBonusKey_.value_or(QString()); }
    bool isClaiming() const { return claimingBonusKey_.has_value(); }
    int claimableBonusCount() const { return wheelState_ ? dailyWheelClaimableBonusCount(*wheelState_) : 0; }
    Q_INVOKABLE void claimBonus(const QString& key) { claimBonusTask(key); }
    Task<void> claimBonusTask(QString key);
    double visitStreakDaysForQml() const { return wheelState_ ? double(wheelState_->visitStreakDays) : 0; }
    bool hasFeaturedTask() const { return wheelState_ && featuredTaskOf(wheelState_->levelInfo).has_value(); }
    QString levelTheme() const { return wheelState_ ? wheelState_->levelInfo.theme : QString(); }

    // --- read by the view and the tests ---
    bool loading() const { return loading_; }
    bool spinning() const { return spinning_; }
    bool resultShown() const { return resultShown_; }
    bool hasWheelState() const { return wheelState_ != nullptr; }
    std::shared_ptr<const DailyWheelState> wheelState() const { return wheelState_; }
    bool canInteract() const { return !loading_ && !spinning_ && !reaction_; }
    QString loadErrorText() const { return loadError_ ? wheelErrorText(loadError_) : QString(); }
    int remainingSpins() const { return wheelState_ ? int(std::clamp<qint64>(wheelState_->remainingSpins, 0, 1 << 30)) : 0; }
    int spinCount() const { return spinCount_; }
    void setSpinCount(int count);
    std::optional<int> spinningCount() const { return spinningCount_; }
    double trackOffset() const { return trackOffset_; }
    const QList<DailyWheelPrize>& trackCards() const { return trackCards_; }
    int stopIndex() const { return stopIndex_; }
    const std::optional<DailyWheelReaction>& reaction() const { return reaction_; }
    bool hasReaction() const { return reaction_.has_value(); }
    QString reactionText() const { return reaction_ ? reaction_->text : QString(); }
    QString reactionId() const { return reaction_ ? reaction_->id : QString(); }
    int reactionCount() const { return reaction_ ? reaction_->count : 0; }
    bool reactionCelebrates() const { return reaction_ && reaction_->tone == DailyWheelReactionTone::Celebration; }
    std::optional<qint64> highlightedWinId() const { return highlightedWinId_; }
    double highlightedWinIdForQml() const { return double(highlightedWinId_.value_or(0)); }
    qint64 lastSeenWinId() const { return lastSeenWinId_; }
    bool stagePaused() const { return stagePaused_; }
    int historySection() const { return historySection_; }
    int decorFilter() const { return decorFilter_; }
    const QHash<QString, QList<DailyWheelSpinRecord>>& historyItems() const { return historyItems_; }
    bool historyHasMore() const;
    bool historyPageLoading() const { return historyLoading_.contains(historyKey()); }
    bool isHistoryLoading(const QString& key) const { return historyLoading_.contains(key); }
    const DailyWheelTickGate& tickGate() const { return tickGate_; }
    int ticksPlayed() const { return ticksPlayed_; }

    QVariantList offeredCountsForQml() const;
    QVariantList trackCardsForQml() const;
    QVariantMap wonCardForQml() const;
    QVariantList reactionWinsForQml() const;
    bool reactionFeaturesDecoration() const;
    QVariantList recentWinsForQml() const;
    QVariantList historyRowsForQml() const;
    QVariantList stageRecentWinsForQml() const;
    QVariantList bonusesForQml() const;
    QVariantList totalsForQml() const;
    QVariantMap levelInfoForQml() const;
    QVariantMap featuredTaskForQml() const;
    QVariantList xpCardsForQml() const;
    QVariantList decorCardsForQml() const;
    QVariantList levelTasksForQml() const;

signals:
    void changed();
    void trackOffsetChanged();
    // A notice for the user (4 s toast); the view shows it.
    void toastRequested(const QString& text);
    // The bonus list is selected: bring it into view.
    void bonusesScrollRequested();
    // Show the recent wins sheet; answer with recentWinsSheetClosed.
    void recentWinsSheetRequested();

private:
    // False from the start of teardown: work resumed by the teardown itself
    // must not touch the page.
    static bool isShown(const QPointer<DailyWheelScreenState>& self) { return self && self->shown_; }
    void setTrackOffset(double offset);
    void onTrackFrame(double value);
    void seedHistory(const DailyWheelState& state);
    void failSpin(std::exception_ptr error);
    void recomputeStagePaused();
    bool pollAllowed() const;
    void stopTrack();

    bool shown_ = true;
    bool started_ = false;
    DailyWheelScreenBackend backend_;
    std::function<std::mt19937()> rngSource_;
    std::shared_ptr<const DailyWheelState> wheelState_;
    std::exception_ptr loadError_;
    bool loading_ = true;
    bool loadInFlight_ = false;
    bool spinning_ = false;
    bool resultShown_ = false;
    bool animationsEnabled_ = true;
    bool reducedMotion_ = false;
    bool routeCurrent_ = true;
    int spinCount_ = 1;
    std::optional<int> spinningCount_;
    int reactionCounter_ = 0;
    std::optional<DailyWheelReaction> reaction_;
    QList<DailyWheelPrize> trackCards_;
    int stopIndex_ = 0;
    double trackOffset_ = 0;
    bool stagePaused_ = false;
    int openSheets_ = 0;
    bool scrolling_ = false;
    bool valuableWinsInFlight_ = false;
    qint64 lastSeenWinId_ = 0;
    std::optional<qint64> highlightedWinId_;
    DailyWheelTickGate tickGate_;
    int ticksPlayed_ = 0;
    QVariantAnimation* trackAnimation_ = nullptr;
    std::optional<Completer<bool>> trackRun_;
    PeriodicTimer valuableWinsTimer_;
    Clock::TimerId highlightTimer_ = 0;
    Clock::TimerId winSoundTimer_ = 0;
    std::optional<Completer<void>> winSoundWait_;
    int historySection_ = 0;
    int decorFilter_ = 0;
    QHash<QString, QList<DailyWheelSpinRecord>> historyItems_;
    QHash<QString, bool> historyHasMoreByKey_;
    QSet<QString> historyLoading_;
    // A full load starts a new one; pages of an older one are dropped.
    quint64 historyGeneration_ = 0;
    QMetaObject::Connection settingsConnection_;
    QMetaObject::Connection motionConnection_;
    Clock::TimerId scrollResumeTimer_ = 0;
    int upgradesFilter_ = 0;
    bool sidePanelExpanded_ = false;
    std::optional<QString> claimingBonusKey_;
    // Counts claims begun, so a load that overlapped one drops its answer.
    quint64 claimsStarted_ = 0;
    std::optional<Completer<qint64>> recentWinsSheet_;
};

}  // namespace quorvinel

#pragma once

// The wide dashboard's loads of the root screen: the two continue-watching
// lists (internal player and voice-over) and the daily wheel summary. Each
// load has a busy flag set before its first wait and cleared on every path,
// and a queued flag: a request with queueIfBusy while a load runs is served
// once by a silent reload afterwards, however many such requests came.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/recent/recently_viewed_entry.h"

#include <QObject>
#include <QVariant>

#include <exception>
#include <functional>
#include <vector>

namespace quorvinel {

class LegacyRootScreenState;

// What the loads call; defaults(screen) gives the app's own for a root screen.
struct RootDashboardServices {
    std::function<bool()> isShown;
    std::function<bool()> signedIn;
    // The signed-in account's id; unset: a summary is never taken as another account's.
    std::function<qint64()> currentUserId;
    std::function<bool()> isOffline;
    // "show_recently_viewed_on_home".
    std::function<bool()> showRecentlyViewed;
    std::function<Task<std::vector<RecentlyViewedEntry>>(int limit)> loadRecentEntries;
    std::function<Task<std::vector<KodikWatchProgress>>(int limit)> loadVoiceOverEntries;
    std::function<Task<QVariant>()> getDailyWheel;
    // The summary kept by the root screen (with its rebuild).
    std::function<void(QVariant)> storeWheelSummary;
    std::function<void(std::exception_ptr, QString context)> reportError;

    static RootDashboardServices defaults(LegacyRootScreenState& screen);
};

class RootDashboardLoads : public QObject {
    Q_OBJECT
    Q_PROPERTY(int continueWatchingTab READ continueWatchingTab WRITE setContinueWatchingTab NOTIFY changed)
    Q_PROPERTY(bool continueWatchingLoading READ continueWatchingLoading NOTIFY changed)
    Q_PROPERTY(bool wheelSummaryLoading READ wheelSummaryLoading NOTIFY changed)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY changed)
    Q_PROPERTY(int voiceOverCount READ voiceOverCount NOTIFY changed)

public:
    static constexpr int kListLimit = 10;
    static inline const QString kWheelSummaryContext = QStringLiteral("LegacyRootScreen._loadWideDailyWheelSummary");

    explicit RootDashboardLoads(RootDashboardServices services, QObject* parent = nullptr);

    // A failure of the stores reaches the caller after the busy flag is
    // cleared and a queued reload has started.
    Task<void> loadContinueWatching(bool queueIfBusy = false, bool silent = false);
    // Never fails: a failure is logged and the old summary stays. A summary
    // asked for an account that is no longer signed in is dropped, and the
    // one signed in now gets a silent load of its own.
    Task<void> loadWideDailyWheelSummary(bool queueIfBusy = false, bool silent = false);

    const std::vector<RecentlyViewedEntry>& recentEntries() const { return recentEntries_; }
    const std::vector<KodikWatchProgress>& voiceOverEntries() const { return voiceOverEntries_; }
    int recentCount() const { return int(recentEntries_.size()); }
    int voiceOverCount() const { return int(voiceOverEntries_.size()); }
    // 0 the main list, 1 the voice-over list.
    int continueWatchingTab() const { return continueWatchingTab_; }
    void setContinueWatchingTab(int tab);
    int recentPageIndex() const { return recentPageIndex_; }
    int voiceOverPageIndex() const { return voiceOverPageIndex_; }
    void setPageIndices(int recent, int voiceOver);
    // Drops every recent entry of the title (a cleared title), keeping the
    // recent page inside the list.
    void dropRecentTitle(qint64 animeId);
    bool continueWatchingLoading() const { return continueWatchingLoading_; }
    bool continueWatchingReloadQueued() const { return continueWatchingReloadQueued_; }
    bool isIdleAndEmpty() const {
        return !continueWatchingLoading_ && recentEntries_.empty() && voiceOverEntries_.empty();
    }
    bool wheelSummaryLoading() const { return wheelSummaryLoading_; }
    // The wheel's stream brought a fresher summary: the busy flag goes, and
    // a load still running keeps its older reply to itself.
    void takeStreamedSummary();
    bool wheelSummaryReloadQueued() const { return wheelSummaryReloadQueued_; }

signals:
    // A repaint.
    void changed();
    // After the lists changed: the carousels jump to their kept pages.
    void pagesRestored();

private:
    bool shown() const { return !services_.isShown || services_.isShown(); }
    void emptyLists(bool repaint);
    void repaintIf(bool repaint);

    RootDashboardServices services_;
    std::vector<RecentlyViewedEntry> recentEntries_;
    std::vector<KodikWatchProgress> voiceOverEntries_;
    int continueWatchingTab_ = 0;
    int recentPageIndex_ = 0;
    int voiceOverPageIndex_ = 0;
    bool continueWatchingLoading_ = false;
    bool continueWatchingReloadQueued_ = false;
    bool wheelSummaryLoading_ = false;
    bool wheelSummaryReloadQueued_ = false;
    // Raised by each streamed summary; a load of an older one stores nothing.
    quint64 wheelSummaryGeneration_ = 0;
};

// The root screen's own loads, made on first use as the screen's child.
RootDashboardLoads* rootDashboardLoadsOf(LegacyRootScreenState& screen);

}  // namespace quorvinel

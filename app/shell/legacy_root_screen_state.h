#pragma once

#include "core/async/clock.h"
#include "core/net/connectivity_monitor.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>
#include <functional>

namespace quorvinel {

// What the root screen reloads on resume that later areas provide: the wide
// dashboard's parts and the update check. Unset entries do nothing.
struct RootScreenHooks {
    std::function<bool()> useWideDesktopLayout;
    std::function<void()> loadContinueWatching;
    std::function<void()> loadRecentPostComments;
    std::function<void(bool force)> loadWideDailyWheelSummary;
    std::function<void()> checkForUpdate;
    // The unread refresh and the notice poll (the 25 s and 45 s timers run
    // them), and the resets of their state when polling restarts.
    std::function<void()> refreshPmUnread;
    std::function<void()> pumpAppNotices;
    std::function<void()> resetNoticeState;
    std::function<void(bool zeroCount)> clearUnreadBaseline;

    static RootScreenHooks& instance();
    static void resetForTesting();
};

// The root screen's state: for now its resume refresh. Each return of the
// app to the foreground re-reads the profile (at most every 5 s) and, 650 ms
// after the last of several quick resumes, reloads the dashboard and checks
// for an update.
class LegacyRootScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool skipNextResume READ skipNextResume WRITE setSkipNextResume NOTIFY skipNextResumeChanged)
    // The service is known to be unreachable.
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    // While set, the screen keeps the connectivity monitor probing.
    Q_PROPERTY(bool watchConnectivity READ watchConnectivity WRITE setWatchConnectivity NOTIFY watchConnectivityChanged)

public:
    static constexpr std::chrono::seconds kResumeProfileInterval{5};
    static constexpr std::chrono::milliseconds kResumeRefreshDelay{650};

    // Follows the app lifecycle while it lives.
    explicit LegacyRootScreenState(QObject* parent = nullptr);
    ~LegacyRootScreenState() override;

    void onAppLifecycleChanged(AppLifecycleState state);

    bool skipNextResume() const { return skipNextResume_; }
    // Set by the update dialog before it opens, so its own resume does not check again.
    void setSkipNextResume(bool skip);
    bool isResumeRefreshPending() const { return resumeTimer_ != 0; }
    bool offline() const;
    bool watchConnectivity() const { return watching_; }
    void setWatchConnectivity(bool watch);

signals:
    void skipNextResumeChanged();
    void offlineChanged();
    void watchConnectivityChanged();

private:
    void runResumeRefresh();
    void cancelResumeTimer();

    bool skipNextResume_ = false;
    bool watching_ = false;
    Clock* resumeClock_ = nullptr;
    Clock::TimerId resumeTimer_ = 0;
};

}  // namespace quorvinel

#pragma once

// The ranks screen's state: the two tabs (month, all time) with their loads,
// rows and errors, the listed users' frames and decorations, the scroll to
// the user's own row and the monthly reset countdown. The start: the
// decoration catalogue, the month tab, and after the first frame the month
// ranks, then the all-time ranks, the profiles of both lists, the scroll to
// the own row, a 1 s repaint and the tab listener.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/users/user_profile.h"
#include "games/ranks/ranks_api.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <cmath>
#include <functional>
#include <optional>

namespace quorvinel {

// Where the screen reaches beyond itself; tests replace them. Unset: the
// server calls, fetchUserProfileById, a toast over the view, the public
// profile page.
struct RanksScreenHooks {
    std::function<Task<QList<RankingRow>>()> getRanksMonth;
    std::function<Task<QList<RankingRow>>()> getRanksAllTime;
    std::function<Task<UserProfile>(qint64 userId)> fetchUserProfile;
    std::function<void(QString text)> showToast;
    std::function<void(qint64 userId)> openPublicProfile;

    static RanksScreenHooks& instance();
    static void resetForTesting();
};

// The start's steps, for a screen that brings its own.
struct RanksScreenLoads {
    // Each catches its own failure.
    std::function<Task<void>()> loadMonthRanks;
    std::function<Task<void>()> loadAllTimeRanks;
    // 0: month list, 1: all-time list.
    std::function<void(int list)> prefetchProfiles;
    std::function<void(int tab)> scrollToOwnRow;
};

class RanksScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId READ qmlUserId WRITE setQmlUserId NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(int tabCount READ tabCount CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    // One map a tab: loading, error, rowCount, podium (second, first,
    // third, from three rows on), rows (below the podium, or all of them).
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)

public:
    static constexpr int kTabCount = 2;
    static constexpr std::chrono::seconds kRepaintInterval{1};

    explicit RanksScreenState(QObject* parent = nullptr);
    explicit RanksScreenState(RanksScreenLoads loads, QObject* parent = nullptr);
    ~RanksScreenState() override;

    Q_INVOKABLE void onStart();
    // The screen's first frame was drawn (the start asks for it once).
    Q_INVOKABLE void afterFirstFrame();
    Task<void> loadAfterFirstFrame();
    Q_INVOKABLE void dispose();
    // A settled tab change.
    Q_INVOKABLE void setCurrentTab(int tab);

    // The loads of one tab; at most one a tab at a time. Never fail.
    Task<void> loadMonthRanks();
    Task<void> loadAllTimeRanks();
    // Pull to refresh and retry.
    Q_INVOKABLE void reloadTab(int tab);
    // A user's frame and decoration, once per user (failures included).
    Q_INVOKABLE void ensureUserLoaded(double userId);
    void prefetchProfiles(const QList<RankingRow>& rows);
    // Asks the view to scroll the shown tab to the own row.
    Q_INVOKABLE void scrollToOwnRow();
    // The own row's index in a tab's list; none when it is not listed.
    std::optional<int> ownRowIndex(int tab) const;
    Q_INVOKABLE void openProfile(double userId);

    qint64 userId() const { return userId_; }
    void setUserId(qint64 userId);
    double qmlUserId() const { return double(userId_); }
    void setQmlUserId(double userId) { setUserId(std::isfinite(userId) ? qint64(userId) : 0); }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    int tabCount() const { return kTabCount; }
    int currentTab() const { return currentTab_; }
    QVariantList tabs();
    QString countdownText() const;

    bool loading(int tab) const { return tab_(tab).loading; }
    const std::optional<QString>& error(int tab) const { return tab_(tab).error; }
    const QList<RankingRow>& rows(int tab) const { return tab_(tab).rows; }
    bool knowsUser(qint64 userId) const { return frameKeys_.contains(userId); }
    std::optional<QString> frameKeyOf(qint64 userId) const { return frameKeys_.value(userId); }
    std::optional<QString> decorationKeyOf(qint64 userId) const { return decorationKeys_.value(userId); }
    bool repaintTimerActive() const { return repaint_.isActive(); }
    bool listensToTabs() const { return tabListener_; }
    int buildCount() const { return buildCount_; }

signals:
    void changed();
    // The view animates the tab's list to the offset of the row at `index`
    // (rows 78 apart, a podium block of 494 above the fourth row); a row
    // below a lower podium is placed by its real position.
    void scrollRequested(int tab, double offset, int index);

private:
    struct Tab {
        bool loading = false;
        std::optional<QString> error;
        QList<RankingRow> rows;
    };
    Tab& tab_(int tab) { return tab == 0 ? month_ : allTime_; }
    const Tab& tab_(int tab) const { return tab == 0 ? month_ : allTime_; }
    Task<void> loadTab(int tab);
    RanksScreenLoads ownLoads();
    QVariantMap rowMap(const RankingRow& row);
    void rebuild();
    // Coalesced into one repaint after the current call.
    void scheduleRebuild();
    bool mounted() const { return started_ && !disposed_; }

    RanksScreenLoads loads_;
    qint64 userId_ = 0;
    QPointer<QQuickItem> view_;
    Tab month_;
    Tab allTime_;
    QHash<qint64, std::optional<QString>> frameKeys_;
    QHash<qint64, std::optional<QString>> decorationKeys_;
    QSet<qint64> usersInFlight_;
    bool started_ = false;
    bool disposed_ = false;
    bool afterFrameRan_ = false;
    bool tabListener_ = false;
    bool rebuildPending_ = false;
    int currentTab_ = 0;
    int buildCount_ = 0;
    PeriodicTimer repaint_;
};

}  // namespace quorvinel

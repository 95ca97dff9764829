#pragma once

// The ranks screen's start: the decoration catalogue, the two tabs (month,
// all time) on the month tab, and after the first frame the month ranks,
// then the all-time ranks, the profiles of both lists, the scroll to the
// user's own row, a 1 s repaint and the tab listener. The lists themselves
// come with the screen's own loads.

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QObject>

#include <functional>

namespace quorvinel {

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
    Q_PROPERTY(int tabCount READ tabCount CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)

public:
    static constexpr int kTabCount = 2;
    static constexpr std::chrono::seconds kRepaintInterval{1};

    explicit RanksScreenState(RanksScreenLoads loads, QObject* parent = nullptr);
    ~RanksScreenState() override;

    void onStart();
    // The screen's first frame was drawn (the start asks for it once).
    void afterFirstFrame();
    Task<void> loadAfterFirstFrame();
    Q_INVOKABLE void dispose();
    // A settled tab change.
    Q_INVOKABLE void setCurrentTab(int tab);

    int tabCount() const { return kTabCount; }
    int currentTab() const { return currentTab_; }
    bool repaintTimerActive() const { return repaint_.isActive(); }
    bool listensToTabs() const { return tabListener_; }
    int buildCount() const { return buildCount_; }

signals:
    void changed();

private:
    void rebuild();
    bool mounted() const { return started_ && !disposed_; }

    RanksScreenLoads loads_;
    bool started_ = false;
    bool disposed_ = false;
    bool afterFrameRan_ = false;
    bool tabListener_ = false;
    int currentTab_ = 0;
    int buildCount_ = 0;
    PeriodicTimer repaint_;
};

}  // namespace quorvinel

#pragma once

// The state of the episode player page (WatchFullscreenPage): closing once
// whichever way it is left, the steps after its first frame (controls,
// focus, resuming a paused player, the compact window 90 ms later) and the
// window-metric changes it hands to its watch tab. UI thread only.

#include "shell/watch/watch_timer.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <chrono>

namespace quorvinel::watch {

class AnimeWatchTabState;

class PlayerPopupHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::watch::AnimeWatchTabState* tabState READ tabState WRITE setTabState NOTIFY tabStateChanged)
    // An item of the page: its window's first frame starts the opening steps.
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)
    Q_PROPERTY(bool compactOnOpen READ compactOnOpen WRITE setCompactOnOpen NOTIFY optionsChanged)
    Q_PROPERTY(bool resumeOnOpen READ resumeOnOpen WRITE setResumeOnOpen NOTIFY optionsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool closing READ closing NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kCompactDelay{90};

    explicit PlayerPopupHandle(QObject* parent = nullptr);
    ~PlayerPopupHandle() override;

    AnimeWatchTabState* tabState() const { return tab_; }
    void setTabState(AnimeWatchTabState* tab);
    bool compactOnOpen() const { return compactOnOpen_; }
    void setCompactOnOpen(bool on);
    bool resumeOnOpen() const { return resumeOnOpen_; }
    void setResumeOnOpen(bool on);
    bool shown() const { return shown_; }
    bool closing() const { return closing_; }
    bool compactScheduled() const { return compactScheduled_; }
    bool isCompactPending() const { return compactTimer_.isActive(); }

    // The page is on screen: a fresh page (no close, nothing scheduled);
    // the opening steps wait for the next frame.
    Q_INVOKABLE void opened();
    // The opening steps, while shown and not closing.
    Q_INVOKABLE void firstFrame();
    // Leaves the page once: the first call asks the page to close, later
    // ones (and calls once it is gone) do nothing. True when it asked.
    Q_INVOKABLE bool closeOnce();
    // The system back (the Back key, the window's back request) goes
    // through the same guard as Escape.
    Q_INVOKABLE bool systemBack() { return closeOnce(); }
    // The window was resized, moved to another screen or changed full screen.
    Q_INVOKABLE void windowMetricsChanged();
    // The page is gone: nothing scheduled stays behind.
    Q_INVOKABLE void closed();

signals:
    void tabStateChanged();
    void viewChanged();
    void optionsChanged();
    void changed();
    // The page should close now (once per opening).
    void popRequested();

private:
    bool active() const { return shown_ && !closing_ && tab_; }

    QPointer<AnimeWatchTabState> tab_;
    QPointer<QQuickItem> view_;
    bool compactOnOpen_ = false;
    bool resumeOnOpen_ = false;
    bool shown_ = false;
    bool closing_ = false;
    bool compactScheduled_ = false;
    int opening_ = 0;
    WatchTimer compactTimer_;
};

}  // namespace quorvinel::watch

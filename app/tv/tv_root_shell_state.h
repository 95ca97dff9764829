#pragma once

// The TV layout's root: the side menu's selection and pages, the back key
// held around the guest sign-in sheet, the start order of its first focus,
// the update check and the sign-in prompt, and a smaller shared image cache
// while it lives (a TV keeps fewer decoded pictures; the earlier limits come
// back when it goes).

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/net/connectivity_monitor.h"  // AppLifecycleState
#include "core/theme/interface_scale.h"
#include "tv/tv_side_menu_metrics.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

class AppImageCache;

// Lowers each limit that is above the TV's (120 pictures, 96 MiB) on its
// own; the limits seen first are kept in `remembered` (only the first time).
void capImageCacheForTv(AppImageCache& cache, std::optional<ImageCacheLimits>& remembered);

class TvRootShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int selectedPage READ selectedPage NOTIFY changed)
    Q_PROPERTY(int scheduleGeneration READ scheduleGeneration NOTIFY changed)
    Q_PROPERTY(bool backHold READ backHold NOTIFY changed)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString pageScope READ pageScope NOTIFY changed)
    // The pages already shown that stay built while another one shows, so
    // that they keep their scroll positions (the schedule starts afresh on
    // each press and is never kept): bit n stands for page n.
    Q_PROPERTY(int keptPages READ keptPages NOTIFY changed)

public:
    static constexpr int kTvImageCount = 120;
    static constexpr qint64 kTvImageBytes = 100'663'296;
    static constexpr int kHomePage = 0;
    static constexpr int kSchedulePage = 2;
    static constexpr int kProfilePage = 4;
    static constexpr std::chrono::milliseconds kBackReleaseDelay{450};
    static constexpr std::chrono::milliseconds kHomeFocusRetry{120};
    // A return to the app re-reads the account at most this often.
    static constexpr std::chrono::seconds kResumeProfileInterval{5};

    explicit TvRootShellState(QObject* parent = nullptr);
    ~TvRootShellState() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    int selectedPage() const { return selectedPage_; }
    int scheduleGeneration() const { return scheduleGeneration_; }
    bool backHold() const { return backHold_; }
    bool sheetOpen() const { return sheetOpen_; }
    bool signedIn() const { return userId_ > 0; }
    // The user's id (0 for a guest), "_", and whether someone is signed in:
    // the pages that depend on the user are keyed with it.
    QString pageScope() const;
    int keptPages() const { return keptPages_; }
    // The key of page `index`: a new key builds a fresh page.
    Q_INVOKABLE QString pageKey(int index) const;

    // The menu's look for a menu of `availableHeight` on this screen.
    Q_INVOKABLE quorvinel::tv::TvSideMenuMetrics menuMetrics(const QString& setting, double screenWidth,
                                                             double screenHeight, double availableHeight) const;

    // Caps the image cache, follows the session and runs the start order.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();

    // `refresh` counts for the schedule only: a new schedule page.
    Q_INVOKABLE void selectPage(int index, bool refresh = false);
    // Refuses the back key; with a release time, for that long only.
    void holdBackNavigation(std::optional<std::chrono::milliseconds> releaseAfter = std::nullopt);
    Q_INVOKABLE void releaseBackNavigationSoon() { holdBackNavigation(kBackReleaseDelay); }
    // Whether a back press now may leave the shell.
    Q_INVOKABLE bool allowsBackNavigation() const { return !backHold_; }

    // The guest sign-in sheet: asked for through signInSheetRequested; the
    // view reports when it has closed (and when it signed someone in).
    Q_INVOKABLE void showGuestSignInSheet();
    Q_INVOKABLE void signInSheetClosed();
    Q_INVOKABLE void signedInFromSheet();

    // The sign-in item: the sheet for a guest, the account's settings else.
    Q_INVOKABLE void loginItemPressed();
    Q_INVOKABLE void settingsItemPressed();

    // Asks the view for focus on the named control; true when it took it.
    // Tests answer in place of a view.
    using FocusHandler = std::function<bool(const QString& name)>;
    void setFocusHandlerForTesting(FocusHandler handler) { focusHandler_ = std::move(handler); }
    bool requestFocus(const QString& name);

    // With `pending`, the look started when the shell was made; a call
    // while a check runs does nothing.
    Task<void> checkForUpdate(bool pending = false);
    bool updateCheckRunning() const { return checkingUpdate_; }
    // The user started a download here: the next return to the foreground
    // only clears this instead of checking.
    bool updateStarted() const { return updateStarted_; }
    // The start's second focus of the home item is still to come.
    bool startFocusPending() const { return homeFocusTimer_.isActive(); }

signals:
    void changed();
    void viewChanged();
    void signInSheetRequested();

private:
    void onSessionChanged();
    void onAppLifecycleChanged(AppLifecycleState state);
    void focusHomeItem();
    void focusAfterSignInSheet();
    bool alive() const { return started_ && !disposed_; }

    QPointer<QQuickItem> view_;
    std::optional<ImageCacheLimits> remembered_;
    bool started_ = false;
    bool disposed_ = false;
    bool imagesCapped_ = false;
    int selectedPage_ = kHomePage;
    int scheduleGeneration_ = 0;
    int keptPages_ = 1 << kHomePage;
    bool backHold_ = false;
    bool sheetOpen_ = false;
    bool checkingUpdate_ = false;
    bool updateStarted_ = false;
    qint64 userId_ = 0;
    OneShotTimer releaseTimer_;
    OneShotTimer homeFocusTimer_;
    QMetaObject::Connection sessionConnection_;
    QMetaObject::Connection lifecycleConnection_;
    FocusHandler focusHandler_;
};

}  // namespace quorvinel

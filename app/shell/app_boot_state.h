#pragma once

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace quorvinel {

// The boot screen's state: restores the session, resets the mirrors and
// checks the cache version while the progress climbs (28, 52, 90, 100; it
// never goes down), then marks the boot finished so the root screen takes
// over, and 250 ms later starts the services the first screen does not need
// (device sync, ads, notifications), each failure logged under its step's
// name. A failed step leaves the screen on "Ошибка загрузки" with the error
// text for good.
//
// Nothing here waits for a frame: a start hidden in the tray boots fully.
class AppBootState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY errorTextChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    Q_PROPERTY(bool videoEnabled READ videoEnabled NOTIFY videoEnabledChanged)
    // The theme's accent colour as "#rrggbb", which paints the progress bar.
    Q_PROPERTY(QString accentColor READ accentColor NOTIFY accentColorChanged)
    // The intro: landscape when the window is wider than high; the assets by
    // the theme and the stored orientation; the video's playable address
    // while one is chosen, and whether it is shown (its player is ready).
    Q_PROPERTY(bool landscape READ landscape NOTIFY landscapeChanged)
    Q_PROPERTY(bool introAllowed READ videoEnabled NOTIFY videoEnabledChanged)
    Q_PROPERTY(QString introVideoAsset READ introVideoAsset NOTIFY assetsChanged)
    Q_PROPERTY(QString introPosterAsset READ introPosterAsset NOTIFY assetsChanged)
    Q_PROPERTY(QUrl introPosterUrl READ introPosterUrl NOTIFY assetsChanged)
    Q_PROPERTY(QUrl introVideoUrl READ introVideoUrl NOTIFY introVideoChanged)
    Q_PROPERTY(bool videoShown READ videoShown NOTIFY introVideoChanged)
    Q_PROPERTY(QString chosenIntroAsset READ chosenIntroAsset NOTIFY introVideoChanged)
    // When set, the state starts by itself once QML has built it.
    Q_PROPERTY(bool autoStart MEMBER autoStart_)

public:
    static constexpr std::chrono::milliseconds kVideoRevealDelay{450};
    static constexpr std::chrono::milliseconds kDeferredStartDelay{250};
    static constexpr std::chrono::milliseconds kPermissionsDelay{650};

    // The three boot steps; tests substitute them.
    struct Steps {
        std::function<Task<void>()> restoreSession;
        std::function<Task<void>()> resetMirrors;
        std::function<Task<void>()> checkCacheVersion;
    };
    static Steps defaultSteps();
    // Null entries fall back to the defaults.
    static void setStepsForTesting(Steps steps);
    // Forgets that the deferred start-up was scheduled in this process.
    static void resetForTesting();
    static bool deferredStartupScheduled();

    explicit AppBootState(QObject* parent = nullptr);
    ~AppBootState() override;

    int progress() const { return progress_; }
    QString errorText() const { return errorText_; }
    bool failed() const { return !errorText_.isEmpty(); }
    bool finished() const { return finished_; }
    bool videoEnabled() const { return videoEnabled_; }
    bool started() const { return started_; }
    QString accentColor() const;

    bool landscape() const { return landscape_; }
    QString introVideoAsset() const;
    QString introPosterAsset() const;
    QUrl introPosterUrl() const;
    QUrl introVideoUrl() const { return introVideoUrl_; }
    bool videoShown() const { return videoShown_; }
    QString chosenIntroAsset() const { return chosenAsset_; }
    bool introPreparing() const { return preparing_; }

    static QString introVideoAssetFor(bool dark, bool landscape);
    static QString introPosterAssetFor(bool dark, bool landscape);
    // The orientation without a view size: the first window's logical size,
    // width > height; false without a window.
    static bool physicalLandscape();
    // A shipped asset as an address a media player can open: the bundled
    // file copied once into the cache folder (the player's backend cannot
    // read resources); empty when the asset is not bundled.
    static QUrl playableAssetUrl(const QString& path);
    // The status panel: 76 % of the screen width, clamped to 220..430.
    Q_INVOKABLE static double loaderPanelWidth(double screenWidth);

    // Re-reads the orientation from the screen size (width > height; a
    // square is portrait); a change re-syncs the video once the intro is allowed.
    Q_INVOKABLE void checkOrientation(double width, double height);
    // After the next frame of the screen item's window, checks its size
    // again, if the screen still exists.
    Q_INVOKABLE void scheduleOrientationCheck(QObject* screen);
    // (Re)starts the intro video of the current theme and orientation.
    Q_INVOKABLE void syncIntroVideo();
    // The view's player for `asset` is ready, or failed to start.
    Q_INVOKABLE void introVideoReady(const QString& asset);
    Q_INVOKABLE void introVideoFailed(const QString& asset);
    // True once per distinct poster path: the view then loads it ahead of use.
    Q_INVOKABLE bool precachePoster(const QString& path);

    // The state's start: theme and accent listening, the video reveal timer,
    // the boot steps.
    Q_INVOKABLE void start();

    void setProgress(int value);
    Task<void> runBootSteps();
    Task<void> runProgressStep(int value, std::function<Task<void>()> action);

    // Awaits the action; logs its failure under `name` and never fails.
    static Task<void> runStep(QString name, std::function<Task<void>()> action);
    static Task<void> deferredStartup();
    static Task<void> startNotifications();
    static Task<void> loadMuteLists();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void progressChanged();
    void errorTextChanged();
    void finishedChanged();
    void videoEnabledChanged();
    void accentColorChanged();
    void landscapeChanged();
    void assetsChanged();
    void introVideoChanged();
    // The logo video should be (re)loaded for the current theme.
    void introVideoReloadRequested();

private:
    void scheduleDeferredStartup();
    void finishBoot();
    void cancelRevealTimer();

    bool autoStart_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool videoEnabled_ = false;
    bool deferredScheduled_ = false;
    int progress_ = 1;
    QString errorText_;
    Clock* revealClock_ = nullptr;
    Clock::TimerId revealTimer_ = 0;
    QMetaObject::Connection themeConnection_;
    QMetaObject::Connection accentConnection_;
    bool landscape_ = false;
    bool videoShown_ = false;
    bool preparing_ = false;
    QString chosenAsset_;
    QUrl introVideoUrl_;
    QString lastPrecachedPoster_;
};

}  // namespace quorvinel

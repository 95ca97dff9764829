#pragma once

// The state of the voice-over player screen. This part holds the screen's
// arguments and marks, its URL rules and playlist, the page it builds around
// the player frame, and the calls into that page through the web host.
//
// Calls into the page never fail: a missing web host, a time-out or a script
// error gives each call's fallback. After every wait the state checks that
// it still lives.
//
// UI thread only.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/json.h"
#include "player/kodik/kodik_player_screen_arguments.h"
#include "player/kodik/kodik_player_url_rules.h"
#include "player/kodik/kodik_playlist_item.h"
#include "player/kodik/screen/kodik_screen_timer.h"
#include "player/kodik/web/kodik_web_host.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace quorvinel {

class KodikPlayerScreenState : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPageCallTimeout{850};
    static constexpr std::chrono::milliseconds kStopTimeout{650};
    static constexpr std::chrono::seconds kPositionHold{24};
    static constexpr int kMaxSnapshotLength = 98'304;

    // The last host hotkey the screen itself handled.
    struct NativeHotkeyNote {
        QString action;
        QString valueText;
        std::optional<std::chrono::steady_clock::time_point> at;
    };

    // Timers the screen owns; other parts of the screen start them.
    struct Timers {
        KodikScreenTimer hide;       // 5 s overlay hide
        PeriodicTimer poll;          // 12 s position poll
        KodikScreenTimer autoNext;   // 650 ms
        KodikScreenTimer adEnd;
        KodikScreenTimer adTimeout;
    };

    explicit KodikPlayerScreenState(KodikPlayerScreenArguments arguments, QObject* parent = nullptr);
    ~KodikPlayerScreenState() override;

    const KodikPlayerScreenArguments& arguments() const { return arguments_; }

    // ---- inputs and marks ---------------------------------------------------
    bool isTv() const { return isTv_; }
    void setTv(bool tv) { isTv_ = tv; }
    qint64 positionSeconds() const { return positionSeconds_; }
    qint64 durationSeconds() const { return durationSeconds_; }
    std::optional<qint64> episode() const { return episode_; }
    std::optional<qint64> season() const { return season_; }
    std::optional<qint64> translationId() const { return translationId_; }
    const QString& translationTitle() const { return translationTitle_; }
    double volume() const { return volume_; }
    void setVolume(double volume);
    double lastAudibleVolume() const { return lastAudibleVolume_; }
    // The volume to restore: the current one when audible, else the last
    // audible one (both 0.05..1), else 1.
    double effectiveVolume() const;
    std::optional<std::chrono::steady_clock::time_point> positionHoldEnd() const { return positionHoldEnd_; }
    bool playIntent() const { return playIntent_; }
    bool controlsVisible() const { return controlsVisible_; }

    // ---- URL rules and playlist ---------------------------------------------
    KodikPlayerUrlRules urlRules() const;
    const QList<KodikPlaylistItem>& playlistEpisodes() const { return playlist_; }
    // The URL the page frames first (of the screen's player link).
    QString initialPlayerUrl() const;

    // ---- page state ---------------------------------------------------------
    KodikWebHost* webHost() const { return webHost_; }
    void setWebHost(KodikWebHost* host) { webHost_ = host; }
    bool pageFailed() const { return pageFailed_; }
    const QString& pageError() const { return pageError_; }
    bool pageReady() const { return pageReady_; }
    bool tornDown() const { return tornDown_; }
    bool initialResumeApplied() const { return initialResumeApplied_; }
    bool audioBusy() const { return audioBusy_; }
    double lastPageHotkeySequence() const { return lastPageHotkeySequence_; }
    const NativeHotkeyNote& nativeHotkey() const { return nativeHotkey_; }
    Timers& timers() { return timers_; }

    // ---- the page -----------------------------------------------------------
    // Resets the page-bound members, assembles the page and hands it to the
    // web view host. A player URL the page may not frame fails the
    // preparation with a load error instead.
    void buildKodikPlayerHtml();
    // Shows the load-error state: timers stop, the controls stay.
    void showLoadError(const QString& message);

    // Points the frame at `episode` of the item; none on a time-out, false
    // on a failure or without a web view.
    Task<std::optional<bool>> loadEpisodeInPage(KodikPlaylistItem item, qint64 episode, qint64 seconds,
                                                bool forceReload = false);
    // One player command; `extra` is an object whose members go first.
    Task<void> sendPageCommand(QString method, Json extra = Json::object(),
                               std::optional<double> volume = std::nullopt);
    // The page's progress record as JSON text, or none.
    Task<std::optional<QString>> readPageProgressState();
    Task<void> focusPlayerFrame();
    // Pauses the player; with `unload` empties it and leaves a black page.
    Task<void> stopPlayback(bool unload = false);
    // Tells the page where to resume, once per page.
    Task<void> applyInitialResume();
    // Re-sends unmute and volume; a call during a run asks for one more.
    Task<void> ensurePageAudio(int attempts = 4);
    // Re-applies the page's full-window layout (no time limit).
    Task<void> applyPageLayout();

    // The storage snapshot the frame restores.
    Task<QString> savedStorageSnapshot();

    // What a script gave, as text; none for nothing, "null" and "undefined".
    static std::optional<QString> unwrapScriptResult(const std::optional<QVariant>& result);
    // The canonical text of a storage snapshot: a JSON object of at most
    // kMaxSnapshotLength characters, re-encoded; else empty.
    static QString normalizeStorageSnapshot(const Json& value);

signals:
    // The view rebuilds.
    void changed();

protected:
    // Hands the page to the web view host, which prepares the view and loads
    // it; none here.
    virtual Task<void> prepareWindowsWebView(QString pageHtml, QString playerUrl);

private:
    // Runs a script when a web host exists. None without one or on a
    // time-out; a script error is thrown.
    Task<std::optional<QVariant>> runPageScript(const QString& script,
                                                std::optional<std::chrono::milliseconds> timeout);
    // Runs a script, ignoring its outcome.
    Task<void> runIgnoringErrors(QString script, std::optional<std::chrono::milliseconds> timeout);

protected:
    KodikPlayerScreenArguments arguments_;
    QList<KodikPlaylistItem> playlist_;
    bool isTv_ = false;

    qint64 positionSeconds_ = 0;
    qint64 durationSeconds_ = 0;
    std::optional<qint64> episode_;
    std::optional<qint64> season_;
    std::optional<qint64> translationId_;
    QString translationTitle_;
    double volume_ = 1.0;
    double lastAudibleVolume_ = 1.0;
    std::optional<std::chrono::steady_clock::time_point> positionHoldEnd_;
    bool playIntent_ = false;
    bool controlsVisible_ = true;

    QPointer<KodikWebHost> webHost_;
    bool pageFailed_ = false;
    QString pageError_;
    bool pageReady_ = false;
    bool tornDown_ = false;
    bool initialResumeApplied_ = false;
    bool audioBusy_ = false;
    bool audioAgain_ = false;
    double lastPageHotkeySequence_ = 0;
    NativeHotkeyNote nativeHotkey_;
    Timers timers_;
};

}  // namespace quorvinel

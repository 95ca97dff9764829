#pragma once

#include "core/api/http_exchange.h"
#include "player/engine/episode_video_controller.h"
#include "player/hls/hls_playlist.h"
#include "player/hls/windows_hls_command_queue.h"
#include "player/hls/windows_hls_player.h"

#include <QHash>
#include <QMetaObject>
#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::player::hls {

// The internal player over libmpv, driven directly: every libmpv command
// runs through a one-at-a-time queue with a time-out; opening checks that
// metadata and then real progress arrive; seeks inside the cache happen in
// place and are verified, others reopen the source at the target. One
// command that does not answer in time leaves the backend dead, and the
// owner is expected to open a new controller.
class WindowsHlsVideoController final : public EpisodeVideoController {
    Q_OBJECT
public:
    using OnDispose = std::function<Task<void>()>;
    using PlayerFactory = std::function<std::shared_ptr<WindowsHlsPlayer>()>;

    struct OpenOptions {
        // Makes the player; none: a libmpv player of the module.
        PlayerFactory createPlayer;
        // Called with the controller before its first open starts, for an
        // owner that may have to dispose of it while the open still runs.
        std::function<void(const std::shared_ptr<WindowsHlsVideoController>&)> created;
    };

    // A ready controller, paused at `start`. A failed open disposes of the
    // controller before its error reaches the caller.
    static Task<std::shared_ptr<WindowsHlsVideoController>> open(QHash<QString, QString> headers,
                                                                 std::optional<Micros> start, QString uri,
                                                                 OnDispose onDispose = {}, OpenOptions options = {});

    ~WindowsHlsVideoController() override;

    PlayerValue value() const override { return buildValue(); }
    Task<void> play() override;
    Task<void> pause() override;
    Task<void> seekTo(Micros target) override;
    Task<void> setVolume(double volume) override;
    Task<void> setPlaybackSpeed(double speed) override;
    Task<void> dispose() override;
    bool isHlsStream() const override { return true; }
    VideoControllerKind kind() const override { return VideoControllerKind::WindowsHls; }
    // Its picture may be on screen until the next frame.
    bool surfaceMayBeVisible() const override { return true; }

    // The player's libmpv video output (an mpv::MpvVideoOutput).
    QObject* videoOutput() const override { return player_ ? player_->videoOutput() : nullptr; }
    bool openedAtStart() const { return openedAtStart_; }
    bool isDisposed() const { return disposed_; }
    Micros effectiveDuration() const { return playlistDuration_ > Micros{0} ? playlistDuration_ : playerDuration_; }
    // The playlist analysis; none when the playlist gives no length.
    Task<std::optional<HlsPlaylistInfo>> ensurePlaylistInfo();
    // Playlist requests still running.
    int openPlaylistClients() const { return int(openClients_.size()); }

    // The eight libmpv properties set on every new player.
    static const QList<std::pair<QString, QString>>& mpvProperties();

    // A body larger than this is no playlist the analysis reads.
    static constexpr qint64 kMaxPlaylistBytes = 8 * 1024 * 1024;

signals:
    void disposing();
    // A seek target arrived while another seek runs.
    void seekQueued();

private:
    WindowsHlsVideoController(QHash<QString, QString> headers, QString uri, std::shared_ptr<WindowsHlsPlayer> player,
                              OnDispose onDispose);

    static Task<void> setMpvProperties(std::shared_ptr<WindowsHlsPlayer> player);
    void subscribePlayerStreams();
    Task<bool> openSource(Micros target, bool autoplay, std::chrono::milliseconds budget,
                          std::optional<int> playGeneration);
    std::chrono::milliseconds remainingBudget(std::chrono::steady_clock::time_point deadline,
                                              const QString& stage) const;
    Task<void> waitForMetadata(std::chrono::milliseconds timeout);
    Task<bool> waitForPlaybackProgress(Micros from, std::chrono::milliseconds timeout);
    bool hasMetadata() const { return playerDuration_ > Micros{0} || (videoWidth_ > 0 && videoHeight_ > 0); }

    PlayerValue buildValue() const;
    void publishValue();

    Task<bool> runCommand(WindowsHlsCommandQueue::Action action, QString name, std::chrono::milliseconds timeout,
                          bool resyncAfterwards = true, bool busyAllowed = false);
    void onSourceError(std::exception_ptr error);
    void onBackendRevived();
    void onPlayerError(const QString& message);
    void onCompleted();
    void confirmEarlyEndAfterGrace();

    Task<void> applyPlayPause(int generation);
    Task<void> applyVolume(double volume);
    Task<void> applyRate(double rate);
    Task<void> settleCommand(Task<void> command, std::function<void()> rollback = {});
    void scheduleResync();
    Task<void> resync();

    bool isBufferedAhead(Micros target) const;
    Task<void> seekInPlace(Micros target, bool wasActive, int seekGeneration);
    Task<void> nudgePlayAfterSeek(bool wasActive, int seekGeneration);
    Task<void> verifySeekLanded(int seekGeneration, Micros target, bool wasActive);
    bool seekLanded(Micros target) const;
    Task<void> runPendingSeeks();
    void finishSeekWaiters();
    // A newer seek target waits while a seek runs.
    bool superseded() const;

    void startPlaylistAnalysis();
    Task<std::optional<HlsPlaylistInfo>> analysePlaylist();
    Task<std::optional<QString>> fetchPlaylistText(QUrl url);
    static std::optional<QString> readLocalPlaylist(const QUrl& url);

    static Task<void> disposePlayer(std::shared_ptr<WindowsHlsPlayer> player);

    const QHash<QString, QString> headers_;
    const QString uri_;
    std::shared_ptr<WindowsHlsPlayer> player_;
    OnDispose onDispose_;
    QList<QMetaObject::Connection> subscriptions_;
    QList<std::shared_ptr<HttpClient>> openClients_;
    WindowsHlsCommandQueue queue_;

    bool disposed_ = false;
    bool initialized_ = false;
    bool playing_ = false;
    bool buffering_ = false;
    bool seeking_ = false;
    std::optional<Micros> pendingSeekTarget_;
    QList<Completer<void>> seekWaiters_;
    Micros playerDuration_{0};
    Micros position_{0};
    // How far playback got by playing (or by a seek or an open asked there).
    Micros playedTo_{0};
    Micros bufferEnd_{0};
    Micros playlistDuration_{0};
    double volume_ = 1.0;
    double rate_ = 1.0;
    int videoWidth_ = 0;
    int videoHeight_ = 0;
    std::optional<QString> errorText_;
    std::optional<std::chrono::steady_clock::time_point> errorGraceDeadline_;
    int seekGeneration_ = 0;
    int earlyEndChecks_ = 0;

    std::optional<HlsPlaylistInfo> playlistInfo_;
    std::chrono::steady_clock::time_point playlistInfoAt_;
    std::optional<Task<std::optional<HlsPlaylistInfo>>> analysisInFlight_;

    int playGeneration_ = 0;
    bool wantsPlaying_ = false;
    bool resyncPlayPause_ = false;
    std::optional<double> pendingVolume_;
    std::optional<double> pendingRate_;
    bool resyncScheduled_ = false;
    bool openedAtStart_ = false;
};

}  // namespace quorvinel::player::hls

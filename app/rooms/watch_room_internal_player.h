#pragma once

// The internal player of a watch room: applying each room state to it,
// opening it on this member's stream at the room's position, keeping it in
// step with the leader, seeking it with time-outs, the ad break before a new
// episode, and the title record a room opened without one needs. One open at
// a time; a result that arrives after the screen went or the player was
// replaced is released, never stored.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "player/engine/episode_video_controller.h"
#include "player/platform/platform_video_player.h"
#include "rooms/watch_room.h"
#include "rooms/watch_room_quality_variants.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class WatchRoomInternalPlayer : public QObject {
    Q_OBJECT

public:
    using Controller = std::shared_ptr<player::EpisodeVideoController>;

    // A made player, and whether it opened at the start position itself
    // (only the HLS controller can).
    struct CreatedPlayer {
        Controller controller;
        bool startedThere = false;
    };

    // What the room screen lends; every member may be left empty.
    struct Host {
        std::function<std::optional<WatchRoom>()> currentRoom;
        std::function<qint64()> userId;
        // The server's clock now; none: the local clock.
        std::function<QDateTime()> serverNow;
        // The room's volume, 0..1; none: 1.
        std::function<double()> volume;
        // The follower's drift; forced after a seek put the player on the room.
        std::function<void(double seconds, bool force)> showDrift;
        std::function<void(QString url)> warmUp;
        // Hands a voice room to the voice player (unforced).
        std::function<void(const WatchRoom&)> applyVoiceState;
        // Every value the player publishes.
        std::function<void(const player::PlayerValue&)> onPlayerValue;
        // The controls around an ad break: hide-timer off and shown, then
        // shown again and re-armed.
        std::function<void()> beforeAdBreak;
        std::function<void()> afterAdBreak;
        // The screen was opened with a title record (none: it was not).
        std::function<bool()> openedWithTitle;
    };

    // The services it uses; every member may be left empty.
    struct Services {
        // Opens the HLS controller; none: WindowsHlsVideoController::open.
        std::function<Task<CreatedPlayer>(HttpHeaders headers, player::Micros start, QString url)> openHls;
        // The platform player of a network source; none: libmpv's.
        std::function<std::unique_ptr<player::PlatformVideoPlayer>(player::PlatformVideoSource)> platformPlayer;
        // The mirror probe of a source; none: probeSource.
        WatchRoomQualityVariants::SourceProbe probe;
        // The pre-episode ad break; none: the ad service's break for the room screen.
        std::function<Task<void>()> showAdBreak;
        // The title by its post id; none: fetchAnimeById.
        std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> lookupTitle;
    };

    static constexpr std::chrono::seconds kProbeTimeout{5};
    static constexpr std::chrono::seconds kPlatformInitTimeout{24};
    static constexpr std::chrono::seconds kHlsSeekTimeout{90};
    static constexpr std::chrono::seconds kSeekTimeout{22};
    static constexpr std::chrono::milliseconds kSeekRetryPause{180};
    static constexpr std::chrono::milliseconds kRateChangeGap{900};
    // Positions up to this are played from the start without a seek.
    static constexpr double kSeekThreshold = 0.7;

    WatchRoomInternalPlayer(WatchRoomQualityVariants* quality, Host host, Services services = {},
                            QObject* parent = nullptr);
    ~WatchRoomInternalPlayer() override;

    Task<void> applyRoomToPlayer(WatchRoom room);
    Task<void> openInternalPlayer(WatchRoom room, std::optional<bool> autoplay = std::nullopt,
                                  std::optional<double> rate = std::nullopt,
                                  std::optional<double> position = std::nullopt);
    // A new stream for the playing room (another quality): the current player
    // plays on until the new one runs, and stays when it fails; false then.
    Task<bool> switchInternalPlayer(WatchRoom room, std::optional<bool> autoplay = std::nullopt,
                                    std::optional<double> rate = std::nullopt,
                                    std::optional<double> position = std::nullopt);
    // Why the last open failed; none after one that did not.
    const std::optional<QString>& lastOpenFailure() const { return lastOpenFailure_; }
    Task<CreatedPlayer> createPlayer(HttpHeaders headers, player::Micros start, QString url);
    Task<void> disposeInternalPlayer();
    Task<void> syncInternalPlayer(WatchRoom room, bool force = false);
    // The leader played or paused the player from this screen: a sync that
    // began before leaves its play state alone.
    void notePlaybackChangedHere() { ++playbackChangesHere_; }
    Task<void> seekInternalPlayer(Controller player, double target);

    Task<void> runAdBreakOnce(std::optional<QString> episodeKey = std::nullopt);
    Task<void> runAdBreak();
    Task<void> runPendingAdBreak(WatchRoom room);
    Task<void> awaitAdBreak();

    Task<void> loadTitleRecord(WatchRoom room);

    // The screen's end: the player goes and late results are dropped.
    Task<void> close();

    const Controller& player() const { return player_; }
    const std::optional<QString>& playerSource() const { return playerSource_; }
    bool playerOpening() const { return playerOpening_; }
    const std::optional<QString>& playerError() const { return playerError_; }
    bool syncBusy() const { return syncBusy_; }
    quint64 seekGeneration() const { return seekGeneration_; }
    bool seekBusy() const { return seekBusy_; }
    bool adBreakRunning() const { return adBreakRunning_; }
    const QSet<QString>& adBreakKeys() const { return adBreakKeys_; }
    const std::optional<QString>& pendingAdBreakKey() const { return pendingAdBreakKey_; }
    void setPendingAdBreakKey(std::optional<QString> key) { pendingAdBreakKey_ = std::move(key); }
    // An episode whose ad break counts as run (the leader's own switch showed it).
    void markAdBreakDone(const QString& key) { adBreakKeys_.insert(key); }
    // An episode switch in the room: somebody else's reloads the player once
    // (the stream may keep its address), this screen's own echoed back by
    // the server reloads nothing.
    void noteInternalSourceSwitch(const std::optional<WatchRoom>& old, const WatchRoom& room);
    // The source key of the switch this screen asked for.
    void setOwnSourceSwitchKey(std::optional<QString> key) { ownSourceSwitchKey_ = std::move(key); }
    const std::optional<QString>& pendingSourceReloadKey() const { return pendingSourceReloadKey_; }
    const QSet<QString>& handledSourceSwitchKeys() const { return handledSourceSwitchKeys_; }
    // Takes the pending switch: true when the player is to be opened again.
    bool consumeSourceReload();
    int sourceReloads() const { return sourceReloads_; }

    const std::optional<AnimeDetails>& titleRecord() const { return titleRecord_; }
    // The record the screen was opened with (then nothing is looked up for its post).
    void setTitleRecord(std::optional<AnimeDetails> title) {
        titleRecord_ = std::move(title);
        emit changed();
    }
    bool titleLoading() const { return titleLoading_; }

signals:
    void changed();

private:
    bool shown() const { return !closed_; }
    double expectedPosition(const WatchRoom& room) const;
    static Task<void> releasePlayer(Controller player);
    Task<bool> openPlayer(WatchRoom room, std::optional<bool> autoplay, std::optional<double> rate,
                          std::optional<double> position, bool keepCurrent);
    std::optional<QString> lastOpenFailure_;

    QPointer<WatchRoomQualityVariants> quality_;
    Host host_;
    Services services_;
    Controller player_;
    QMetaObject::Connection listener_;
    std::optional<QString> playerSource_;
    bool playerOpening_ = false;
    std::optional<QString> playerError_;
    quint64 openGeneration_ = 0;
    bool syncBusy_ = false;
    quint64 playbackChangesHere_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastRateChangeAt_;
    quint64 seekGeneration_ = 0;
    bool seekBusy_ = false;
    bool adBreakRunning_ = false;
    std::optional<Task<void>> adBreakInFlight_;
    quint64 adBreakSerial_ = 0;
    QSet<QString> adBreakKeys_;
    std::optional<QString> pendingAdBreakKey_;
    std::optional<QString> pendingSourceReloadKey_;
    std::optional<QString> ownSourceSwitchKey_;
    QSet<QString> handledSourceSwitchKeys_;
    int sourceReloads_ = 0;
    std::optional<AnimeDetails> titleRecord_;
    bool titleLoading_ = false;
    qint64 titleLoadingPostId_ = 0;
    bool closed_ = false;
};

}  // namespace quorvinel

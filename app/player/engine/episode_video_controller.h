#pragma once

#include "core/async/task.h"
#include "player/engine/player_value.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace quorvinel::player {

// The implementations the watch tab tells apart: the libmpv HLS controller,
// the platform player's, and the native inline one of other platforms.
enum class VideoControllerKind { Other, WindowsHls, Platform, NativeInline };

// The internal player as its owners see it: a value that views listen to,
// and operations that callers may issue without waiting for the previous one
// (each implementation serialises what needs it). Listeners connect to
// valueChanged, which carries only published values: shouldPublish thins
// position updates out, value() is always fresh.
class EpisodeVideoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvinel::player::PlayerValue value READ publishedValue NOTIFY valueChanged)

public:
    explicit EpisodeVideoController(QObject* parent = nullptr);
    ~EpisodeVideoController() override;

    // The current state, built fresh on each read; not throttled.
    virtual PlayerValue value() const = 0;
    // The last published value, the one listeners were told about.
    const PlayerValue& publishedValue() const { return published_; }

    virtual Task<void> play() = 0;
    virtual Task<void> pause() = 0;
    virtual Task<void> seekTo(Micros target) = 0;
    virtual Task<void> setVolume(double volume) = 0;
    virtual Task<void> setPlaybackSpeed(double speed) = 0;
    // Idempotent; afterwards nothing is published and every operation
    // returns at once.
    virtual Task<void> dispose() = 0;

    virtual bool isHlsStream() const = 0;
    virtual VideoControllerKind kind() const { return VideoControllerKind::Other; }
    virtual bool acceptsAudioBoost() const { return false; }
    virtual Task<void> setAudioBoost(bool enabled);
    // The platform player a view shows, or null.
    virtual QObject* platformVideoView() const { return nullptr; }
    virtual std::optional<qint64> textureId() const { return std::nullopt; }
    // The libmpv video output (an mpv::MpvVideoOutput) that a video view draws
    // before anything else; null but for the controller over libmpv.
    virtual QObject* videoOutput() const { return nullptr; }
    virtual bool surfaceMayBeVisible() const { return false; }

    // The publication throttle. `sinceLastPublication` is none when nothing
    // was published before.
    static bool shouldPublish(const PlayerValue& old, const PlayerValue& next,
                              std::optional<std::chrono::milliseconds> sinceLastPublication);
    // Position in whole milliseconds over the interval (at least 1 ms).
    static qint64 positionBucket(Micros position, std::chrono::milliseconds interval);

signals:
    void valueChanged(const quorvinel::player::PlayerValue& value);

protected:
    // Publishes `next` when the throttle lets it through, stamping the time
    // from the clock seam. Implementations call it on every state change.
    bool publishIfDue(const PlayerValue& next);
    // The value a controller starts with, before anything was published.
    void setInitialValue(const PlayerValue& value) { published_ = value; }
    // Stops every later publication (dispose).
    void stopPublishing() { publishingStopped_ = true; }
    bool publishingStopped() const { return publishingStopped_; }

private:
    PlayerValue published_;
    std::optional<std::chrono::steady_clock::time_point> lastPublishedAt_;
    bool publishingStopped_ = false;
};

// The libmpv HLS controller always plays HLS; the others say so themselves.
// Null is not HLS-backed.
bool isHlsBackedController(const EpisodeVideoController* controller);

// A seek target the player can reach: never negative, and a target at or past
// a known end moves 3.2 s before it (0 when that is not positive).
Micros clampSeekTarget(Micros target, Micros duration);

}  // namespace quorvinel::player

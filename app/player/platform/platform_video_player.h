#pragma once

// The platform video player: one media item (a network URL with request
// headers and an HLS hint, a local file, or an application asset) with
// initialise, play, pause, seek, volume, speed, looping, a current value and
// change notifications. PlatformVideoController drives it; inline previews
// use it as well.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "player/engine/player_value.h"

#include <QObject>
#include <QString>

namespace quorvinel::player {

struct PlatformVideoSource {
    enum class Kind { Network, File, Asset };
    Kind kind = Kind::Network;
    // The URL, the file path, or the asset's resource path (":/..." or "qrc:/...").
    QString location;
    HttpHeaders headers;   // network sources only
    bool hlsHint = false;  // network sources only

    static PlatformVideoSource network(QString url, HttpHeaders headers = {}, bool hls = false) {
        return {Kind::Network, std::move(url), std::move(headers), hls};
    }
    static PlatformVideoSource file(QString path) { return {Kind::File, std::move(path), {}, false}; }
    static PlatformVideoSource asset(QString resource) { return {Kind::Asset, std::move(resource), {}, false}; }
};

class PlatformVideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The current state, fresh on every read.
    virtual PlayerValue value() const = 0;

    // Opens the source; ends when the media is loaded and its frame size is
    // known, fails as soon as the source turns out broken.
    virtual Task<void> initialize() = 0;
    virtual Task<void> play() = 0;
    virtual Task<void> pause() = 0;
    virtual Task<void> seekTo(Micros position) = 0;
    // Limited to 0..1.
    virtual Task<void> setVolume(double volume) = 0;
    // A speed of zero or below fails with PreconditionError.
    virtual Task<void> setPlaybackSpeed(double speed) = 0;
    virtual Task<void> setLooping(bool looping) = 0;
    // What a video view draws, or null before initialisation.
    virtual QObject* videoOutput() const { return nullptr; }
    // Idempotent; afterwards every operation returns at once.
    virtual Task<void> dispose() = 0;

signals:
    // Any change of value().
    void valueChanged();
};

}  // namespace quorvinel::player

#pragma once

#include "core/async/task.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>

namespace quorvinel::player::hls {

// What libmpv was last heard to say about its file.
struct WindowsHlsPlayerState {
    bool playing = false;
    bool buffering = false;
    std::chrono::microseconds position{0};
    std::chrono::microseconds duration{0};
    std::chrono::microseconds bufferEnd{0};  // how far the cache reaches
    double rate = 1.0;
    double volume = 100.0;  // 0..100
    int width = 0;
    int height = 0;
};

// The media item of one open.
struct WindowsHlsMedia {
    QString uri;
    QHash<QString, QString> headers;       // sent only when not empty
    std::chrono::microseconds start{0};    // used from 1 µs on
};

// The libmpv player as the HLS controller drives it. Every command goes
// straight to libmpv and ends with its answer; the controller's queue is the
// only serialisation. Notifications are signals; state() is what they said
// last.
class WindowsHlsPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual Task<void> setProperty(const QString& name, const QString& value) = 0;
    // Loads the item, paused.
    virtual Task<void> playerOpenDirect(const WindowsHlsMedia& media) = 0;
    virtual Task<void> playerPlayDirect() = 0;
    virtual Task<void> playerPauseDirect() = 0;
    virtual Task<void> playerSeekDirect(std::chrono::microseconds position) = 0;
    virtual Task<void> playerSetRateDirect(double rate) = 0;
    // 0..100.
    virtual Task<void> playerSetVolumeDirect(double volume) = 0;
    virtual Task<void> playerDisposeDirect() = 0;

    virtual const WindowsHlsPlayerState& state() const = 0;
    // What a view draws the frames through; null while there is none.
    virtual QObject* videoOutput() const { return nullptr; }

signals:
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void positionChanged(std::chrono::microseconds position);
    void durationChanged(std::chrono::microseconds duration);
    void bufferChanged(std::chrono::microseconds end);
    void rateChanged(double rate);
    void volumeChanged(double volume);
    // Not an integer: an invalid QVariant.
    void widthChanged(const QVariant& width);
    void heightChanged(const QVariant& height);
    void completedChanged(bool completed);
    void errorOccurred(const QString& message);
};

}  // namespace quorvinel::player::hls

#pragma once

#include "core/async/task.h"
#include "player/mpv/mpv_backend.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel::mpv {

// Failure of a libmpv command or of a file, with mpv's text.
class MpvError : public std::runtime_error {
public:
    explicit MpvError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class MpvPlayer;

// "http-header-fields" as mpv reads it: one "Name: value" item per header,
// in the given order, each item's escape character and separator escaped
// (a user agent holds commas).
QString mpvHeaderFieldList(const QList<std::pair<QString, QString>>& headers);

// The frames of one player's video output, for any number of views. Lives
// with its player; after the player is disposed it has no frame.
class MpvVideoOutput : public QObject {
    Q_OBJECT
public:
    // The newest frame, or null. Views read it from Qt Quick's render thread
    // while the UI thread waits (the scene graph's sync step).
    MpvVideoFramePtr latestFrame() const;

signals:
    void frameReady();

private:
    friend class MpvPlayer;
    explicit MpvVideoOutput(MpvPlayer* player);
    const MpvPlayerCore* core_ = nullptr;
};

// One libmpv player on the UI thread: each command is a Task that ends with
// mpv's reply (so a caller's time-out waits on libmpv, not on a lock), and
// the observed properties arrive as signals.
class MpvPlayer : public QObject {
    Q_OBJECT
public:
    // A player of `backend` without video output (tests with vo=null);
    // throws MpvError when libmpv refuses.
    MpvPlayer(MpvBackend& backend, const QList<std::pair<QString, QString>>& overrides = {},
              QObject* parent = nullptr);
    // With `videoOutput`, the player's render context is made before anything
    // loads (see MpvBackend::createPlayer); videoOutput() shows its frames.
    MpvPlayer(MpvBackend& backend, bool videoOutput, const QList<std::pair<QString, QString>>& overrides = {},
              QObject* parent = nullptr);
    // A player without a handle until start() has made one.
    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Makes this player's handle off the UI thread (MpvBackend::
    // createPlayerLater) and ends on the UI thread once it is in use; fails
    // with MpvError when libmpv refuses or the player was disposed meanwhile.
    // Commands before then fail. Once per player.
    Task<void> start(MpvBackend& backend, bool videoOutput, const QList<std::pair<QString, QString>>& overrides = {});

    // loadfile <url> replace, with a start position from 1 µs on and the
    // request headers when there are any.
    Task<void> loadFile(const QString& url, std::chrono::microseconds start = {},
                        const QHash<QString, QString>& headers = {});
    Task<void> setPaused(bool paused) { return setProperty(QStringLiteral("pause"), paused); }
    Task<void> seek(std::chrono::microseconds position);
    Task<void> setSpeed(double speed) { return setProperty(QStringLiteral("speed"), speed); }
    // 0..100, as mpv counts.
    Task<void> setVolume(double volume) { return setProperty(QStringLiteral("volume"), volume); }
    Task<void> command(const QVariantList& args);
    Task<void> setProperty(const QString& name, const QVariant& value);
    // Idempotent; commands in flight fail, nothing is signalled afterwards.
    void dispose();
    bool isDisposed() const { return core_ == nullptr; }
    // Null for a player made without video output.
    MpvVideoOutput* videoOutput() const { return output_; }

signals:
    void pauseChanged(bool paused);
    void pausedForCacheChanged(bool waiting);
    void seekingChanged(bool seeking);
    void timePosChanged(double seconds);
    void durationChanged(double seconds);
    void demuxerCacheTimeChanged(double seconds);
    void speedChanged(double speed);
    void volumeChanged(double volume);
    void videoSizeChanged(QSize size);
    void eofReachedChanged(bool reached);
    // END_FILE with reason error.
    void fileError(const QString& text);

private:
    friend class MpvVideoOutput;
    Task<void> run(std::function<void(MpvPlayerCore::Done)> start);
    MpvPlayerEvents events();
    void take(MpvPlayerCore* core);
    void onProperty(MpvObserved id, const QVariant& value);

    MpvPlayerCore* core_ = nullptr;
    bool started_ = false;
    bool disposed_ = false;
    MpvVideoOutput* output_ = nullptr;
    QHash<quint64, Completer<void>> inFlight_;
    quint64 lastId_ = 0;
};

}  // namespace quorvinel::mpv

#pragma once

#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel::player {

using Micros = std::chrono::microseconds;

struct BufferedRange {
    Micros start{0};
    Micros end{0};
    friend bool operator==(const BufferedRange&, const BufferedRange&) = default;
};

struct PlayerCaption {
    int number = 0;
    Micros start{0};
    Micros end{0};
    QString text;
    friend bool operator==(const PlayerCaption&, const PlayerCaption&) = default;
};

// One immutable snapshot of a player's state. Views read it through the
// properties (times in milliseconds); C++ reads the fields.
struct PlayerValue {
    Q_GADGET
    Q_PROPERTY(qint64 durationMs READ durationMs CONSTANT)
    Q_PROPERTY(QSizeF size MEMBER size CONSTANT)
    Q_PROPERTY(qint64 positionMs READ positionMs CONSTANT)
    Q_PROPERTY(qint64 bufferedEndMs READ bufferedEndMs CONSTANT)
    Q_PROPERTY(bool isInitialized MEMBER isInitialized CONSTANT)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(bool isLooping MEMBER isLooping CONSTANT)
    Q_PROPERTY(bool isBuffering MEMBER isBuffering CONSTANT)
    Q_PROPERTY(double volume MEMBER volume CONSTANT)
    Q_PROPERTY(double playbackSpeed MEMBER playbackSpeed CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)
    Q_PROPERTY(QString errorDescription READ errorText CONSTANT)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted CONSTANT)
    Q_PROPERTY(bool preventsDisplaySleep MEMBER preventsDisplaySleep CONSTANT)
    Q_PROPERTY(int rotationCorrection MEMBER rotationCorrection CONSTANT)

public:
    Micros duration{0};
    QSizeF size{0, 0};
    Micros position{0};
    PlayerCaption caption;
    Micros captionOffset{0};
    QList<BufferedRange> buffered;
    bool isInitialized = false;
    bool isPlaying = false;
    bool isLooping = false;
    bool isBuffering = false;
    double volume = 1.0;
    double playbackSpeed = 1.0;
    std::optional<QString> errorDescription;
    bool isCompleted = false;
    bool preventsDisplaySleep = true;
    int rotationCorrection = 0;

    // The end of the last buffered range; 0 with nothing buffered.
    Micros bufferedEnd() const { return buffered.isEmpty() ? Micros{0} : buffered.last().end; }

    qint64 durationMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count(); }
    qint64 positionMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(position).count(); }
    qint64 bufferedEndMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(bufferedEnd()).count();
    }
    bool hasError() const { return errorDescription.has_value(); }
    QString errorText() const { return errorDescription.value_or(QString()); }

    // Exact comparison: a size that moved by a fraction of a pixel is a change.
    friend bool operator==(const PlayerValue& a, const PlayerValue& b) {
        return a.duration == b.duration && a.size.width() == b.size.width() &&
               a.size.height() == b.size.height() && a.position == b.position && a.caption == b.caption &&
               a.captionOffset == b.captionOffset && a.buffered == b.buffered &&
               a.isInitialized == b.isInitialized && a.isPlaying == b.isPlaying && a.isLooping == b.isLooping &&
               a.isBuffering == b.isBuffering && a.volume == b.volume && a.playbackSpeed == b.playbackSpeed &&
               a.errorDescription == b.errorDescription && a.isCompleted == b.isCompleted &&
               a.preventsDisplaySleep == b.preventsDisplaySleep && a.rotationCorrection == b.rotationCorrection;
    }
};

}  // namespace quorvinel::player

Q_DECLARE_METATYPE(quorvinel::player::PlayerValue)

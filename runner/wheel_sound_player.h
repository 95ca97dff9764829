#pragma once

#include "core/async/task.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvinel::runner {

// The tick's wave format as its file describes it.
struct TickWaveFormat {
    int channels = 0;
    int sampleRate = 0;
    int bytesPerSecond = 0;
    int blockAlign = 0;
};

struct ParsedTickWave {
    TickWaveFormat format;
    QByteArray pcm;
};

// The tick file read: 16-bit PCM with one or two channels in a RIFF/WAVE
// container whose chunks end exactly at its end; else the failure text.
std::variant<ParsedTickWave, QString> parseTickWave(const QByteArray& file);

// "assets/sounds/<plain file name>" with `extension` (any letter case) as
// the canonical path of a regular file directly inside `soundsFolder`;
// else the failure text.
struct ResolvedSoundAsset {
    QString path;
    QString error;
};
ResolvedSoundAsset resolveSoundAsset(const QString& asset, const QString& extension, const QString& soundsFolder);

// The sounds folder of the program's bundled assets:
// <executable folder>/data/bundle/assets/sounds.
QString bundledSoundsFolder();

// Where the sounds come out: the tick (short PCM, kept ready) and one result
// sound at a time. A seam so the player's rules are checked without a device.
class WheelSoundOutput {
public:
    virtual ~WheelSoundOutput() = default;
    // Keeps the tick ready; false when no output device takes it.
    virtual bool prepareTick(const QString& path, const ParsedTickWave& wave) = 0;
    virtual bool tickPlaying() const = 0;
    // False when the tick could not start.
    virtual bool startTick() = 0;
    virtual void stopTick() = 0;
    // Lets go of the prepared tick (the fallback stays usable).
    virtual void releaseTick() = 0;
    // The tick's PCM played from memory, for when the prepared tick is not
    // there or failed; false when it could not start.
    virtual bool startTickFallback(const ParsedTickWave& wave) = 0;
    virtual bool tickFallbackPlaying() const = 0;
    virtual void stopTickFallback() = 0;
    // The sound's first outcome: empty once it plays, else the failure text.
    // A newer result or a stop ends a pending one with empty.
    virtual Task<QString> startResult(const QString& path, int level) = 0;
    virtual void stopResult() = 0;
};

// The platform's output: QSoundEffect for the tick, a QAudioSink for its
// fallback, QMediaPlayer with a QAudioOutput for the result sounds.
std::unique_ptr<WheelSoundOutput> makeQtWheelSoundOutput();

// The program's wheel sounds: the tick read and checked once when the main
// window is made, ticks spaced and dropped when late, one result sound at a
// time. UI thread only: the channel handler and the window call it there.
class WheelSoundPlayer {
public:
    using WallClockMicros = std::function<qint64()>;
    using SteadyNanos = std::function<qint64()>;

    WheelSoundPlayer(std::unique_ptr<WheelSoundOutput> output, QString soundsFolder);
    ~WheelSoundPlayer();

    static WheelSoundPlayer& instance();
    // Ends the process player with the window, while the application object
    // still lives (its outputs are Qt objects).
    static void destroyInstance();
    // Test seam: the process player over another output and folder.
    static void setInstanceForTesting(std::unique_ptr<WheelSoundPlayer> player);

    void setClocksForTesting(WallClockMicros wall, SteadyNanos steady);

    void preloadTickSample();
    // Empty on success (also for a dropped tick); else the failure text.
    QString playTickSample(std::optional<qint64> deadlineEpochMicroseconds);
    // Answers with the sound's first outcome, or empty when it has none
    // within kResultOutcomeWait (it then plays on; later failures are logged).
    Task<QString> playResultSound(QString path, double volume);
    void stopAllSounds();
    void releaseSounds();

    const QString& soundsFolder() const { return soundsFolder_; }
    const QString& lastError() const { return lastError_; }
    bool tickLoaded() const { return !tickFile_.isEmpty(); }

    static constexpr qint64 kMinTickSpacingNs = 48'000'000;
    static constexpr qint64 kMaxTickFileBytes = 524'288;
    static constexpr std::chrono::milliseconds kResultOutcomeWait{500};

private:
    std::unique_ptr<WheelSoundOutput> output_;
    QString soundsFolder_;
    WallClockMicros wallMicros_;
    SteadyNanos steadyNanos_;
    QByteArray tickFile_;
    ParsedTickWave tickWave_;
    bool tickReady_ = false;
    QString lastError_;
    bool preloadAttempted_ = false;
    qint64 lastTickStart_ = 0;
};

// "anime_app/daily_wheel_sfx": "stopAll", "playTick", "playAsset" on the
// process player; other methods are not implemented.
void registerWheelSoundChannel();
void unregisterWheelSoundChannel();

}  // namespace quorvinel::runner

#include "wheel_sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace quorvinel::runner {

namespace {

Q_LOGGING_CATEGORY(wheelSound, "quorvinel.wheel_sound")

class QtWheelSoundOutput : public WheelSoundOutput {
public:
    bool prepareTick(const QString& path, const ParsedTickWave&) override {
        tick_ = std::make_unique<QSoundEffect>();
        // The file's own level: the tick carries no volume of its own.
        tick_->setSource(QUrl::fromLocalFile(path));
        if (tick_->status() == QSoundEffect::Error) {
            tick_.reset();
            return false;
        }
        return true;
    }
    bool tickPlaying() const override { return tick_ && tick_->isPlaying(); }
    bool startTick() override {
        if (!tick_ || tick_->status() == QSoundEffect::Error) return false;
        tick_->play();
        return true;
    }
    void stopTick() override {
        if (tick_) tick_->stop();
    }
    void releaseTick() override { tick_.reset(); }

    bool startTickFallback(const ParsedTickWave& wave) override {
        if (!sink_ || fallbackFormat_.sampleRate() != wave.format.sampleRate ||
            fallbackFormat_.channelCount() != wave.format.channels) {
            stopTickFallback();
            QAudioFormat format;
            format.setSampleRate(wave.format.sampleRate);
            format.setChannelCount(wave.format.channels);
            format.setSampleFormat(QAudioFormat::Int16);
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull() || !device.isFormatSupported(format)) return false;
            sink_ = std::make_unique<QAudioSink>(device, format);
            fallbackFormat_ = format;
        }
        pcm_.close();
        pcm_.setData(wave.pcm);
        if (!pcm_.open(QIODevice::ReadOnly)) return false;
        sink_->start(&pcm_);
        return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }
    bool tickFallbackPlaying() const override {
        // Idle once the buffer has run out.
        return sink_ && sink_->state() == QAudio::ActiveState && !pcm_.atEnd();
    }
    void stopTickFallback() override {
        if (sink_) sink_->stop();
    }

    Task<QString> startResult(const QString& path, int level) override {
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            output_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(output_.get());
            QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                             [this](QMediaPlayer::Error, const QString& text) {
                                 const QString message =
                                     text.trimmed().isEmpty() ? QStringLiteral("The result sound could not be played")
                                                              : text;
                                 if (!answer(message)) qCWarning(wheelSound) << "Result sound failed:" << message;
                             });
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                             [this](QMediaPlayer::MediaStatus status) {
                                 if (status == QMediaPlayer::InvalidMedia) {
                                     const QString text = player_->errorString();
                                     answer(text.trimmed().isEmpty()
                                                ? QStringLiteral("The result sound is not playable media")
                                                : text);
                                 }
                             });
            // Playing counts once the media has opened: a broken file may
            // report playing before its error.
            QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, player_.get(), [this] { checkPlaying(); });
            QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(), [this] { checkPlaying(); });
        }
        if (!player_->isAvailable()) return Task<QString>::fromValue(QStringLiteral("The media player is unavailable"));
        pending_ = Completer<QString>();
        Task<QString> outcome = pending_->task();
        output_->setVolume(float(level) / 1000.0f);
        player_->setSource(QUrl::fromLocalFile(path));
        player_->setPosition(0);
        player_->play();
        return outcome;
    }
    void stopResult() override {
        answer(QString());
        if (!player_) return;
        player_->stop();
        player_->setSource(QUrl());
    }

private:
    void checkPlaying() {
        const QMediaPlayer::MediaStatus status = player_->mediaStatus();
        if (player_->playbackState() == QMediaPlayer::PlayingState && player_->error() == QMediaPlayer::NoError &&
            (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia ||
             status == QMediaPlayer::LoadedMedia)) {
            answer(QString());
        }
    }
    // Ends the pending outcome; false when none was pending.
    bool answer(const QString& text) {
        if (!pending_) return false;
        Completer<QString> pending = std::move(*pending_);
        pending_.reset();
        pending.complete(text);
        return true;
    }

    std::unique_ptr<QSoundEffect> tick_;
    std::unique_ptr<QAudioSink> sink_;
    QAudioFormat fallbackFormat_;
    QBuffer pcm_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
    std::optional<Completer<QString>> pending_;
};

}  // namespace

std::unique_ptr<WheelSoundOutput> makeQtWheelSoundOutput() { return std::make_unique<QtWheelSoundOutput>(); }

}  // namespace quorvinel::runner

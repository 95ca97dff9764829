#include "wheel_sound_player.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>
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

    QString startResult(const QString& path, int level) override {
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            output_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(output_.get());
            QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                             [](QMediaPlayer::Error, const QString& text) {
                                 qCWarning(wheelSound) << "Result sound failed:" << text;
                             });
        }
        if (!player_->isAvailable()) return QStringLiteral("The media player is unavailable");
        output_->setVolume(float(level) / 1000.0f);
        player_->setSource(QUrl::fromLocalFile(path));
        player_->setPosition(0);
        player_->play();
        return {};
    }
    void stopResult() override {
        if (!player_) return;
        player_->stop();
        player_->setSource(QUrl());
    }

private:
    std::unique_ptr<QSoundEffect> tick_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
};

}  // namespace

std::unique_ptr<WheelSoundOutput> makeQtWheelSoundOutput() { return std::make_unique<QtWheelSoundOutput>(); }

}  // namespace quorvinel::runner

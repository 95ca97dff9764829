#pragma once

// An internal player for tests of its owners: the test sets the value, every
// operation is logged with the clock's time (a FakeClock's, when one runs),
// and an operation can be made to fail or to hang until the test lets it go.
// Operations change the value the way a player would (play sets playing,
// seekTo the position, ...) unless they fail or hang.

#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "player/engine/player_value.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace quorvinel::test {

class FakeVideoController final : public player::EpisodeVideoController {
    Q_OBJECT

public:
    enum class Op { Play, Pause, SeekTo, SetVolume, SetPlaybackSpeed, SetAudioBoost, Dispose };

    struct Command {
        // Time of the call on the steady clock (a FakeClock's elapsed time).
        std::chrono::milliseconds at{0};
        Op op = Op::Play;
        // The seek target in microseconds, the volume, the speed or the
        // boost flag; null for the others.
        QVariant argument;
    };

    explicit FakeVideoController(QObject* parent = nullptr);
    ~FakeVideoController() override;

    // An initialised, paused value of `duration`, as an opened player has.
    static player::PlayerValue readyValue(player::Micros duration = std::chrono::minutes(24));

    // The scripted state. setValue publishes through the controller's
    // throttle (as a real player does); publishNow tells listeners at once.
    bool setValue(const player::PlayerValue& value);
    void publishNow(const player::PlayerValue& value);
    // Shortcuts over the current value, published at once.
    void setError(const QString& description);
    void setPosition(player::Micros position);

    void setHlsStream(bool hls) { hls_ = hls; }
    void setKind(player::VideoControllerKind kind) { kind_ = kind; }
    void setAcceptsAudioBoost(bool accepts) { acceptsBoost_ = accepts; }
    void setTextureId(std::optional<qint64> id) { textureId_ = id; }
    void setSurfaceMayBeVisible(bool visible) { surfaceMayBeVisible_ = visible; }

    // The next call of `op` fails with a MessageException of `message`
    // (each call to failNext adds one failure); failAlways until cleared.
    void failNext(Op op, const QString& message);
    void failAlways(Op op, const QString& message);
    void clearFailures();
    // Calls of `op` stay unfinished until releaseHung (they then complete
    // and apply) or failHung.
    void hang(Op op);
    void releaseHung(Op op);
    void failHung(Op op, const QString& message);
    int hungCount(Op op) const;

    const std::vector<Command>& commands() const { return commands_; }
    // The calls of `op`, in order.
    std::vector<Command> commandsOf(Op op) const;
    int count(Op op) const { return int(commandsOf(op).size()); }
    void clearCommands() { commands_.clear(); }
    bool isDisposed() const { return disposed_; }

    static QString opName(Op op);

    player::PlayerValue value() const override { return current_; }
    Task<void> play() override;
    Task<void> pause() override;
    Task<void> seekTo(player::Micros target) override;
    Task<void> setVolume(double volume) override;
    Task<void> setPlaybackSpeed(double speed) override;
    Task<void> setAudioBoost(bool enabled) override;
    Task<void> dispose() override;

    bool isHlsStream() const override { return hls_; }
    player::VideoControllerKind kind() const override { return kind_; }
    bool acceptsAudioBoost() const override { return acceptsBoost_; }
    std::optional<qint64> textureId() const override { return textureId_; }
    bool surfaceMayBeVisible() const override { return surfaceMayBeVisible_; }

    bool audioBoost() const { return audioBoost_; }

private:
    struct Hung {
        Completer<void> completer;
        QVariant argument;
    };

    // Logs the call, then fails, hangs or applies it.
    Task<void> run(Op op, QVariant argument);
    void apply(Op op, const QVariant& argument);

    player::PlayerValue current_;
    bool hls_ = false;
    player::VideoControllerKind kind_ = player::VideoControllerKind::Other;
    bool acceptsBoost_ = false;
    bool audioBoost_ = false;
    std::optional<qint64> textureId_;
    bool surfaceMayBeVisible_ = false;
    bool disposed_ = false;
    std::vector<Command> commands_;
    std::map<Op, QList<QString>> failNext_;
    std::map<Op, QString> failAlways_;
    std::map<Op, bool> hanging_;
    std::map<Op, QList<Hung>> hung_;
};

}  // namespace quorvinel::test

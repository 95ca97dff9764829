#pragma once

#include "core/async/clock.h"
#include "player/hls/windows_hls_player.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvinel::test {

// A stand-in for libmpv that answers on the test's clock. Commands are
// recorded; by default they answer at once and behave like a small player
// (an open reports duration, frame size and a cache, playback moves the
// position every 50 ms). Held commands wait until answer(); failing ones
// answer with an error.
class ScriptedHlsPlayer final : public player::hls::WindowsHlsPlayer {
    Q_OBJECT
public:
    using Micros = std::chrono::microseconds;

    struct Call {
        QString name;  // "open", "play", "pause", "seek", "rate", "volume", "dispose", "set <property>"
        QVariant argument;
        player::hls::WindowsHlsMedia media;  // for "open"
        Completer<void> done;
    };

    ScriptedHlsPlayer();
    ~ScriptedHlsPlayer() override;

    // What an open reports once answered; a zero duration and size report nothing.
    Micros mediaDuration = std::chrono::seconds(24);
    int mediaWidth = 1280;
    int mediaHeight = 720;
    // The cache reaches this far past the position after an open or seek.
    Micros cacheAhead = std::chrono::seconds(10);
    bool advanceWhilePlaying = true;
    // A seek ends by telling buffering off; libmpv tells nothing when its
    // seeking came and went within one report.
    bool seekTellsBufferingOff = true;
    // Where an open lands; none: at its start.
    std::optional<Micros> openLandsAt;

    QSet<QString> held;         // commands that wait for answer()
    QHash<QString, QString> failing;  // command → mpv's error text

    QStringList commandNames() const;
    int count(const QString& name) const;
    const Call* last(const QString& name) const;
    // Answers the oldest unanswered call of that name; false when none.
    bool answer(const QString& name, const QString& error = {});
    bool hasUnanswered(const QString& name) const;

    // Notifications, as libmpv would send them.
    void reportPlaying(bool playing);
    void reportBuffering(bool buffering);
    void reportPosition(Micros position);
    void reportDuration(Micros duration);
    void reportBuffer(Micros end);
    void reportSize(int width, int height);
    void reportCompleted();
    void reportError(const QString& message) { emit errorOccurred(message); }

    Task<void> setProperty(const QString& name, const QString& value) override;
    Task<void> playerOpenDirect(const player::hls::WindowsHlsMedia& media) override;
    Task<void> playerPlayDirect() override;
    Task<void> playerPauseDirect() override;
    Task<void> playerSeekDirect(Micros position) override;
    Task<void> playerSetRateDirect(double rate) override;
    Task<void> playerSetVolumeDirect(double volume) override;
    Task<void> playerDisposeDirect() override;
    const player::hls::WindowsHlsPlayerState& state() const override { return state_; }

    bool disposed() const { return disposed_; }

private:
    Task<void> record(const QString& name, QVariant argument, player::hls::WindowsHlsMedia media = {});
    void effect(const Call& call);
    void tick();

    QList<std::shared_ptr<Call>> calls_;
    QList<std::shared_ptr<Call>> unanswered_;
    player::hls::WindowsHlsPlayerState state_;
    PeriodicTimer ticker_;
    bool disposed_ = false;
};

}  // namespace quorvinel::test

#pragma once

// The platform video player over libmpv: Qt 6.4's media player sends no
// request headers, so network media, local files and application assets all
// play through a libmpv handle of the module's base options.

#include "player/mpv/mpv_backend.h"
#include "player/mpv/mpv_player.h"
#include "player/platform/platform_video_player.h"

#include <QSize>

#include <memory>
#include <optional>

namespace quorvinel::player {

class MpvPlatformVideoPlayer final : public PlatformVideoPlayer {
    Q_OBJECT
public:
    // With `videoOutput` the handle gets its render context (the app's
    // players); without it, `overrides` such as vo=null and ao=null make a
    // headless one (tests). Overrides go after the base options.
    MpvPlatformVideoPlayer(mpv::MpvBackend& backend, PlatformVideoSource source, bool videoOutput = true,
                           QList<std::pair<QString, QString>> overrides = {}, QObject* parent = nullptr);
    ~MpvPlatformVideoPlayer() override;

    PlayerValue value() const override;
    Task<void> initialize() override;
    Task<void> play() override;
    Task<void> pause() override;
    Task<void> seekTo(Micros position) override;
    Task<void> setVolume(double volume) override;
    Task<void> setPlaybackSpeed(double speed) override;
    Task<void> setLooping(bool looping) override;
    // The handle's mpv::MpvVideoOutput, which a libmpv video view shows;
    // null before initialisation and for a headless player.
    QObject* videoOutput() const override;
    Task<void> dispose() override;
    // Any libmpv command on this player's handle once it is initialised
    // (tools: "screenshot-to-file"); fails before.
    Task<void> command(const QVariantList& args);

    const PlatformVideoSource& source() const { return source_; }

    // The loadfile target of a source, its per-file options (the HLS hint as
    // the demuxer's format), and its request headers as one escaped list.
    static QString loadTarget(const PlatformVideoSource& source);
    static QVariantMap loadOptions(const PlatformVideoSource& source);
    static QString headerFields(const PlatformVideoSource& source);

private:
    void connectPlayer();
    void changed();

    mpv::MpvBackend& backend_;
    const PlatformVideoSource source_;
    const bool withVideoOutput_;
    const QList<std::pair<QString, QString>> overrides_;
    std::unique_ptr<mpv::MpvPlayer> mpv_;
    std::optional<Completer<void>> opening_;
    std::optional<Task<void>> initializing_;
    bool disposed_ = false;
    bool initialized_ = false;
    bool paused_ = true;
    // The last play or pause asked for (libmpv also pauses by itself at an end).
    bool wantsPlaying_ = false;
    bool pausedForCache_ = false;
    bool seeking_ = false;
    bool eof_ = false;
    bool looping_ = false;
    double duration_ = 0;
    double position_ = 0;
    double cacheTime_ = 0;
    double volume_ = 1.0;
    double speed_ = 1.0;
    QSize size_;
    std::optional<QString> error_;
};

}  // namespace quorvinel::player

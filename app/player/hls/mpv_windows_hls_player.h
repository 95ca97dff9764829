#pragma once

#include "player/hls/windows_hls_player.h"
#include "player/mpv/mpv_backend.h"

#include <QList>

#include <memory>
#include <utility>

namespace quorvinel::mpv {
class MpvPlayer;
}

namespace quorvinel::player::hls {

// The HLS controller's player over one libmpv handle of the module.
class MpvWindowsHlsPlayer final : public WindowsHlsPlayer {
    Q_OBJECT
public:
    // With `videoOutput` the player renders its frames for the video view
    // (the render context is made with the player, before anything loads);
    // without, it decodes only (tests with vo=null). Throws MessageException
    // when libmpv refuses to start.
    MpvWindowsHlsPlayer(mpv::MpvBackend& backend, bool videoOutput,
                        const QList<std::pair<QString, QString>>& overrides = {});
    ~MpvWindowsHlsPlayer() override;

    Task<void> setProperty(const QString& name, const QString& value) override;
    Task<void> playerOpenDirect(const WindowsHlsMedia& media) override;
    Task<void> playerPlayDirect() override;
    Task<void> playerPauseDirect() override;
    Task<void> playerSeekDirect(std::chrono::microseconds position) override;
    Task<void> playerSetRateDirect(double rate) override;
    Task<void> playerSetVolumeDirect(double volume) override;
    Task<void> playerDisposeDirect() override;
    const WindowsHlsPlayerState& state() const override { return state_; }
    QObject* videoOutput() const override;
    // Any libmpv command on this player's handle (tools: "screenshot-to-file").
    Task<void> command(const QVariantList& args);

    // loadfile's arguments for `media` (mpv 0.35: url, flags, options).
    static QVariantList loadfileArguments(const WindowsHlsMedia& media);
    // mpv's "http-header-fields" for `headers`: one "Name: value" item each,
    // commas and backslashes escaped (user agents hold commas).
    static QString headerFields(const QHash<QString, QString>& headers);

private:
    void updateBuffering();

    std::unique_ptr<mpv::MpvPlayer> player_;
    WindowsHlsPlayerState state_;
    bool pausedForCache_ = false;
    bool seeking_ = false;
};

// The libmpv module's back end, loaded once per process; throws
// MessageException with the loader's text when it cannot be loaded.
mpv::MpvBackend& loadMpvBackend();

}  // namespace quorvinel::player::hls

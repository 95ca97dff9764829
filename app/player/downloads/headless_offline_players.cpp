#include "player/downloads/headless_offline_players.h"

#include "core/errors.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/platform/mpv_platform_video_player.h"

namespace quorvinel {
namespace {

using player::hls::MpvWindowsHlsPlayer;
using player::MpvPlatformVideoPlayer;

// No window to draw in and no sound device: decoding goes on as usual.
const QList<std::pair<QString, QString>> kHeadless = {{QStringLiteral("vo"), QStringLiteral("null")},
                                                      {QStringLiteral("ao"), QStringLiteral("null")}};

}  // namespace

struct HeadlessOfflinePlayers::Newest {
    QPointer<MpvWindowsHlsPlayer> hls;
    QPointer<MpvPlatformVideoPlayer> platform;
};

HeadlessOfflinePlayers::HeadlessOfflinePlayers() : newest_(std::make_shared<Newest>()) {}

OfflinePlayers HeadlessOfflinePlayers::players() const {
    OfflinePlayers players;
    const std::shared_ptr<Newest> newest = newest_;
    players.platformPlayer = [newest](player::PlatformVideoSource source, OfflinePlayers::MpvOptions options) {
        auto* made = new MpvPlatformVideoPlayer(player::hls::loadMpvBackend(), std::move(source), false,
                                                kHeadless + options);
        newest->platform = made;
        newest->hls = nullptr;
        return std::unique_ptr<player::PlatformVideoPlayer>(made);
    };
    players.hlsPlayer = [newest]() -> std::shared_ptr<player::hls::WindowsHlsPlayer> {
        auto* made = new MpvWindowsHlsPlayer(player::hls::loadMpvBackend(), false, kHeadless);
        newest->hls = made;
        newest->platform = nullptr;
        return std::shared_ptr<player::hls::WindowsHlsPlayer>(made, [](player::hls::WindowsHlsPlayer* p) {
            p->deleteLater();
        });
    };
    return players;
}

Task<void> HeadlessOfflinePlayers::saveFrame(QString file) const {
    const QVariantList command{QStringLiteral("screenshot-to-file"), file, QStringLiteral("video")};
    if (newest_->hls) {
        co_await newest_->hls->command(command);
    } else if (newest_->platform) {
        co_await newest_->platform->command(command);
    } else {
        throw StateException(QStringLiteral("no offline player is open"));
    }
}

}  // namespace quorvinel

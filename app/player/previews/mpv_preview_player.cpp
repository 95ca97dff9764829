#include "player/previews/mpv_preview_player.h"

#include "core/startup/start_routines.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/platform/mpv_platform_video_player.h"

namespace quorvinel::player {
namespace {

Task<void> installPreviewPlayers() {
    installPreviewPlayerFactory(&MpvPreviewPlayer::create);
    co_return;
}

const StartRoutineRegistration previewPlayersRoutine{
    {QStringLiteral("MpvPreviewPlayer.install"), StartPhase::BeforeFirstFrame, 0, &installPreviewPlayers}};

}  // namespace

MpvPreviewPlayer::MpvPreviewPlayer(std::unique_ptr<PlatformVideoPlayer> player, QObject* parent)
    : PreviewPlayer(parent), player_(std::move(player)) {
    connect(player_.get(), &PlatformVideoPlayer::valueChanged, this, &PreviewPlayer::changed);
}

MpvPreviewPlayer::~MpvPreviewPlayer() = default;

PlatformVideoSource MpvPreviewPlayer::platformSource(const PreviewPlayerRequest& request) {
    if (request.kind == PreviewPlayerRequest::Kind::File) return PlatformVideoSource::file(request.location);
    return PlatformVideoSource::network(request.location);
}

std::unique_ptr<PreviewPlayer> MpvPreviewPlayer::create(const PreviewPlayerRequest& request) {
    // The app's players all have a render context; a preview leaves the
    // screen (and its handle) when the app goes to the background, so no
    // background option is needed on the handle itself.
    return std::make_unique<MpvPreviewPlayer>(
        std::make_unique<MpvPlatformVideoPlayer>(hls::loadMpvBackend(), platformSource(request), true));
}

bool MpvPreviewPlayer::isInitialized() const { return player_->value().isInitialized; }

}  // namespace quorvinel::player

#include "player/previews/mpv_preview_player.h"

#include "core/errors.h"
#include "core/media_view/preview_video_surfaces.h"
#include "core/startup/first_frame_gate.h"
#include "core/startup/start_routines.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/desktop_video_player_service.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/routing/media_request_headers.h"

#include <QUrl>

namespace quorvinel::player {
namespace {

Task<void> installPreviewPlayers() {
    MpvPreviewPlayer::install();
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
    if (request.kind == PreviewPlayerRequest::Kind::Asset) return PlatformVideoSource::asset(request.location);
    return PlatformVideoSource::network(request.location);
}

std::unique_ptr<PreviewPlayer> MpvPreviewPlayer::create(const PreviewPlayerRequest& request) {
    // The app's players all have a render context; a preview leaves the
    // screen (and its handle) when the app goes to the background, so no
    // background option is needed on the handle itself.
    return create(request, hls::loadMpvBackend(), true);
}

bool MpvPreviewPlayer::isPlayableNetworkLink(const QString& link) { return isWebScheme(QUrl(link).scheme()); }

std::unique_ptr<PreviewPlayer> MpvPreviewPlayer::create(const PreviewPlayerRequest& request, mpv::MpvBackend& backend,
                                                        bool videoOutput,
                                                        const QList<std::pair<QString, QString>>& overrides) {
    if (request.kind == PreviewPlayerRequest::Kind::Network && !isPlayableNetworkLink(request.location)) {
        throw StateException(QStringLiteral("Unsupported preview link"));
    }
    return std::make_unique<MpvPreviewPlayer>(
        std::make_unique<MpvPlatformVideoPlayer>(backend, platformSource(request), videoOutput, overrides));
}

void MpvPreviewPlayer::install() {
    installPreviewPlayerFactory([](const PreviewPlayerRequest& request) { return MpvPreviewPlayer::create(request); });
    // libmpv and its libraries are mapped on a worker, not on the first use,
    // and only after the first frame: mapped meanwhile, they slowed it.
    installPreviewPlayerPreparation([]() -> Task<void> {
        Completer<void> drawn;
        const Task<void> opened = drawn.task();
        FirstFrameGate::whenOpen(nullptr, [drawn]() mutable { drawn.complete(); });
        co_await opened;
        co_await DesktopVideoPlayerService::instance().load();
    });
    PreviewVideoSurfaces::instance().setSurfaceSource(QUrl(QString::fromLatin1(kSurfaceSource)));
}

bool MpvPreviewPlayer::isInitialized() const { return player_->value().isInitialized; }

}  // namespace quorvinel::player

#include "moc_mpv_preview_player.cpp"

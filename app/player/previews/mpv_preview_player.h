#pragma once

// A preview player over the platform video player: one libmpv handle with
// its own render context, shown by LibmpvVideoView. Installed as the
// previews' player factory before the first frame.

#include "core/media_view/preview_player.h"
#include "player/platform/platform_video_player.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace quorvinel::mpv {
class MpvBackend;
}

namespace quorvinel::player {

class MpvPreviewPlayer final : public PreviewPlayer {
    Q_OBJECT
public:
    explicit MpvPreviewPlayer(std::unique_ptr<PlatformVideoPlayer> player, QObject* parent = nullptr);
    ~MpvPreviewPlayer() override;

    // A file player of the path, an asset player of the resource, or a
    // network player of the URI with no request headers and no format hint.
    static PlatformVideoSource platformSource(const PreviewPlayerRequest& request);
    // The view that draws a preview player.
    static constexpr char kSurfaceSource[] = "qrc:/Quorvinel/Player/Previews/PreviewVideoSurface.qml";
    // The factory and the surface of the previews, as at start-up.
    static void install();
    // The app's libmpv player for a request.
    static std::unique_ptr<PreviewPlayer> create(const PreviewPlayerRequest& request);
    // A player on `backend`, with a render context when `videoOutput`, and
    // `overrides` on top of the module's options (tests silence it). Throws
    // for a network link of another scheme than http or https: mpv would
    // read "javascript:…" or "x:name" as a local path.
    static std::unique_ptr<PreviewPlayer> create(const PreviewPlayerRequest& request, mpv::MpvBackend& backend,
                                                 bool videoOutput,
                                                 const QList<std::pair<QString, QString>>& overrides = {});
    static bool isPlayableNetworkLink(const QString& link);

    bool isInitialized() const override;
    Task<void> initialize() override { return player_->initialize(); }
    Task<void> play() override { return player_->play(); }
    Task<void> pause() override { return player_->pause(); }
    Task<void> seekToStart() override { return player_->seekTo(Micros(0)); }
    Task<void> setVolume(double volume) override { return player_->setVolume(volume); }
    Task<void> setLooping(bool looping) override { return player_->setLooping(looping); }
    QObject* videoOutput() const override { return player_->videoOutput(); }
    QSizeF videoSize() const override { return player_->value().size; }
    bool isPlaying() const override { return player_->value().isPlaying; }
    QString playbackError() const override { return player_->value().errorText(); }
    Task<void> dispose() override { return player_->dispose(); }

    PlatformVideoPlayer& platformPlayer() const { return *player_; }

private:
    std::unique_ptr<PlatformVideoPlayer> player_;
};

}  // namespace quorvinel::player

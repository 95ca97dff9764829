#pragma once

// A preview player over the platform video player: one libmpv handle with
// its own render context, shown by LibmpvVideoView. Installed as the
// previews' player factory before the first frame.

#include "core/media_view/preview_player.h"
#include "player/platform/platform_video_player.h"

#include <memory>

namespace quorvinel::player {

class MpvPreviewPlayer final : public PreviewPlayer {
    Q_OBJECT
public:
    explicit MpvPreviewPlayer(std::unique_ptr<PlatformVideoPlayer> player, QObject* parent = nullptr);
    ~MpvPreviewPlayer() override;

    // A file player of the path, or a network player of the URI with no
    // request headers and no format hint.
    static PlatformVideoSource platformSource(const PreviewPlayerRequest& request);
    // The app's libmpv player for a request.
    static std::unique_ptr<PreviewPlayer> create(const PreviewPlayerRequest& request);

    bool isInitialized() const override;
    Task<void> initialize() override { return player_->initialize(); }
    Task<void> play() override { return player_->play(); }
    Task<void> pause() override { return player_->pause(); }
    Task<void> seekToStart() override { return player_->seekTo(Micros(0)); }
    Task<void> setVolume(double volume) override { return player_->setVolume(volume); }
    Task<void> setLooping(bool looping) override { return player_->setLooping(looping); }
    QObject* videoOutput() const override { return player_->videoOutput(); }
    Task<void> dispose() override { return player_->dispose(); }

    PlatformVideoPlayer& platformPlayer() const { return *player_; }

private:
    std::unique_ptr<PlatformVideoPlayer> player_;
};

}  // namespace quorvinel::player

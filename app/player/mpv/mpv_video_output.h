#pragma once

// Inside the libmpv module only.
#include "player/mpv/mpv_backend.h"

#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>

struct mpv_handle;
struct mpv_render_context;

namespace quorvinel::mpv {

class VideoThread;

// A player's video output: libmpv's render context, made before the first
// loadfile (libmpv disables video for a file loaded without one, and for good
// when it goes mid-playback), rendering every frame on a video thread of its
// own into textures shared with Qt Quick. A frame is drawn whether or not a
// view shows it, so a hidden window stalls nothing.
class VideoOutput : public std::enable_shared_from_this<VideoOutput> {
public:
    // The video thread of an output to come, on the UI thread (it owns the
    // thread's offscreen surface). Null with `error` set when there is no
    // OpenGL context shared with Qt Quick.
    static std::shared_ptr<VideoThread> startThread(QString& error);
    // The output of `handle` on `thread`, before the first loadfile; on any
    // thread but the video thread, which makes its OpenGL context and the
    // render context meanwhile. `onFrame` runs on the video thread after each
    // new frame and may only post. Null with `error` set when the context
    // cannot be made or libmpv refuses.
    static std::shared_ptr<VideoOutput> create(std::shared_ptr<VideoThread> thread, mpv_handle* handle,
                                               std::function<void()> onFrame, QString& error);
    ~VideoOutput();

    MpvVideoFramePtr latestFrame() const;
    // The frame size from video-params; a change redraws the current frame.
    void setVideoSize(QSize size);
    // Frees the render context on the video thread and waits for it; no
    // frame and no callback follow. Call from any thread but the video
    // thread, before mpv_terminate_destroy.
    void shutdown();

    static int liveRenderContexts();
    static int liveFrameBuffers();

private:
    VideoOutput() = default;
    static void onUpdate(void* data);
    void postRender();
    void render();  // video thread

    std::shared_ptr<VideoThread> thread_;
    mpv_render_context* context_ = nullptr;  // video thread only, after create
    std::function<void()> onFrame_;
    std::atomic<bool> renderPosted_{false};
    std::atomic<bool> redraw_{false};
    mutable QMutex mutex_;
    MpvVideoFramePtr latest_;
    QSize videoSize_;
    QSize lastSize_;     // video thread
    quint64 serial_ = 0;  // video thread
};

}  // namespace quorvinel::mpv

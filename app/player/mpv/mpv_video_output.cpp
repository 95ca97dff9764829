// The video output of one libmpv player; part of the libmpv module.
#include "player/mpv/mpv_video_output.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <vector>

namespace quorvinel::mpv {
namespace {

std::atomic<int> g_renderContexts{0};
std::atomic<int> g_frameBuffers{0};

struct Buffer {
    GLuint texture = 0;
    GLuint fbo = 0;
    QSize size;
};

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

// The video thread with its OpenGL context (shared with Qt Quick's) and the
// frame buffers. Frames keep it alive, so a view may still show a frame after
// its player is gone; the last reference ends it on the UI thread, which
// owns the offscreen surface.
class VideoThread {
public:
    // The thread and its surface; the OpenGL context comes with makeContext().
    static std::shared_ptr<VideoThread> start(QString& error) {
        QOpenGLContext* share = QOpenGLContext::globalShareContext();
        if (!share) {
            error = QStringLiteral("no OpenGL context is shared with Qt Quick");
            return nullptr;
        }
        std::shared_ptr<VideoThread> self(new VideoThread, &VideoThread::release);
        self->share_ = share;
        self->surface_ = new QOffscreenSurface;
        self->surface_->setFormat(share->format());
        self->surface_->create();
        if (!self->surface_->isValid()) {
            error = QStringLiteral("the video thread's OpenGL context could not be made");
            return nullptr;
        }
        // hwdec interop on X11 needs the display Qt uses.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) self->x11Display_ = x11->display();
        }
        self->thread_.setObjectName(QStringLiteral("mpv video"));
        self->anchor_.moveToThread(&self->thread_);
        self->thread_.start();
        return self;
    }

    // The thread's OpenGL context, made and made current on the thread
    // itself; from any other thread, once.
    bool makeContext(QString& error) {
        bool current = false;
        runBlocking([&] {
            context_ = new QOpenGLContext;
            context_->setFormat(share_->format());
            context_->setShareContext(share_);
            current = context_->create() && context_->makeCurrent(surface_);
        });
        if (!current) error = QStringLiteral("the video thread's OpenGL context could not be made current");
        return current;
    }

    void* x11Display() const { return x11Display_; }

    // Runs `fn` on the video thread and waits for it; from any other thread.
    void runBlocking(const std::function<void()>& fn) {
        QMetaObject::invokeMethod(&anchor_, fn, Qt::BlockingQueuedConnection);
    }
    void post(std::function<void()> fn) { QMetaObject::invokeMethod(&anchor_, std::move(fn), Qt::QueuedConnection); }

    QOpenGLFunctions* gl() const { return context_->functions(); }

    // Video thread: a free buffer of `size`, made when none fits.
    Buffer take(QSize size) {
        std::vector<Buffer> stale;
        Buffer found;
        {
            QMutexLocker lock(&mutex_);
            // Oldest first; buffers of another size are of no more use.
            for (auto it = free_.begin(); it != free_.end();) {
                if (it->size == size) {
                    if (!found.fbo) {
                        found = *it;
                        it = free_.erase(it);
                    } else {
                        ++it;
                    }
                    continue;
                }
                stale.push_back(*it);
                it = free_.erase(it);
            }
        }
        for (const Buffer& b : stale) destroyBuffer(b);
        return found.fbo ? found : makeBuffer(size);
    }
    // Any thread: `buffer` is shown by nobody any more.
    void giveBack(const Buffer& buffer) {
        QMutexLocker lock(&mutex_);
        free_.push_back(buffer);
    }

private:
    VideoThread() = default;

    Buffer makeBuffer(QSize size) {
        QOpenGLFunctions* f = gl();
        Buffer b;
        b.size = size;
        f->glGenTextures(1, &b.texture);
        f->glBindTexture(GL_TEXTURE_2D, b.texture);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        f->glBindTexture(GL_TEXTURE_2D, 0);
        f->glGenFramebuffers(1, &b.fbo);
        f->glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
        f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
        f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++g_frameBuffers;
        return b;
    }
    void destroyBuffer(const Buffer& b) {
        gl()->glDeleteFramebuffers(1, &b.fbo);
        gl()->glDeleteTextures(1, &b.texture);
        --g_frameBuffers;
    }

    static void release(VideoThread* self) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            QMetaObject::invokeMethod(app, [self] { end(self); }, Qt::QueuedConnection);
            return;
        }
        end(self);
    }
    // UI thread, once no frame and no output refer to it.
    static void end(VideoThread* self) {
        if (self->thread_.isRunning()) {
            self->runBlocking([self] {
                if (!self->context_) return;
                for (const Buffer& b : self->free_) self->destroyBuffer(b);
                self->free_.clear();
                self->context_->doneCurrent();
                delete self->context_;
            });
        }
        self->thread_.quit();
        self->thread_.wait();
        delete self->surface_;
        delete self;
    }

    QThread thread_;
    QObject anchor_;  // lives on the video thread: the target of posted work
    QOpenGLContext* share_ = nullptr;
    void* x11Display_ = nullptr;
    QOpenGLContext* context_ = nullptr;  // video thread
    QOffscreenSurface* surface_ = nullptr;
    QMutex mutex_;
    std::vector<Buffer> free_;
};

std::shared_ptr<VideoThread> VideoOutput::startThread(QString& error) { return VideoThread::start(error); }

std::shared_ptr<VideoOutput> VideoOutput::create(std::shared_ptr<VideoThread> thread, mpv_handle* handle,
                                                 std::function<void()> onFrame, QString& error) {
    if (!thread || !thread->makeContext(error)) return nullptr;
    std::shared_ptr<VideoOutput> output(new VideoOutput);
    output->thread_ = thread;
    output->onFrame_ = std::move(onFrame);
    void* x11Display = thread->x11Display();
    int status = 0;
    thread->runBlocking([&] {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        const char* api = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {x11Display ? MPV_RENDER_PARAM_X11_DISPLAY : MPV_RENDER_PARAM_INVALID, x11Display},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        status = mpv_render_context_create(&output->context_, handle, params);
        if (status >= 0) {
            ++g_renderContexts;
            mpv_render_context_set_update_callback(output->context_, &VideoOutput::onUpdate, output.get());
        }
    });
    if (status < 0) {
        error = QStringLiteral("mpv_render_context_create failed: ") + QString::fromUtf8(mpv_error_string(status));
        return nullptr;
    }
    return output;
}

VideoOutput::~VideoOutput() = default;

int VideoOutput::liveRenderContexts() { return g_renderContexts.load(); }
int VideoOutput::liveFrameBuffers() { return g_frameBuffers.load(); }

MpvVideoFramePtr VideoOutput::latestFrame() const {
    QMutexLocker lock(&mutex_);
    return latest_;
}

void VideoOutput::setVideoSize(QSize size) {
    {
        QMutexLocker lock(&mutex_);
        if (size == videoSize_) return;
        videoSize_ = size;
    }
    redraw_ = true;
    postRender();
}

// On one of mpv's threads; may only post (mpv's rule for this callback).
void VideoOutput::onUpdate(void* data) { static_cast<VideoOutput*>(data)->postRender(); }

void VideoOutput::postRender() {
    if (renderPosted_.exchange(true)) return;
    thread_->post([weak = weak_from_this()] {
        if (const std::shared_ptr<VideoOutput> self = weak.lock()) self->render();
    });
}

void VideoOutput::render() {
    renderPosted_ = false;
    if (!context_) return;
    const bool frame = (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME) != 0;
    if (!frame && !redraw_.exchange(false)) return;
    QSize size;
    {
        QMutexLocker lock(&mutex_);
        size = videoSize_;
    }
    // The first frame can come before video-params reaches the UI thread:
    // it is drawn small and redrawn once the size is known.
    if (size.width() < 1 || size.height() < 1) size = lastSize_.isValid() ? lastSize_ : QSize(16, 16);
    lastSize_ = size;

    const Buffer buffer = thread_->take(size);
    mpv_opengl_fbo fbo{int(buffer.fbo), size.width(), size.height(), 0};
    int flipY = 0;  // row 0 of the texture is the picture's top row
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(context_, params);
    // Other contexts of the share group read the texture only once drawing has ended.
    thread_->gl()->glFinish();

    auto* shown = new MpvVideoFrame{buffer.texture, size, ++serial_};
    MpvVideoFramePtr published(shown, [thread = thread_, buffer](const MpvVideoFrame* f) {
        thread->giveBack(buffer);
        delete f;
    });
    {
        QMutexLocker lock(&mutex_);
        latest_ = std::move(published);
    }
    if (onFrame_) onFrame_();
}

void VideoOutput::shutdown() {
    thread_->runBlocking([this] {
        if (!context_) return;
        mpv_render_context_free(std::exchange(context_, nullptr));
        --g_renderContexts;
        QMutexLocker lock(&mutex_);
        latest_.reset();
    });
    onFrame_ = nullptr;
}

}  // namespace quorvinel::mpv

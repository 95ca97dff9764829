#pragma once

// The face of the libmpv module (libquorvinel_mpv). Everything that links
// libmpv lives behind it, in that shared module, which the process loads on
// first need (MpvModuleLoader): libmpv brings about 230 libraries of its own
// whose loading the first frame must not wait for. This header includes no
// libmpv header, and nothing outside the module may.
//
// App and module are built together; the version keeps a stale module file
// from being used by a newer app. Raise kMpvBackendApiVersion on every change
// of the classes here. No exception crosses the module boundary: failures
// come back as texts.

#include <QList>
#include <QString>
#include <QVariant>

#include <QSize>

#include <functional>
#include <memory>
#include <utility>

namespace quorvinel::mpv {

inline constexpr int kMpvBackendApiVersion = 4;

// What the VIDEO log line names.
struct MpvBackendInfo {
    QString clientApiVersion;  // libmpv's client API, "2.0"
    QString mpvVersion;        // "mpv 0.35.1"
    QString ffmpegVersion;     // "5.1.9-0+deb12u1"
};

// The properties a player observes; each change reaches
// MpvPlayerEvents::property with the new value (a null QVariant while mpv has
// none). VideoParams carries a QSize.
enum class MpvObserved : int {
    Pause, PausedForCache, Seeking, TimePos, Duration, DemuxerCacheTime, Speed, Volume, VideoParams, EofReached
};

// Called on the UI thread (the thread that created the player), never after
// MpvPlayerCore::destroy().
struct MpvPlayerEvents {
    std::function<void(MpvObserved, const QVariant&)> property;
    // END_FILE with reason error, with mpv's text.
    std::function<void(const QString&)> endFileError;
    // A new frame of the video output is ready (latestFrame()); at most one
    // call is pending at a time.
    std::function<void()> frameReady;
};

// One frame of a player's video output: an RGBA texture of the OpenGL share
// group of Qt Quick's contexts, complete when published (drawing has
// finished). The texture stays untouched while any reference lives; the
// last one hands it back to the output for reuse.
struct MpvVideoFrame {
    unsigned texture = 0;
    QSize size;
    quint64 serial = 0;  // counts frames of one output
};
using MpvVideoFramePtr = std::shared_ptr<const MpvVideoFrame>;

// One libmpv handle. Commands are asynchronous; `done` runs on the UI thread
// with mpv's error text, empty on success, or not at all after destroy().
class MpvPlayerCore {
public:
    using Done = std::function<void(const QString& error)>;
    // Strings, numbers, and a QVariantMap as a node map (loadfile's options).
    virtual void command(const QVariantList& args, Done done) = 0;
    // A bool, double or string value.
    virtual void setProperty(const QString& name, const QVariant& value, Done done) = 0;
    // The newest frame of the video output; null before the first one, after
    // destroy(), and for a player made without an output. Any thread.
    virtual MpvVideoFramePtr latestFrame() const = 0;
    virtual bool hasVideoOutput() const = 0;
    // Ends every callback at once. On a worker, the render context is then
    // freed on the video thread, and the handle destroyed after it.
    virtual void destroy() = 0;

protected:
    ~MpvPlayerCore() = default;  // destroy() frees it
};

class MpvBackend {
public:
    virtual int apiVersion() const = 0;
    // Checks that libmpv starts and reads its versions, through a bare handle
    // that is destroyed again. The numeric locale must be "C" already (libmpv
    // refuses any other); the caller sets it on the UI thread. False with
    // `error` set when libmpv does not start.
    virtual bool probe(MpvBackendInfo& info, QString& error) = 0;

    // A player made from the module's option table, then `overrides` (tests
    // use vo=null and ao=null). With `videoOutput`, its render context is made
    // before anything is loaded: it renders on a video thread of its own in an
    // OpenGL context shared with Qt Quick's (Qt::AA_ShareOpenGLContexts and
    // the OpenGL graphics API set before the application object). Null with
    // `error` set when libmpv refuses or no shared OpenGL context exists.
    virtual MpvPlayerCore* createPlayer(const QList<std::pair<QString, QString>>& overrides,
                                        bool videoOutput, MpvPlayerEvents events, QString& error) = 0;
    // The same player made off the calling thread, which must be the UI
    // thread: libmpv's start and the render context (its OpenGL context and
    // shaders) take tens of milliseconds. `made` runs later on the calling
    // thread, never within this call, with the player, or with null and the
    // error; it owns the player it gets.
    using Made = std::function<void(MpvPlayerCore* player, const QString& error)>;
    virtual void createPlayerLater(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                                   MpvPlayerEvents events, Made made) = 0;
    // Alive, for tests: handles, render contexts, frame buffers.
    virtual int liveHandles() const = 0;
    virtual int liveRenderContexts() const = 0;
    virtual int liveFrameBuffers() const = 0;

protected:
    ~MpvBackend() = default;  // owned by the module, never deleted
};

}  // namespace quorvinel::mpv

// The module's one exported function: the back end for `apiVersion`, or null
// when the module was built for another version.
using QuorvinelMpvBackendEntry = quorvinel::mpv::MpvBackend* (*)(int apiVersion);
inline constexpr char kQuorvinelMpvBackendEntry[] = "quorvinel_mpv_backend";

// One libmpv handle with its event drain; part of the libmpv module.
#include "player/mpv/mpv_player_core.h"
#include "player/mpv/mpv_resource_stream.h"
#include "player/mpv/mpv_video_output.h"
#include "core/boot/heap_policy.h"

#include <mpv/client.h>

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QThread>

#include <atomic>
#include <malloc.h>
#include <mutex>
#include <clocale>
#include <cstring>
#include <functional>
#include <memory>
#include <list>
#include <thread>

namespace quorvinel::mpv {
namespace {

std::atomic<int> g_liveHandles{0};

// The threads that start and free handles. They touch Qt (the render
// context's thread is released from them) and a freeing one ends after the
// handle count drops, so a process that exits as soon as no handle is left
// would race their last steps with its own teardown: they are joined before
// the module's statics go.
class ModuleThreads {
public:
    static ModuleThreads& instance() {
        static ModuleThreads threads;
        return threads;
    }
    void start(std::function<void()> work) {
        const std::lock_guard lock(mutex_);
        reapFinished();
        Running& r = running_.emplace_back();
        std::atomic<bool>* done = &r.done;  // list nodes never move
        r.thread = std::thread([work = std::move(work), done]() mutable {
            work();
            work = nullptr;
            *done = true;
        });
    }
    ~ModuleThreads() {
        const std::lock_guard lock(mutex_);
        for (Running& r : running_) r.thread.join();
    }

private:
    struct Running {
        std::atomic<bool> done{false};
        std::thread thread;
    };
    void reapFinished() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->done) {
                it->thread.join();
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex mutex_;
    std::list<Running> running_;
};

// The base options, set before mpv_initialize, each with its reason.
const char* const kBaseOptions[][2] = {
    {"idle", "yes"},              // the handle outlives its file: reloads and errors keep it
    {"pause", "yes"},             // the controller starts playback when it wants it
    {"keep-open", "yes"},         // the end is shown as a still frame, not an unloaded file
    {"network-timeout", "5"},     // a dead host ends the load in 5 s
    {"vo", "libmpv"},             // frames go to our render context only
    {"hwdec", "auto-safe"},       // hardware decoding where mpv trusts it
#ifdef __linux__
    // mpv's own list without SDL. Each file start tries the outputs in turn
    // on mpv's core thread while every command waits; SDL's output only wraps
    // these same ones, so it cannot play where they failed, and it stops
    // slowly (its device watcher sleeps): seconds on a starved CPU.
    {"ao", "pipewire,pulse,alsa,jack"},
#endif
    {"config", "no"},             // no user mpv.conf changes the app's player
    {"load-scripts", "no"},       // no Lua scripts: cost at start, and foreign behaviour
    // mpv's built-in stats and console scripts run a Lua state and a thread
    // each in every player; the app draws its own controls and has no OSD.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    // FFmpeg's default is a decoder thread per core (up to 16), each with a
    // frame context of its own and a malloc arena whose freed blocks stay
    // resident when the file ends; four decode the service's streams in
    // real time with room to spare.
    {"vd-lavc-threads", "4"},
    {"ytdl", "no"},               // a failing link must not start a helper program
    {"osc", "no"},                // the app draws its own controls
    {"terminal", "no"},           // no output on the app's terminal
    {"input-default-bindings", "no"},  // keys belong to the app
    {"input-vo-keyboard", "no"},
    {"msg-level", "all=error"},   // only error lines reach the log
    {"demuxer-max-bytes", "67108864"},  // bounded memory for the forward cache
    // Debian's libavformat rejects segment and key names it does not expect.
    // In exchange a remote playlist may name only network sources, never a
    // local file.
    {"demuxer-lavf-o",
     "allowed_extensions=ALL,allowed_segment_extensions=ALL,extension_picky=0,"
     "protocol_whitelist=[http,https,tls,tcp,crypto,data]"},
};

struct Observed {
    MpvObserved id;
    const char* name;
    mpv_format format;
};
const Observed kObserved[] = {
    {MpvObserved::Pause, "pause", MPV_FORMAT_FLAG},
    {MpvObserved::PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {MpvObserved::Seeking, "seeking", MPV_FORMAT_FLAG},
    {MpvObserved::TimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {MpvObserved::Duration, "duration", MPV_FORMAT_DOUBLE},
    {MpvObserved::DemuxerCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE},
    {MpvObserved::Speed, "speed", MPV_FORMAT_DOUBLE},
    {MpvObserved::Volume, "volume", MPV_FORMAT_DOUBLE},
    {MpvObserved::VideoParams, "video-params", MPV_FORMAT_NODE},
    {MpvObserved::EofReached, "eof-reached", MPV_FORMAT_FLAG},
};

// What the wakeup callback sees; it outlives the handle.
struct Wakeup {
    std::atomic<bool> posted{false};
    std::atomic<bool> framePosted{false};
    std::mutex mutex;              // guards receiver against mpv's threads
    QObject* receiver = nullptr;   // lives on the UI thread
    std::function<void()> drain;   // read and cleared on the UI thread only
    std::function<void()> frame;   // likewise
};

// On the video thread: one frame notice in flight at a time.
void postFrame(const std::shared_ptr<Wakeup>& wakeup) {
    if (wakeup->framePosted.exchange(true)) return;
    const std::lock_guard lock(wakeup->mutex);
    if (!wakeup->receiver) {
        // Not taken into use yet, or ended: the next frame may post again.
        wakeup->framePosted = false;
        return;
    }
    QMetaObject::invokeMethod(wakeup->receiver, [wakeup] {
        wakeup->framePosted = false;
        if (wakeup->frame) {
            const auto frame = wakeup->frame;  // the handler may dispose the player
            frame();
        }
    }, Qt::QueuedConnection);
}

// A started handle with its video output, not yet taken into use.
struct Started {
    mpv_handle* handle = nullptr;
    std::shared_ptr<Wakeup> wakeup;
    std::shared_ptr<VideoOutput> output;
};

// The base options, then `overrides`, and mpv_initialize; null with `error`
// set when libmpv refuses. Any thread.
mpv_handle* startHandle(const QList<std::pair<QString, QString>>& overrides, QString& error) {
    mpv_handle* handle = mpv_create();
    if (!handle) {
        error = QStringLiteral("mpv_create failed");
        return nullptr;
    }
    for (const auto& [name, value] : kBaseOptions) mpv_set_option_string(handle, name, value);
    for (const auto& [name, value] : overrides) {
        mpv_set_option_string(handle, name.toUtf8().constData(), value.toUtf8().constData());
    }
    const int status = mpv_initialize(handle);
    if (status < 0) {
        error = QStringLiteral("mpv_initialize failed: ") + QString::fromUtf8(mpv_error_string(status));
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    addResourceStream(handle);  // application assets, "qrc:///..."
    ++g_liveHandles;
    return handle;
}

// The handle and, on `thread`, its output, made before anything loads; any
// thread but the video thread.
Started startPlayer(const QList<std::pair<QString, QString>>& overrides, std::shared_ptr<VideoThread> thread,
                    QString& error) {
    Started started;
    started.handle = startHandle(overrides, error);
    if (!started.handle) return {};
    started.wakeup = std::make_shared<Wakeup>();
    if (thread) {
        started.output = VideoOutput::create(std::move(thread), started.handle,
                                             [wakeup = started.wakeup] { postFrame(wakeup); }, error);
        if (!started.output) {
            mpv_terminate_destroy(started.handle);
            --g_liveHandles;
            return {};
        }
    }
    return started;
}

class Core final : public MpvPlayerCore {
public:
    // On the UI thread.
    Core(Started started, MpvPlayerEvents events)
        : handle_(started.handle),
          events_(std::move(events)),
          wakeup_(std::move(started.wakeup)),
          output_(std::move(started.output)) {
        receiver_ = std::make_unique<QObject>();
        wakeup_->receiver = receiver_.get();
        wakeup_->drain = [this] { drain(); };
        wakeup_->frame = [this] {
            if (events_.frameReady) {
                const auto handler = events_.frameReady;
                handler();
            }
        };
        // Keeps the wakeup alive for as long as mpv may call it: the last
        // reference goes with the worker that destroys the handle.
        keep_ = new std::shared_ptr<Wakeup>(wakeup_);
        mpv_set_wakeup_callback(handle_, &Core::onWakeup, keep_);
        // FFmpeg reports a skipped 404 segment as an error line and plays on:
        // such lines go to the log only, never to the player's error.
        mpv_request_log_messages(handle_, "error");
        for (const Observed& o : kObserved) mpv_observe_property(handle_, quint64(o.id), o.name, o.format);
    }

    void command(const QVariantList& args, Done done) override {
        if (!handle_) return;
        const quint64 id = ++lastId_;
        pending_.insert(id, std::move(done));
        Nodes nodes;
        mpv_node root = nodes.list(args);
        const int status = mpv_command_node_async(handle_, id, &root);
        if (status < 0) finish(id, status);
    }

    MpvVideoFramePtr latestFrame() const override { return output_ ? output_->latestFrame() : nullptr; }
    bool hasVideoOutput() const override { return output_ != nullptr; }

    void setProperty(const QString& name, const QVariant& value, Done done) override {
        if (!handle_) return;
        const quint64 id = ++lastId_;
        pending_.insert(id, std::move(done));
        Nodes nodes;
        mpv_node node = nodes.value(value);
        const int status =
            mpv_set_property_async(handle_, id, name.toUtf8().constData(), MPV_FORMAT_NODE, &node);
        if (status < 0) finish(id, status);
    }

    void destroy() override {
        mpv_handle* handle = std::exchange(handle_, nullptr);
        pending_.clear();
        events_ = {};
        {
            const std::lock_guard lock(wakeup_->mutex);
            wakeup_->receiver = nullptr;
        }
        wakeup_->drain = nullptr;
        wakeup_->frame = nullptr;
        receiver_.reset();  // a drain already posted is dropped with it
        std::shared_ptr<Wakeup>* keep = keep_;
        // The render context goes first, on its own thread (libmpv's order);
        // both may wait on mpv's threads, so neither blocks the UI thread.
        ModuleThreads::instance().start([handle, keep, output = std::move(output_)]() mutable {
            if (output) output->shutdown();
            output.reset();
            mpv_terminate_destroy(handle);
            delete keep;
            returnFreedHeap();
            --g_liveHandles;
        });
        // A callback of the drain may dispose the player: the drain deletes it
        // when it unwinds.
        if (draining_) deleteWhenDrained_ = true;
        else delete this;
    }

private:
    ~Core() = default;

    // Builds mpv nodes that stay valid while this lives.
    struct Nodes {
        std::vector<std::unique_ptr<QByteArray>> strings;
        std::vector<std::unique_ptr<mpv_node[]>> arrays;
        std::vector<std::unique_ptr<char*[]>> keys;
        std::vector<std::unique_ptr<mpv_node_list>> lists;

        char* text(const QString& s) {
            strings.push_back(std::make_unique<QByteArray>(s.toUtf8()));
            return strings.back()->data();
        }
        mpv_node value(const QVariant& v) {
            mpv_node n{};
            switch (v.typeId()) {
            case QMetaType::Bool:
                n.format = MPV_FORMAT_FLAG;
                n.u.flag = v.toBool() ? 1 : 0;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                n.format = MPV_FORMAT_DOUBLE;
                n.u.double_ = v.toDouble();
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                n.format = MPV_FORMAT_INT64;
                n.u.int64 = v.toLongLong();
                break;
            case QMetaType::QVariantMap: {
                const QVariantMap map = v.toMap();
                auto values = std::make_unique<mpv_node[]>(map.size());
                auto names = std::make_unique<char*[]>(map.size());
                int i = 0;
                for (auto it = map.begin(); it != map.end(); ++it, ++i) {
                    names[i] = text(it.key());
                    values[i] = value(it.value());
                }
                auto list = std::make_unique<mpv_node_list>();
                list->num = int(map.size());
                list->values = values.get();
                list->keys = names.get();
                n.format = MPV_FORMAT_NODE_MAP;
                n.u.list = list.get();
                arrays.push_back(std::move(values));
                keys.push_back(std::move(names));
                lists.push_back(std::move(list));
                break;
            }
            default:
                n.format = MPV_FORMAT_STRING;
                n.u.string = text(v.toString());
            }
            return n;
        }
        mpv_node list(const QVariantList& items) {
            auto values = std::make_unique<mpv_node[]>(items.size());
            for (int i = 0; i < items.size(); ++i) values[i] = value(items[i]);
            auto l = std::make_unique<mpv_node_list>();
            l->num = int(items.size());
            l->values = values.get();
            mpv_node n{};
            n.format = MPV_FORMAT_NODE_ARRAY;
            n.u.list = l.get();
            arrays.push_back(std::move(values));
            lists.push_back(std::move(l));
            return n;
        }
    };

    // On mpv's threads: one drain in flight at a time, posted to the UI thread.
    static void onWakeup(void* data) {
        const std::shared_ptr<Wakeup> wakeup = *static_cast<std::shared_ptr<Wakeup>*>(data);
        if (wakeup->posted.exchange(true)) return;
        const std::lock_guard lock(wakeup->mutex);
        if (!wakeup->receiver) return;
        QMetaObject::invokeMethod(wakeup->receiver, [wakeup] {
            wakeup->posted = false;
            if (wakeup->drain) wakeup->drain();
        }, Qt::QueuedConnection);
    }

    void finish(quint64 id, int status) {
        const Done done = pending_.take(id);
        if (done) done(status < 0 ? QString::fromUtf8(mpv_error_string(status)) : QString());
    }

    void drain() {
        draining_ = true;
        drainEvents();
        draining_ = false;
        if (deleteWhenDrained_) delete this;
    }

    void drainEvents() {
        while (handle_) {
            mpv_event* event = mpv_wait_event(handle_, 0);
            if (event->event_id == MPV_EVENT_NONE) break;
            switch (event->event_id) {
            case MPV_EVENT_COMMAND_REPLY:
            case MPV_EVENT_SET_PROPERTY_REPLY:
                finish(event->reply_userdata, event->error);
                break;
            case MPV_EVENT_PROPERTY_CHANGE:
                propertyChanged(MpvObserved(event->reply_userdata), *static_cast<mpv_event_property*>(event->data));
                break;
            case MPV_EVENT_LOG_MESSAGE: {
                const auto* line = static_cast<mpv_event_log_message*>(event->data);
                qWarning().noquote() << "mpv" << line->prefix << QString::fromUtf8(line->text).trimmed();
                break;
            }
            case MPV_EVENT_END_FILE: {
                const auto* end = static_cast<mpv_event_end_file*>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR && events_.endFileError) {
                    const auto handler = events_.endFileError;
                    handler(QString::fromUtf8(mpv_error_string(end->error)));
                }
                break;
            }
            default:
                break;
            }
        }
    }

    void propertyChanged(MpvObserved id, const mpv_event_property& p) {
        if (!events_.property) return;
        QVariant value;
        if (p.format == MPV_FORMAT_FLAG) value = *static_cast<int*>(p.data) != 0;
        else if (p.format == MPV_FORMAT_DOUBLE) value = *static_cast<double*>(p.data);
        else if (p.format == MPV_FORMAT_NODE) {
            const auto* node = static_cast<mpv_node*>(p.data);
            if (node->format == MPV_FORMAT_NODE_MAP) {
                int w = 0, h = 0;
                for (int i = 0; i < node->u.list->num; ++i) {
                    const mpv_node& v = node->u.list->values[i];
                    if (v.format != MPV_FORMAT_INT64) continue;
                    if (qstrcmp(node->u.list->keys[i], "w") == 0) w = int(v.u.int64);
                    if (qstrcmp(node->u.list->keys[i], "h") == 0) h = int(v.u.int64);
                }
                value = QSize(w, h);
            }
            if (output_) output_->setVideoSize(value.toSize());
        }
        // A copy: the handler may dispose the player, which clears events_.
        const auto handler = events_.property;
        handler(id, value);
    }

    mpv_handle* handle_;
    MpvPlayerEvents events_;
    std::shared_ptr<Wakeup> wakeup_;
    std::shared_ptr<Wakeup>* keep_ = nullptr;
    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<VideoOutput> output_;
    QHash<quint64, Done> pending_;
    quint64 lastId_ = 0;
    bool draining_ = false;
    bool deleteWhenDrained_ = false;
};

}  // namespace

namespace {

bool numericLocaleIsC(QString& error) {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric && std::strcmp(numeric, "C") == 0) return true;
    error = QStringLiteral("the numeric locale is not \"C\"");
    return false;
}

}  // namespace

MpvPlayerCore* createPlayerCore(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                                MpvPlayerEvents events, QString& error) {
    if (!numericLocaleIsC(error)) return nullptr;
    keepLargeBlocksMapped();
    std::shared_ptr<VideoThread> thread;
    if (videoOutput && !(thread = VideoOutput::startThread(error))) return nullptr;
    Started started = startPlayer(overrides, std::move(thread), error);
    if (!started.handle) return nullptr;
    return new Core(std::move(started), std::move(events));
}

void createPlayerCoreLater(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                           MpvPlayerEvents events, MpvBackend::Made made) {
    // Answers on this thread, in a turn of its event loop of its own.
    auto* receiver = new QObject;
    const auto answer = [receiver](std::function<void()> fn) {
        QMetaObject::invokeMethod(receiver, [receiver, fn = std::move(fn)] {
            delete receiver;
            fn();
        }, Qt::QueuedConnection);
    };
    QString error;
    std::shared_ptr<VideoThread> thread;
    if (!numericLocaleIsC(error) || (videoOutput && !(thread = VideoOutput::startThread(error)))) {
        answer([made = std::move(made), error] { made(nullptr, error); });
        return;
    }
    keepLargeBlocksMapped();
    ModuleThreads::instance().start([overrides, thread = std::move(thread), events = std::move(events),
                                     made = std::move(made), answer]() mutable {
        QString error;
        Started started = startPlayer(overrides, std::move(thread), error);
        answer([started = std::move(started), events = std::move(events), made = std::move(made), error]() mutable {
            made(started.handle ? new Core(std::move(started), std::move(events)) : nullptr, error);
        });
    });
}

// A file's decoder and demuxer threads end with its handle, and what they
// freed stays in their malloc arenas (glibc gives each new thread an arena
// of its own, up to eight per core): without a trim every episode left a few
// MiB of free but resident heap behind. On the teardown thread: a trim of
// large heaps takes a while.
void returnFreedHeap() { malloc_trim(0); }

int liveHandleCount() { return g_liveHandles.load(); }
int liveRenderContextCount() { return VideoOutput::liveRenderContexts(); }
int liveFrameBufferCount() { return VideoOutput::liveFrameBuffers(); }

}  // namespace quorvinel::mpv

#include "desktop/screen_probe.h"

#include "core/ui/frame_pacer.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorvinel {
namespace {

// Frames the window swapped since the probe started: a bench counts frames
// drawn while nothing moves.
std::atomic<quint64> framesSwapped{0};

using StallClock = std::chrono::steady_clock;

// How long the interface thread could not turn its event loop: a watcher
// thread posts a stamp to it every 4 ms and waits for it; the stamp's delay
// on arrival, less the time the probe's own snapshots took meanwhile, is a
// stall. Only where QUORVINEL_UI_STALL_METER asks, since the stamps wake the
// thread 250 times a second.
class StallMeter {
public:
    StallMeter() : watcher_([this] { run(); }) {}
    ~StallMeter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    // The longest stall since the last call, in microseconds.
    qint64 takeLongestUs() { return longestUs_.exchange(0); }
    void addProbeTime(StallClock::duration spent) {
        probeUs_.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(spent).count());
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            const StallClock::time_point sent = StallClock::now();
            const qint64 probeBefore = probeUs_.load();
            arrived_ = false;
            QMetaObject::invokeMethod(
                &receiver_,
                [this, sent, probeBefore] {
                    const qint64 delayUs =
                        std::chrono::duration_cast<std::chrono::microseconds>(StallClock::now() - sent).count() -
                        (probeUs_.load() - probeBefore);
                    qint64 seen = longestUs_.load();
                    while (delayUs > seen && !longestUs_.compare_exchange_weak(seen, delayUs)) {
                    }
                    {
                        std::lock_guard arrivedLock(mutex_);
                        arrived_ = true;
                    }
                    wake_.notify_all();
                },
                Qt::QueuedConnection);
            wake_.wait(lock, [this] { return arrived_ || stopping_; });
            wake_.wait_for(lock, std::chrono::milliseconds(4), [this] { return stopping_; });
        }
    }

    // Lives on the interface thread; a stamp still queued when the meter goes
    // goes with it.
    QObject receiver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool arrived_ = false;
    bool stopping_ = false;
    std::atomic<qint64> longestUs_{0};
    std::atomic<qint64> probeUs_{0};
    std::thread watcher_;  // last: it starts once the rest is made
};

StallMeter* stallMeter = nullptr;

QJsonObject rectOf(const QRectF& rect) {
    return QJsonObject{{QStringLiteral("x"), qRound(rect.x())},
                       {QStringLiteral("y"), qRound(rect.y())},
                       {QStringLiteral("w"), qRound(rect.width())},
                       {QStringLiteral("h"), qRound(rect.height())}};
}

QString textOf(const QQuickItem& item) {
    const QVariant text = item.property("text");
    if (text.typeId() != QMetaType::QString) return {};
    return text.toString();
}

// The nearest named item at or above `item`: what a test can name.
QString namedAncestor(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty()) return item->objectName();
    }
    return {};
}

// `turning` is set where a page stack runs a transition: it takes no input
// until the transition ends.
// `offset` places a child window's scene in the main window's.
void collect(const QQuickItem& item, QRectF clip, qreal opacity, QJsonArray& out, bool& turning, QPointF offset) {
    if (!item.isVisible()) return;
    if (item.inherits("QQuickStackView") && item.property("busy").toBool()) turning = true;
    opacity *= item.opacity();
    if (opacity <= 0.01) return;
    const QRectF box = item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).translated(offset);
    if (item.clip()) clip = clip.intersected(box);
    if (clip.isEmpty()) return;
    const QRectF shown = box.intersected(clip);
    const QString text = textOf(item);
    const QString name = item.objectName();
    if ((!text.isEmpty() || !name.isEmpty()) && !shown.isEmpty()) {
        QJsonObject entry = rectOf(shown);
        if (!text.isEmpty()) entry.insert(QStringLiteral("text"), text);
        if (!name.isEmpty()) entry.insert(QStringLiteral("name"), name);
        entry.insert(QStringLiteral("type"), QString::fromLatin1(item.metaObject()->className()));
        if (item.hasActiveFocus()) entry.insert(QStringLiteral("focus"), true);
        if (item.activeFocusOnTab()) entry.insert(QStringLiteral("tab"), true);
        if (!item.isEnabled()) entry.insert(QStringLiteral("disabled"), true);
        out.append(entry);
    }
    // Children in painting order: what lies later is drawn on top.
    for (const QQuickItem* child : item.childItems()) collect(*child, clip, opacity, out, turning, offset);
}

bool peerIsThisUser(QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
}

}  // namespace

QByteArray screenProbeSnapshot(QQuickWindow& window) {
    QJsonObject root;
    const FramePacer* pacer = FramePacer::of(window);
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    root.insert(QStringLiteral("window"),
                QJsonObject{{QStringLiteral("id"), QString::number(quint64(window.winId()))},
                            {QStringLiteral("title"), window.title()},
                            {QStringLiteral("x"), inner.x()},
                            {QStringLiteral("y"), inner.y()},
                            {QStringLiteral("w"), inner.width()},
                            {QStringLiteral("h"), inner.height()},
                            {QStringLiteral("frameX"), frame.x()},
                            {QStringLiteral("frameY"), frame.y()},
                            {QStringLiteral("visible"), window.isVisible()},
                            {QStringLiteral("active"), window.isActive()},
                            {QStringLiteral("focusWindow"), QGuiApplication::focusWindow() == &window},
                            {QStringLiteral("frames"), qint64(framesSwapped.load())},
                            // A change waits for the frame being drawn: until it is synced,
                            // polished layouts (and so the places below) may be stale.
                            {QStringLiteral("frameHeld"), pacer && pacer->holding()}});
    if (stallMeter) root.insert(QStringLiteral("stallUs"), stallMeter->takeLongestUs());
    QJsonObject focus;
    if (const QQuickItem* item = window.activeFocusItem()) {
        focus.insert(QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className()));
        focus.insert(QStringLiteral("name"), item->objectName());
        focus.insert(QStringLiteral("within"), namedAncestor(item));
        focus.insert(QStringLiteral("visible"), item->isVisible());
        focus.insert(QStringLiteral("enabled"), item->isEnabled());
        // Where the keys are: unnamed parts of one control (a range
        // slider's handles) differ only there.
        const QJsonObject at = rectOf(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        for (auto it = at.begin(); it != at.end(); ++it) focus.insert(it.key(), it.value());
    }
    root.insert(QStringLiteral("focus"), focus);
    QJsonArray items;
    bool turning = false;
    if (QQuickItem* content = window.contentItem()) {
        collect(*content, QRectF(0, 0, window.width(), window.height()), 1.0, items, turning, {});
    }
    // Parts that turn in small windows of their own over the main one
    // (SceneFloatLayer) show there, drawn over it.
    for (const QQuickWindow* child : window.findChildren<QQuickWindow*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || !child->contentItem()) continue;
        const QRectF place(child->position(), child->size());
        collect(*child->contentItem(), place.intersected(QRectF(0, 0, window.width(), window.height())), 1.0, items,
                turning, place.topLeft());
    }
    root.insert(QStringLiteral("items"), items);
    root.insert(QStringLiteral("turning"), turning);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool startScreenProbeFromEnvironment(QQuickWindow& window) {
    const QString path = qEnvironmentVariable("QUORVINEL_UI_PROBE");
    if (path.isEmpty()) return false;
    auto* server = new QLocalServer(&window);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    if (qEnvironmentVariableIntValue("QUORVINEL_UI_STALL_METER") == 1 && !stallMeter) {
        stallMeter = new StallMeter;
        // Stopped before the application object goes, which the stamps reach.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete stallMeter;
            stallMeter = nullptr;
        });
    }
    // Emitted on the render thread: counted there.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, server, [] { framesSwapped.fetch_add(1); }, Qt::DirectConnection);
    QObject::connect(server, &QLocalServer::newConnection, server, [server, target = QPointer(&window)] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!target || !peerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            const StallClock::time_point start = StallClock::now();
            socket->write(screenProbeSnapshot(*target) + '\n');
            if (stallMeter) stallMeter->addProbeTime(StallClock::now() - start);
            socket->disconnectFromServer();
        }
    });
    return true;
}

}  // namespace quorvinel

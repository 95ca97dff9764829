#include "desktop/screen_probe.h"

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

namespace quorvinel {
namespace {

// Frames the window swapped since the probe started: a bench counts frames
// drawn while nothing moves.
std::atomic<quint64> framesSwapped{0};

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
void collect(const QQuickItem& item, QRectF clip, qreal opacity, QJsonArray& out, bool& turning) {
    if (!item.isVisible()) return;
    if (item.inherits("QQuickStackView") && item.property("busy").toBool()) turning = true;
    opacity *= item.opacity();
    if (opacity <= 0.01) return;
    const QRectF box = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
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
    for (const QQuickItem* child : item.childItems()) collect(*child, clip, opacity, out, turning);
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
                            {QStringLiteral("frames"), qint64(framesSwapped.load())}});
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
        collect(*content, QRectF(0, 0, window.width(), window.height()), 1.0, items, turning);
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
            socket->write(screenProbeSnapshot(*target) + '\n');
            socket->disconnectFromServer();
        }
    });
    return true;
}

}  // namespace quorvinel

#include "show_request_server.h"

#include "single_instance.h"
#include "win32/command_line.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace quorvinel::runner {
namespace {

const QByteArray kShowMessage(kShowExistingInstanceMessage.data(), qsizetype(kShowExistingInstanceMessage.size()));

// Only a process of this user may ask; the folder is private too, but the
// peer's credentials are what the kernel vouches for.
bool peerIsThisUser(QLocalSocket* socket) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == getuid();
}

}  // namespace

ShowRequestServer::ShowRequestServer(QObject* parent) : QObject(parent) {}

ShowRequestServer::~ShowRequestServer() { close(); }

void ShowRequestServer::close() {
    if (server_) server_->close();
}

bool ShowRequestServer::listen(const QString& socketPath) {
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &ShowRequestServer::accept);
    }
    if (server_->isListening()) return true;
    QLocalServer::removeServer(socketPath);
    return server_->listen(socketPath);
}

bool ShowRequestServer::isListening() const { return server_ && server_->isListening(); }

void ShowRequestServer::setTarget(std::function<void()> show) {
    target_ = std::move(show);
    if (pending_ && target_) {
        pending_ = false;
        target_();
    }
}

void ShowRequestServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void ShowRequestServer::read(QLocalSocket* socket) {
    QByteArray buffer = socket->property("received").toByteArray();
    buffer += socket->read(kShowMessage.size() + 1 - buffer.size());
    socket->setProperty("received", buffer);
    if (buffer.size() < kShowMessage.size()) return;
    // Exactly the message, once; anything else is dropped with the connection.
    socket->disconnect(this);
    socket->disconnectFromServer();
    if (buffer == kShowMessage) deliver();
}

void ShowRequestServer::deliver() {
    emit showRequested();
    if (target_) target_();
    else pending_ = true;
}

void endSingleInstance(ShowRequestServer& showRequests, SingleInstanceLock& lock) {
    showRequests.close();
    lock.release();
}

}  // namespace quorvinel::runner

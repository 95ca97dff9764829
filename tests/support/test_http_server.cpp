#include "support/test_http_server.h"

#include <QCoreApplication>

#include <QPointer>

#include <algorithm>
#include <QTcpSocket>
#include <QTimer>

namespace quorvinel::test {
namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
}

TestHttpServer::~TestHttpServer() { server_.close(); }

bool TestHttpServer::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

bool TestHttpServer::listenOnOwnAddress() { return server_.listen(processLoopbackAddress(), 0); }

QHostAddress TestHttpServer::processLoopbackAddress() {
    // 127.0.0.0/8 is all loopback: an address of this process's own, never
    // 127.0.0.1, that no other test process uses.
    const quint32 pid = quint32(QCoreApplication::applicationPid());
    return QHostAddress((127u << 24) | ((((pid >> 16) & 0x3f) + 1) << 16) | (pid & 0xffff));
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(server_.serverAddress().toString()).arg(port());
}

void TestHttpServer::route(const QByteArray& path, TestHttpReply reply) { routes_[path] = {std::move(reply)}; }

void TestHttpServer::routeSequence(const QByteArray& path, std::deque<TestHttpReply> replies) {
    routes_[path] = std::move(replies);
}

int TestHttpServer::requestCount(const QByteArray& path) const {
    int count = 0;
    for (const auto& request : requests_) count += request.path == path ? 1 : 0;
    return count;
}

void TestHttpServer::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { tryHandle(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::tryHandle(QTcpSocket* socket) {
    if (socket->property("handled").toBool()) return;
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    TestHttpRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() - (headerEnd + 4) < length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    socket->setProperty("handled", true);

    requests_.append(request);
    emit requestReceived(request);
    const TestHttpReply reply = replyFor(request);

    QPointer<QTcpSocket> guard(socket);
    auto answer = [guard, reply, head = request.method == "HEAD"] {
        if (!guard) return;
        if (reply.drop) {
            guard->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (head || reply.trickleMs <= 0 || reply.body.isEmpty()) {
            if (!head) out += reply.body;
            guard->write(out);
            guard->disconnectFromHost();
            return;
        }
        // A slow link: short gaps, so no read times out, but a long whole.
        constexpr int kGapMs = 250;
        guard->write(out);
        const qsizetype pieces = std::max(1, reply.trickleMs / kGapMs);
        const qsizetype piece = (reply.body.size() + pieces - 1) / pieces;
        auto* timer = new QTimer(guard);
        timer->setInterval(kGapMs);
        QObject::connect(timer, &QTimer::timeout, guard, [guard, timer, body = reply.body, piece, sent = qsizetype(0)]() mutable {
            guard->write(body.mid(sent, piece));
            sent += piece;
            if (sent >= body.size()) {
                timer->stop();
                guard->disconnectFromHost();
            }
        });
        timer->start();
    };
    if (reply.delayMs > 0) QTimer::singleShot(reply.delayMs, this, answer);
    else answer();
}

TestHttpReply TestHttpServer::replyFor(const TestHttpRequest& request) {
    if (handler_) return handler_(request);
    auto it = routes_.find(request.path);
    if (it == routes_.end() || it->empty()) {
        TestHttpReply missing;
        missing.status = 404;
        missing.body = "not found";
        missing.contentType = "text/plain";
        return missing;
    }
    TestHttpReply reply = it->front();
    if (it->size() > 1) it->pop_front();
    return reply;
}

}  // namespace quorvinel::test

#include "support/fake_media_host.h"

#include "support/hls_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace quorvinel::test {
namespace {

QByteArray hostReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray hostContentTypeFor(const QByteArray& path) {
    if (path.endsWith(".m3u8")) return "application/vnd.apple.mpegurl";
    if (path.endsWith(".ts")) return "video/mp2t";
    if (path.endsWith(".mp4")) return "video/mp4";
    if (path.endsWith(".m4s")) return "video/iso.segment";
    return "application/octet-stream";
}

}  // namespace

FakeMediaHost::FakeMediaHost(QString root, QObject* parent)
    : QObject(parent), root_(root.isEmpty() ? HlsFixture::instance().root() : std::move(root)) {}

FakeMediaHost::~FakeMediaHost() {
    for (const QPointer<QTcpSocket>& socket : sockets_) {
        if (socket) socket->abort();
    }
}

bool FakeMediaHost::listen() {
    server_ = new QTcpServer(this);
    if (!server_->listen(QHostAddress::LocalHost, 0)) return false;
    connect(server_, &QTcpServer::newConnection, this, &FakeMediaHost::onConnection);
    return true;
}

QString FakeMediaHost::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort()); }

QString FakeMediaHost::url(const QString& relative) const { return origin() + u'/' + relative; }

void FakeMediaHost::serve(const QByteArray& path, QByteArray body, QByteArray contentType) {
    served_.insert(path, {std::move(body), std::move(contentType)});
}

int FakeMediaHost::requestCount(const QByteArray& pathSuffix) const {
    int count = 0;
    for (const Request& request : requests_) {
        if (request.path.endsWith(pathSuffix)) ++count;
    }
    return count;
}

qint64 FakeMediaHost::bytesSent(const QByteArray& pathSuffix) const {
    qint64 total = 0;
    for (qsizetype i = 0; i < requests_.size(); ++i) {
        if (requests_.at(i).path.endsWith(pathSuffix)) total += sentBytes_.value(i);
    }
    return total;
}

int FakeMediaHost::openConnections() const {
    int open = 0;
    for (const QPointer<QTcpSocket>& socket : sockets_) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    }
    return open;
}

QByteArray FakeMediaHost::content(const QByteArray& path) const {
    const std::optional<Source> source = sourceFor(path);
    return source ? source->body : QByteArray();
}

std::optional<FakeMediaHost::Source> FakeMediaHost::sourceFor(const QByteArray& path) const {
    Source source;
    if (served_.contains(path)) {
        source.body = served_.value(path).first;
        source.contentType = served_.value(path).second;
    } else {
        const QString relative = QUrl::fromPercentEncoding(path).mid(1);
        if (relative.isEmpty() || relative.contains(QLatin1String(".."))) return std::nullopt;
        QFile file(root_ + u'/' + relative);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        source.body = file.readAll();
        source.contentType = hostContentTypeFor(path);
    }
    const QByteArray digest = QCryptographicHash::hash(
        source.body + QByteArray::number(validatorSalt_.value(path)), QCryptographicHash::Sha1).toHex().left(16);
    source.etag = '"' + digest + '"';
    source.lastModified = "Tue, 05 Mar 2024 1" + QByteArray::number(validatorSalt_.value(path) % 10) + ":00:00 GMT";
    return source;
}

const FakeMediaHost::Fault* FakeMediaHost::faultFor(const Request& request) {
    for (ArmedFault& armed : faults_) {
        if (!request.path.endsWith(armed.fault.pathSuffix)) continue;
        if (armed.fault.kind == Fault::WrongRange && !request.headers.contains("range")) continue;
        ++armed.seen;
        if (armed.fault.onRequest > 0 && armed.seen < armed.fault.onRequest) continue;
        if (armed.fault.times > 0 && armed.hits >= armed.fault.times) continue;
        ++armed.hits;
        return &armed.fault;
    }
    return nullptr;
}

void FakeMediaHost::onConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connectionIds_.insert(socket, ++connectionSerial_);
        sockets_.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeMediaHost::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer.append(socket->readAll());
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        Request request;
        request.connection = connectionIds_.value(socket);
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1).split('?').value(0);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            request.headerLines.append(line);
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        answer(socket, request);
        if (socket->state() != QAbstractSocket::ConnectedState) return;
    }
}

void FakeMediaHost::answer(QTcpSocket* socket, Request& request) {
    const qsizetype index = requests_.size();
    requests_.append(request);
    sentBytes_.append(0);
    const auto finish = [&](int status, qint64 bodyBytes) {
        requests_[index].status = status;
        sentBytes_[index] = bodyBytes;
    };
    const auto head = [](int status, const QList<QByteArray>& headers) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + hostReasonPhrase(status) + "\r\n";
        for (const QByteArray& header : headers) out += header + "\r\n";
        return out + "\r\n";
    };
    // Faults hit GETs; a HEAD (a mirror probe) is answered as it is.
    const Fault* fault = request.method == "GET" ? faultFor(request) : nullptr;
    if (fault && fault->kind == Fault::Silent) {
        emit requestReceived();
        return;
    }
    if (fault && fault->kind == Fault::Status) {
        const QByteArray body = "status " + QByteArray::number(fault->status);
        socket->write(head(fault->status, {"Content-Type: text/plain", "Content-Length: " + QByteArray::number(body.size())}) + body);
        finish(fault->status, body.size());
        emit requestReceived();
        return;
    }
    if (fault && fault->kind == Fault::Html) {
        const QByteArray body = "<!DOCTYPE html><html><body>Not here</body></html>\n";
        socket->write(head(200, {"Content-Type: text/html; charset=utf-8", "Content-Length: " + QByteArray::number(body.size())}) + body);
        finish(200, body.size());
        emit requestReceived();
        return;
    }
    const std::optional<Source> source = sourceFor(request.path);
    if (!source) {
        socket->write(head(404, {"Content-Length: 0"}));
        finish(404, 0);
        emit requestReceived();
        return;
    }
    const qint64 size = source->body.size();
    int status = 200;
    qint64 start = 0;
    qint64 last = size - 1;
    const QByteArray range = request.headers.value("range");
    const QByteArray ifRange = request.headers.value("if-range");
    const bool rangeHolds = ifRange.isEmpty() || ifRange == source->etag || ifRange == source->lastModified;
    if (range.startsWith("bytes=") && rangeHolds) {
        const QList<QByteArray> bounds = range.mid(6).split('-');
        start = fault && fault->kind == Fault::WrongRange ? 0 : bounds.value(0).toLongLong();
        if (!bounds.value(1).isEmpty()) last = std::min(last, bounds.value(1).toLongLong());
        if (start >= size) {
            socket->write(head(416, {"Content-Range: bytes */" + QByteArray::number(size), "Content-Length: 0"}));
            finish(416, 0);
            emit requestReceived();
            return;
        }
        status = 206;
    }
    const QByteArray body = source->body.mid(start, last - start + 1);
    const bool unsized = unsized_.contains(request.path);
    QList<QByteArray> headers{"Content-Type: " + source->contentType, "ETag: " + source->etag,
                              "Last-Modified: " + source->lastModified, "Accept-Ranges: bytes"};
    if (status == 206) {
        headers.append("Content-Range: bytes " + QByteArray::number(start) + '-' + QByteArray::number(last) + '/' +
                       QByteArray::number(size));
    }
    if (unsized) headers.append("Connection: close");
    else headers.append("Content-Length: " + QByteArray::number(body.size()));
    if (request.method == "HEAD") {
        socket->write(head(status, headers));
        finish(status, 0);
        emit requestReceived();
        return;
    }
    if (fault && (fault->kind == Fault::CloseAfter || fault->kind == Fault::StallAfter)) {
        const qint64 sent = std::min<qint64>(fault->bytes, body.size());
        socket->write(head(status, headers) + body.left(sent));
        sentBytes_[index] = sent;
        emit requestReceived();
        if (fault->kind == Fault::CloseAfter) {
            socket->flush();
            socket->disconnectFromHost();
        } else {
            stalled_.append({socket, index, status, body.mid(sent)});
        }
        return;
    }
    socket->write(head(status, headers) + body);
    finish(status, body.size());
    if (unsized) {
        socket->flush();
        socket->disconnectFromHost();
    }
    emit requestReceived();
}

void FakeMediaHost::resumeStalled() {
    for (const Stalled& held : std::exchange(stalled_, {})) {
        if (!held.socket || held.socket->state() != QAbstractSocket::ConnectedState) continue;
        held.socket->write(held.rest);
        requests_[held.index].status = held.status;
        sentBytes_[held.index] += held.rest.size();
    }
}

}  // namespace quorvinel::test

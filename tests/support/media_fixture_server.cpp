#include "support/media_fixture_server.h"

#include "core/async/clock.h"
#include "support/hls_fixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace quorvinel::test {
namespace {

constexpr char kMirrorsVariable[] = "QUORVINEL_PLAYER_MIRRORS";
constexpr char kLiveSource[] = "360/seg";  // the looped VOD segments
constexpr int kVodSegments = 6;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Status";
    }
}

QByteArray contentTypeFor(const QByteArray& path) {
    if (path.endsWith(".m3u8")) return "application/vnd.apple.mpegurl";
    if (path.endsWith(".ts")) return "video/mp2t";
    if (path.endsWith(".mp4")) return "video/mp4";
    return "application/octet-stream";
}

bool isSegment(const QByteArray& path) { return path.endsWith(".ts") || path.endsWith(".m4s"); }

// "bytes=a-b", "bytes=a-", "bytes=-n" against `size`; the first range only.
// nullopt: unsatisfiable or malformed.
std::optional<std::pair<qint64, qint64>> parseRange(const QByteArray& header, qint64 size) {
    if (!header.startsWith("bytes=")) return std::nullopt;
    const QByteArray asked = header.mid(6).split(',').value(0).trimmed();
    const qsizetype dash = asked.indexOf('-');
    if (dash < 0) return std::nullopt;
    const QByteArray first = asked.left(dash).trimmed();
    const QByteArray last = asked.mid(dash + 1).trimmed();
    bool ok = true;
    qint64 start = 0;
    qint64 end = size - 1;
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong(&ok);
        if (!ok || suffix <= 0 || size == 0) return std::nullopt;
        start = std::max<qint64>(0, size - suffix);
    } else {
        start = first.toLongLong(&ok);
        if (!ok) return std::nullopt;
        if (!last.isEmpty()) {
            end = std::min(end, last.toLongLong(&ok));
            if (!ok) return std::nullopt;
        }
    }
    if (start < 0 || start >= size || end < start) return std::nullopt;
    return std::pair{start, end};
}

}  // namespace

struct MediaFixtureServer::Connection {
    int host = 0;
    int id = 0;
    QByteArray buffer;
    bool busy = false;  // a reply is being sent or stalls
};

struct MediaFixtureServer::Reply {
    enum Action { Answer, Stall, Drop, Truncate, Trickle };
    Action action = Answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 contentLength = -1;  // -1: the body's size
    int trickleBytes = 0;
    int trickleIntervalMs = 0;
    bool stopHostAfter = false;
};

MediaFixtureServer::MediaFixtureServer(QString root, QObject* parent) : QObject(parent), root_(std::move(root)) {
    if (root_.isEmpty()) root_ = HlsFixture::instance().root();
    root_ = QDir::cleanPath(QDir(root_).absolutePath());
    for (auto& server : servers_) {
        server = new QTcpServer(this);
    }
    for (int host = 0; host < kHostCount; ++host) {
        connect(servers_[host], &QTcpServer::newConnection, this, [this, host] { onConnection(host); });
    }
}

MediaFixtureServer::~MediaFixtureServer() {
    // A socket that closes while it is destroyed would call back into a
    // half-destroyed server.
    const QList<QTcpSocket*> sockets = connections_.keys();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
    connections_.clear();
    if (exportedMirrors_) {
        if (previousMirrors_) qputenv(kMirrorsVariable, *previousMirrors_);
        else qunsetenv(kMirrorsVariable);
    }
}

QByteArray MediaFixtureServer::hostAddress(int host) { return "127.0.0." + QByteArray::number(host + 1); }

QString MediaFixtureServer::origin(int host) const {
    return QStringLiteral("http://%1:%2").arg(QString::fromLatin1(hostAddress(host))).arg(port_);
}

QString MediaFixtureServer::url(const QString& relative, int host) const {
    return origin(host) + QLatin1Char('/') + relative;
}

QString MediaFixtureServer::mirrorsSetting() const {
    QStringList origins;
    for (int host = 0; host < kHostCount; ++host) origins << origin(host);
    return origins.join(QLatin1Char(','));
}

void MediaFixtureServer::exportPlayerMirrors() {
    if (!exportedMirrors_) {
        if (qEnvironmentVariableIsSet(kMirrorsVariable)) previousMirrors_ = qgetenv(kMirrorsVariable);
        exportedMirrors_ = true;
    }
    qputenv(kMirrorsVariable, mirrorsSetting().toLatin1());
}

bool MediaFixtureServer::listen() {
    liveStart_ = clock::steadyNow();
    // One port on all three hosts: a link moved onto another host keeps its port.
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (QTcpServer* server : servers_) server->close();
        if (!servers_[0]->listen(QHostAddress(QString::fromLatin1(hostAddress(0))), 0)) continue;
        port_ = servers_[0]->serverPort();
        bool all = true;
        for (int host = 1; host < kHostCount && all; ++host) all = listenHost(host);
        if (all) return true;
    }
    for (QTcpServer* server : servers_) server->close();
    port_ = 0;
    return false;
}

bool MediaFixtureServer::listenHost(int host) {
    if (servers_[host]->isListening()) return true;
    return servers_[host]->listen(QHostAddress(QString::fromLatin1(hostAddress(host))), port_);
}

void MediaFixtureServer::closeHost(int host) {
    servers_[host]->close();
    QList<QTcpSocket*> sockets;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        // One already closing still flushes its last reply.
        if (it.value()->host == host && it.key()->state() != QAbstractSocket::ClosingState) sockets << it.key();
    }
    for (QTcpSocket* socket : sockets) socket->abort();
}

void MediaFixtureServer::serve(const QByteArray& path, QByteArray body, QByteArray contentType) {
    served_.insert(path, {std::move(body), std::move(contentType)});
}

void MediaFixtureServer::addFault(int host, MediaFault fault) {
    if (host < 0 || host >= kHostCount) return;
    const bool refuse = fault.kind == MediaFault::Refuse;
    faults_[host].append(std::move(fault));
    if (refuse) closeHost(host);
}

void MediaFixtureServer::setFault(int host, MediaFault fault) {
    clearFaults(host);
    addFault(host, std::move(fault));
}

void MediaFixtureServer::clearFaults(int host) {
    if (host < 0 || host >= kHostCount) return;
    faults_[host].clear();
    segmentsServed_[host] = 0;
    stopped_[host] = false;
    if (port_ != 0) listenHost(host);
}

void MediaFixtureServer::clearAllFaults() {
    for (int host = 0; host < kHostCount; ++host) clearFaults(host);
}

int MediaFixtureServer::requestCount(const QByteArray& path, int host) const {
    int count = 0;
    for (const MediaRequest& request : requests_) {
        count += request.path == path && (host < 0 || request.host == host) ? 1 : 0;
    }
    return count;
}

qint64 MediaFixtureServer::liveMediaSequence() const {
    return std::chrono::duration_cast<std::chrono::seconds>(clock::steadyNow() - liveStart_) / kLiveSegment;
}

QByteArray MediaFixtureServer::livePlaylistText() const {
    const qint64 first = std::max<qint64>(0, liveMediaSequence());
    // Every wrap of the looped segments restarts their timestamps.
    const qint64 discontinuities = first > 0 ? (first - 1) / kVodSegments : 0;
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number(qint64(kLiveSegment.count())) +
                      "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) +
                      "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number(discontinuities) + "\n";
    for (qint64 k = first; k < first + kLiveWindow; ++k) {
        if (k > 0 && k % kVodSegments == 0) text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:4.000000,\nseg" + QByteArray::number(k) + ".ts\n";
    }
    return text;
}

void MediaFixtureServer::onConnection(int host) {
    while (QTcpSocket* socket = servers_[host]->nextPendingConnection()) {
        socket->setParent(this);
        auto connection = std::make_shared<Connection>();
        connection->host = host;
        connection->id = ++connectionSerial_;
        connections_.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { processNext(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
        if (stopped_[host]) socket->abort();
    }
}

void MediaFixtureServer::processNext(QTcpSocket* socket) {
    const std::shared_ptr<Connection> connection = connections_.value(socket);
    if (!connection || connection->busy) return;
    connection->buffer += socket->readAll();
    const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    MediaRequest request;
    request.host = connection->host;
    request.connection = connection->id;
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qint64 bodyLength = request.headers.value("content-length", "0").toLongLong();
    if (connection->buffer.size() - (headerEnd + 4) < bodyLength) return;
    connection->buffer.remove(0, headerEnd + 4 + bodyLength);

    Reply reply = replyFor(request);
    const bool answered = reply.action != Reply::Stall && reply.action != Reply::Drop;
    request.status = answered ? reply.status : 0;
    requests_.append(request);
    emit requestReceived(request);
    send(socket, request, std::move(reply));
}

const MediaFault* MediaFixtureServer::faultFor(int host, const MediaRequest& request) const {
    for (const MediaFault& fault : faults_[host]) {
        if (fault.pathSuffix.isEmpty() || request.path.endsWith(fault.pathSuffix)) return &fault;
    }
    return nullptr;
}

MediaFixtureServer::Reply MediaFixtureServer::replyFor(MediaRequest& request) {
    Reply reply;
    const int host = request.host;
    if (stopped_[host]) {
        reply.action = Reply::Drop;
        return reply;
    }
    for (const auto& [name, value] : requiredHeaders_) {
        const QByteArray key = name.toLower();
        if (!request.headers.contains(key) || request.headers.value(key) != value) {
            reply.status = 403;
            reply.body = "missing or wrong header: " + name;
            return reply;
        }
    }

    const MediaFault* fault = faultFor(host, request);
    const bool head = request.method == "HEAD";
    if (fault) {
        switch (fault->kind) {
        case MediaFault::Refuse:  // accepted before the host closed
            reply.action = Reply::Drop;
            return reply;
        case MediaFault::Stall:
            reply.action = Reply::Stall;
            return reply;
        case MediaFault::NotFound:
            reply.status = 404;
            reply.body = "not found";
            return reply;
        case MediaFault::HtmlOk:
            reply.body = "<!DOCTYPE html><html><head><title>Welcome</title></head><body><p>Hello</p></body></html>\n";
            reply.contentType = "text/html; charset=utf-8";
            return reply;
        case MediaFault::HeadStatus:
            if (head) {
                reply.status = fault->status;
                return reply;
            }
            break;
        case MediaFault::Redirect: {
            reply.status = 302;
            const QString target = origin(std::clamp(fault->count, 0, kHostCount - 1)) + QString::fromUtf8(request.target);
            reply.headers.append(QPair<QByteArray, QByteArray>{"Location", target.toUtf8()});
            return reply;
        }
        case MediaFault::StopAfterSegments:
            if (isSegment(request.path) && !head) {
                if (segmentsServed_[host] >= fault->count) {
                    stopped_[host] = true;
                    reply.action = Reply::Drop;
                    return reply;
                }
                reply.stopHostAfter = ++segmentsServed_[host] >= fault->count;
            }
            break;
        case MediaFault::StallAfterSegments:
            // Playlists too: the host hangs as a whole.
            if (segmentsServed_[host] >= fault->count) {
                reply.action = Reply::Stall;
                return reply;
            }
            if (isSegment(request.path) && !head) ++segmentsServed_[host];
            break;
        case MediaFault::Truncated:
        case MediaFault::Trickle:
            break;
        }
    }

    if (request.method != "GET" && !head) {
        reply.status = 405;
        return reply;
    }
    std::optional<Reply> content = contentFor(request);
    if (!content) {
        reply.status = 404;
        reply.body = "not found";
        return reply;
    }
    content->stopHostAfter = reply.stopHostAfter;
    content->headers.append(QPair<QByteArray, QByteArray>{"Accept-Ranges", "bytes"});
    const qint64 size = content->body.size();
    if (request.headers.contains("range")) {
        const auto range = parseRange(request.headers.value("range"), size);
        if (!range) {
            content->status = 416;
            content->body.clear();
            content->headers.append(QPair<QByteArray, QByteArray>{"Content-Range", "bytes */" + QByteArray::number(size)});
        } else {
            content->status = 206;
            content->body = content->body.mid(range->first, range->second - range->first + 1);
            content->headers.append(QPair<QByteArray, QByteArray>{"Content-Range", "bytes " + QByteArray::number(range->first) + '-' +
                                                          QByteArray::number(range->second) + '/' +
                                                          QByteArray::number(size)});
        }
    }
    if (fault && fault->kind == MediaFault::Truncated) content->action = Reply::Truncate;
    if (fault && fault->kind == MediaFault::Trickle) {
        content->action = Reply::Trickle;
        content->trickleBytes = std::max(1, fault->trickleBytes);
        content->trickleIntervalMs = std::max(0, fault->trickleIntervalMs);
    }
    return *content;
}

std::optional<MediaFixtureServer::Reply> MediaFixtureServer::contentFor(const MediaRequest& request) {
    Reply reply;
    if (auto it = served_.constFind(request.path); it != served_.cend()) {
        reply.body = it->first;
        reply.contentType = it->second;
        return reply;
    }
    const QString path = QUrl::fromPercentEncoding(request.path);
    QString relative = path.mid(1);
    if (relative == livePlaylist()) {
        reply.body = livePlaylistText();
        reply.contentType = contentTypeFor(".m3u8");
        return reply;
    }
    if (relative.startsWith(QLatin1String("live/seg")) && relative.endsWith(QLatin1String(".ts"))) {
        bool ok = false;
        const qint64 k = relative.mid(8, relative.size() - 11).toLongLong(&ok);
        if (!ok || k < 0) return std::nullopt;
        relative = QString::fromLatin1(kLiveSource) + QString::number(k % kVodSegments) + QStringLiteral(".ts");
    }
    // Confined to the served folder.
    const QString file = QDir::cleanPath(root_ + QLatin1Char('/') + relative);
    if (!file.startsWith(root_ + QLatin1Char('/'))) return std::nullopt;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    reply.body = source.readAll();
    reply.contentType = contentTypeFor(request.path);
    return reply;
}

void MediaFixtureServer::send(QTcpSocket* socket, const MediaRequest& request, Reply reply) {
    const std::shared_ptr<Connection> connection = connections_.value(socket);
    if (!connection) return;
    if (reply.action == Reply::Drop) {
        socket->abort();
        return;
    }
    if (reply.action == Reply::Stall) {
        connection->busy = true;  // later requests on it wait for ever too
        return;
    }
    const bool head = request.method == "HEAD";
    const bool close = request.headers.value("connection").toLower() == "close" || reply.stopHostAfter ||
                       reply.action == Reply::Truncate;
    const qint64 length = reply.contentLength >= 0 ? reply.contentLength : reply.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    if (head) reply.body.clear();

    if (reply.action == Reply::Truncate) {
        socket->write(out + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (reply.action == Reply::Trickle && !reply.body.isEmpty()) {
        connection->busy = true;
        socket->write(out);
        // Paced by a real timer, as a slow network would be.
        auto* timer = new QTimer(socket);
        timer->setInterval(reply.trickleIntervalMs);
        auto offset = std::make_shared<qsizetype>(0);
        const QByteArray body = reply.body;
        const int chunk = reply.trickleBytes;
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, this, [this, guard, timer, offset, body, chunk, close] {
            if (!guard) return;
            guard->write(body.mid(*offset, chunk));
            *offset += chunk;
            if (*offset >= body.size()) {
                timer->deleteLater();
                timer->stop();
                finishReply(guard, close);
            }
        });
        timer->start();
        return;
    }
    socket->write(out + reply.body);
    if (reply.stopHostAfter) {
        const int host = connection->host;
        stopped_[host] = true;
        socket->disconnectFromHost();
        QTimer::singleShot(0, this, [this, host] {
            if (stopped_[host]) closeHost(host);
        });
        return;
    }
    finishReply(socket, close);
}

void MediaFixtureServer::finishReply(QTcpSocket* socket, bool close) {
    const std::shared_ptr<Connection> connection = connections_.value(socket);
    if (!connection) return;
    if (close) {
        socket->disconnectFromHost();
        return;
    }
    connection->busy = false;
    // A request that arrived while this one was answered.
    if (!connection->buffer.isEmpty() || socket->bytesAvailable() > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard) processNext(guard);
        });
    }
}

}  // namespace quorvinel::test

#include "player_stand_in.h"

#include "player_clip.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#ifndef QUORVINEL_STAND_IN_PLAYER_PAGES
#error "QUORVINEL_STAND_IN_PLAYER_PAGES must name the folder of the player's pages"
#endif

namespace standin {
namespace {

constexpr char kPlayerHost[] = "player.kodik-standin.localhost";
// A page log post (the hostile frame's 300 KB texts included) stays far below this.
constexpr qsizetype kMaxBody = 16 * 1024 * 1024;

QByteArray statusLine(int status) {
    switch (status) {
    case 200: return "HTTP/1.1 200 OK\r\n";
    case 204: return "HTTP/1.1 204 No Content\r\n";
    case 206: return "HTTP/1.1 206 Partial Content\r\n";
    case 400: return "HTTP/1.1 400 Bad Request\r\n";
    case 404: return "HTTP/1.1 404 Not Found\r\n";
    case 405: return "HTTP/1.1 405 Method Not Allowed\r\n";
    case 413: return "HTTP/1.1 413 Content Too Large\r\n";
    case 416: return "HTTP/1.1 416 Range Not Satisfiable\r\n";
    default: return "HTTP/1.1 500 Internal Server Error\r\n";
    }
}

void reply(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
           const QList<QByteArray>& headers = {}, bool head = false) {
    QByteArray out = statusLine(status);
    if (!type.isEmpty()) out += "Content-Type: " + type + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray& header : headers) out += header + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (!head) out += body;
    socket->write(out);
    socket->disconnectFromHost();
}

// One "bytes=first-last" range of `size` bytes: {first, last} inclusive, or
// {-1, -1} when it cannot be satisfied; nullopt when the header is not one
// range we read (it is then ignored, as for no header).
std::optional<std::pair<qint64, qint64>> byteRange(const QByteArray& header, qint64 size) {
    static const QRegularExpression form(QStringLiteral("^\\s*bytes\\s*=\\s*(\\d*)\\s*-\\s*(\\d*)\\s*$"));
    const auto match = form.match(QString::fromLatin1(header));
    if (!match.hasMatch()) return std::nullopt;
    const QString first = match.captured(1), last = match.captured(2);
    if (first.isEmpty() && last.isEmpty()) return std::nullopt;
    if (first.isEmpty()) {  // the final N bytes
        const qint64 count = last.toLongLong();
        if (count <= 0 || size == 0) return std::pair<qint64, qint64>{-1, -1};
        return std::pair<qint64, qint64>{std::max<qint64>(0, size - count), size - 1};
    }
    const qint64 start = first.toLongLong();
    qint64 end = last.isEmpty() ? size - 1 : last.toLongLong();
    if (!last.isEmpty() && end < start) return std::nullopt;
    if (start >= size) return std::pair<qint64, qint64>{-1, -1};
    end = std::min(end, size - 1);
    return std::pair<qint64, qint64>{start, end};
}

}  // namespace

struct PlayerStandIn::Request {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

bool isStandInPlayerPath(const QByteArray& raw) {
    const QByteArray path = raw.isEmpty() ? QByteArray("/") : raw.toLower();
    if (path == "/" || path.contains("/player/")) return true;
    for (const char* prefix : {"/serial/", "/season/", "/seria/", "/movie/", "/film/", "/anime/", "/video/"}) {
        if (path.startsWith(prefix)) return true;
    }
    return false;
}

PlayerStandIn::PlayerStandIn(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &PlayerStandIn::onConnection);
}

PlayerStandIn::~PlayerStandIn() {
    server_.close();
    for (QTcpSocket* socket : std::as_const(listeners_)) socket->abort();
    for (QTcpSocket* socket : std::as_const(held_)) socket->abort();
}

bool PlayerStandIn::listen(quint16 port) {
    clipPath_ = PlayerClip::path();
    QFile file(clipPath_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    clip_ = file.readAll();
    return server_.listen(QHostAddress::LocalHost, port);
}

QString PlayerStandIn::playerUrl(const QString& pathAndQuery) const {
    return QStringLiteral("http://%1:%2%3").arg(QLatin1String(kPlayerHost)).arg(port()).arg(pathAndQuery);
}

QString PlayerStandIn::hostileUrl() const { return QStringLiteral("http://127.0.0.1:%1/hostile").arg(port()); }

void PlayerStandIn::setSwitch(const QString& name, bool on) {
    if (on) switches_.insert(name);
    else switches_.remove(name);
}

void PlayerStandIn::control(const QJsonObject& event) {
    const QByteArray frame = "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
    for (QTcpSocket* socket : std::as_const(listeners_)) socket->write(frame);
}

void PlayerStandIn::clearLogs() {
    pageRequests_.clear();
    messages_.clear();
    posted_.clear();
    notes_.clear();
    clipRanges_.clear();
}

void PlayerStandIn::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            listeners_.removeAll(socket);
            held_.removeAll(socket);
            socket->deleteLater();
        });
    }
}

// One request per connection; the answer closes it (the control stream
// stays open until the page goes away).
void PlayerStandIn::onReadable(QTcpSocket* socket) {
    if (socket->property("handled").toBool()) {
        socket->readAll();
        return;
    }
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > 64 * 1024) reply(socket, 400, "text/plain", "header too long");
        return;
    }
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    const QByteArray target = first.value(1);
    const qsizetype mark = target.indexOf('?');
    request.path = mark < 0 ? target : target.left(mark);
    request.query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qint64 length = request.headers.value("content-length", "0").toLongLong();
    if (length < 0 || length > kMaxBody) {
        socket->setProperty("handled", true);
        reply(socket, 413, "text/plain", "too large");
        return;
    }
    if (buffer.size() - (headerEnd + 4) < length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    socket->setProperty("handled", true);
    socket->setProperty("buffer", QByteArray());
    handle(socket, request);
}

void PlayerStandIn::handle(QTcpSocket* socket, const Request& request) {
    const bool head = request.method == "HEAD";
    const bool get = request.method == "GET" || head;
    if (request.path == "/log") {
        if (request.method != "POST") return reply(socket, 405, "text/plain", "POST only");
        takeLog(request.body);
        return reply(socket, 204, {}, {});
    }
    if (!get) return reply(socket, 405, "text/plain", "GET only");
    if (request.path == "/clip.webm") return serveClip(socket, request);
    if (request.path == "/control") {
        // Server-sent events: the head now, events as control() sends them.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                      "Connection: keep-alive\r\n\r\nretry: 500\n\n");
        listeners_ << socket;
        return;
    }
    if (request.path == "/hostile") return reply(socket, 200, "text/html; charset=utf-8", pageText("hostile.html"), {}, head);
    if (request.path == "/ad-frame") return reply(socket, 200, "text/html; charset=utf-8", pageText("ad_frame.html"), {}, head);
    if (!isStandInPlayerPath(request.path)) return reply(socket, 404, "text/plain", "not a player path", {}, head);

    QByteArray host = request.headers.value("host");
    if (const qsizetype colon = host.lastIndexOf(':'); colon > 0) host = host.left(colon);
    pageRequests_.append({host, request.path, QUrlQuery(QString::fromUtf8(request.query))});
    emit logged();
    if (switches_.contains(QStringLiteral("hang"))) {
        held_ << socket;
        return;
    }
    QJsonArray switches;
    for (const QString& name : std::as_const(switches_)) switches.append(name);
    const QJsonObject config{{"switches", switches}, {"hostileUrl", hostileUrl()}};
    QByteArray page = pageText("player.html");
    page.replace("@STAND_IN_CONFIG@", QJsonDocument(config).toJson(QJsonDocument::Compact));
    reply(socket, 200, "text/html; charset=utf-8", page, {}, head);
}

void PlayerStandIn::serveClip(QTcpSocket* socket, const Request& request) {
    const bool head = request.method == "HEAD";
    const qint64 size = clip_.size();
    const QByteArray type = "video/webm";
    const auto range = request.headers.contains("range") ? byteRange(request.headers.value("range"), size) : std::nullopt;
    if (!range) {
        clipRanges_ << QStringLiteral("full");
        emit logged();
        return reply(socket, 200, type, clip_, {"Accept-Ranges: bytes"}, head);
    }
    if (range->first < 0) {
        clipRanges_ << QStringLiteral("416");
        emit logged();
        return reply(socket, 416, "text/plain", {}, {"Content-Range: bytes */" + QByteArray::number(size)}, head);
    }
    const auto [start, end] = *range;
    clipRanges_ << QStringLiteral("%1-%2").arg(start).arg(end);
    emit logged();
    reply(socket, 206, type, clip_.mid(start, end - start + 1),
          {"Accept-Ranges: bytes", "Content-Range: bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) +
                                       '/' + QByteArray::number(size)},
          head);
}

// A page's log post: a JSON array of {kind, ...} entries, in the page's order.
void PlayerStandIn::takeLog(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonArray entries = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (const QJsonValue& item : entries) {
        const QJsonObject entry = item.toObject();
        const QString kind = entry.value("kind").toString();
        if (kind == "received") messages_.append({entry.value("origin").toString(), entry.value("data")});
        else if (kind == "posted") posted_.append(entry.value("data"));
        else if (kind == "note") notes_.append(entry.value("text").toString());
    }
    emit logged();
}

QByteArray PlayerStandIn::pageText(const QString& file) const {
    QFile page(QStringLiteral(QUORVINEL_STAND_IN_PLAYER_PAGES) + u'/' + file);
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray("<!DOCTYPE html><title>missing page</title>");
}

}  // namespace standin

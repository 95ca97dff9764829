#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace quorvinel::test {

// One way a host misbehaves. A fault applies to the requests whose path ends
// with pathSuffix (every request when empty); the first matching fault of a
// host wins.
struct MediaFault {
    enum Kind {
        Refuse,             // nothing listens on the host: connections are refused
        Stall,              // the request is read and never answered
        NotFound,           // 404
        HtmlOk,             // 200 with an HTML page instead of media
        Truncated,          // the full Content-Length is announced, half the body is sent, then the connection closes
        Trickle,            // the reply goes out in small chunks with pauses
        HeadStatus,         // HEAD answers `status` (405, 403); GET is served normally
        StopAfterSegments,  // `count` segments are served, then the host goes away (refused, open connections cut)
        Redirect,           // 302 to the same target on host `count`
        StallAfterSegments, // `count` segments are served, then every request is read and never answered
    };
    Kind kind = NotFound;
    QByteArray pathSuffix;
    int count = 0;
    int status = 405;
    int trickleBytes = 2048;
    int trickleIntervalMs = 40;

    static MediaFault of(Kind kind, QByteArray suffix = {}) {
        MediaFault f;
        f.kind = kind;
        f.pathSuffix = std::move(suffix);
        return f;
    }
    static MediaFault refuse() { return of(Refuse); }
    static MediaFault stall(QByteArray suffix = {}) { return of(Stall, std::move(suffix)); }
    static MediaFault notFound(QByteArray suffix = {}) { return of(NotFound, std::move(suffix)); }
    static MediaFault htmlOk(QByteArray suffix = {}) { return of(HtmlOk, std::move(suffix)); }
    static MediaFault truncated(QByteArray suffix = {}) { return of(Truncated, std::move(suffix)); }
    static MediaFault trickle(int bytes = 2048, int intervalMs = 40, QByteArray suffix = {}) {
        MediaFault f = of(Trickle, std::move(suffix));
        f.trickleBytes = bytes;
        f.trickleIntervalMs = intervalMs;
        return f;
    }
    static MediaFault headStatus(int status) {
        MediaFault f = of(HeadStatus);
        f.status = status;
        return f;
    }
    static MediaFault stopAfterSegments(int segments) {
        MediaFault f = of(StopAfterSegments);
        f.count = segments;
        return f;
    }
    static MediaFault stallAfterSegments(int segments) {
        MediaFault f = of(StallAfterSegments);
        f.count = segments;
        return f;
    }
    static MediaFault redirectTo(int host, QByteArray suffix = {}) {
        MediaFault f = of(Redirect, std::move(suffix));
        f.count = host;
        return f;
    }
};

// One request as the server saw it.
struct MediaRequest {
    int host = 0;  // 0..2 for 127.0.0.1, .2, .3
    int connection = 0;  // serial number of the TCP connection, the same for requests kept alive on it
    QByteArray method;
    QByteArray target;  // path with query
    QByteArray path;    // path without query
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    int status = 0;     // 0: not answered (stalled, cut, or the host went away)
};

// The media fixture over HTTP/1.1 for player tests: the files of a folder
// (HlsFixture's by default) on 127.0.0.1, 127.0.0.2 and 127.0.0.3, all on
// one port, so the three hosts can stand in for the three player mirrors.
// Connections are kept alive; HEAD and single byte ranges (206, 416) are
// answered. Each host can be given faults; an endless live playlist runs at
// livePlaylist(); required headers turn every other request into a 403; every
// request is logged.
//
// The live playlist's edge follows clock::steadyNow(), so a FakeClock moves
// it; reply pacing (trickle) uses real timers, as a network would.
class MediaFixtureServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kHostCount = 3;
    static constexpr int kLiveWindow = 3;  // segments in the live playlist
    static constexpr std::chrono::seconds kLiveSegment{4};

    // root: the folder served; empty: HlsFixture::instance().root().
    explicit MediaFixtureServer(QString root = {}, QObject* parent = nullptr);
    ~MediaFixtureServer() override;

    // Listens on the three hosts; false when no common port could be bound.
    bool listen();
    quint16 port() const { return port_; }
    static QByteArray hostAddress(int host);  // "127.0.0.1" …
    QString origin(int host = 0) const;       // "http://127.0.0.1:port"
    QString url(const QString& relative, int host = 0) const;

    // The three origins joined by commas, the form QUORVINEL_PLAYER_MIRRORS takes.
    QString mirrorsSetting() const;
    // Sets QUORVINEL_PLAYER_MIRRORS to mirrorsSetting(); the destructor puts
    // the previous value back.
    void exportPlayerMirrors();

    // Serves `body` at `path` (e.g. "/custom.m3u8") in place of a file.
    void serve(const QByteArray& path, QByteArray body, QByteArray contentType = "application/vnd.apple.mpegurl");

    void addFault(int host, MediaFault fault);
    void setFault(int host, MediaFault fault);  // replaces the host's faults
    void clearFaults(int host);
    void clearAllFaults();

    // Every request must carry these headers with exactly these values, else 403.
    void requireHeaders(QList<QPair<QByteArray, QByteArray>> headers) { requiredHeaders_ = std::move(headers); }

    static QString livePlaylist() { return QStringLiteral("live/index.m3u8"); }
    // The media sequence number of the live playlist's first segment now.
    qint64 liveMediaSequence() const;

    const QList<MediaRequest>& requests() const { return requests_; }
    // Requests for `path` ("/720/index.m3u8"), on one host or (-1) on any.
    int requestCount(const QByteArray& path, int host = -1) const;
    int connectionCount() const { return connectionSerial_; }
    void clearRequests() { requests_.clear(); }

signals:
    void requestReceived(const quorvinel::test::MediaRequest& request);

private:
    struct Connection;
    struct Reply;

    bool listenHost(int host);
    void closeHost(int host);
    void onConnection(int host);
    void processNext(QTcpSocket* socket);
    Reply replyFor(MediaRequest& request);
    std::optional<Reply> contentFor(const MediaRequest& request);
    void send(QTcpSocket* socket, const MediaRequest& request, Reply reply);
    void finishReply(QTcpSocket* socket, bool close);
    const MediaFault* faultFor(int host, const MediaRequest& request) const;
    QByteArray livePlaylistText() const;

    QString root_;
    quint16 port_ = 0;
    std::array<QTcpServer*, kHostCount> servers_{};
    std::array<QList<MediaFault>, kHostCount> faults_;
    std::array<int, kHostCount> segmentsServed_{};
    std::array<bool, kHostCount> stopped_{};
    QHash<QTcpSocket*, std::shared_ptr<Connection>> connections_;
    QHash<QByteArray, QPair<QByteArray, QByteArray>> served_;  // path → body, type
    QList<QPair<QByteArray, QByteArray>> requiredHeaders_;
    QList<MediaRequest> requests_;
    int connectionSerial_ = 0;
    std::chrono::steady_clock::time_point liveStart_;
    bool exportedMirrors_ = false;
    std::optional<QByteArray> previousMirrors_;
};

}  // namespace quorvinel::test

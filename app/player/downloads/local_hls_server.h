#pragma once

#include "player/downloads/local_hls_request_handler.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSocketNotifier;

namespace quorvinel {

class Clock;

// What a started server gives its player: the playlist's URL and the action
// that closes the server (safe to run more than once).
struct OfflinePlaybackSource {
    QString url;
    std::function<void()> stop;
};

// "hls_" and the URL-safe base64 of 16 random bytes without "=" (26 characters).
QString hlsPathToken();

// The content type of a served file by the ending of its lower-cased path.
QByteArray hlsContentType(const QString& lowerCasePath);

struct LocalHlsServerSettings {
    // When set, a connection that sends and receives nothing this long is
    // closed. None by default: a paused player stops reading in the middle of
    // a segment and must still find the rest of it when it resumes.
    std::optional<std::chrono::milliseconds> idleTimeout;
    // Past this many open connections accepting pauses until one closes.
    int maxConnections = 32;
};

// Serves one downloaded HLS folder over HTTP/1.1 on a loopback address, GET
// and HEAD only, with byte ranges, every path confined to the folder, and
// playlists rewritten so their references point back here.
//
// Connections are driven from one epoll set watched by a single notifier on
// the thread that owns the server: large bodies go out with sendfile, small
// ones in one write with their head, and Nagle never holds an answer.
class LocalHlsServer : public QObject {
    Q_OBJECT
public:
    using Settings = LocalHlsServerSettings;

    explicit LocalHlsServer(Settings settings, QObject* parent = nullptr);
    explicit LocalHlsServer(QObject* parent = nullptr) : LocalHlsServer(Settings{}, parent) {}
    ~LocalHlsServer() override;

    // Starts a server for the playlist file; none when the file or its folder
    // is missing or no loopback address can be bound. The server lives until
    // the stop action runs.
    static std::optional<OfflinePlaybackSource> start(const QString& playlistPath, Settings settings = {});

    // Binds and starts serving the playlist's folder; false as start() gives none.
    bool listen(const QString& playlistPath);
    // Closes the listener and every connection at once; idempotent.
    void stop();

    bool isListening() const { return listening_; }
    QString playbackUrl() const { return playbackUrl_; }
    QString token() const { return token_; }
    QHostAddress address() const { return address_; }
    quint16 port() const { return port_; }
    int connectionCount() const { return int(connections_.size()); }
    bool isAcceptingPaused() const { return acceptPaused_; }

    // The URL of a path relative to the served folder.
    QString serverUrlFor(const QString& relativePath) const;

    // The file's path relative to the folder with "/" separators: the leading
    // segments both share are skipped (without regard to case on Windows).
    static QString relativePathFromFolder(const QString& folder, const QString& file);
    // The path's canonical absolute form (symlinks resolved) when it exists,
    // else its clean absolute form; lower-cased on Windows only.
    static QString pathKey(const QString& path);
    // The request's segments after the token as one relative path; none when a
    // trimmed segment is empty, ".", "..", or holds "/", "\" or NUL.
    static std::optional<QString> requestRelativePath(const QStringList& segments);

signals:
    void connectionCountChanged(int count);

private:
    struct Connection;
    enum class Drive { keep, close };

    void onEvents();
    void drainQueued();
    void acceptConnections();
    void setAcceptPaused(bool paused);
    Drive drive(Connection& connection);
    Drive writeAnswer(Connection& connection, qint64& budget);
    void beginAnswer(Connection& connection, LocalHlsAnswer answer);
    void closeConnection(quint64 id);
    void queue(Connection& connection);
    void checkIdle();
    void scheduleIdleCheck();
    void startIdleTimer(std::chrono::milliseconds wait);
    void stopIdleTimer();
    void blockSigpipe();
    void restoreSigpipe();

    Settings settings_;
    QTcpServer listener_;
    std::unique_ptr<LocalHlsRequestHandler> handler_;
    QString token_;
    QString baseUrl_;
    QString playbackUrl_;
    QHostAddress address_;
    quint16 port_ = 0;
    bool listening_ = false;

    int epollFd_ = -1;
    int listenFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool acceptPaused_ = false;
    std::unordered_map<quint64, std::unique_ptr<Connection>> connections_;
    quint64 nextId_ = 1;
    std::vector<quint64> queued_;
    bool drainPosted_ = false;
    std::unique_ptr<char[]> scratch_;
    // The idle watch runs on the process clock (core/async/clock.h).
    std::optional<quint64> idleTimer_;
    Clock* idleClock_ = nullptr;
    QTimer acceptRetry_;
    bool sigpipeBlocked_ = false;
    bool sigpipeWasPending_ = false;
    sigset_t savedSigmask_{};
};

}  // namespace quorvinel

#include "player/downloads/local_hls_server.h"

#include "core/async/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QUrl>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvinel {

namespace {

constexpr size_t kReadChunk = 16 * 1024;
// Bodies up to this size are read and written together with their head, in
// one send; larger ones are left to the kernel with sendfile.
constexpr qint64 kInlineBodyLimit = 64 * 1024;
constexpr qint64 kSendfileChunk = 1 << 20;
// Bytes one connection may write before the others get their turn.
constexpr qint64 kTurnBudget = 4 << 20;
// Answers one connection may finish in a turn (pipelined small requests).
constexpr int kTurnAnswers = 32;
constexpr int kEventBatch = 64;
constexpr quint64 kListenerId = 0;
using SteadyTime = std::chrono::steady_clock::time_point;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

QStringList pathSegmentsOf(const QString& path) {
    QString unified = path;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return unified.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool readExactly(int file, char* into, qint64 length, qint64 offset) {
    while (length > 0) {
        const ssize_t got = ::pread(file, into, size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        length -= got;
        offset += got;
    }
    return true;
}

}  // namespace

QString hlsPathToken() {
    static const bool ready = sodium_init() >= 0;
    Q_ASSERT(ready);
    Q_UNUSED(ready);
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    const QByteArray encoded = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("hls_") + QString::fromLatin1(encoded);
}

QByteArray hlsContentType(const QString& lowerCasePath) {
    auto endsWith = [&lowerCasePath](const char* ending) { return lowerCasePath.endsWith(QLatin1String(ending)); };
    if (endsWith(".m4s") || endsWith(".mp4") || endsWith(".m4v") || endsWith(".cmfv")) return "video/mp4";
    if (endsWith(".ts")) return "video/mp2t";
    if (endsWith(".aac")) return "audio/aac";
    if (endsWith(".vtt")) return "text/vtt; charset=utf-8";
    if (endsWith(".m3u8")) return "application/vnd.apple.mpegurl; charset=utf-8";
    return "application/octet-stream";
}

struct LocalHlsServer::Connection {
    quint64 id = 0;
    int fd = -1;
    std::string in;             // received bytes not yet taken as a request
    qsizetype scanned = 0;      // bytes of `in` already searched for a head's end
    std::string out;            // head and inline body still to send
    size_t outPos = 0;
    int file = -1;              // body sent with sendfile after `out`
    off_t fileOffset = 0;
    qint64 fileRemaining = 0;
    bool answering = false;
    bool closeAfter = false;
    // Edge-triggered readiness: set by events, cleared when the socket runs dry.
    bool readable = false;
    bool writable = true;
    bool peerDone = false;      // the client closed its side
    bool draining = false;      // answered and half-closed; input is discarded
    bool queued = false;
    SteadyTime lastActivity;

    ~Connection() {
        if (file >= 0) ::close(file);
        if (fd >= 0) ::close(fd);
    }
};

LocalHlsServer::LocalHlsServer(Settings settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    acceptRetry_.setSingleShot(true);
    connect(&acceptRetry_, &QTimer::timeout, this, [this] {
        if (connectionCount() < settings_.maxConnections) setAcceptPaused(false);
    });
}

LocalHlsServer::~LocalHlsServer() { stop(); }

std::optional<OfflinePlaybackSource> LocalHlsServer::start(const QString& playlistPath, Settings settings) {
    auto* server = new LocalHlsServer(settings);
    if (!server->listen(playlistPath)) {
        delete server;
        return std::nullopt;
    }
    QPointer<LocalHlsServer> guard(server);
    return OfflinePlaybackSource{server->playbackUrl(), [guard] {
                                     if (!guard) return;
                                     guard->stop();
                                     guard->deleteLater();
                                 }};
}

bool LocalHlsServer::listen(const QString& playlistPath) {
    if (listening_ || handler_) return false;
    const QString path = playlistPath.trimmed();
    if (path.isEmpty()) return false;
    const QFileInfo playlist(path);
    if (!playlist.isFile()) return false;
    const QString root = playlist.absolutePath();
    if (!QFileInfo(root).isDir()) return false;

    token_ = hlsPathToken();
    handler_ = std::make_unique<LocalHlsRequestHandler>(root, token_,
                                                        [this](const QString& relative) { return serverUrlFor(relative); });
    if (!handler_->isValid()) return false;

    if (listener_.listen(QHostAddress::LocalHost, 0)) {
        address_ = QHostAddress(QHostAddress::LocalHost);
    } else if (listener_.listen(QHostAddress::LocalHostIPv6, 0)) {
        address_ = QHostAddress(QHostAddress::LocalHostIPv6);
    } else {
        return false;
    }
    port_ = listener_.serverPort();
    const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address_.toString() + QLatin1Char(']')
                             : address_.toString();
    baseUrl_ = QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(port_) + QLatin1Char('/');
    playbackUrl_ = serverUrlFor(relativePathFromFolder(root, playlist.absoluteFilePath()));

    // Connections are accepted from our own event set, so Qt's own accepting
    // stays off; the listener keeps the socket and closes it.
    listener_.pauseAccepting();
    listenFd_ = int(listener_.socketDescriptor());
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerId;
    if (epollFd_ < 0 || ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event) != 0) {
        if (epollFd_ >= 0) ::close(epollFd_);
        epollFd_ = -1;
        listener_.close();
        return false;
    }
    notifier_ = new QSocketNotifier(epollFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalHlsServer::onEvents);
    scratch_ = std::make_unique<char[]>(kReadChunk);
    listening_ = true;
    return true;
}

void LocalHlsServer::stop() {
    if (!listening_) return;
    listening_ = false;
    delete notifier_;
    notifier_ = nullptr;
    stopIdleTimer();
    acceptRetry_.stop();
    const bool hadConnections = !connections_.empty();
    for (auto& [id, connection] : connections_) {
        // Cut at once: what waits in the send buffer is dropped, not delivered.
        const linger abort{1, 0};
        ::setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    connections_.clear();
    queued_.clear();
    if (epollFd_ >= 0) ::close(epollFd_);
    epollFd_ = -1;
    listener_.close();
    listenFd_ = -1;
    if (hadConnections) emit connectionCountChanged(0);
}

QString LocalHlsServer::serverUrlFor(const QString& relativePath) const {
    QString url = baseUrl_ + token_;
    for (const QString& segment : pathSegmentsOf(relativePath)) {
        url += QLatin1Char('/');
        url += QString::fromLatin1(QUrl::toPercentEncoding(segment, "!$&'()*+,;=:@"));
    }
    return url;
}

QString LocalHlsServer::relativePathFromFolder(const QString& folder, const QString& file) {
    const QStringList folderSegments = pathSegmentsOf(folder);
    const QStringList fileSegments = pathSegmentsOf(file);
    qsizetype shared = 0;
    while (shared < folderSegments.size() && shared < fileSegments.size() &&
           folderSegments.at(shared).compare(fileSegments.at(shared), kFileNameCase) == 0) {
        ++shared;
    }
    return fileSegments.mid(shared).join(QLatin1Char('/'));
}

QString LocalHlsServer::pathKey(const QString& path) {
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty()) key = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    key = key.toLower();
#endif
    return key;
}

std::optional<QString> LocalHlsServer::requestRelativePath(const QStringList& segments) {
    QStringList parts;
    parts.reserve(segments.size());
    for (const QString& segment : segments) {
        const QString part = segment.trimmed();
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part.contains(QChar(0))) {
            return std::nullopt;
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

void LocalHlsServer::onEvents() {
    if (!listening_) return;
    epoll_event events[kEventBatch];
    const int count = ::epoll_wait(epollFd_, events, kEventBatch, 0);
    for (int i = 0; i < count && listening_; ++i) {
        const quint64 id = events[i].data.u64;
        if (id == kListenerId) {
            acceptConnections();
            continue;
        }
        const auto found = connections_.find(id);
        if (found == connections_.end()) continue;
        Connection& connection = *found->second;
        const uint32_t flags = events[i].events;
        if (flags & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) connection.readable = true;
        if (flags & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) connection.peerDone = true;
        if (flags & (EPOLLOUT | EPOLLHUP | EPOLLERR)) connection.writable = true;
        if (drive(connection) == Drive::close) closeConnection(id);
    }
    restoreSigpipe();
}

void LocalHlsServer::drainQueued() {
    drainPosted_ = false;
    if (!listening_) return;
    std::vector<quint64> ids;
    ids.swap(queued_);
    for (const quint64 id : ids) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) continue;
        Connection& connection = *found->second;
        connection.queued = false;
        if (drive(connection) == Drive::close) closeConnection(id);
        if (!listening_) break;
    }
    restoreSigpipe();
}

void LocalHlsServer::queue(Connection& connection) {
    if (!connection.queued) {
        connection.queued = true;
        queued_.push_back(connection.id);
    }
    if (!drainPosted_) {
        drainPosted_ = true;
        QMetaObject::invokeMethod(this, &LocalHlsServer::drainQueued, Qt::QueuedConnection);
    }
}

void LocalHlsServer::acceptConnections() {
    while (listening_ && connectionCount() < settings_.maxConnections) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // Out of descriptors or memory: a ready listener would spin, so
            // accepting rests a moment.
            setAcceptPaused(true);
            acceptRetry_.start(100);
            return;
        }
        // Small answers must not wait for an acknowledgement (Nagle).
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->id = nextId_++;
        connection->fd = fd;
        connection->lastActivity = clock::steadyNow();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        event.data.u64 = connection->id;
        if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) != 0) continue;
        connections_.emplace(connection->id, std::move(connection));
        scheduleIdleCheck();
        emit connectionCountChanged(connectionCount());
    }
    if (listening_ && connectionCount() >= settings_.maxConnections) setAcceptPaused(true);
}

void LocalHlsServer::setAcceptPaused(bool paused) {
    if (paused == acceptPaused_ || epollFd_ < 0) return;
    epoll_event event{};
    event.events = paused ? 0u : uint32_t(EPOLLIN);
    event.data.u64 = kListenerId;
    ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &event);
    acceptPaused_ = paused;
}

void LocalHlsServer::closeConnection(quint64 id) {
    if (connections_.erase(id) == 0) return;
    if (acceptPaused_ && !acceptRetry_.isActive() && connectionCount() < settings_.maxConnections) {
        setAcceptPaused(false);
    }
    emit connectionCountChanged(connectionCount());
}

LocalHlsServer::Drive LocalHlsServer::drive(Connection& connection) {
    qint64 budget = kTurnBudget;
    int answered = 0;
    for (;;) {
        if (connection.draining) {
            // Its idle time runs from the end of the answer: a client that
            // keeps sending cannot hold the connection open.
            for (int chunks = 0; chunks < 64; ++chunks) {
                const ssize_t got = ::recv(connection.fd, scratch_.get(), kReadChunk, 0);
                if (got > 0) continue;
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    connection.readable = false;
                    return Drive::keep;
                }
                return Drive::close;
            }
            return Drive::close;  // a flood rather than the tail of a request
        }
        if (connection.answering) {
            if (writeAnswer(connection, budget) == Drive::close) return Drive::close;
            if (connection.answering) return Drive::keep;  // the socket is full or others have their turn
            if (connection.closeAfter) {
                // Closing with unread input would reset the connection and
                // could destroy the answer before the client reads it: send
                // our FIN, then discard input until the client closes too.
                ::shutdown(connection.fd, SHUT_WR);
                connection.draining = true;
                connection.in.clear();
            }
            if (connection.draining) continue;
            if (budget <= 0 || ++answered >= kTurnAnswers) {
                queue(connection);
                return Drive::keep;
            }
        }

        // One answer at a time: the next request is read only after the last
        // answer is fully out.
        const qsizetype end = findLocalHttpHeadEnd(connection.in, std::max<qsizetype>(0, connection.scanned - 2));
        if (end >= 0 || qsizetype(connection.in.size()) >= kLocalHttpMaxHead) {
            LocalHttpParseResult parsed = parseLocalHttpRequest(connection.in);
            connection.scanned = 0;
            if (parsed.kind == LocalHttpParseResult::Kind::request) {
                connection.in.erase(0, size_t(parsed.consumed));
                beginAnswer(connection, handler_->answer(parsed.request));
            } else {
                connection.in.clear();
                beginAnswer(connection, LocalHlsRequestHandler::errorAnswer(
                                            parsed.errorStatus ? parsed.errorStatus : 400, true));
            }
            continue;
        }
        connection.scanned = qsizetype(connection.in.size());

        if (!connection.readable) return connection.peerDone ? Drive::close : Drive::keep;
        const ssize_t got = ::recv(connection.fd, scratch_.get(), kReadChunk, 0);
        if (got > 0) {
            connection.in.append(scratch_.get(), size_t(got));
            connection.lastActivity = clock::steadyNow();
            // A short read has emptied the socket; the next arrival raises a new edge.
            if (size_t(got) < kReadChunk) connection.readable = false;
            continue;
        }
        if (got == 0) return Drive::close;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            connection.readable = false;
            return connection.peerDone ? Drive::close : Drive::keep;
        }
        return Drive::close;
    }
}

void LocalHlsServer::beginAnswer(Connection& connection, LocalHlsAnswer answer) {
    connection.answering = true;
    connection.closeAfter = answer.close;
    connection.out.assign(answer.head.constData(), size_t(answer.head.size()));
    connection.outPos = 0;
    if (!answer.body.isEmpty()) connection.out.append(answer.body.constData(), size_t(answer.body.size()));
    if (answer.file < 0 || answer.length <= 0) return;
    if (answer.length <= kInlineBodyLimit) {
        const size_t headSize = connection.out.size();
        connection.out.resize(headSize + size_t(answer.length));
        if (!readExactly(answer.file, connection.out.data() + headSize, answer.length, answer.offset)) {
            const LocalHlsAnswer failed = LocalHlsRequestHandler::errorAnswer(500, true);
            connection.out.assign(failed.head.constData(), size_t(failed.head.size()));
            connection.closeAfter = true;
        }
        return;
    }
    connection.file = answer.releaseFile();
    connection.fileOffset = off_t(answer.offset);
    connection.fileRemaining = answer.length;
}

LocalHlsServer::Drive LocalHlsServer::writeAnswer(Connection& connection, qint64& budget) {
    while (connection.outPos < connection.out.size()) {
        if (!connection.writable) return Drive::keep;
        // With a file body to follow, the head waits for it instead of going out alone.
        const int flags = MSG_NOSIGNAL | (connection.fileRemaining > 0 ? MSG_MORE : 0);
        const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.outPos,
                                    connection.out.size() - connection.outPos, flags);
        if (sent >= 0) {
            connection.outPos += size_t(sent);
            budget -= sent;
            connection.lastActivity = clock::steadyNow();
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            connection.writable = false;
            return Drive::keep;
        }
        return Drive::close;
    }
    while (connection.fileRemaining > 0) {
        if (!connection.writable) return Drive::keep;
        if (budget <= 0) {
            queue(connection);
            return Drive::keep;
        }
        blockSigpipe();
        const ssize_t sent = ::sendfile(connection.fd, connection.file, &connection.fileOffset,
                                        size_t(std::min(connection.fileRemaining, kSendfileChunk)));
        if (sent > 0) {
            connection.fileRemaining -= sent;
            budget -= sent;
            connection.lastActivity = clock::steadyNow();
            continue;
        }
        // 0: the file shrank, and the promised length can no longer be kept.
        if (sent == 0) return Drive::close;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            connection.writable = false;
            return Drive::keep;
        }
        return Drive::close;
    }
    connection.answering = false;
    connection.out.clear();
    connection.outPos = 0;
    if (connection.file >= 0) {
        ::close(connection.file);
        connection.file = -1;
    }
    return Drive::keep;
}

void LocalHlsServer::scheduleIdleCheck() {
    if (settings_.idleTimeout && !idleTimer_) startIdleTimer(*settings_.idleTimeout);
}

void LocalHlsServer::startIdleTimer(std::chrono::milliseconds wait) {
    stopIdleTimer();
    QPointer<LocalHlsServer> guard(this);
    idleClock_ = &Clock::current();
    idleTimer_ = idleClock_->startTimer(wait, false, [guard] {
        if (!guard) return;
        guard->idleTimer_.reset();
        guard->idleClock_ = nullptr;
        guard->checkIdle();
    });
}

void LocalHlsServer::stopIdleTimer() {
    if (idleTimer_) Clock::stopTimerOn(idleClock_, *idleTimer_);
    idleTimer_.reset();
    idleClock_ = nullptr;
}

void LocalHlsServer::checkIdle() {
    if (!settings_.idleTimeout) return;
    const SteadyTime now = clock::steadyNow();
    const auto timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(*settings_.idleTimeout);
    std::vector<quint64> expired;
    std::chrono::steady_clock::duration nearest = timeout;
    for (const auto& [id, connection] : connections_) {
        const std::chrono::steady_clock::duration idle = now - connection->lastActivity;
        if (idle >= timeout) {
            expired.push_back(id);
        } else {
            nearest = std::min(nearest, timeout - idle);
        }
    }
    for (const quint64 id : expired) closeConnection(id);
    if (listening_ && !connections_.empty()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nearest);
        startIdleTimer(std::max(wait, std::chrono::milliseconds(1)));
    }
}

// sendfile has no MSG_NOSIGNAL: while it runs, SIGPIPE stays blocked for this
// thread, and one it raised is taken off again before the mask is restored.
void LocalHlsServer::blockSigpipe() {
    if (sigpipeBlocked_) return;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    sigpipeWasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &savedSigmask_);
    sigpipeBlocked_ = true;
}

void LocalHlsServer::restoreSigpipe() {
    if (!sigpipeBlocked_) return;
    sigpipeBlocked_ = false;
    if (!sigpipeWasPending_) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
    }
    pthread_sigmask(SIG_SETMASK, &savedSigmask_, nullptr);
}

}  // namespace quorvinel

#include "moc_local_hls_server.cpp"

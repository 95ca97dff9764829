#include "player/downloads/local_hls_request_handler.h"

#include "player/downloads/hls_byte_range.h"
#include "player/downloads/local_hls_server.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvinel {

namespace {

const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Internal Server Error";
    }
}

class HeadWriter {
public:
    HeadWriter(int status) {
        head_.reserve(256);
        head_.append("HTTP/1.1 ").append(QByteArray::number(status)).append(' ').append(reasonPhrase(status));
        head_.append("\r\ncache-control: no-store\r\n");
    }
    HeadWriter& field(const char* name, QByteArrayView value) {
        head_.append(name).append(": ").append(value).append("\r\n");
        return *this;
    }
    QByteArray finish(bool close, int versionMinor) {
        if (close) {
            head_.append("connection: close\r\n");
        } else if (versionMinor == 0) {
            head_.append("connection: keep-alive\r\n");
        }
        head_.append("\r\n");
        return std::move(head_);
    }

private:
    QByteArray head_;
};

bool tokensEqual(const QString& given, const QString& expected) {
    if (given.size() != expected.size()) return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i) difference |= given.at(i).unicode() ^ expected.at(i).unicode();
    return difference == 0;
}

bool readWhole(int file, QByteArray& into) {
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        into.append(chunk, got);
    }
}

}  // namespace

LocalHlsAnswer::LocalHlsAnswer(LocalHlsAnswer&& other) noexcept
    : status(other.status),
      head(std::move(other.head)),
      body(std::move(other.body)),
      file(other.releaseFile()),
      offset(other.offset),
      length(other.length),
      close(other.close),
      relativePath(std::move(other.relativePath)) {}

LocalHlsAnswer& LocalHlsAnswer::operator=(LocalHlsAnswer&& other) noexcept {
    if (this != &other) {
        if (file >= 0) ::close(file);
        status = other.status;
        head = std::move(other.head);
        body = std::move(other.body);
        file = other.releaseFile();
        offset = other.offset;
        length = other.length;
        close = other.close;
        relativePath = std::move(other.relativePath);
    }
    return *this;
}

LocalHlsAnswer::~LocalHlsAnswer() {
    if (file >= 0) ::close(file);
}

int LocalHlsAnswer::releaseFile() {
    const int released = file;
    file = -1;
    return released;
}

LocalHlsRequestHandler::LocalHlsRequestHandler(QString root, QString token, HlsUrlBuilder urlFor)
    : root_(std::move(root)), token_(std::move(token)), urlFor_(std::move(urlFor)) {
    const QString canonical = QFileInfo(root_).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir()) return;
    canonicalRoot_ = QFile::encodeName(canonical);
    rootFd_ = ::open(canonicalRoot_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

LocalHlsRequestHandler::~LocalHlsRequestHandler() {
    if (rootFd_ >= 0) ::close(rootFd_);
}

LocalHlsAnswer LocalHlsRequestHandler::errorAnswer(int status, bool close, int versionMinor) {
    LocalHlsAnswer answer;
    answer.status = status;
    HeadWriter head(status);
    if (status == 405) head.field("allow", "GET, HEAD");
    head.field("content-length", "0");
    answer.head = head.finish(close, versionMinor);
    answer.close = close;
    return answer;
}

LocalHlsAnswer LocalHlsRequestHandler::answer(const LocalHttpRequest& request) const {
    // A body we do not read would be taken for the next request.
    const bool close = !request.keepAlive || request.hasBody;
    try {
        return handle(request, close);
    } catch (...) {
        return errorAnswer(500, close, request.versionMinor);
    }
}

bool LocalHlsRequestHandler::isContained(const QByteArray& canonicalPath) const {
    if (canonicalPath == canonicalRoot_) return true;
    if (!canonicalPath.startsWith(canonicalRoot_)) return false;
    return canonicalRoot_.endsWith('/') || canonicalPath.at(canonicalRoot_.size()) == '/';
}

LocalHlsAnswer LocalHlsRequestHandler::handle(const LocalHttpRequest& request, bool close) const {
    const int minor = request.versionMinor;
    if (request.method != "GET" && request.method != "HEAD") return errorAnswer(405, close, minor);
    if (request.hasBody) return errorAnswer(400, close, minor);

    const LocalHttpTarget target = splitLocalHttpTarget(request.target);
    if (target.errorStatus != 0) return errorAnswer(target.errorStatus, close, minor);
    const QStringList& segments = target.segments;
    if (segments.size() < 2 || !tokensEqual(segments.first(), token_)) return errorAnswer(404, close, minor);
    if (segments.size() == 2 && segments.at(1).isEmpty()) return errorAnswer(404, close, minor);

    const std::optional<QString> relative = LocalHlsServer::requestRelativePath(segments.mid(1));
    if (!relative) return errorAnswer(403, close, minor);

    int status = 0;
    const int file = openContained(*relative, status);
    if (file < 0) return errorAnswer(status, close, minor);
    struct stat info {};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        return errorAnswer(404, close, minor);
    }

    LocalHlsAnswer answer = relative->endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive)
                                ? servePlaylist(request, close, file, *relative)
                                : serveFile(request, close, file, qint64(info.st_size), *relative);
    if (answer.status < 400) answer.relativePath = *relative;
    return answer;
}

// Opens the file only when its canonical path (symlinks resolved) lies under
// the root's. The kernel checks that in one step for every path that stays
// beneath the root on its way (RESOLVE_BENEATH); a path it refuses, such as an
// absolute symlink, is resolved in full and compared instead. Non-blocking, so
// a FIFO cannot stall the server; non-regular files are then refused.
int LocalHlsRequestHandler::openContained(const QString& relative, int& status) const {
    const QByteArray relativeBytes = relative.toUtf8();
    if (rootFd_ >= 0) {
        open_how how{};
        how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const int file = int(::syscall(SYS_openat2, rootFd_, relativeBytes.constData(), &how, sizeof how));
        if (file >= 0) return file;
        if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) {
            status = 404;
            return -1;
        }
    }
    const QByteArray requested = canonicalRoot_ + '/' + relativeBytes;
    char resolved[PATH_MAX];
    if (!::realpath(requested.constData(), resolved)) {
        status = 404;
        return -1;
    }
    if (!isContained(QByteArray(resolved))) {
        status = 403;
        return -1;
    }
    const int file = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (file < 0) status = (errno == ENOENT || errno == ELOOP) ? 404 : 500;
    return file;
}

LocalHlsAnswer LocalHlsRequestHandler::serveFile(const LocalHttpRequest& request, bool close, int file, qint64 size,
                                                 const QString& relative) const {
    LocalHlsAnswer answer;
    answer.file = file;  // closed with the answer unless a body is sent
    const HlsByteRange range = hlsByteRange(request.range, size);
    const bool partial = range.kind == HlsByteRange::Kind::partial;
    answer.status = partial ? 206 : 200;
    HeadWriter head(answer.status);
    head.field("content-type", hlsContentType(relative.toLower()));
    head.field("accept-ranges", "bytes");
    head.field("content-length", QByteArray::number(range.length));
    if (partial) {
        head.field("content-range", "bytes " + QByteArray::number(range.start) + '-' +
                                        QByteArray::number(range.end()) + '/' + QByteArray::number(size));
    }
    answer.head = head.finish(close, request.versionMinor);
    answer.close = close;
    if (request.method == "GET" && range.length > 0) {
        answer.offset = range.start;
        answer.length = range.length;
    } else {
        ::close(answer.releaseFile());
    }
    return answer;
}

LocalHlsAnswer LocalHlsRequestHandler::servePlaylist(const LocalHttpRequest& request, bool close, int file,
                                                     const QString& relative) const {
    QByteArray raw;
    const bool read = readWhole(file, raw);
    ::close(file);
    if (!read) return errorAnswer(500, close, request.versionMinor);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(raw);
    if (decoder.hasError()) return errorAnswer(500, close, request.versionMinor);

    QString rewritten = rewritePlaylistForServer(text, root_, relative, urlFor_);
    if (!rewritten.endsWith(QLatin1Char('\n'))) rewritten.append(QLatin1Char('\n'));
    QByteArray bytes = rewritten.toUtf8();

    LocalHlsAnswer answer;
    answer.status = 200;
    HeadWriter head(200);
    head.field("content-type", "application/vnd.apple.mpegurl; charset=utf-8");
    head.field("accept-ranges", "none");
    head.field("content-length", QByteArray::number(bytes.size()));
    answer.head = head.finish(close, request.versionMinor);
    answer.close = close;
    if (request.method == "GET") answer.body = std::move(bytes);
    return answer;
}

}  // namespace quorvinel

#pragma once

#include "player/downloads/hls_playlist_rewrite.h"
#include "player/downloads/local_http_request.h"

#include <QByteArray>
#include <QString>

namespace quorvinel {

// One answer, ready to write: its head, then either `body` or `length` bytes
// of `file` from `offset`.
struct LocalHlsAnswer {
    int status = 500;
    QByteArray head;        // status line and fields, through the empty line
    QByteArray body;        // a playlist's bytes (never for HEAD)
    int file = -1;          // owned descriptor of the file body, -1 when none
    qint64 offset = 0;
    qint64 length = 0;
    bool close = false;     // close the connection once the answer is out
    QString relativePath;   // the file answered, relative to the root; empty for errors

    LocalHlsAnswer() = default;
    LocalHlsAnswer(LocalHlsAnswer&& other) noexcept;
    LocalHlsAnswer& operator=(LocalHlsAnswer&& other) noexcept;
    LocalHlsAnswer(const LocalHlsAnswer&) = delete;
    LocalHlsAnswer& operator=(const LocalHlsAnswer&) = delete;
    ~LocalHlsAnswer();
    // Hands the file descriptor over to the caller.
    int releaseFile();
};

// Answers requests for one served folder: the method, the token, the path
// confined to the folder's canonical path, then the file with its range or
// the playlist rewritten for the server. Knows nothing of sockets.
class LocalHlsRequestHandler {
public:
    LocalHlsRequestHandler(QString root, QString token, HlsUrlBuilder urlFor);
    ~LocalHlsRequestHandler();
    LocalHlsRequestHandler(const LocalHlsRequestHandler&) = delete;
    LocalHlsRequestHandler& operator=(const LocalHlsRequestHandler&) = delete;

    // False when the folder has no canonical path (it does not exist).
    bool isValid() const { return !canonicalRoot_.isEmpty(); }
    const QString& root() const { return root_; }
    const QByteArray& canonicalRoot() const { return canonicalRoot_; }

    LocalHlsAnswer answer(const LocalHttpRequest& request) const;

    // An answer without a body: status, "cache-control: no-store", length 0.
    static LocalHlsAnswer errorAnswer(int status, bool close, int versionMinor = 1);

private:
    LocalHlsAnswer handle(const LocalHttpRequest& request, bool close) const;
    LocalHlsAnswer serveFile(const LocalHttpRequest& request, bool close, int file, qint64 size,
                             const QString& relative) const;
    LocalHlsAnswer servePlaylist(const LocalHttpRequest& request, bool close, int file,
                                 const QString& relative) const;
    bool isContained(const QByteArray& canonicalPath) const;
    int openContained(const QString& relative, int& status) const;

    QString root_;
    QByteArray canonicalRoot_;
    int rootFd_ = -1;
    QString token_;
    HlsUrlBuilder urlFor_;
};

}  // namespace quorvinel

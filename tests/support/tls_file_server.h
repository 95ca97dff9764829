#pragma once

// A small HTTPS file server on 127.0.0.1 for installer downloads: scripted
// replies per path (a queue whose last entry repeats) that may leave out the
// length, stall after some bytes or carry any status. Its certificate is
// made at run time by openssl and trusted only by whoever is handed it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

#include <deque>
#include <optional>

namespace quorvinel::test {

struct TlsIdentity {
    QSslCertificate certificate;  // self-signed, for 127.0.0.1: its own root
    QSslKey key;
};

// Made in `folder` with the openssl tool; none when it is missing.
std::optional<TlsIdentity> makeLoopbackTlsIdentity(const QString& folder);

struct TlsFileReply {
    // Written {status, body}: every field has its default.
    int status = 200;
    QByteArray body{};
    bool announceLength = true;  // false: no Content-Length, the end is the close
    qint64 stallAfter = -1;      // send this many body bytes, then nothing more
    QList<QPair<QByteArray, QByteArray>> headers{};
    qint64 announcedLength = -1;  // announced instead of the body's own length
    bool silent = false;          // read the request, never answer
};

class TlsFileServer : public QObject {
    Q_OBJECT
public:
    explicit TlsFileServer(TlsIdentity identity, QObject* parent = nullptr);
    ~TlsFileServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;
    void route(const QByteArray& path, TlsFileReply reply) { routes_[path] = {std::move(reply)}; }
    void routeSequence(const QByteArray& path, std::deque<TlsFileReply> replies) { routes_[path] = std::move(replies); }
    int requestCount(const QByteArray& path) const { return counts_.value(path); }

private:
    void onConnection();
    void serve(class QSslSocket* socket);

    QSslServer server_;
    QHash<QByteArray, std::deque<TlsFileReply>> routes_;
    QHash<QByteArray, int> counts_;
};

}  // namespace quorvinel::test

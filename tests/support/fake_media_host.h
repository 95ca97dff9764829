#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace quorvinel::test {

// A scripted media host for download tests on 127.0.0.1: the files of a
// folder (HlsFixture's by default) and scripted bodies, over HTTP/1.1 with
// keep-alive. Every file carries an ETag and a Last-Modified date; Range and
// If-Range are answered (206, or 200 when the validator no longer holds).
// Faults hit chosen GET requests; every request is logged with its raw header
// lines.
class FakeMediaHost : public QObject {
    Q_OBJECT
public:
    struct Fault {
        enum Kind {
            Status,      // answers `status` with a short body
            CloseAfter,  // announces the whole body, sends `bytes` of it, closes the connection
            StallAfter,  // announces the whole body, sends `bytes` of it, then nothing
            Html,        // 200 text/html page
            WrongRange,  // a ranged request gets 206 from the file's first byte (others pass it by)
            Silent,      // never answers; the connection stays open
        };
        Kind kind = Status;
        QByteArray pathSuffix;  // requests whose path ends so; all when empty
        int onRequest = 0;      // the n-th matching request (from 1); 0: every one
        int times = 1;          // how many matching requests it hits (from onRequest on); 0: unlimited
        int status = 404;
        qint64 bytes = 0;
    };

    struct Request {
        int connection = 0;
        QByteArray method;
        QByteArray path;  // without query
        QList<QByteArray> headerLines;  // as received
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        int status = 0;  // 0: not answered in full
    };

    explicit FakeMediaHost(QString root = {}, QObject* parent = nullptr);
    ~FakeMediaHost() override;

    bool listen();
    QString origin() const;
    QString url(const QString& relative) const;

    // Serves `body` at `path` ("/x.m3u8") in place of a file.
    void serve(const QByteArray& path, QByteArray body, QByteArray contentType);
    // Sends the file at `path` without Content-Length, ending it by closing.
    void serveWithoutLength(const QByteArray& path) { unsized_.append(path); }
    // Changes what the validators of `path` are, as a new upload would.
    void changeValidator(const QByteArray& path) { validatorSalt_[path] += 1; }

    void addFault(Fault fault) { faults_.append({fault, 0, 0}); }
    void clearFaults() { faults_.clear(); }
    // Sends the rest of every body a StallAfter fault has held back so far.
    void resumeStalled();

    const QList<Request>& requests() const { return requests_; }
    int requestCount(const QByteArray& pathSuffix = {}) const;
    // Body bytes sent for requests whose path ends so.
    qint64 bytesSent(const QByteArray& pathSuffix = {}) const;
    // Body bytes sent for the request at `index` of requests().
    qint64 bytesSentFor(qsizetype index) const { return sentBytes_.value(index); }
    int openConnections() const;
    // The ETag `path` is served with now.
    QByteArray etag(const QByteArray& path) const { return sourceFor(path) ? sourceFor(path)->etag : QByteArray(); }
    // The whole content served at `path`.
    QByteArray content(const QByteArray& path) const;

signals:
    void requestReceived();

private:
    struct ArmedFault {
        Fault fault;
        int seen = 0;
        int hits = 0;
    };
    struct Stalled {
        QPointer<QTcpSocket> socket;
        qsizetype index = 0;  // in requests()
        int status = 0;
        QByteArray rest;
    };
    struct Source {
        QByteArray body;
        QByteArray contentType;
        QByteArray etag;
        QByteArray lastModified;
    };

    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, Request& request);
    std::optional<Source> sourceFor(const QByteArray& path) const;
    const Fault* faultFor(const Request& request);

    QString root_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QTcpSocket*, int> connectionIds_;
    QList<QPointer<QTcpSocket>> sockets_;
    QHash<QByteArray, std::pair<QByteArray, QByteArray>> served_;
    QList<QByteArray> unsized_;
    QHash<QByteArray, int> validatorSalt_;
    QList<ArmedFault> faults_;
    QList<Stalled> stalled_;
    QList<Request> requests_;
    QList<qint64> sentBytes_;
    int connectionSerial_ = 0;
};

}  // namespace quorvinel::test

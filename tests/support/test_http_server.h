#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QHostAddress>
#include <QTcpServer>

#include <deque>
#include <functional>

namespace quorvinel::test {

struct TestHttpRequest {
    QByteArray method;
    QByteArray target;  // path with query
    QByteArray path;    // path without query
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct TestHttpReply {
    // Fields in this order so a reply can be written {status, body, type};
    // each has its default, so the fields left out need no initializer.
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers{};
    int delayMs = 0;     // wait before answering
    int trickleMs = 0;   // spread the body over this time, a piece every 250 ms
    bool drop = false;   // close the connection without an answer
    static TestHttpReply json(const QByteArray& body, int status = 200) {
        TestHttpReply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 for transport tests. Replies are
// scripted per path (a queue whose last entry repeats) or by a handler; every
// request is recorded. One request per connection.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    bool listen(quint16 port = 0);
    // On a loopback address of this process's own: a request another test
    // process aimed at a port it closed, handed out again here, cannot land.
    bool listenOnOwnAddress();
    static QHostAddress processLoopbackAddress();
    // Stops accepting connections; listen() again takes them back.
    void close() { server_.close(); }
    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;

    void route(const QByteArray& path, TestHttpReply reply);
    void routeSequence(const QByteArray& path, std::deque<TestHttpReply> replies);
    void setHandler(std::function<TestHttpReply(const TestHttpRequest&)> handler) { handler_ = std::move(handler); }

    const QList<TestHttpRequest>& requests() const { return requests_; }
    int requestCount(const QByteArray& path) const;

signals:
    void requestReceived(const quorvinel::test::TestHttpRequest& request);

private:
    void onConnection();
    void tryHandle(class QTcpSocket* socket);
    TestHttpReply replyFor(const TestHttpRequest& request);

    QTcpServer server_;
    QHash<QByteArray, std::deque<TestHttpReply>> routes_;
    std::function<TestHttpReply(const TestHttpRequest&)> handler_;
    QList<TestHttpRequest> requests_;
};

}  // namespace quorvinel::test

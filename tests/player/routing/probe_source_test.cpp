#include "core/net/mirror_exceptions.h"
#include "core/net/server_mirrors.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"

#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::runTask;
using test::spinUntil;
using test::TestHttpReply;
using test::TestHttpRequest;
using test::TestHttpServer;

struct Resource {
    Resource(int head = 200, int get = 200, QByteArray body = {}, int delayMs = 0,
             QList<QPair<QByteArray, QByteArray>> headers = {})
        : head(head), get(get), body(std::move(body)), delayMs(delayMs), headers(std::move(headers)) {}
    int head;
    int get;
    QByteArray body;
    int delayMs;
    QList<QPair<QByteArray, QByteArray>> headers;
};

QString probeFailureText(Task<QString> task) {
    try {
        runTask(std::move(task), 20s);
    } catch (...) {
        return errorTextForm(std::current_exception());
    }
    ADD_FAILURE() << "no failure";
    return {};
}

// A port where nothing listens: connections are refused.
quint16 refusingPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class ProbeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("QUORVINEL_PLAYER_MIRRORS");
        hadEnv_ = qEnvironmentVariableIsSet("QUORVINEL_PLAYER_MIRRORS");
        for (auto& server : servers) {
            server = std::make_unique<TestHttpServer>();
            ASSERT_TRUE(server->listen());
        }
        setMirrors({base(0), base(1), base(2)});
    }
    void TearDown() override {
        if (hadEnv_) qputenv("QUORVINEL_PLAYER_MIRRORS", saved_);
        else qunsetenv("QUORVINEL_PLAYER_MIRRORS");
    }

    static void setMirrors(const QStringList& bases) {
        qputenv("QUORVINEL_PLAYER_MIRRORS", bases.join(QLatin1Char(',')).toUtf8());
    }
    QString base(int i) const { return servers[i]->baseUrl(); }
    QString at(int i, const char* path) const { return base(i) + QString::fromLatin1(path); }

    // Mirror i serves these paths; others answer 404.
    void serve(int i, QHash<QByteArray, Resource> resources) {
        servers[i]->setHandler([resources](const TestHttpRequest& request) {
            const auto it = resources.constFind(request.path);
            if (it == resources.constEnd()) return TestHttpReply{404, "missing", "text/plain"};
            TestHttpReply reply{request.method == "HEAD" ? it->head : it->get, it->body, "application/octet-stream"};
            reply.delayMs = it->delayMs;
            reply.headers = it->headers;
            return reply;
        });
    }

    Task<QString> probe(const QString& link, std::optional<int> requested = std::nullopt, QList<int> excluded = {},
                        std::chrono::milliseconds timeout = 3s) {
        return probeSource(link, requested, std::move(excluded), timeout, &mirrors);
    }

    // Every request a mirror saw carries the media headers of its own URL;
    // "Range" only where `ranged` says so.
    void expectMediaHeaders(int i, const std::function<bool(const TestHttpRequest&)>& ranged) {
        const QByteArray origin = base(i).toUtf8();
        for (const TestHttpRequest& r : servers[i]->requests()) {
            const std::string what = (r.method + ' ' + r.target).toStdString();
            EXPECT_EQ(r.headers.value("user-agent"), QByteArray(kMediaUserAgent)) << what;
            EXPECT_EQ(r.headers.value("accept"), "*/*") << what;
            EXPECT_EQ(r.headers.value("connection").toLower(), "keep-alive") << what;
            EXPECT_EQ(r.headers.value("origin"), origin) << what;
            EXPECT_EQ(r.headers.value("referer"), origin + '/') << what;
            EXPECT_EQ(r.headers.value("range"), ranged(r) ? QByteArray("bytes=0-1023") : QByteArray()) << what;
        }
    }

    ServerMirrors mirrors;
    std::array<std::unique_ptr<TestHttpServer>, 3> servers;

private:
    QByteArray saved_;
    bool hadEnv_ = false;
};

const auto kNeverRanged = [](const TestHttpRequest&) { return false; };

TEST_F(ProbeSourceTest, TheFirstMirrorThatAnswersWinsWithTheLinkMovedOntoIt) {
    serve(1, {{"/v/ep1.mp4", {}}});
    const QString found = runTask(probe("https://cdn.example.test/v/ep1.mp4?t=5"));
    EXPECT_EQ(found, at(1, "/v/ep1.mp4?t=5"));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 1);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 1);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(1), 0);
    EXPECT_EQ(servers[2]->requests().size(), 0);
    ASSERT_EQ(servers[1]->requests().size(), 1);
    EXPECT_EQ(servers[1]->requests()[0].method, "HEAD");
    for (int i : {0, 1}) expectMediaHeaders(i, kNeverRanged);
}

TEST_F(ProbeSourceTest, RefusingAndStallingMirrorsFailAndTheNextIsTried) {
    setMirrors({QStringLiteral("http://127.0.0.1:%1").arg(refusingPort()), base(1), base(2)});
    serve(1, {{"/a.mp4", {200, 200, {}, 5000}}});
    serve(2, {{"/a.mp4", {}}});
    EXPECT_EQ(runTask(probe("/a.mp4", std::nullopt, {}, 400ms)), at(2, "/a.mp4"));
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(0));
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(1));

    // With the last one stalling too, its time-out is what the caller gets.
    mirrors.reset();
    serve(2, {{"/a.mp4", {200, 200, {}, 5000}}});
    EXPECT_TRUE(probeFailureText(probe("/a.mp4", std::nullopt, {}, 400ms)).startsWith("TimeoutException"));
}

TEST_F(ProbeSourceTest, Head404FailsEveryMirrorWithTheStatusAndTheAddress) {
    EXPECT_EQ(probeFailureText(probe("/gone.mp4")), "HTTP 404 (" + at(2, "/gone.mp4") + ")");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mirrors.playerMirrorFailureCount(i), 1);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(servers[i]->requests().size(), 1) << "a 404 is not retried with GET";
        EXPECT_EQ(servers[i]->requests()[0].method, "HEAD");
    }
    EXPECT_EQ(probeFailureText(probe("/gone.mp4", std::nullopt, {0, 1, 2})), "Exception: Player source is unavailable");
}

TEST_F(ProbeSourceTest, RefusedHeadFallsBackToARangedGetReadingTheFirstChunkOnly) {
    // 8 MiB that the probe must not wait for.
    serve(0, {{"/big.mp4", {405, 206, QByteArray(8 << 20, 'v')}},
              {"/deny.mp4", {501, 403, "no"}}});
    EXPECT_EQ(runTask(probe("/big.mp4")), at(0, "/big.mp4"));
    EXPECT_EQ(probeFailureText(probe("/deny.mp4", 0, {1, 2})), "HTTP 403 (" + at(0, "/deny.mp4") + ")");
    expectMediaHeaders(0, [](const TestHttpRequest& r) { return r.method == "GET"; });
    EXPECT_EQ(servers[0]->requests().size(), 4);
}

TEST_F(ProbeSourceTest, MasterPlaylistIsFollowedToTheFirstSegmentOfItsFirstVariant) {
    serve(0, {{"/hls/master.m3u8", {200, 200, "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000\n720/index.m3u8\n360/x.m3u8\n"}},
              {"/hls/720/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4.0,\nseg0.ts\n#EXTINF:4.0,\nseg1.ts\n"}},
              {"/hls/720/seg0.ts", {403, 200, QByteArray(4096, 's')}}});
    EXPECT_EQ(runTask(probe("https://old.test/hls/master.m3u8")), at(0, "/hls/master.m3u8"));
    QList<QByteArray> seen;
    for (const auto& r : servers[0]->requests()) seen << r.method + ' ' + r.path;
    EXPECT_EQ(seen, (QList<QByteArray>{"HEAD /hls/master.m3u8", "GET /hls/master.m3u8", "GET /hls/720/index.m3u8",
                                       "HEAD /hls/720/seg0.ts", "GET /hls/720/seg0.ts"}));
    expectMediaHeaders(0, [](const TestHttpRequest& r) { return r.method == "GET" && r.path.endsWith(".ts"); });
}

TEST_F(ProbeSourceTest, AnHtmlPageServedAsThePlaylistFailsTheMirror) {
    const QByteArray page = "<!doctype html>\n<html><body>Sign in</body></html>\n";
    for (int i = 0; i < 3; ++i) serve(i, {{"/p/index.m3u8", {200, 200, page}}});
    serve(2, {{"/p/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4,\nseg.ts\n"}}, {"/p/seg.ts", {}}});
    EXPECT_EQ(runTask(probe("/p/index.m3u8")), at(2, "/p/index.m3u8"));
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 1);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(1), 1);
}

TEST_F(ProbeSourceTest, RedirectToAnotherMirrorIsFollowedAndEntriesResolveWhereThePlaylistCameFrom) {
    const QByteArray moved = at(1, "/moved/index.m3u8").toUtf8();
    serve(0, {{"/p/index.m3u8", {302, 302, {}, 0, {{"Location", moved}}}}});
    serve(1, {{"/moved/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4,\nseg.ts\n"}}, {"/moved/seg.ts", {}}});
    EXPECT_EQ(runTask(probe("/p/index.m3u8")), at(0, "/p/index.m3u8"));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 0);
    EXPECT_EQ(servers[1]->requestCount("/moved/seg.ts"), 1);
}

TEST_F(ProbeSourceTest, AnAbsoluteSegmentOnADeadMirrorFailsThePlaylistsMirror) {
    const QByteArray dead = QStringLiteral("http://127.0.0.1:%1/seg.ts").arg(refusingPort()).toUtf8();
    serve(0, {{"/p/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4,\n" + dead + "\n"}}});
    serve(1, {{"/p/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4,\nseg.ts\n"}}, {"/p/seg.ts", {}}});
    EXPECT_EQ(runTask(probe("/p/index.m3u8")), at(1, "/p/index.m3u8"));
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 1);
}

TEST_F(ProbeSourceTest, PlaylistEntryFormsResolveAgainstThePlaylist) {
    const QByteArray otherHost = QStringLiteral("//127.0.0.1:%1/elsewhere/seg.ts").arg(servers[2]->port()).toUtf8();
    struct Case {
        QByteArray entry;
        int server;
        QByteArray path;
    };
    const Case cases[] = {
        {"seg.ts", 0, "/a/b/seg.ts"},
        {"../up/seg.ts", 0, "/a/up/seg.ts"},
        {"/root/seg.ts?k=1", 0, "/root/seg.ts"},
        {otherHost, 2, "/elsewhere/seg.ts"},
        {at(1, "/abs/seg.ts").toUtf8(), 1, "/abs/seg.ts"},
    };
    for (const Case& c : cases) {
        serve(0, {{"/a/b/index.m3u8", {200, 200, "#EXTM3U\n\n#EXTINF:4,\n  " + c.entry + "  \r\n"}},
                  {"/a/b/seg.ts", {}}, {"/a/up/seg.ts", {}}, {"/root/seg.ts", {}}});
        serve(1, {{"/abs/seg.ts", {}}});
        serve(2, {{"/elsewhere/seg.ts", {}}});
        const int before = servers[c.server]->requestCount(c.path);
        EXPECT_EQ(runTask(probe("/a/b/index.m3u8", 0, {1, 2})), at(0, "/a/b/index.m3u8")) << c.entry.constData();
        EXPECT_EQ(servers[c.server]->requestCount(c.path), before + 1) << c.entry.constData();
    }
}

TEST_F(ProbeSourceTest, LinksAndEntriesOutsideHttpAreNeverRequested) {
    for (const char* link : {"file:///etc/hosts", "qrc:/media/intro.mp4", "data:text/plain,hello"}) {
        EXPECT_EQ(probeFailureText(probe(link)), "Exception: Player source probe failed") << link;
    }
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 3);
    for (const char* entry : {"file:///etc/passwd", "qrc:/secret.ts", "ftp://127.0.0.1/seg.ts"}) {
        serve(0, {{"/p/index.m3u8", {200, 200, "#EXTM3U\n#EXTINF:4,\n" + QByteArray(entry) + "\n"}}});
        EXPECT_EQ(probeFailureText(probe("/p/index.m3u8", 0, {1, 2})),
                  "Exception: Playlist entry is not an http or https address")
            << entry;
    }
    for (auto& server : servers) {
        for (const auto& r : server->requests()) EXPECT_FALSE(r.path.contains("passwd") || r.path.contains("secret"));
    }
}

// Answers HEAD with an empty 200 and GET with a playlist that never ends.
class EndlessPlaylistServer : public QObject {
public:
    explicit EndlessPlaylistServer(QByteArray firstEntry) : firstEntry_(std::move(firstEntry)) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    qint64 written = 0;
    bool peerClosed = false;

private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        if (socket->property("answered").toBool() || !request.contains("\r\n\r\n")) return;
        socket->setProperty("answered", true);
        if (request.startsWith("HEAD")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/vnd.apple.mpegurl\r\nConnection: close\r\n\r\n"
                      "#EXTM3U\n#EXTINF:4,\n" + firstEntry_ + "\n");
        connect(socket, &QTcpSocket::disconnected, this, [this] { peerClosed = true; });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { more(socket); });
        more(socket);
    }
    void more(QTcpSocket* socket) {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20)) {
            const QByteArray chunk = "#EXT-X-FILLER:" + QByteArray(65536, 'x') + "\n";
            socket->write(chunk);
            written += chunk.size();
        }
    }

    QTcpServer server_;
    QByteArray firstEntry_;
};

TEST_F(ProbeSourceTest, AnEndlessPlaylistIsReadNoFurtherThanTheLimit) {
    serve(1, {{"/seg.ts", {}}});
    EndlessPlaylistServer endless(at(1, "/seg.ts").toUtf8());
    setMirrors({endless.baseUrl(), base(1), base(2)});
    EXPECT_EQ(runTask(probe("/live/index.m3u8", 0, {1, 2}, 30s), 30s), endless.baseUrl() + "/live/index.m3u8");
    EXPECT_EQ(servers[1]->requestCount("/seg.ts"), 1);
    EXPECT_GE(endless.written, kProbePlaylistByteLimit - (1 << 20));
    EXPECT_TRUE(spinUntil([&] { return endless.peerClosed; }));
}

TEST_F(ProbeSourceTest, ParallelProbesUpdateTheCountersInTheOrderTheirAnswersArrive) {
    // The probe started first is answered last: its mirror ends preferred.
    serve(1, {{"/a.mp4", {200, 200, {}, 1000}}});
    serve(2, {{"/b.mp4", {200, 200, {}, 20}}});
    Task<QString> first = probe("/a.mp4", 1);
    Task<QString> second = probe("/b.mp4", 2);
    runTask(second);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 2);
    runTask(first);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 1);

    // Two failures in flight both count: the second cool-down is 60 s long.
    mirrors.reset();
    serve(0, {{"/c.mp4", {404, 404, {}, 200}}});
    Task<QString> a = probe("/c.mp4", 0, {1, 2});
    Task<QString> b = probe("/c.mp4", 0, {1, 2});
    probeFailureText(a);
    probeFailureText(b);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 2);
}

}  // namespace
}  // namespace quorvinel::player

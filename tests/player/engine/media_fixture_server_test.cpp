#include "support/media_fixture_server.h"

#include "core/net/server_mirrors.h"
#include "support/fake_clock.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpSocket>

using namespace std::chrono_literals;
using quorvinel::ServerMirrors;
using quorvinel::test::HlsFixture;
using quorvinel::test::MediaFault;
using quorvinel::test::MediaFixtureServer;
using quorvinel::test::spinUntil;

namespace {

struct Response {
    int status = 0;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    bool complete = false;  // the whole announced body arrived
    int reads = 0;          // how many pieces the reply came in
};

// A raw HTTP/1.1 client on one connection, so keep-alive and byte counts
// are seen as they are on the wire.
class RawClient {
public:
    explicit RawClient(const MediaFixtureServer& server, int host = 0) {
        socket_.connectToHost(QString::fromLatin1(MediaFixtureServer::hostAddress(host)), server.port());
        spinUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState || socket_.error() >= 0; }, 5s);
    }
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    QAbstractSocket::SocketError error() const { return socket_.error(); }

    Response exchange(const QByteArray& method, const QByteArray& target, const QList<QByteArray>& headers = {},
                      std::chrono::milliseconds wait = 5s) {
        QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n";
        for (const QByteArray& header : headers) out += header + "\r\n";
        socket_.write(out + "\r\n");
        Response response;
        QByteArray data;
        qsizetype headerEnd = -1;
        qint64 length = -1;
        auto done = [&] {
            if (socket_.bytesAvailable() > 0) {
                data += socket_.readAll();
                ++response.reads;
            }
            if (headerEnd < 0) {
                headerEnd = data.indexOf("\r\n\r\n");
                if (headerEnd < 0) return socket_.state() != QAbstractSocket::ConnectedState;
                const QList<QByteArray> lines = data.left(headerEnd).split('\n');
                response.status = lines.value(0).split(' ').value(1).toInt();
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    response.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
                }
                length = method == "HEAD" ? 0 : response.headers.value("content-length").toLongLong();
            }
            response.complete = data.size() - headerEnd - 4 >= length;
            return response.complete || socket_.state() != QAbstractSocket::ConnectedState;
        };
        spinUntil(done, wait);
        if (headerEnd >= 0) response.body = data.mid(headerEnd + 4);
        return response;
    }

private:
    QTcpSocket socket_;
};

QByteArray fileBytes(const QString& relative) {
    QFile file(HlsFixture::instance().path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MediaFixtureServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.listen()); }
    MediaFixtureServer server_;
};

}  // namespace

TEST_F(MediaFixtureServerTest, ServesFilesHeadAndRangesOnOneKeptAliveConnection) {
    const QByteArray playlist = fileBytes(HlsFixture::variant720());
    const QByteArray clip = fileBytes(HlsFixture::mp4());
    const QByteArray size = QByteArray::number(clip.size());
    ASSERT_GT(clip.size(), 2048);
    RawClient client(server_);

    Response get = client.exchange("GET", "/720/index.m3u8?token=1");
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, playlist);
    EXPECT_EQ(get.headers.value("content-type"), "application/vnd.apple.mpegurl");

    Response head = client.exchange("HEAD", "/clip.mp4");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.value("content-length"), size);
    EXPECT_EQ(head.headers.value("accept-ranges"), "bytes");
    EXPECT_TRUE(head.body.isEmpty());

    struct Case {
        QByteArray range;
        int status;
        QByteArray contentRange;
        QByteArray body;
    };
    const qint64 n = clip.size();
    const QList<Case> cases = {
        {"bytes=0-1023", 206, "bytes 0-1023/" + size, clip.left(1024)},
        {"bytes=100-", 206, "bytes 100-" + QByteArray::number(n - 1) + '/' + size, clip.mid(100)},
        {"bytes=-10", 206, "bytes " + QByteArray::number(n - 10) + '-' + QByteArray::number(n - 1) + '/' + size,
         clip.right(10)},
        {"bytes=0-999999999", 206, "bytes 0-" + QByteArray::number(n - 1) + '/' + size, clip},
        {"bytes=" + size + "-", 416, "bytes */" + size, {}},
        {"bytes=50-10", 416, "bytes */" + size, {}},
    };
    for (const Case& c : cases) {
        Response r = client.exchange("GET", "/clip.mp4", {"Range: " + c.range});
        EXPECT_EQ(r.status, c.status) << c.range.constData();
        EXPECT_EQ(r.headers.value("content-range"), c.contentRange) << c.range.constData();
        EXPECT_TRUE(r.body == c.body) << c.range.constData();
    }

    EXPECT_EQ(client.exchange("GET", "/../CMakeCache.txt").status, 404);
    EXPECT_EQ(client.exchange("GET", "/720/%2E%2E/%2E%2E/CMakeCache.txt").status, 404);
    EXPECT_EQ(server_.connectionCount(), 1);
    ASSERT_EQ(server_.requests().size(), 2 + cases.size() + 2);
    EXPECT_EQ(server_.requests()[0].target, "/720/index.m3u8?token=1");
    EXPECT_EQ(server_.requests()[0].path, "/720/index.m3u8");
    EXPECT_EQ(server_.requests()[1].method, "HEAD");
    EXPECT_EQ(server_.requests()[2].headers.value("range"), "bytes=0-1023");
    EXPECT_EQ(server_.requests()[2].status, 206);
}

TEST_F(MediaFixtureServerTest, ThreeHostsOnOnePortStandInForThePlayerMirrors) {
    for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) {
        RawClient client(server_, host);
        EXPECT_EQ(client.exchange("GET", "/master.m3u8").status, 200) << host;
        EXPECT_EQ(server_.requests().last().host, host);
    }
    EXPECT_EQ(server_.requestCount("/master.m3u8"), 3);
    EXPECT_EQ(server_.requestCount("/master.m3u8", 1), 1);
    EXPECT_EQ(server_.url("720/index.m3u8", 2),
              QStringLiteral("http://127.0.0.3:%1/720/index.m3u8").arg(server_.port()));

    const QByteArray before = qgetenv("QUORVINEL_PLAYER_MIRRORS");
    {
        MediaFixtureServer other;
        ASSERT_TRUE(other.listen());
        other.exportPlayerMirrors();
        for (int i = 0; i < ServerMirrors::kPlayerMirrorCount; ++i) {
            EXPECT_EQ(ServerMirrors::playerMirror(i).base, other.origin(i));
        }
    }
    EXPECT_EQ(qgetenv("QUORVINEL_PLAYER_MIRRORS"), before);
}

TEST_F(MediaFixtureServerTest, FaultsAreKeptToTheirHostAndPaths) {
    server_.setFault(1, MediaFault::notFound(".ts"));
    server_.setFault(2, MediaFault::htmlOk());
    {
        RawClient one(server_, 1);
        EXPECT_EQ(one.exchange("GET", "/720/index.m3u8").status, 200);
        EXPECT_EQ(one.exchange("GET", "/720/seg0.ts").status, 404);
        RawClient two(server_, 2);
        Response html = two.exchange("GET", "/720/seg0.ts");
        EXPECT_EQ(html.status, 200);
        EXPECT_TRUE(html.headers.value("content-type").startsWith("text/html"));
        EXPECT_TRUE(html.body.contains("<html>"));
        RawClient zero(server_, 0);
        EXPECT_EQ(zero.exchange("GET", "/720/seg0.ts").body, fileBytes("720/seg0.ts"));
    }
    server_.clearAllFaults();
    RawClient one(server_, 1);
    EXPECT_EQ(one.exchange("GET", "/720/seg0.ts").status, 200);
}

TEST_F(MediaFixtureServerTest, RefusedStalledTruncatedAndTrickledReplies) {
    server_.setFault(1, MediaFault::refuse());
    RawClient refused(server_, 1);
    EXPECT_FALSE(refused.connected());
    EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
    server_.clearFaults(1);
    EXPECT_TRUE(RawClient(server_, 1).connected());

    // A stalled host takes the request and never answers, while the others do.
    server_.setFault(2, MediaFault::stall());
    RawClient stalled(server_, 2);
    ASSERT_TRUE(stalled.connected());
    Response none = stalled.exchange("GET", "/720/index.m3u8", {}, 0ms);
    ASSERT_TRUE(spinUntil([&] { return server_.requestCount("/720/index.m3u8", 2) == 1; }));
    EXPECT_EQ(RawClient(server_, 0).exchange("GET", "/master.m3u8").status, 200);
    EXPECT_EQ(stalled.exchange("GET", "/720/index.m3u8", {}, 0ms).status, 0);
    EXPECT_EQ(server_.requests().first().status, 0);
    EXPECT_EQ(none.status, 0);

    const QByteArray segment = fileBytes("720/seg0.ts");
    server_.setFault(0, MediaFault::truncated(".ts"));
    {
        RawClient client(server_, 0);
        Response cut = client.exchange("GET", "/720/seg0.ts");
        EXPECT_EQ(cut.status, 200);
        EXPECT_EQ(cut.headers.value("content-length").toLongLong(), segment.size());
        EXPECT_FALSE(cut.complete);
        EXPECT_EQ(cut.body, segment.left(segment.size() / 2));
    }

    server_.setFault(0, MediaFault::trickle(4096, 5));
    RawClient slow(server_, 0);
    Response trickled = slow.exchange("GET", "/720/seg0.ts", {"Range: bytes=0-40959"});
    EXPECT_TRUE(trickled.complete);
    EXPECT_EQ(trickled.status, 206);
    EXPECT_EQ(trickled.body, segment.left(40960));
    EXPECT_GE(trickled.reads, 5);
    // The connection stays usable after a paced reply.
    EXPECT_EQ(slow.exchange("GET", "/master.m3u8").status, 200);
}

TEST_F(MediaFixtureServerTest, HeadRefusalsRedirectsAndAHostThatStopsAfterSegments) {
    for (int status : {405, 403}) {
        server_.setFault(0, MediaFault::headStatus(status));
        RawClient client(server_, 0);
        EXPECT_EQ(client.exchange("HEAD", "/clip.mp4").status, status);
        EXPECT_EQ(client.exchange("GET", "/clip.mp4", {"Range: bytes=0-9"}).status, 206);
    }

    server_.setFault(0, MediaFault::redirectTo(2));
    Response moved = RawClient(server_, 0).exchange("GET", "/720/index.m3u8?a=b");
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.headers.value("location"), server_.url("720/index.m3u8?a=b", 2).toUtf8());

    server_.setFault(1, MediaFault::stopAfterSegments(2));
    RawClient client(server_, 1);
    EXPECT_EQ(client.exchange("GET", "/720/index.m3u8").status, 200);  // playlists do not count
    EXPECT_EQ(client.exchange("GET", "/720/seg0.ts").status, 200);
    EXPECT_TRUE(client.exchange("GET", "/720/seg1.ts").complete);
    ASSERT_TRUE(spinUntil([&] { return !RawClient(server_, 1).connected(); }));
    EXPECT_EQ(RawClient(server_, 1).error(), QAbstractSocket::ConnectionRefusedError);
    server_.clearFaults(1);
    EXPECT_EQ(RawClient(server_, 1).exchange("GET", "/720/seg2.ts").status, 200);
}

TEST_F(MediaFixtureServerTest, RequiredHeadersMustMatchExactly) {
    const QByteArray agent = "Mozilla/5.0 (Linux; Android 14; Test) Mobile";
    const QByteArray origin = server_.origin(0).toUtf8();
    server_.requireHeaders({{"User-Agent", agent}, {"Origin", origin}, {"Referer", origin + '/'}});
    struct Case {
        QList<QByteArray> headers;
        int status;
    };
    const QList<Case> cases = {
        {{"User-Agent: " + agent, "Origin: " + origin, "Referer: " + origin + '/'}, 200},
        {{"User-Agent: " + agent, "Origin: " + origin}, 403},
        {{"User-Agent: " + agent + " x", "Origin: " + origin, "Referer: " + origin + '/'}, 403},
        {{"User-Agent: " + agent, "Origin: " + origin + '/', "Referer: " + origin + '/'}, 403},
        {{}, 403},
    };
    RawClient client(server_);
    for (const Case& c : cases) {
        EXPECT_EQ(client.exchange("GET", "/720/index.m3u8", c.headers).status, c.status) << c.headers.join('|').constData();
    }
}

TEST(MediaFixtureServerLiveTest, TheLivePlaylistSlidesWithTheClockAndNeverEnds) {
    quorvinel::test::FakeClock clock;
    MediaFixtureServer server;
    ASSERT_TRUE(server.listen());
    RawClient client(server);
    auto playlist = [&] { return QString::fromUtf8(client.exchange("GET", "/live/index.m3u8").body); };

    QString text = playlist();
    EXPECT_TRUE(text.contains("#EXT-X-MEDIA-SEQUENCE:0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("seg0.ts") && text.contains("seg2.ts") && !text.contains("seg3.ts"));
    EXPECT_FALSE(text.contains("#EXT-X-ENDLIST"));

    clock.advance(9s);
    EXPECT_EQ(server.liveMediaSequence(), 2);
    text = playlist();
    EXPECT_TRUE(text.contains("#EXT-X-MEDIA-SEQUENCE:2\n") && text.contains("seg4.ts") && !text.contains("seg1.ts"));

    // The loop of the six VOD segments starts again with a discontinuity.
    clock.advance(16s);
    text = playlist();
    EXPECT_TRUE(text.contains("#EXT-X-MEDIA-SEQUENCE:6\n#EXT-X-DISCONTINUITY-SEQUENCE:0\n#EXT-X-DISCONTINUITY\n"))
        << text.toStdString();
    clock.advance(8s);
    EXPECT_TRUE(playlist().contains("#EXT-X-DISCONTINUITY-SEQUENCE:1\n"));

    EXPECT_EQ(client.exchange("GET", "/live/seg7.ts").body, fileBytes("360/seg1.ts"));
    EXPECT_EQ(client.exchange("GET", "/live/segx.ts").status, 404);
}

TEST_F(MediaFixtureServerTest, ServedBodiesTakeThePlaceOfFiles) {
    server_.serve("/custom/list.m3u8", "#EXTM3U\n");
    server_.serve("/720/index.m3u8", "#EXTM3U\n#EXT-X-ENDLIST\n", "text/plain");
    RawClient client(server_);
    Response custom = client.exchange("GET", "/custom/list.m3u8");
    EXPECT_EQ(custom.body, "#EXTM3U\n");
    EXPECT_EQ(custom.headers.value("content-type"), "application/vnd.apple.mpegurl");
    EXPECT_EQ(client.exchange("GET", "/720/index.m3u8").headers.value("content-type"), "text/plain");
}

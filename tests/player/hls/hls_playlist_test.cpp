#include "player/hls/hls_playlist.h"
#include "player/hls/hls_source_rules.h"
#include "player/hls/hls_test_support.h"
#include "player/hls/hls_warmup_service.h"

#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace quorvinel::player::hls;
using Micros = std::chrono::microseconds;

namespace quorvinel::test {
namespace {

QString lines(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out.join("\n");
}

TEST(HlsPlaylistReader, CountsSegmentsAndAddsTheirDurations) {
    struct Case {
        const char* name;
        QString text;
        int segments;
        qint64 totalMs;
    };
    const Case cases[] = {
        {"two segments", lines({"#EXTM3U", "#EXTINF:6.006,", "a.ts", "#EXTINF:4,", "b.ts", "#EXT-X-ENDLIST"}), 2, 10006},
        {"byte range between", lines({"#EXTINF:5.0,", "#EXT-X-BYTERANGE:1000@0", "a.ts"}), 1, 5000},
        {"zero duration not counted", lines({"#EXTINF:0,", "a.ts", "#EXTINF:2.5,", "b.ts"}), 1, 2500},
        {"carriage returns and blanks", "#EXTM3U\r\n\r\n  #EXTINF:3.0,\r\n a.ts \r\n", 1, 3000},
        {"uri without extinf ignored", lines({"a.ts", "#EXTINF:1,", "b.ts", "c.ts"}), 1, 1000},
        {"unreadable duration", lines({"#EXTINF:abc,", "a.ts"}), 0, 0},
    };
    for (const Case& c : cases) {
        const HlsPlaylistInfo info = parseHlsPlaylist(c.text);
        EXPECT_EQ(info.segmentCount, c.segments) << c.name;
        EXPECT_EQ(info.totalDuration.count(), c.totalMs) << c.name;
        EXPECT_TRUE(info.variants.isEmpty()) << c.name;
    }
    EXPECT_TRUE(parseHlsPlaylist(cases[0].text).hasEndList);
    EXPECT_FALSE(parseHlsPlaylist(cases[1].text).hasEndList);
}

TEST(HlsPlaylistReader, ReadsVariantsOfAMaster) {
    const HlsPlaylistInfo info = parseHlsPlaylist(lines({
        "#EXTM3U", "#EXT-X-INDEPENDENT-SEGMENTS",
        "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360", "360/index.m3u8",
        "#EXT-X-STREAM-INF:RESOLUTION=1280x720,BANDWIDTH=2500000,CODECS=\"avc1.64001f,mp4a.40.2\"", "720/index.m3u8",
        "#EXT-X-STREAM-INF:CODECS=\"mp4a.40.2\"", "audio.m3u8",
    }));
    ASSERT_EQ(info.variants.size(), 3);
    EXPECT_EQ(info.variants[0], (HlsVariant{"360/index.m3u8", 800000, 360}));
    EXPECT_EQ(info.variants[1], (HlsVariant{"720/index.m3u8", 2500000, 720}));
    EXPECT_EQ(info.variants[2], (HlsVariant{"audio.m3u8", 0, 0}));
    EXPECT_EQ(info.segmentCount, 0);
}

TEST(HlsPlaylistVariantChoice, PrefersAbout720ThenTheHighestBelowThenTheMiddle) {
    const auto v = [](int height, qint64 bandwidth = 1) {
        return HlsVariant{QString::number(height) + "-" + QString::number(bandwidth), bandwidth, height};
    };
    struct Case {
        QList<HlsVariant> variants;
        HlsVariant expected;
    };
    const Case cases[] = {
        {{v(1080), v(360), v(720)}, v(720)},
        {{v(480), v(1080), v(1440)}, v(480)},
        {{v(1440), v(1080)}, v(1440)},
        {{v(0, 300), v(0, 100), v(0, 200)}, v(0, 200)},
        {{v(720, 900), v(720, 300)}, v(720, 300)},
        {{v(800), v(700)}, v(700)},
        {{v(540), v(0, 5)}, v(540)},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseAnalysisVariant(c.variants), c.expected) << c.expected.uri.toStdString();
}

TEST(HlsWarmupReader, ReadsVariantsAndSegmentsWithTheirEnds) {
    const HlsWarmupPlaylist master = parseWarmupPlaylist(lines({
        "#EXTM3U", "#EXT-X-STREAM-INF:BANDWIDTH=2500000", "hi.m3u8", "#EXT-X-STREAM-INF:BANDWIDTH=800000", "lo.m3u8",
        "#EXT-X-STREAM-INF:BANDWIDTH=0", "zero.m3u8",
    }));
    EXPECT_EQ(master.variants, (QList<HlsWarmupVariant>{{"hi.m3u8", 2500000}, {"lo.m3u8", 800000}}));
    EXPECT_TRUE(master.segments.isEmpty());  // no duration before "zero.m3u8"
    EXPECT_EQ(warmupVariantsByBandwidth(master.variants).first().uri, "lo.m3u8");

    const HlsWarmupPlaylist media = parseWarmupPlaylist(lines({
        "#EXTINF:4.5,", "a.ts", "#EXTINF:x,", "skipped.ts", "#EXT-X-STREAM-INF:BANDWIDTH=0", "#EXTINF:2,", "b.ts",
    }));
    EXPECT_EQ(media.segments, (QList<HlsWarmupSegment>{{"a.ts", 4.5, 4.5}, {"b.ts", 2, 6.5}}));
}

TEST(HlsWarmupReader, RecognisesPlaylistUrls) {
    const std::pair<const char*, bool> cases[] = {
        {"https://h/a/index.M3U8", true}, {"https://h/a/index.m3u8?token=1", true},
        {"https://h/a/master.m3u8/seg.ts", true}, {"https://h/a/clip.mp4", false},
        {"https://h/a/clip.mp4?x=.m3u8", false}, {"/local/dir/index.m3u8", true},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(isWarmupPlaylistUrl(url), expected) << url;
}

TEST(HlsPlaylistSourceRules, NetworkSourcesReachNetworkProtocolsOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.example/a/master.m3u8", "http,https,tls,tcp,crypto,data"},
        {"http://127.0.0.1:8080/hls_x/index.m3u8", "http,https,tls,tcp,crypto,data"},
        {"/home/user/downloads/1/index.m3u8", "udp,rtp,tcp,tls,data,file,http,https,crypto"},
        {"file:///home/user/downloads/1/index.m3u8", "udp,rtp,tcp,tls,data,file,http,https,crypto"},
        {"C:/Users/u/downloads/index.m3u8", "udp,rtp,tcp,tls,data,file,http,https,crypto"},
    };
    for (const auto& [uri, whitelist] : cases) {
        EXPECT_EQ(ffmpegProtocolWhitelist(uri), whitelist) << uri;
        EXPECT_TRUE(lavfDemuxerOptions(uri).endsWith(QStringLiteral("protocol_whitelist=[%1]").arg(whitelist))) << uri;
    }
    EXPECT_TRUE(isEarlyEnd(16s, 24s));
    EXPECT_FALSE(isEarlyEnd(21s, 24s));  // within 3 s of the end
    EXPECT_FALSE(isEarlyEnd(5s, Micros{0}));  // no known duration
}

// The analysis a controller runs after its first open, over loopback.
class HlsPlaylistAnalysis : public ScriptedControllerTest {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    void serve(const QByteArray& path, const QString& body, int status = 200, int delayMs = 0) {
        TestHttpReply reply{status, body.toUtf8(), "application/vnd.apple.mpegurl"};
        reply.delayMs = delayMs;
        server.route(path, reply);
    }
    std::optional<HlsPlaylistInfo> analysis() { return runTask(controller->ensurePlaylistInfo()); }

    static QString media(std::initializer_list<double> durations, bool ended = true) {
        QStringList out{"#EXTM3U", "#EXT-X-TARGETDURATION:7"};
        int i = 0;
        for (double d : durations) out << QStringLiteral("#EXTINF:%1,").arg(d, 0, 'f', 3) << QStringLiteral("s%1.ts").arg(i++);
        if (ended) out << "#EXT-X-ENDLIST";
        return out.join('\n');
    }
    static QString master(const QString& variantUri) {
        return lines({"#EXTM3U", "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360"}) + "\n" + variantUri +
               "\n";
    }

    TestHttpServer server;
};

TEST_F(HlsPlaylistAnalysis, FollowsTheMasterToItsVariantWithTheHeaders) {
    uri = server.baseUrl() + "/show/master.m3u8";
    const QString variantUris[] = {
        "v/index.m3u8", "/show/v/index.m3u8", server.baseUrl() + "/show/v/index.m3u8",
        "//127.0.0.1:" + QString::number(server.port()) + "/show/v/index.m3u8",
    };
    serve("/show/v/index.m3u8", media({6.006, 4}));
    for (const QString& variantUri : variantUris) {
        serve("/show/master.m3u8", master(variantUri));
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady(std::nullopt, {{"Referer", "https://site.example/"}, {"Accept", "text/html"}});
        const std::optional<HlsPlaylistInfo> info = analysis();
        ASSERT_TRUE(info) << variantUri.toStdString();
        EXPECT_EQ(info->segmentCount, 2);
        EXPECT_EQ(controller->value().duration, Micros(10'006ms));  // preferred to libmpv's 24 s
        runOnClock(controller->dispose());
    }
    for (const TestHttpRequest& request : server.requests()) {
        EXPECT_EQ(request.headers.value("referer"), "https://site.example/");
        EXPECT_EQ(request.headers.value("accept"), kPlaylistAccept);
    }
    EXPECT_EQ(server.requestCount("/show/v/index.m3u8"), 4);
}

TEST_F(HlsPlaylistAnalysis, FailuresKeepLibmpvsDuration) {
    struct Case {
        const char* name;
        int status;
        QString body;
    };
    QString huge = media({4});
    huge += "\n#" + QString(8 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"404", 404, media({6, 6})},
        {"no segments", 200, "#EXTM3U\n"},
        {"live window without an end", 200, media({6, 6, 6}, false)},
        {"over 8 MiB", 200, huge},
    };
    uri = server.baseUrl() + "/episode.m3u8";
    for (const Case& c : cases) {
        serve("/episode.m3u8", c.body, c.status);
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady();
        EXPECT_FALSE(analysis()) << c.name;
        EXPECT_EQ(controller->value().duration, Micros(24s)) << c.name;
        runOnClock(controller->dispose());
    }
}

TEST_F(HlsPlaylistAnalysis, ARemoteMasterNeverLeadsToALocalFile) {
    QTemporaryDir dir;
    const QString local = dir.filePath("variant.m3u8");
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(media({4, 4}).toUtf8());
    file.close();
    uri = server.baseUrl() + "/master.m3u8";
    for (const QString& variant : {QUrl::fromLocalFile(local).toString(), QStringLiteral("data:,x")}) {
        serve("/master.m3u8", master(variant));
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady();
        EXPECT_FALSE(analysis()) << variant.toStdString();
        runOnClock(controller->dispose());
    }
}

TEST_F(HlsPlaylistAnalysis, ALocalPlaylistIsReadFromDisk) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("v");
    QFile masterFile(dir.filePath("master.m3u8"));
    ASSERT_TRUE(masterFile.open(QIODevice::WriteOnly));
    masterFile.write(master("v/index.m3u8").toUtf8());
    masterFile.close();
    QFile variantFile(dir.filePath("v/index.m3u8"));
    ASSERT_TRUE(variantFile.open(QIODevice::WriteOnly));
    variantFile.write(media({5, 5, 2.5}).toUtf8());
    variantFile.close();
    for (const QString& source : {dir.filePath("master.m3u8"), QUrl::fromLocalFile(dir.filePath("master.m3u8")).toString()}) {
        uri = source;
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady();
        const auto info = analysis();
        ASSERT_TRUE(info) << source.toStdString();
        EXPECT_EQ(info->totalDuration, 12'500ms);
        runOnClock(controller->dispose());
    }
}

TEST_F(HlsPlaylistAnalysis, OneAnalysisInFlightAndTheResultKeptFor480Seconds) {
    uri = server.baseUrl() + "/episode.m3u8";
    serve("/episode.m3u8", media({6, 6}), 200, 300);
    openReady();
    auto second = controller->ensurePlaylistInfo();  // shares the one the open started
    ASSERT_TRUE(runTask(second));
    EXPECT_EQ(server.requestCount("/episode.m3u8"), 1);
    clock.advance(479s);
    ASSERT_TRUE(analysis());
    EXPECT_EQ(server.requestCount("/episode.m3u8"), 1);
    clock.advance(2s);
    ASSERT_TRUE(analysis());
    EXPECT_EQ(server.requestCount("/episode.m3u8"), 2);
}

TEST_F(HlsPlaylistAnalysis, DisposeClosesThePlaylistRequest) {
    uri = server.baseUrl() + "/episode.m3u8";
    serve("/episode.m3u8", media({6, 6}), 200, 3000);
    openReady();
    auto pending = controller->ensurePlaylistInfo();
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/episode.m3u8") == 1; }));
    EXPECT_EQ(controller->openPlaylistClients(), 1);
    runOnClock(controller->dispose());
    EXPECT_EQ(controller->openPlaylistClients(), 0);
    EXPECT_FALSE(runTask(pending, 1s));
}

class HlsWarmupServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    QUrl url(const char* path) const { return QUrl(server.baseUrl() + path); }
    FakeClock clock;
    TestHttpServer server;
    HlsWarmupService service;
    const HttpHeaders touchHeaders{{"Range", "bytes=0-65535"}, {"Accept", "*/*"}};
};

TEST_F(HlsWarmupServiceTest, FetchesPlaylistsAndTouchesWithAHeadFallback) {
    server.route("/list.m3u8", TestHttpReply{200, "#EXTM3U\n", "application/vnd.apple.mpegurl"});
    server.route("/missing.m3u8", TestHttpReply{404, "", "text/plain"});
    server.route("/seg.ts", TestHttpReply{206, "abc", "video/mp2t"});
    server.route("/refuses-get.ts", TestHttpReply{405, "", "text/plain"});
    EXPECT_EQ(runTask(service.fetchPlaylist(url("/list.m3u8"), {{"Referer", "r"}}, 4s)), QString("#EXTM3U\n"));
    EXPECT_FALSE(runTask(service.fetchPlaylist(url("/missing.m3u8"), {}, 4s)));
    EXPECT_EQ(server.requests().first().headers.value("accept"), kPlaylistAccept);
    EXPECT_EQ(server.requests().first().headers.value("referer"), "r");

    EXPECT_TRUE(runTask(service.touch(url("/seg.ts"), touchHeaders, 4s)));
    EXPECT_TRUE(runTask(service.touch(url("/refuses-get.ts"), touchHeaders, 4s)));
    QList<QByteArray> methods;
    for (const auto& r : server.requests()) {
        if (r.path == "/refuses-get.ts") methods << r.method;
        if (r.path == "/seg.ts") EXPECT_EQ(r.headers.value("range"), "bytes=0-65535");
    }
    EXPECT_EQ(methods, (QList<QByteArray>{"GET", "HEAD"}));
}

TEST_F(HlsWarmupServiceTest, RemembersTouchesFor75SecondsAndAtMost240) {
    server.route("/seg.ts", TestHttpReply{200, "x", "video/mp2t"});
    EXPECT_TRUE(runTask(service.touch(url("/seg.ts"), {}, 4s)));
    clock.advance(70s);
    EXPECT_FALSE(runTask(service.touch(url("/seg.ts"), {}, 4s)));
    clock.advance(10s);  // 80 s after the touch
    EXPECT_TRUE(runTask(service.touch(url("/seg.ts"), {}, 4s)));
    EXPECT_EQ(server.requestCount("/seg.ts"), 2);

    service.resetForTesting();
    // A refused port: failures are ignored, the touch is still remembered.
    for (int i = 0; i < 241; ++i) {
        runTask(service.touch(QUrl(QStringLiteral("http://127.0.0.1:1/s%1.ts").arg(i)), {}, 4s));
        clock.advance(10ms);
    }
    EXPECT_EQ(service.rememberedCount(), 200);
    EXPECT_FALSE(service.wasTouchedRecently("http://127.0.0.1:1/s40.ts"));  // the oldest went
    EXPECT_TRUE(service.wasTouchedRecently("http://127.0.0.1:1/s41.ts"));
    EXPECT_TRUE(service.wasTouchedRecently("http://127.0.0.1:1/s240.ts"));
}

// Announces a body of 1 GiB, sends 16 MiB of it and then stalls: what a
// host that ignores "Range" looks like to a reader that wants it all.
class StallingBodyServer : public QObject {
public:
    explicit StallingBodyServer(QByteArray firstLine) : firstLine_(std::move(firstLine)) {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::disconnected, this, [this] { peerClosed = true; });
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (socket->property("answered").toBool() || !socket->readAll().contains("\r\n\r\n")) return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + firstLine_);
                    socket->write(QByteArray(16 * 1024 * 1024, '#'));
                });
            }
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const char* path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path)); }
    bool peerClosed = false;

private:
    QTcpServer server_;
    QByteArray firstLine_;
};

TEST_F(HlsWarmupServiceTest, AHostIgnoringTheRangeIsReadNoFurtherThanTheBound) {
    // Limits far beyond the wait for the answer: only the bound ends the read.
    {
        StallingBodyServer host("0123456789");
        EXPECT_TRUE(runTask(service.touch(host.url("/seg.ts"), touchHeaders, 120s)));
        EXPECT_TRUE(spinUntil([&] { return host.peerClosed; }));
    }
    {
        StallingBodyServer host("#EXTM3U\n");
        const std::optional<QString> text = runTask(service.fetchPlaylist(host.url("/list.m3u8"), {}, 120s));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->startsWith(QStringLiteral("#EXTM3U\n")));
        EXPECT_LE(text->size(), HlsWarmupService::kPlaylistBodyLimit);
        EXPECT_TRUE(spinUntil([&] { return host.peerClosed; }));
    }
}

}  // namespace
}  // namespace quorvinel::test

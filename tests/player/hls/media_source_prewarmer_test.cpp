#include "player/hls/hls_warmup_service.h"
#include "player/hls/media_source_prewarmer.h"

#include "support/fake_clock.h"
#include "support/local_mirrors.h"
#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <algorithm>
#include <deque>

using namespace std::chrono_literals;
using namespace quorvinel::player::hls;

namespace quorvinel::test {
namespace {

QByteArray master(std::initializer_list<std::pair<const char*, qint64>> variants) {
    QByteArray text = "#EXTM3U\n";
    for (const auto& [uri, bandwidth] : variants)
        text += "#EXT-X-STREAM-INF:BANDWIDTH=" + QByteArray::number(bandwidth) + "\n" + uri + "\n";
    return text;
}

QByteArray media(int segments, double seconds = 10) {
    QByteArray text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n";
    for (int i = 0; i < segments; ++i)
        text += "#EXTINF:" + QByteArray::number(seconds) + ",\nseg" + QByteArray::number(i) + ".ts\n";
    return text + "#EXT-X-ENDLIST\n";
}

class MediaSourcePrewarm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(server.listen());
    }
    QString url(const char* path) const { return server.origin() + path; }
    void prewarm(const QString& target, double position = 0, std::optional<HttpHeaders> headers = std::nullopt) {
        runTask(prewarmer.prewarmSource(std::move(headers), target, position));
    }
    QList<QByteArray> requests(const QByteArray& method = "GET") const {
        QList<QByteArray> out;
        for (const MediaRequest& r : server.requests())
            if (r.method == method) out << r.path.constData();
        return out;
    }

    FakeClock clock;
    QTemporaryDir root;
    MediaFixtureServer server{root.path()};
    HlsWarmupService probes;
    MediaSourcePrewarmer prewarmer{probes};
};

TEST_F(MediaSourcePrewarm, TouchesAFileOncePer75SecondsWithTheRangeAndTheCallersHeaders) {
    server.serve("/clip.mp4", QByteArray(100'000, 'x'), "video/mp4");
    prewarm(url("/clip.mp4"), 0, HttpHeaders{{"Referer", "https://site.example/"}, {"Accept", "text/html"}});
    clock.advance(10s);
    prewarm(url("/clip.mp4"));
    EXPECT_EQ(server.requestCount("/clip.mp4"), 1);
    const MediaRequest& first = server.requests().first();
    EXPECT_EQ(first.headers.value("range"), "bytes=0-65535");
    EXPECT_EQ(first.headers.value("accept"), "*/*");
    EXPECT_EQ(first.headers.value("referer"), "https://site.example/");
    EXPECT_EQ(first.status, 206);

    clock.advance(70s);  // 80 s after the first
    prewarm(url("/clip.mp4"));
    EXPECT_EQ(server.requestCount("/clip.mp4"), 2);
}

TEST_F(MediaSourcePrewarm, AsksForTheHeadersOnlyWhenTheRangeIsRefused) {
    server.serve("/empty.mp4", QByteArray(), "video/mp4");            // 416
    server.serve("/short.mp4", QByteArray(10, 'x'), "video/mp4");     // 206
    server.serve("/page.mp4", QByteArray(10, 'x'), "video/mp4");      // 200
    server.addFault(0, MediaFault::htmlOk("/page.mp4"));
    const struct {
        const char* path;
        int status;
        bool head;
    } cases[] = {{"/empty.mp4", 416, true}, {"/short.mp4", 206, false}, {"/page.mp4", 200, false}};
    for (const auto& c : cases) {
        server.clearRequests();
        prewarm(url(c.path));
        ASSERT_FALSE(server.requests().isEmpty()) << c.path;
        EXPECT_EQ(server.requests().first().status, c.status) << c.path;
        EXPECT_EQ(requests("HEAD").size(), c.head ? 1 : 0) << c.path;
    }
}

TEST_F(MediaSourcePrewarm, WarmsTheMiddleVariantFromTheHighest) {
    const struct {
        const char* name;
        QByteArray playlist;
        QByteArray expected;
    } cases[] = {
        {"three", master({{"lo/index.m3u8", 800'000}, {"hi/index.m3u8", 5'000'000}, {"mid/index.m3u8", 2'500'000}}),
         "/v/mid/index.m3u8"},
        {"two", master({{"hi/index.m3u8", 5'000'000}, {"lo/index.m3u8", 800'000}}), "/v/lo/index.m3u8"},
        {"one", master({{"mid/index.m3u8", 2'500'000}}), "/v/mid/index.m3u8"},
    };
    for (const char* variant : {"/v/lo/index.m3u8", "/v/mid/index.m3u8", "/v/hi/index.m3u8"})
        server.serve(variant, media(3));
    int n = 0;
    for (const auto& c : cases) {
        const QByteArray path = "/v/master" + QByteArray::number(n++) + ".m3u8";
        server.serve(path, c.playlist);
        server.clearRequests();
        probes.resetForTesting();
        prewarm(url(path.constData()), 0, HttpHeaders{{"Referer", "r"}});
        const QList<QByteArray> got = requests();
        ASSERT_GE(got.size(), 2) << c.name;
        EXPECT_EQ(got[0], path) << c.name;
        EXPECT_EQ(got[1], c.expected) << c.name;
        // Every segment of the variant (30 s), resolved against it; a pair
        // may arrive in either order.
        const QByteArray folder = c.expected.left(c.expected.lastIndexOf('/') + 1);
        QList<QByteArray> segments = got.mid(2);
        std::sort(segments.begin(), segments.end());
        EXPECT_EQ(segments, (QList<QByteArray>{folder + "seg0.ts", folder + "seg1.ts", folder + "seg2.ts"})) << c.name;
        for (const MediaRequest& r : server.requests()) {
            EXPECT_EQ(r.headers.value("referer"), "r");
            const bool playlist = r.path.endsWith(".m3u8");
            EXPECT_EQ(r.headers.value("accept"), playlist ? QByteArray(kPlaylistAccept) : QByteArray("*/*")) << r.path.constData();
            EXPECT_EQ(r.headers.value("range"), playlist ? QByteArray() : QByteArray("bytes=0-65535")) << r.path.constData();
        }
    }
}

TEST_F(MediaSourcePrewarm, AMediaPlaylistWithoutSegmentsIsTouchedWithoutARange) {
    server.serve("/bare/master.m3u8", master({{"gone.m3u8", 1'000'000}}));  // the variant answers 404
    prewarm(url("/bare/master.m3u8"));
    EXPECT_EQ(requests(), (QList<QByteArray>{"/bare/master.m3u8", "/bare/gone.m3u8", "/bare/gone.m3u8"}));
    EXPECT_FALSE(server.requests().last().headers.contains("range"));
}

TEST_F(MediaSourcePrewarm, ProbesAMinuteFromThePositionTwoAtATime) {
    server.serve("/long/index.m3u8", media(60));
    std::deque<Completer<void>> pending;
    QStringList probed;
    int mostInFlight = 0;
    prewarmer.setProbeHookForTesting([&](QUrl target, HttpHeaders headers) {
        EXPECT_TRUE(headers.contains({"Range", "bytes=0-65535"}));
        probed << target.path();
        pending.emplace_back();
        mostInFlight = std::max(mostInFlight, int(pending.size()));
        return pending.back().task();
    });
    Task<void> run = prewarmer.prewarmSource(std::nullopt, url("/long/index.m3u8"), 300);
    QList<int> pairs;
    while (!run.isReady()) {
        ASSERT_TRUE(spinUntil([&] { return run.isReady() || pending.size() == 2; }));
        if (run.isReady()) break;
        pairs << int(pending.size());
        // The next pair may start inside complete(): answer this one only.
        std::deque<Completer<void>> pair;
        pair.swap(pending);
        for (Completer<void>& probe : pair) probe.complete();
        ASSERT_LE(pairs.size(), 4);
    }
    // The segment ending at 300 s is the first not ending before 299 s.
    EXPECT_EQ(probed, (QStringList{"/long/seg29.ts", "/long/seg30.ts", "/long/seg31.ts", "/long/seg32.ts",
                                   "/long/seg33.ts", "/long/seg34.ts"}));
    EXPECT_EQ(pairs, (QList<int>{2, 2, 2}));
    EXPECT_EQ(mostInFlight, 2);
}

TEST_F(MediaSourcePrewarm, ShortSegmentsCountAtLeastATenthOfASecond) {
    server.serve("/tiny/index.m3u8", media(700, 0.01));
    int probes = 0;
    prewarmer.setProbeHookForTesting([&](QUrl, HttpHeaders) {
        ++probes;
        return Task<void>::ready();
    });
    prewarm(url("/tiny/index.m3u8"));
    EXPECT_EQ(probes, 600);
}

TEST_F(MediaSourcePrewarm, ARelativeAddressGoesToThePrimaryServerAndBadOnesNowhere) {
    LocalMirrors mirrors(server.origin(1));
    server.serve("/media/clip.mp4", QByteArray(10, 'x'), "video/mp4");
    prewarm("  /media/clip.mp4 ");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().host, 1);
    EXPECT_EQ(server.requests().first().path, "/media/clip.mp4");

    server.clearRequests();
    for (const char* bad : {"", "   ", "http://[::1", "http://exa mple.com/a.mp4"}) prewarm(bad);
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
}  // namespace quorvinel::test

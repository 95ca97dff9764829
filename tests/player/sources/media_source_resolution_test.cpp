// The quality menu read out of a master playlist, over a table and over
// loopback HTTP, and the warm-up that never fails.

#include "core/texts/translate.h"
#include "mirror_env.h"
#include "player/sources/media_source_resolution.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace quorvinel::player {
namespace {

using test::runTask;

QStringList labelsAndUrls(const QList<QualityVariant>& variants) {
    QStringList out;
    for (const QualityVariant& v : variants) out << v.label + u' ' + v.url;
    return out;
}

class MediaSourceResolutionTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([] { return QStringLiteral("ru"); }); }
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(MediaSourceResolutionTest, VariantLabelTable) {
    const QUrl master(QStringLiteral("https://video.example.invalid/a/master.m3u8"));
    const QString m = master.toString();
    struct Row {
        const char* name;
        QString body;
        QStringList expected;
    };
    const Row rows[] = {
        {"bandwidth only, a tag line, a relative URI",
         "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=2500000\n#EXT-X-SOMETHING\nv/720.m3u8\n",
         {"Авто " + m, "720p https://video.example.invalid/a/v/720.m3u8"}},
        {"the resolution wins over the bandwidth",
         "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\nhttps://cdn.example.invalid/1080.m3u8\n",
         {"Авто " + m, "1080p https://cdn.example.invalid/1080.m3u8"}},
        {"bandwidth edges",
         "#EXT-X-STREAM-INF:BANDWIDTH=1000000\nlow.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=1000001\nb.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=4000000\nc.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=4000001\nd.m3u8\n",
         {"Авто " + m, "Низкое https://video.example.invalid/a/low.m3u8", "480p https://video.example.invalid/a/b.m3u8",
          "720p https://video.example.invalid/a/c.m3u8", "1080p https://video.example.invalid/a/d.m3u8"}},
        {"neither attribute", "#EXT-X-STREAM-INF:CODECS=\"avc1\"\ns.m3u8\n",
         {"Авто " + m, "Поток https://video.example.invalid/a/s.m3u8"}},
        {"two stream lines before a URI: the second counts",
         "#EXT-X-STREAM-INF:RESOLUTION=640x360\n#EXT-X-STREAM-INF:RESOLUTION=1280x720\nx.m3u8\n",
         {"Авто " + m, "720p https://video.example.invalid/a/x.m3u8"}},
        {"CRLF lines", "#EXTM3U\r\n#EXT-X-STREAM-INF:RESOLUTION=854x480\r\nq/480.m3u8\r\n",
         {"Авто " + m, "480p https://video.example.invalid/a/q/480.m3u8"}},
        {"a media playlist: Авто alone", "#EXTM3U\n#EXTINF:4,\nseg0.ts\n#EXT-X-ENDLIST\n", {"Авто " + m}},
        {"an HTML body: Авто alone", "<html><body>Not found</body></html>", {"Авто " + m}},
        {"case matters: a lower-case tag is no stream line", "#ext-x-stream-inf:RESOLUTION=1x2\nz.m3u8\n",
         {"Авто " + m}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(labelsAndUrls(qualityVariantsFromMaster(row.body, master)), row.expected) << row.name;
    }
}

TEST_F(MediaSourceResolutionTest, TheMasterIsReadOnlyFromA200Answer) {
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    // Every player mirror on the loopback server, so links stay on it.
    const QByteArray base = server.baseUrl().toUtf8();
    test::PlayerMirrorsEnv mirrors(base + ',' + base + ',' + base);
    server.route("/ok/master.m3u8",
                 {200, "#EXTM3U\n#EXT-X-STREAM-INF:RESOLUTION=1280x720\nv720.m3u8\n", "application/vnd.apple.mpegurl"});
    server.route("/gone/master.m3u8", {404, "#EXT-X-STREAM-INF:RESOLUTION=1280x720\nv720.m3u8\n", "text/plain"});
    const QString ok = server.baseUrl() + QStringLiteral("/ok/master.m3u8");
    EXPECT_EQ(labelsAndUrls(runTask(fetchQualityVariants(ok))),
              (QStringList{"Авто " + ok, "720p " + server.baseUrl() + "/ok/v720.m3u8"}));
    EXPECT_TRUE(runTask(fetchQualityVariants(server.baseUrl() + QStringLiteral("/gone/master.m3u8"))).isEmpty());
    EXPECT_TRUE(runTask(fetchQualityVariants(QStringLiteral("file:///etc/passwd"))).isEmpty());
    EXPECT_TRUE(runTask(fetchQualityVariants(QStringLiteral("not a url"))).isEmpty());

    // Warm-ups: GET for a playlist, HEAD otherwise; failures never surface.
    QList<QByteArray> methods;
    QObject::connect(&server, &test::TestHttpServer::requestReceived,
                     [&](const test::TestHttpRequest& request) { methods << request.method; });
    runTask(warmUpMediaUrl(ok));
    runTask(warmUpMediaUrl(server.baseUrl() + QStringLiteral("/seg/1.ts")));
    runTask(warmUpMediaUrl(QStringLiteral("http://127.0.0.1:1/refused.m3u8")));
    runTask(warmUpMediaUrl(QStringLiteral("::::")));
    // A playlist named inside the path: the TV player's rule reads it as one.
    const QString nested = server.baseUrl() + QStringLiteral("/ok/master.m3u8/720");
    runTask(warmUpMediaUrl(nested));
    runTask(warmUpMediaUrl(nested, WarmUpPlaylistRule::PathContains));
    runTask(warmUpMediaUrl(server.baseUrl() + QStringLiteral("/seg/1.ts"), WarmUpPlaylistRule::PathContains));
    EXPECT_EQ(methods, (QList<QByteArray>{"GET", "HEAD", "HEAD", "GET", "HEAD"}));
}

}  // namespace
}  // namespace quorvinel::player

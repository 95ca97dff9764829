// The room's quality variants: the playlist reading as a table of master
// playlists, their fetch from a loopback server, and the member's choice
// across episodes.

#include "core/async/task.h"
#include "core/net/server_mirrors.h"
#include "rooms/watch_room_quality_variants.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using Variant = WatchRoomQualityVariant;

const QUrl kMaster(QStringLiteral("https://cdn.test/anime/e1/master.m3u8"));
const QString kSource = QStringLiteral("https://cdn.test/anime/e1/master.m3u8");

QStringList labelsOf(const QList<Variant>& variants) {
    QStringList labels;
    for (const Variant& v : variants) labels << v.label + QLatin1Char('=') + v.url;
    return labels;
}

TEST(WatchRoomQualityVariantsTest, PlaylistTable) {
    struct Case {
        const char* name;
        const char* playlist;
        QStringList expected;  // after "Авто"
    };
    const Case cases[] = {
        {"heights, highest first, a second 720 dropped",
         "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=854x480\n480/index.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\n1080/index.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=2500000,RESOLUTION=1280x720\n720/index.m3u8\n"
         "#EXT-X-STREAM-INF:BANDWIDTH=2400000,RESOLUTION=1280x720\n720b/index.m3u8\n",
         {"1080p=https://cdn.test/anime/e1/1080/index.m3u8", "720p=https://cdn.test/anime/e1/720/index.m3u8",
          "480p=https://cdn.test/anime/e1/480/index.m3u8"}},
        {"bandwidth without resolution, then neither twice",
         "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=2500000\r\n/a.m3u8\r\n#EXT-X-STREAM-INF:PROGRAM-ID=1\r\nb.m3u8\r\n"
         "#EXT-X-STREAM-INF:CODECS=\"x\"\r\nc.m3u8\r\n",
         {"2500 kbps=https://cdn.test/a.m3u8", "Поток=https://cdn.test/anime/e1/b.m3u8"}},
        {"the tag's own BANDWIDTH, not its AVERAGE-BANDWIDTH",
         "#EXT-X-STREAM-INF:AVERAGE-BANDWIDTH=1800000,BANDWIDTH=2500000\na.m3u8\n"
         "#EXT-X-STREAM-INF:AVERAGE-BANDWIDTH=900000\nb.m3u8\n",
         {"2500 kbps=https://cdn.test/anime/e1/a.m3u8", "Поток=https://cdn.test/anime/e1/b.m3u8"}},
        {"lines ended by a lone carriage return",
         "#EXTM3U\r#EXT-X-STREAM-INF:RESOLUTION=854x480\r480.m3u8\r#EXT-X-STREAM-INF:RESOLUTION=1280x720\r720.m3u8\r",
         {"720p=https://cdn.test/anime/e1/720.m3u8", "480p=https://cdn.test/anime/e1/480.m3u8"}},
        {"a tag followed by an empty line, comments skipped before the address",
         "#EXT-X-STREAM-INF:RESOLUTION=640x360\n\n360.m3u8\n#EXT-X-STREAM-INF:RESOLUTION=320x180\n# note\n180.m3u8\n",
         {"180p=https://cdn.test/anime/e1/180.m3u8"}},
        {"a tag on the last line",
         "#EXT-X-STREAM-INF:RESOLUTION=640x360\n360.m3u8\n#EXT-X-STREAM-INF:RESOLUTION=1x720",
         {"360p=https://cdn.test/anime/e1/360.m3u8"}},
        {"file and data variants left out, absolute ones kept",
         "#EXT-X-STREAM-INF:RESOLUTION=1x1080\nfile:///etc/passwd\n#EXT-X-STREAM-INF:RESOLUTION=1x720\n"
         "data:text/plain,x\n#EXT-X-STREAM-INF:RESOLUTION=1x480\nhttp://other.test/480.m3u8\n",
         {"480p=http://other.test/480.m3u8"}},
        {"the master itself as a variant is a duplicate", "#EXT-X-STREAM-INF:RESOLUTION=1x720\nmaster.m3u8\n", {}},
        {"a media playlist", "#EXTM3U\n#EXTINF:4,\nseg0.ts\n#EXT-X-ENDLIST\n", {}},
    };
    for (const Case& c : cases) {
        const QList<Variant> variants = qualityVariantsFromPlaylist(QString::fromUtf8(c.playlist), kMaster, kSource);
        ASSERT_FALSE(variants.isEmpty()) << c.name;
        EXPECT_EQ(variants[0], Variant::automatic(kSource)) << c.name;
        EXPECT_EQ(labelsOf(variants.mid(1)), c.expected) << c.name;
    }
}

WatchRoom internalRoom(const QString& id, const QString& episodeUrl) {
    WatchRoom room;
    room.id = id;
    room.episodeUrl = episodeUrl;
    room.sourceUrl = QStringLiteral("https://fallback.test/source.mp4");
    return room;
}

// The player mirrors of the test, restored afterwards.
struct ScopedMirrorEnv {
    explicit ScopedMirrorEnv(const QString& base) {
        saved = qgetenv("QUORVINEL_PLAYER_MIRRORS");
        had = qEnvironmentVariableIsSet("QUORVINEL_PLAYER_MIRRORS");
        qputenv("QUORVINEL_PLAYER_MIRRORS", base.toUtf8());
        ServerMirrors::instance().resetForTesting();
    }
    ~ScopedMirrorEnv() {
        if (had)
            qputenv("QUORVINEL_PLAYER_MIRRORS", saved);
        else
            qunsetenv("QUORVINEL_PLAYER_MIRRORS");
        ServerMirrors::instance().resetForTesting();
    }
    QByteArray saved;
    bool had = false;
};

test::TestHttpReply page(int status, QByteArray body, QByteArray type) {
    test::TestHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(type);
    return reply;
}

class QualityServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        server.setHandler([this](const test::TestHttpRequest& request) {
            ++gets[request.path];
            lastUserAgent = request.headers.value("user-agent");
            if (request.path == "/e1/master.m3u8") return playlist("480 720 1080");
            if (request.path == "/e2/master.m3u8") return playlist("480 1080");
            if (request.path == "/moved.m3u8") {
                test::TestHttpReply moved = page(302, {}, "text/plain");
                moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/e1/sub/master.m3u8")));
                return moved;
            }
            if (request.path == "/e1/sub/master.m3u8") return playlist("720");
            if (request.path == "/huge.m3u8") {
                test::TestHttpReply reply = playlist("720");
                reply.body += QByteArray(3 * 1024 * 1024, '#');
                return reply;
            }
            return page(404, "missing", "text/plain");
        });
    }
    static test::TestHttpReply playlist(const QString& heights) {
        QByteArray body = "#EXTM3U\n";
        for (const QString& h : heights.split(u' ')) {
            body +=
                "#EXT-X-STREAM-INF:BANDWIDTH=100000,RESOLUTION=1x" + h.toUtf8() + "\n" + h.toUtf8() + "/index.m3u8\n";
        }
        return page(200, body, "application/vnd.apple.mpegurl");
    }
    QString at(const char* path) const { return server.baseUrl() + QLatin1String(path); }
    // The probe answers with the link itself, as a mirror that serves it.
    static WatchRoomQualityVariants::SourceProbe sameLink() {
        return [](QString link, std::chrono::milliseconds) -> Task<QString> { co_return link; };
    }

    test::TestHttpServer server;
    QHash<QByteArray, int> gets;
    QByteArray lastUserAgent;
    QString currentRoom = QStringLiteral("r1");
};

TEST_F(QualityServer, FetchedPlaylistsAndTheirFailures) {
    WatchRoomQualityVariants q({}, sameLink());
    EXPECT_EQ(runTask(q.parseQualityVariants(at("/e1/master.m3u8"))).size(), 4);
    EXPECT_FALSE(lastUserAgent.contains("QuorvinelApp")) << "no media headers to a host of someone else's";
    {
        // The same server as one of the service's player mirrors gets them.
        ScopedMirrorEnv mirrors(server.baseUrl());
        EXPECT_EQ(runTask(q.parseQualityVariants(at("/e1/master.m3u8"))).size(), 4);
        EXPECT_TRUE(lastUserAgent.contains("QuorvinelApp"));
    }

    const QList<Variant> moved = runTask(q.parseQualityVariants(at("/moved.m3u8")));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[1].url, at("/e1/sub/720/index.m3u8"));

    EXPECT_EQ(runTask(q.parseQualityVariants(at("/huge.m3u8"))).size(), 2);
    EXPECT_EQ(runTask(q.parseQualityVariants(at("/gone.m3u8"))), QList<Variant>{Variant::automatic(at("/gone.m3u8"))});
    EXPECT_EQ(runTask(q.parseQualityVariants(at("/film.mp4"))), QList<Variant>{Variant::automatic(at("/film.mp4"))});
    EXPECT_EQ(gets.value("/film.mp4"), 0) << "no playlist, no fetch";
    server.close();
    EXPECT_THROW(runTask(q.parseQualityVariants(at("/e1/master.m3u8"))), std::exception);
}

TEST_F(QualityServer, AProbeThatHangsFallsBackToTheSourceAfterFiveSeconds) {
    test::FakeClock clock;
    Completer<QString> never;
    WatchRoomQualityVariants q({}, [never](QString, std::chrono::milliseconds) { return never.task(); });
    Task<QList<Variant>> load = q.parseQualityVariants(at("/e1/master.m3u8"));
    clock.advance(4900ms);
    EXPECT_EQ(gets.value("/e1/master.m3u8"), 0);
    clock.advance(100ms);
    EXPECT_EQ(runTask(load).size(), 4);
    never.complete(QString());
}

TEST_F(QualityServer, LoadingOncePerSourceAndTheFallbackEntry) {
    WatchRoomQualityVariants q({}, sameLink());
    int changes = 0;
    QObject::connect(&q, &WatchRoomQualityVariants::changed, [&] { ++changes; });
    const WatchRoom room = internalRoom("r1", at("/e1/master.m3u8"));
    runTask(q.loadQualityVariants(room));
    EXPECT_EQ(q.variants().size(), 4);
    EXPECT_FALSE(q.variantsLoading());
    runTask(q.loadQualityVariants(room));
    EXPECT_EQ(gets.value("/e1/master.m3u8"), 1) << "the same source is not read again";
    EXPECT_EQ(changes, 2);

    WatchRoom voice = room;
    voice.playerType = WatchRoomPlayerType::Voice;
    voice.episodeUrl = at("/e2/master.m3u8");
    runTask(q.loadQualityVariants(voice));
    EXPECT_EQ(gets.value("/e2/master.m3u8"), 0) << "voice rooms have no variants";

    q.setChosenQuality({"r1", "720p", at("/e1/720/index.m3u8"), at("/e1/master.m3u8")});
    server.close();
    runTask(q.loadQualityVariants(internalRoom("r1", at("/e3/master.m3u8"))));
    EXPECT_EQ(q.variants(), QList<Variant>{Variant::automatic(at("/e3/master.m3u8"), "720p")});
}

TEST_F(QualityServer, TheChoiceFollowsTheEpisode) {
    WatchRoomQualityVariants q([this] { return currentRoom; }, sameLink());
    const WatchRoom e1 = internalRoom("r1", at("/e1/master.m3u8"));
    EXPECT_EQ(q.effectiveStream(e1), at("/e1/master.m3u8"));
    EXPECT_EQ(q.currentQualityLabel(e1), "Авто");

    q.setChosenQuality({"r1", "720p", {}, {}});
    runTask(q.ensureQualityChoice(e1));
    EXPECT_EQ(q.chosenQuality().streamUrl, at("/e1/720/index.m3u8"));
    EXPECT_EQ(q.effectiveStream(e1), at("/e1/720/index.m3u8"));
    EXPECT_EQ(q.currentQualityLabel(e1), "720p");
    runTask(q.ensureQualityChoice(e1));
    EXPECT_EQ(gets.value("/e1/master.m3u8"), 1) << "a resolved choice is kept";

    // A new episode without 720p plays its plain source under the label.
    const WatchRoom e2 = internalRoom("r1", at("/e2/master.m3u8"));
    EXPECT_EQ(q.effectiveStream(e2), at("/e2/master.m3u8")) << "the old episode's stream never plays";
    runTask(q.ensureQualityChoice(e2));
    EXPECT_EQ(q.chosenQuality(), (WatchRoomQualityChoice{"r1", "720p", at("/e2/master.m3u8"), at("/e2/master.m3u8")}));

    // Another room's screen, or another room shown meanwhile, keeps the choice.
    EXPECT_EQ(q.currentQualityLabel(internalRoom("r2", at("/e1/master.m3u8"))), "Авто");
    currentRoom = QStringLiteral("r2");
    runTask(q.ensureQualityChoice(e1));
    EXPECT_EQ(q.chosenQuality().source, at("/e2/master.m3u8"));

    const WatchRoom noEpisode = internalRoom("r3", QString());
    EXPECT_EQ(q.effectiveStream(noEpisode), "https://fallback.test/source.mp4");
    EXPECT_EQ(runTask(q.resolveQualityVariant(" ", "720p")), Variant::automatic(QString()));
    EXPECT_EQ(runTask(q.resolveQualityVariant(at("/e1/master.m3u8"), "auto")),
              Variant::automatic(at("/e1/master.m3u8")));
    EXPECT_EQ(runTask(q.resolveQualityVariant(at("/e1/master.m3u8"), "1080P")).url, at("/e1/1080/index.m3u8"));
}

}  // namespace
}  // namespace quorvinel

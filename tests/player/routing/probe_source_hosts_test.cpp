#include "core/net/server_mirrors.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"

#include "support/media_fixture_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::MediaFault;
using test::MediaFixtureServer;
using test::MediaRequest;
using test::runTask;

// The three player mirrors as three loopback hosts serving the media
// fixture, every request checked for the media headers.
class ProbeSourceOnThreeHosts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        server.exportPlayerMirrors();
        server.requireHeaders({{"User-Agent", kMediaUserAgent}, {"Accept", "*/*"}});
    }

    QString probe(const QString& link, std::chrono::milliseconds timeout = 3s) {
        return runTask(probeSource(link, std::nullopt, {}, timeout, &mirrors), 20s);
    }
    QString failure(const QString& link) {
        try {
            probe(link);
        } catch (...) {
            return errorTextForm(std::current_exception());
        }
        ADD_FAILURE() << "no failure";
        return {};
    }
    QList<const MediaRequest*> requestsOn(int host) const {
        QList<const MediaRequest*> list;
        for (const MediaRequest& r : server.requests()) {
            if (r.host == host) list << &r;
        }
        return list;
    }
    // Origin and Referer name the host asked; "Range" only on the GET that
    // follows a refused HEAD; no request was refused for its headers.
    void expectHeadersOn(int host, const std::function<bool(const MediaRequest&)>& ranged) {
        const QByteArray origin = server.origin(host).toUtf8();
        for (const MediaRequest* r : requestsOn(host)) {
            const std::string what = (r->method + ' ' + r->target).toStdString();
            EXPECT_NE(r->status, 403) << what;
            EXPECT_EQ(r->headers.value("origin"), origin) << what;
            EXPECT_EQ(r->headers.value("referer"), origin + '/') << what;
            EXPECT_EQ(r->headers.value("range"), ranged(*r) ? QByteArray("bytes=0-1023") : QByteArray()) << what;
        }
    }

    MediaFixtureServer server;
    ServerMirrors mirrors;
};

TEST_F(ProbeSourceOnThreeHosts, RefusedHostThenHeadRefusalFollowsTheMasterToASegmentByRangedGet) {
    server.setFault(0, MediaFault::refuse());
    server.setFault(1, MediaFault::headStatus(405));
    EXPECT_EQ(probe("https://cdn.example.test/master.m3u8"), server.url("master.m3u8", 1));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 1);
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(0));

    QList<QByteArray> seen;
    for (const MediaRequest* r : requestsOn(1)) seen << r->method + ' ' + r->path;
    ASSERT_EQ(seen.size(), 6) << seen.join(", ").toStdString();
    EXPECT_EQ(seen.mid(0, 4), (QList<QByteArray>{"HEAD /master.m3u8", "GET /master.m3u8", "GET /master.m3u8",
                                                 "GET /720/index.m3u8"}));
    EXPECT_TRUE(seen[4].startsWith("HEAD /720/") && seen[4].endsWith(".ts"));
    EXPECT_EQ(seen[5], "GET " + seen[4].mid(5));
    const QList<const MediaRequest*> onOne = requestsOn(1);
    expectHeadersOn(1, [&](const MediaRequest& r) { return &r == onOne[1] || &r == onOne[5]; });
    EXPECT_EQ(onOne[5]->status, 206);
}

TEST_F(ProbeSourceOnThreeHosts, StallingHostTimesOutAndTheNextServes) {
    server.setFault(0, MediaFault::stall());
    EXPECT_EQ(probe("/clip.mp4", 500ms), server.url("clip.mp4", 1));
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 1);
    for (int host : {0, 1}) expectHeadersOn(host, [](const MediaRequest&) { return false; });
}

TEST_F(ProbeSourceOnThreeHosts, RedirectToAnotherHostIsFollowed) {
    server.setFault(0, MediaFault::redirectTo(2));
    EXPECT_EQ(probe("/master.m3u8"), server.url("master.m3u8", 0));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 0);
    EXPECT_GE(server.requestCount("/720/index.m3u8", 2), 1) << "entries resolved where the playlist came from";
}

TEST_F(ProbeSourceOnThreeHosts, HtmlPlaylistAndMissingFilesFailTheirHosts) {
    server.setFault(0, MediaFault::htmlOk(".m3u8"));
    EXPECT_EQ(probe("/master.m3u8"), server.url("master.m3u8", 1));
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 1);

    mirrors.reset();
    for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) server.setFault(host, MediaFault::notFound());
    EXPECT_EQ(failure("/clip.mp4"), "HTTP 404 (" + server.url("clip.mp4", 2) + ")");
}

}  // namespace
}  // namespace quorvinel::player

// The watch-presence heartbeat: its timing on the fake clock with a
// scripted sender, and its requests through the API client on loopback.

#include "apiclient_test_support.h"
#include "shell/watch/watch_presence.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using test::runTask;

struct PresenceRig {
    struct Sent {
        bool active;
        bool answered = false;
    };
    QList<Sent> sent;
    QList<Completer<Json>> replies;
    bool hold = false;
    bool playing = true;
    bool mounted = true;
    qint64 user = 0;
    std::unique_ptr<WatchPresence> presence;

    PresenceRig() {
        WatchPresence::Host host;
        host.animeId = [] { return qint64(42); };
        host.userId = [this] { return user; };
        host.isMounted = [this] { return mounted; };
        host.playbackActive = [this] { return playing; };
        presence = std::make_unique<WatchPresence>(std::move(host));
        presence->setToken(WatchPresence::makeToken(42, 0, QStringLiteral("2024-03-05T12:00:00.000"), 7));
        presence->setSender([this](Json map) -> Task<Json> {
            sent.append({map["active"].get<int>() == 1});
            if (!hold) co_return Json{{"status", "success"}};
            Completer<Json> reply;
            replies.append(reply);
            const Json answer = co_await reply.task();
            co_return answer;
        });
    }
    QList<bool> actives() const {
        QList<bool> list;
        for (const Sent& s : sent) list << s.active;
        return list;
    }
};

TEST(WatchPresenceTest, HeartbeatThenOneInactiveReportAfterPlaybackStops) {
    test::FakeClock clock;
    PresenceRig rig;
    rig.presence->update();
    EXPECT_EQ(rig.actives(), (QList<bool>{true}));
    clock.advance(18s);
    EXPECT_EQ(rig.actives(), (QList<bool>{true, true}));
    // A pause does not stop presence at once; the next heartbeat does.
    rig.playing = false;
    clock.advance(17s);
    EXPECT_EQ(rig.actives().size(), 2);
    clock.advance(1s);
    EXPECT_EQ(rig.actives(), (QList<bool>{true, true, false}));
    EXPECT_FALSE(rig.presence->isHeartbeatRunning());
    clock.advance(60s);
    rig.presence->stop();
    EXPECT_EQ(rig.actives().size(), 3) << "one inactive report only";
    EXPECT_TRUE(rig.presence->token().startsWith(QStringLiteral("quorvinel-desktop:42:0:")));
}

TEST(WatchPresenceTest, AnInactiveReportWaitsForTheActiveOneInFlight) {
    test::FakeClock clock;
    PresenceRig rig;
    rig.hold = true;
    rig.presence->start(true);
    ASSERT_EQ(rig.replies.size(), 1);
    // The heartbeat's active report is skipped while the first is unanswered.
    clock.advance(18s);
    EXPECT_EQ(rig.actives(), (QList<bool>{true}));
    rig.presence->stop();
    EXPECT_EQ(rig.actives(), (QList<bool>{true})) << "the inactive report must not overtake it";
    rig.replies[0].complete(Json{{"status", "success"}});
    ASSERT_TRUE(test::spinUntil([&] { return rig.actives().size() == 2; }));
    EXPECT_EQ(rig.actives(), (QList<bool>{true, false}));
    rig.replies[1].completeError(std::make_exception_ptr(StateException(QStringLiteral("500"))));
    runTask(rig.presence->lastReport());
    EXPECT_FALSE(rig.presence->isReportInFlight());
}

TEST(WatchPresenceTest, NothingIsSentForABadTitleOrABlankToken) {
    EXPECT_EQ(WatchPresence::reportMap(0, QStringLiteral("t"), true, 1), std::nullopt);
    EXPECT_EQ(WatchPresence::reportMap(-3, QStringLiteral("t"), true, 1), std::nullopt);
    EXPECT_EQ(WatchPresence::reportMap(5, QStringLiteral("   "), true, 1), std::nullopt);
    EXPECT_EQ(WatchPresence::reportMap(5, QStringLiteral(" t "), false, 0)->dump(),
              R"({"method":"touchAnimeWatchPresence","post_id":5,"token":"t","active":0})");
    EXPECT_EQ(WatchPresence::reportMap(5, QStringLiteral("t"), true, 9)->dump(),
              R"({"method":"touchAnimeWatchPresence","post_id":5,"token":"t","active":1,"user_id":9})");
}

class WatchPresenceRestTest : public test::ApiClientTestBase {};

TEST_F(WatchPresenceRestTest, ReportsReachTheRestEndpointAsMapped) {
    mirrors.script(0,
                   {test::jsonReply(R"({"status":"success"})"), test::jsonReply(R"({"status":"success"})"),
                    test::page(500, "<html>oops</html>", "text/html"), test::jsonReply(R"({"status":"success"})")},
                   test::kRestPath);
    bool playing = true;
    qint64 user = 0;
    WatchPresence::Host host;
    host.animeId = [] { return qint64(9101); };
    host.userId = [&] { return user; };
    host.playbackActive = [&] { return playing; };
    WatchPresence presence(host);
    presence.setToken(QStringLiteral(" quorvinel-desktop:9101:0:now:1 "));
    presence.start(false);
    runTask(presence.lastReport());
    presence.stop();
    runTask(presence.lastReport());
    ASSERT_EQ(mirrors.count(0, test::kRestPath), 2);
    const auto bodies = [&] {
        QList<Json> list;
        for (const auto& request : mirrors.servers[0]->requests()) {
            if (request.path == test::kRestPath) list << bodyOf(request);
        }
        return list;
    }();
    for (const Json& body : bodies) {
        EXPECT_EQ(body["method"], "touchAnimeWatchPresence");
        EXPECT_EQ(body["post_id"], 9101);
        EXPECT_EQ(body["token"], "quorvinel-desktop:9101:0:now:1");
        EXPECT_FALSE(body.contains("user_id")) << "a guest sends no user id";
    }
    EXPECT_EQ(bodies[0]["active"], 1);
    EXPECT_EQ(bodies[1]["active"], 0);
    // A signed-in user's reports carry the id; a failed report (an HTML 500
    // the client may also try elsewhere) is ignored and the next one goes.
    for (int i = 1; i < 4; ++i) mirrors.script(i, {test::jsonReply(R"({"status":"success"})")}, test::kRestPath);
    user = 1;
    presence.start(false);
    runTask(presence.lastReport());
    presence.stop();
    runTask(presence.lastReport());
    QList<Json> signedIn;
    for (const auto& server : mirrors.servers) {
        for (const auto& request : server->requests()) {
            if (request.path != test::kRestPath) continue;
            const Json body = bodyOf(request);
            if (body.contains("user_id")) signedIn << body;
        }
    }
    ASSERT_FALSE(signedIn.isEmpty());
    for (const Json& body : signedIn) EXPECT_EQ(body["user_id"], 1);
    EXPECT_TRUE(std::any_of(signedIn.begin(), signedIn.end(), [](const Json& b) { return b["active"] == 0; }))
        << "the inactive report still went out";
}

}  // namespace
}  // namespace quorvinel::watch

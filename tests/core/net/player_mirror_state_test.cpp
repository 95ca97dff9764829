#include "core/net/server_mirrors.h"
#include "net_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;
using test::ScopedEnv;

class PlayerMirrorsTest : public ::testing::Test {
protected:
    ScopedEnv env{"QUORVINEL_PLAYER_MIRRORS", "https://p0.test,http://p1.test:8080,https://p2.test"};
    FakeClock clock;
    ServerMirrors mirrors;
};

// One row: what happens, then the order expected right after it.
struct OrderStep {
    const char* what;
    std::function<void(ServerMirrors&, FakeClock&)> act;
    QList<int> expected;
    QList<int> excluded = {};
    std::optional<int> requested = std::nullopt;
};

void runSteps(ServerMirrors& mirrors, FakeClock& clock, const std::vector<OrderStep>& steps) {
    for (const OrderStep& step : steps) {
        if (step.act) step.act(mirrors, clock);
        EXPECT_EQ(mirrors.probeOrder(step.excluded, step.requested), step.expected) << step.what;
    }
}

TEST_F(PlayerMirrorsTest, OrderFollowsPreferenceRetryWindowAndCoolDowns) {
    runSteps(mirrors, clock, {
        {"fresh", nullptr, {0, 1, 2}},
        {"healthy 2", [](auto& m, auto&) { m.markHealthy(2); }, {2, 0, 1}},
        {"29.9 s later", [](auto&, auto& c) { c.advance(29900ms); }, {2, 0, 1}},
        {"30 s after: primary first again", [](auto&, auto& c) { c.advance(100ms); }, {0, 2, 1}},
        {"the retry window is set only once", [](auto& m, auto&) { m.markHealthy(2); }, {0, 2, 1}},
        {"healthy 0 clears it", [](auto& m, auto&) { m.markHealthy(0); }, {0, 1, 2}},
        {"primary failed", [](auto& m, auto&) { m.markFailed(0); }, {1, 2, 0}},
        {"29 s later", [](auto&, auto& c) { c.advance(29s); }, {1, 2, 0}},
        {"cool-down over", [](auto&, auto& c) { c.advance(1s); }, {0, 1, 2}},
        {"requested 4 starts at 1", nullptr, {1, 2, 0}, {}, 4},
        {"requested -1 starts at 2", nullptr, {2, 0, 1}, {}, -1},
        {"requested keeps first place", [](auto& m, auto&) { m.markHealthy(2); }, {1, 2, 0}, {}, 1},
        {"excluded mirrors never come", nullptr, {2, 1}, {0}},
        {"0 and 1 cooling, 2 excluded", [](auto& m, auto&) { m.markFailed(0); m.markFailed(1); }, {0, 1}, {2}},
        {"all cooling: the order as built", [](auto& m, auto&) { m.markFailed(2); }, {2, 0, 1}},
        {"all excluded", nullptr, {}, {0, 1, 2}},
    });
}

TEST_F(PlayerMirrorsTest, PreferredFallbackWithPrimaryCoolingKeepsFirstPlace) {
    mirrors.markHealthy(1);
    clock.advance(30s);  // the retry window is over
    EXPECT_EQ(mirrors.probeOrder(), (QList<int>{0, 1, 2}));
    mirrors.markFailed(0);
    EXPECT_EQ(mirrors.probeOrder(), (QList<int>{1, 2, 0}));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 1) << "a failure never moves the preference";
}

TEST_F(PlayerMirrorsTest, CoolDownsGrowThirtySixtyThenStayAtTwoMinutes) {
    for (const auto expected : {30s, 60s, 120s, 120s, 120s}) {
        mirrors.markFailed(1);
        clock.advance(expected - 1s);
        EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(1)) << expected.count();
        clock.advance(1s);
        EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(1)) << expected.count();
    }
    EXPECT_EQ(mirrors.playerMirrorFailureCount(1), 5) << "an expired cool-down keeps the count";
    EXPECT_EQ(ServerMirrors::playerMirrorCooldownFor(100000), 120s);
    mirrors.markHealthy(1);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(1), 0);
    mirrors.markFailed(1);
    clock.advance(30s);
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(1)) << "a success starts the count again";
}

TEST_F(PlayerMirrorsTest, IndexesAreLimitedAndTheRegistryResetClearsEverything) {
    mirrors.markFailed(9);
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(2));
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(5));
    mirrors.markHealthy(-4);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 0);
    EXPECT_EQ(ServerMirrors::playerMirrorBase(-1), "https://p0.test");
    EXPECT_EQ(ServerMirrors::playerMirrorBase(3), "https://p2.test");

    mirrors.markHealthy(2);
    mirrors.markFailed(0);
    mirrors.markFailed(1);
    mirrors.reset();
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 0);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(1), 0);
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(0));
    EXPECT_EQ(mirrors.probeOrder(), (QList<int>{0, 1, 2}));
}

TEST_F(PlayerMirrorsTest, MirrorIndexOfComparesHostAndEffectivePort) {
    env.set("QUORVINEL_PLAYER_MIRRORS", "https://m.test:8443,https://m.test:9443,http://other.test");
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"https://m.test:8443/a.m3u8", 0},
        {"https://M.TEST:9443/b/c.ts?x=1", 1},
        {"https://m.test/a", std::nullopt},  // port 443 is neither
        {"http://other.test:80/x", 2},
        {"http://other.test/x", 2},
        {"https://other.test/x", std::nullopt},  // 443 is not 80
        {"/relative/path", std::nullopt},
        {"not a url at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(ServerMirrors::mirrorIndexOf(url), expected) << url;

    // Two mirrors on one host: a failure of one cools that one only.
    mirrors.noteFailureFor("https://m.test:9443/seg.ts");
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(1));
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(0));
    mirrors.noteFailureFor("https://elsewhere.test/seg.ts");
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(0));
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(2));
    mirrors.noteSuccessFor("https://m.test:9443/other.ts");
    EXPECT_FALSE(mirrors.isPlayerMirrorCoolingDown(1));
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 1);
}

TEST_F(PlayerMirrorsTest, RewriteForMirrorMovesLinksOntoTheMirror) {
    struct Case {
        const char* link;
        std::optional<int> mirror;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"   ", 1, ""},
        {"  https://old.test/hls/a.m3u8?x=1&y=%2F#t  ", 0, "https://p0.test/hls/a.m3u8?x=1&y=%2F#t"},
        {"//old.test/v/b.mp4?token=abc", 2, "https://p2.test/v/b.mp4?token=abc"},
        {"//old.test/v/b.mp4?token=abc", 1, "http://p1.test:8080/v/b.mp4?token=abc"},
        {"/only/a/path.mp4", 1, "http://p1.test:8080/only/a/path.mp4"},
        {"relative/seg.ts", 0, "https://p0.test/relative/seg.ts"},
        {"HTTP://Old.Test/a.mp4", 2, "https://p2.test/a.mp4"},
        {"https://old.test:9000/a.mp4", 0, "https://p0.test:9000/a.mp4"},  // the mirror names no port
        {"https://old.test:9000/a.mp4", 1, "http://p1.test:8080/a.mp4"},
        {"file:///etc/passwd", 0, "file:///etc/passwd"},
        {"qrc:/media/intro.mp4", 0, "qrc:/media/intro.mp4"},
        {"https://old.test/a", 7, "https://p2.test/a"},
        {"https://old.test/a", -2, "https://p0.test/a"},
        {"http://[::1/broken", 0, "http://[::1/broken"},  // no URI: returned as it stands
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mirrors.rewriteForMirror(c.link, c.mirror), QString::fromUtf8(c.expected)) << c.link;
    }
    // No index: the preferred mirror.
    EXPECT_EQ(mirrors.rewriteForMirror("https://old.test/a"), "https://p0.test/a");
    mirrors.markHealthy(2);
    EXPECT_EQ(mirrors.rewriteForMirror("https://old.test/a"), "https://p2.test/a");
}

}  // namespace
}  // namespace quorvinel

// The order of a walk over the other player mirrors, and the walk itself.
#include "player/opening/mirror_walk.h"

#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "player/sources/mirror_env.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel::test {
namespace {

using player::MirrorWalkPlan;
using player::PlaybackMirrorState;
using player::planMirrorWalk;
using player::walkMirrors;

TEST(MirrorWalkTest, TheOrderStartsAfterTheCurrentMirrorAndLeavesTheTriedOnesOut) {
    struct Case {
        const char* name;
        std::optional<const char*> source;
        const char* link;
        QSet<int> tried;
        QList<int> cooling;
        std::optional<int> current;
        QList<int> excluded;
        QList<int> candidates;
    };
    const Case cases[] = {
        {"source on 0", "https://p0.test/hls/a.m3u8", "//h/a.m3u8", {0}, {}, 0, {0}, {1, 2}},
        {"source on 1, 0 tried before", "https://p1.test:8443/hls/a.m3u8", "", {0, 1}, {}, 1, {0, 1}, {2}},
        {"source on 2 wraps round to 0", "https://p2.test/a.m3u8", "", {2}, {}, 2, {2}, {0, 1}},
        {"no source: the link's mirror", std::nullopt, "https://p1.test:8443/a.m3u8", {}, {}, 1, {1}, {2, 0}},
        {"the current mirror counts as tried", "https://p0.test/a.m3u8", "", {}, {}, 0, {0}, {1, 2}},
        {"no mirror at all: the preferred order", std::nullopt, "https://other.test/a.m3u8", {}, {}, std::nullopt,
         {}, {0, 1, 2}},
        {"a cooling mirror goes last", "https://p0.test/a.m3u8", "", {0}, {1}, 0, {0}, {2, 1}},
        {"everything tried", "https://p1.test:8443/a.m3u8", "", {0, 2}, {}, 1, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        PlayerMirrorsEnv env;
        ServerMirrors& mirrors = ServerMirrors::instance();
        for (int m : c.cooling) mirrors.markFailed(m);
        PlaybackMirrorState state;
        if (c.source) state.currentSourceUrl = QString::fromUtf8(*c.source);
        state.triedMirrors = c.tried;
        const MirrorWalkPlan plan = planMirrorWalk(state, QString::fromUtf8(c.link));
        EXPECT_EQ(plan.current, c.current) << c.name;
        EXPECT_EQ(plan.tried, c.excluded) << c.name;
        EXPECT_EQ(plan.candidates, c.candidates) << c.name;
    }
}

TEST(MirrorWalkTest, EachLoadExcludesTheMirrorsBeforeItAndTheOrderStaysAsPlanned) {
    PlayerMirrorsEnv env;
    PlaybackMirrorState state;
    state.noteSource(QStringLiteral("https://p0.test/hls/a.m3u8"));
    const MirrorWalkPlan plan = planMirrorWalk(state, {});
    ASSERT_EQ(plan.candidates, (QList<int>{1, 2}));

    struct Call {
        int candidate;
        QList<int> excluded;
    };
    QList<Call> calls;
    // The load from 1 probed its way onto 2, noted it and failed there; the
    // planned order still tries 2.
    const auto load = [&calls, &state](int candidate, QList<int> excluded) -> Task<bool> {
        calls.append({candidate, excluded});
        if (candidate == 1) {
            state.noteSource(QStringLiteral("https://p2.test/hls/a.m3u8"));
            ServerMirrors::instance().markFailed(2);
        }
        co_return candidate == 2;
    };
    EXPECT_TRUE(runTask(walkMirrors(plan, load)));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].candidate, 1);
    EXPECT_EQ(calls[0].excluded, (QList<int>{0}));
    EXPECT_EQ(calls[1].candidate, 2);
    EXPECT_EQ(calls[1].excluded, (QList<int>{0, 1}));

    calls.clear();
    EXPECT_FALSE(runTask(walkMirrors(plan, [&calls](int candidate, QList<int> excluded) -> Task<bool> {
        calls.append({candidate, excluded});
        co_return false;
    })));
    EXPECT_EQ(calls.size(), 2) << "every candidate once";

    EXPECT_EQ(failureMessage(walkMirrors(plan, [](int, QList<int>) -> Task<bool> {
                  throw MessageException("load broke");
                  co_return false;
              })),
              "load broke");
}

}  // namespace
}  // namespace quorvinel::test

#include "player/sources/playback_mirror_state.h"

#include "mirror_env.h"

#include "core/net/server_mirrors.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using quorvinel::ServerMirrors;
using quorvinel::player::noteOpenFailed;
using quorvinel::player::noteOpenSucceeded;
using quorvinel::player::PlaybackMirrorState;
using quorvinel::test::FakeClock;
using quorvinel::test::PlayerMirrorsEnv;

TEST(PlaybackMirrorStateTest, NotedSourcesAndQualityUrlsCountTheirMirrorsAsTried) {
    PlayerMirrorsEnv env;
    PlaybackMirrorState state;
    state.noteSource(QStringLiteral("https://p1.test:8443/e1/master.m3u8"));
    state.noteSource(QStringLiteral("https://p2.test/e1/720.m3u8"));
    state.noteSource(QStringLiteral("https://cdn.example/e1/480.m3u8"));
    EXPECT_EQ(state.currentSourceUrl, QStringLiteral("https://cdn.example/e1/480.m3u8"));
    EXPECT_EQ(state.triedMirrors, (QSet<int>{1, 2}));
    // Same host, other port: not that mirror.
    state.noteSource(QStringLiteral("https://p1.test/e1.m3u8"));
    EXPECT_EQ(state.triedMirrors, (QSet<int>{1, 2}));

    state.mirrorFallbackActive = true;
    state.reset();
    EXPECT_EQ(state.currentSourceUrl, std::nullopt);
    EXPECT_TRUE(state.triedMirrors.isEmpty());
    EXPECT_FALSE(state.mirrorFallbackActive);
}

TEST(PlaybackMirrorStateTest, OpenOutcomesReachTheMirrorOfThePlayedUrl) {
    PlayerMirrorsEnv env;
    FakeClock clock;
    ServerMirrors mirrors;
    noteOpenFailed(QStringLiteral("https://p2.test/e1.m3u8"), &mirrors);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(2), 1);
    EXPECT_TRUE(mirrors.isPlayerMirrorCoolingDown(2));
    noteOpenFailed(QStringLiteral("https://cdn.example/e1.m3u8"), &mirrors);
    noteOpenFailed(QStringLiteral("not a link"), &mirrors);
    for (int i : {0, 1}) EXPECT_EQ(mirrors.playerMirrorFailureCount(i), 0);

    noteOpenSucceeded(QStringLiteral("https://p2.test/e1.m3u8"), &mirrors);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(2), 0);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 2);
    noteOpenSucceeded(QStringLiteral("https://cdn.example/e1.m3u8"), &mirrors);
    EXPECT_EQ(mirrors.preferredPlayerMirror(), 2);
}

TEST(PlaybackMirrorStateTest, AnUnreadableMirrorTableIsNoMirror) {
    PlayerMirrorsEnv env(QByteArray("\xff\xfe\xfd"));
    ServerMirrors mirrors;
    PlaybackMirrorState state;
    state.noteSource(QStringLiteral("https://p0.test/e1.m3u8"));
    EXPECT_TRUE(state.triedMirrors.isEmpty());
    noteOpenFailed(QStringLiteral("https://p0.test/e1.m3u8"), &mirrors);
    EXPECT_EQ(mirrors.playerMirrorFailureCount(0), 0);
}

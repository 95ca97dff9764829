// The longest stall of the client's interface thread on each main road, as
// a person takes it: the boot to the sign-in sheet (the first start, with
// empty caches, and the next one), the sign-in and its
// notices, the home grid paged down, a title page opened, its episode list,
// the start of playback (the ad break before an episode and the episode
// playing), the messages hub and a group chat. The client runs its stall meter
// (QUORVINEL_UI_STALL_METER=1, the screen probe's watcher thread); the probe's
// own looks are left out of the figures. Prints one line a road and fails
// when a road stalls over 16 ms. Run by hand: build/bench/idle/bench_roads
// (its own X server, window manager and stand-in service).
#include "player_journey.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace quorvinel::journey {
namespace {

constexpr qint64 kBudgetUs = 16000;

class RoadsBench : public PlayerJourney {
protected:
    void pause(std::chrono::milliseconds span) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < span.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The road's figure: the longest stall since the last one, after the
    // screen had a second to finish what the road started.
    void road(const QString& name) {
        pause(1s);
        const qint64 stall = takeLongestStallUs();
        std::printf("%-34s longest interface-thread stall %6.1f ms %s\n", name.toUtf8().constData(), stall / 1000.0,
                    stall <= kBudgetUs ? "ok" : "OVER 16 ms");
        std::fflush(stdout);
        worst_ = std::max(worst_, stall);
    }

    qint64 worst_ = 0;
};

TEST_F(RoadsBench, NoMainRoadStallsTheInterfaceThreadOver16Ms) {
    clientEnvironment_.insert(QStringLiteral("QUORVINEL_UI_STALL_METER"), QStringLiteral("1"));
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(waitText(QStringLiteral("sign-in sheet"), QStringLiteral("Позже"), 30s));
    road(QStringLiteral("boot to the sign-in sheet, first start"));
    // A first start compiles the renderer's shaders; every start after it
    // finds them in the client's cache, as a person's does.
    ASSERT_TRUE(quitClient());
    takeLongestStallUs();  // the first client's way out
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(waitText(QStringLiteral("sign-in sheet again"), QStringLiteral("Позже"), 30s));
    road(QStringLiteral("boot to the sign-in sheet, next start"));

    ASSERT_TRUE(signInAndSettle());
    ASSERT_TRUE(waitNamed(QStringLiteral("home after sign-in"), QStringLiteral("dailyWheelTeaserIcon"), 60s));
    road(QStringLiteral("sign-in and its notices"));

    const auto grid = waitText(QStringLiteral("home grid"), QStringLiteral("Холодное лето"), 30s);
    ASSERT_TRUE(grid);
    for (int notch = 0; notch < 6; ++notch) {
        ASSERT_TRUE(scroll(grid->centre(), 5));
        pause(400ms);
    }
    road(QStringLiteral("home grid paged down"));
    for (int notch = 0; notch < 6; ++notch) ASSERT_TRUE(scroll(grid->centre(), -5));
    pause(1s);
    takeLongestStallUs();

    const auto card = waitText(QStringLiteral("home grid again"), QStringLiteral("Холодное лето"), 30s);
    ASSERT_TRUE(card && click(*card));
    ASSERT_TRUE(waitText(QStringLiteral("title page"), QStringLiteral("Инфо"), 30s));
    road(QStringLiteral("title page opened"));

    const auto episodes = waitStill(QStringLiteral("episodes tab"), QStringLiteral("anime-details-tab-episodes"));
    ASSERT_TRUE(episodes && click(*episodes));
    const auto episode = waitStill(QStringLiteral("episode list"), QStringLiteral("episode-title-0"));
    ASSERT_TRUE(episode);
    road(QStringLiteral("title page's episode list"));

    ASSERT_TRUE(click(*episode));
    ASSERT_TRUE(closeAdBreak(QStringLiteral("playback")));
    ASSERT_TRUE(waitPlayer(QStringLiteral("episode plays"), [](const PlayerLook& p) { return p.playing; }, 30s));
    road(QStringLiteral("start of playback"));

    const auto home = waitNamed(QStringLiteral("home button"), QStringLiteral("desktopTopBarHome"));
    ASSERT_TRUE(home && click(*home));
    pause(1s);
    takeLongestStallUs();
    const auto messages = waitStill(QStringLiteral("messages entry"), QStringLiteral("wideNavEntry4"));
    ASSERT_TRUE(messages && click(*messages));
    ASSERT_TRUE(waitNamed(QStringLiteral("hub"), QStringLiteral("messagesHubChipChats"), 30s));
    road(QStringLiteral("messages hub"));

    const auto chats = waitStill(QStringLiteral("chats chip"), QStringLiteral("messagesHubChipChats"));
    ASSERT_TRUE(chats && click(*chats));
    const auto chat = waitText(QStringLiteral("group chats listed"), QStringLiteral("Клуб любителей меха"), 30s);
    ASSERT_TRUE(chat && click(*chat));
    ASSERT_TRUE(waitNamed(QStringLiteral("group chat"), QStringLiteral("groupChatComposerField"), 30s));
    road(QStringLiteral("group chat opened"));

    std::printf("longest stall over the roads: %.1f ms %s\n", worst_ / 1000.0, worst_ <= kBudgetUs ? "ok" : "OVER 16 ms");
    EXPECT_LE(worst_, kBudgetUs);
}

}  // namespace
}  // namespace quorvinel::journey

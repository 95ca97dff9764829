// The room screen's state: its layout, roles, server clock, the room state
// hub and the leader's pushes, on a fake clock with scripted server calls.

#include "core/boot/app_lifecycle.h"
#include "core/errors.h"
#include "core/session/in_memory_secure_store.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_layout.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/fresh_services.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

WatchRoom screenRoomOf(const char* json) { return WatchRoom::fromJson(Json::parse(json)); }

WatchRoomMessage messageOf(qint64 id, bool system = false) {
    WatchRoomMessage message;
    message.id = id;
    message.userId = 2;
    message.text = QStringLiteral("m%1").arg(id);
    message.isSystem = system;
    return message;
}

TEST(WatchRoomLayoutTest, WideOrTallAndThePlayerHeight) {
    const QSizeF display(4000, 4000);
    struct Case {
        double w, h;
        bool chat, keyboard;
        bool wide;
        double playerHeight;
    };
    const Case cases[] = {
        {1080, 1000, true, false, true, 1000},  // exactly 1.08 × h is wide
        {1079, 1000, true, false, false, 480},
        {700, 1000, true, true, false, 210},
        {400, 400, true, true, false, 150},
        {400, 400, true, false, false, 260},
        {700, 1000, true, false, false, 480},
        {700, 1000, false, true, false, 1000},  // the player alone fills a tall room
        {300, 200, true, false, true, 200},
        {200, 250, true, false, false, 250},    // never taller than the room
    };
    for (const Case& c : cases) {
        const WatchRoomLayout layout = watchRoomLayout(c.w, c.h, {c.w, c.h}, display, c.chat, c.keyboard);
        EXPECT_EQ(layout.wide, c.wide) << c.w << "×" << c.h;
        EXPECT_DOUBLE_EQ(layout.player.height(), c.playerHeight) << c.w << "×" << c.h << " keyboard " << c.keyboard;
        if (c.chat && !c.wide) EXPECT_DOUBLE_EQ(layout.chat.bottom(), c.h);
    }
    const WatchRoomLayout wide = watchRoomLayout(1280, 720, {1280, 720}, display, true, false);
    EXPECT_DOUBLE_EQ(wide.chat.width(), 358.4);
    EXPECT_DOUBLE_EQ(wide.player.width() + wide.chat.width(), 1280);
    EXPECT_DOUBLE_EQ(watchRoomSidePanelWidth(800), 320);
    EXPECT_DOUBLE_EQ(watchRoomSidePanelWidth(600), 260);

    // Sizes are capped at the display, unbounded ones take the screen's, and never below 1.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(watchRoomLayout(5000, 900, {0, 0}, {1920, 1080}, true, false).size, QSizeF(1920, 900));
    EXPECT_EQ(watchRoomLayout(inf, std::nan(""), {800, 600}, {1920, 1080}, true, false).size, QSizeF(800, 600));
    EXPECT_EQ(watchRoomLayout(0, -5, {0, 0}, {1920, 1080}, false, false).size, QSizeF(1, 1));
}

class WatchRoomScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        clock.setNow(std::chrono::system_clock::from_time_t(1'760'000'000));
        state = std::make_unique<WatchRoomScreenState>();
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.bringPlayerToRoom = [this](const WatchRoom& room) { broughtTo << room.version; };
        hooks.loadTitleRecord = [](const WatchRoom&) {};
        hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
        hooks.controlWatchRoom = [this](QString action, QString, qint64, WatchRoomControlValues values) {
            pushes << Push{action, values, clock.steadyNow().time_since_epoch()};
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
        };
    }
    void TearDown() override {
        state.reset();
        AppLifecycle::instance().resetForTesting();
        resetServicesForTesting();
    }
    void signIn(qint64 id) {
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    WatchRoomStateReply reply(WatchRoom room, QList<WatchRoomMessage> messages = {}) {
        return {std::move(room), std::move(messages), std::nullopt};
    }
    QDateTime localNow() const { return QDateTime::fromMSecsSinceEpoch(clock::nowMs()); }
    // A voice room the signed-in user 1 has just created, its automatic
    // starts counted in `toggles`.
    void openCreatedVoiceRoom() {
        signIn(1);
        state->hooks().togglePlayback = [this] { ++toggles; };
        state->setAutoStart(true);
        state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"player_type":"voice"})")), true);
    }

    struct Push {
        QString action;
        WatchRoomControlValues values;
        std::chrono::nanoseconds at;
    };

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<WatchRoomScreenState> state;
    QList<qint64> broughtTo;
    QList<Push> pushes;
    int toggles = 0;
};

TEST_F(WatchRoomScreenStateTest, ServerClockAndLivePosition) {
    state->updateServerClockOffset(std::nullopt);
    EXPECT_FALSE(state->serverClockOffset());
    state->updateServerClockOffset(localNow().addMSecs(1000));
    EXPECT_EQ(state->serverClockOffset(), 1000ms);
    state->updateServerClockOffset(localNow().addMSecs(2000));
    EXPECT_EQ(state->serverClockOffset(), 1280ms);
    state->updateServerClockOffset(std::nullopt);
    EXPECT_EQ(state->serverClockOffset(), 1280ms) << "a reply without server time changes nothing";
    EXPECT_EQ(state->serverNow(), localNow().addMSecs(1280));

    struct Case {
        double speed, duration;
        bool playing;
        double expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {1.0, 0, true, 145}, {2.0, 0, true, 190}, {2.0, 150, true, 150}, {1.0, 0, false, 100}, {nan, 0, true, 100},
    };
    for (const Case& c : cases) {
        WatchRoom room;
        room.position = 100;
        room.speed = c.speed;
        room.duration = c.duration;
        room.isPlaying = c.playing;
        room.updatedAt = state->serverNow().addSecs(-60);
        EXPECT_DOUBLE_EQ(state->liveRoomPosition(room), c.expected) << c.speed << " " << c.duration;
    }
}

TEST_F(WatchRoomScreenStateTest, VisibleChangesOfARoom) {
    const WatchRoom base = screenRoomOf(R"({"room_id":"5","duration":1420,"speed":1.0,"position":10,"version":3,
                                    "last_action":"play","members":[{"user_id":1,"name":"a"}]})");
    struct Case {
        const char* name;
        std::function<void(WatchRoom&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"position, version and updatedAt",
         [](WatchRoom& r) {
             r.position = 99;
             r.version = 9;
             r.updatedAt = QDateTime::currentDateTime();
         },
         false},
        {"duration 0.5 s", [](WatchRoom& r) { r.duration += 0.5; }, false},
        {"duration 1 s", [](WatchRoom& r) { r.duration += 1; }, true},
        {"speed 1.01", [](WatchRoom& r) { r.speed = 1.01; }, false},
        {"speed 1.02", [](WatchRoom& r) { r.speed = 1.02; }, true},
        {"the same significant action", [](WatchRoom& r) { r.lastAction = "play"; }, false},
        {"another significant action", [](WatchRoom& r) { r.lastAction = "seek"; }, true},
        {"an insignificant action", [](WatchRoom& r) { r.lastAction = "state"; }, false},
        {"closed", [](WatchRoom& r) { r.closedAt = QDateTime::currentDateTime(); }, true},
        {"a member renamed", [](WatchRoom& r) { r.members[0].name = "b"; }, true},
        {"a member muted", [](WatchRoom& r) { r.members[0].chatMuted = true; }, true},
        {"the voice-over", [](WatchRoom& r) { r.voiceTranslationId = "610"; }, true},
    };
    for (const Case& c : cases) {
        WatchRoom room = base;
        c.edit(room);
        EXPECT_EQ(WatchRoomScreenState::roomChangedVisibly(base, room), c.changed) << c.name;
    }
    EXPECT_TRUE(WatchRoomScreenState::roomChangedVisibly(std::nullopt, base));
}

TEST_F(WatchRoomScreenStateTest, MessagesMergeByIdKeepingTheNewest160) {
    QList<WatchRoomMessage> current;
    for (qint64 id = 1; id <= 100; ++id) current << messageOf(id);
    QList<WatchRoomMessage> incoming;
    for (qint64 id = 170; id >= 91; --id) incoming << messageOf(id);  // out of order, 10 known
    incoming[0].text = QStringLiteral("edited");
    WatchRoomMessage replaced = messageOf(95);
    replaced.text = QStringLiteral("replaced");
    incoming << replaced;

    const QList<WatchRoomMessage> merged = WatchRoomScreenState::mergeMessages(current, incoming);
    ASSERT_EQ(merged.size(), 160);
    EXPECT_EQ(merged.first().id, 11);
    EXPECT_EQ(merged.last().id, 170);
    EXPECT_EQ(merged.last().text, "edited");
    for (qsizetype i = 1; i < merged.size(); ++i) ASSERT_LT(merged[i - 1].id, merged[i].id);
    EXPECT_EQ(merged[95 - 11].text, "replaced");
    EXPECT_EQ(WatchRoomScreenState::mergeMessages(current, {}), current);
}

TEST_F(WatchRoomScreenStateTest, ApplyingRebuildsOnlyForVisibleChangesAndNeverRollsBack) {
    signIn(3);
    WatchRoom room = screenRoomOf(R"({"room_id":"7","creator_id":2,"version":4,"position":10,"is_playing":true})");
    state->applyRoomState({room, {messageOf(1), messageOf(2, true)}, localNow().addMSecs(1000)}, true);
    EXPECT_EQ(state->rebuildCount(), 1);
    EXPECT_EQ(state->messageCount(), 2);
    EXPECT_EQ(state->statusLine(), "m2");
    EXPECT_EQ(state->serverClockOffset(), 1000ms);

    room.position = 40;
    room.version = 5;
    state->applyRoomState(reply(room));
    EXPECT_EQ(state->rebuildCount(), 1) << "position and version alone rebuild nothing";
    EXPECT_DOUBLE_EQ(state->room()->position, 40);

    // A slow poll of version 4 arrives after version 5: its room is skipped,
    // its message kept.
    WatchRoom older = room;
    older.version = 4;
    older.position = 12;
    older.isPlaying = false;
    state->applyRoomState(reply(older, {messageOf(3)}));
    EXPECT_EQ(state->room()->version, 5);
    EXPECT_DOUBLE_EQ(state->room()->position, 40);
    EXPECT_TRUE(state->room()->isPlaying);
    EXPECT_EQ(state->messageCount(), 3);
    EXPECT_EQ(broughtTo, (QList<qint64>{4, 5})) << "the player is never brought to an older room";

    room.version = 6;
    room.closedAt = localNow();
    state->applyRoomState(reply(room));
    EXPECT_EQ(state->errorText(), "Комната закрыта");
    EXPECT_GT(state->rebuildCount(), 2);
}

TEST_F(WatchRoomScreenStateTest, AVoiceSourceChangeKeepsTheFurthestPositionOnlyForAVoiceChoice) {
    signIn(3);
    WatchRoom room = screenRoomOf(R"({"room_id":"8","creator_id":2,"player_type":"voice","source_url":"a","position":30,
                               "episode_index":1,"version":1})");
    state->applyRoomState(reply(room), true);
    state->kodikPosition = 55;
    state->appliedRoomVersion = 9;
    room.sourceUrl = "b";
    room.lastAction = "voice";
    room.version = 2;
    room.position = 20;
    room.duration = 1400;
    state->applyRoomState(reply(room));
    EXPECT_DOUBLE_EQ(state->kodikPosition, 55);
    EXPECT_DOUBLE_EQ(state->maxKodikPosition, 55);
    EXPECT_DOUBLE_EQ(state->kodikDuration, 1400);
    EXPECT_EQ(state->appliedRoomVersion, 0);

    room.sourceUrl = "c";
    room.lastAction = "episode";
    room.episodeIndex = 2;
    room.version = 3;
    state->applyRoomState(reply(room));
    EXPECT_DOUBLE_EQ(state->kodikPosition, 0);
    EXPECT_DOUBLE_EQ(state->kodikDuration, 0);
    EXPECT_EQ(state->kodikPlayRequested, false);
}

TEST_F(WatchRoomScreenStateTest, RolesAndResync) {
    signIn(1);
    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":2,"is_owner":true,
                                          "members":[{"user_id":1,"is_moderator":1}]})")),
                          true);
    EXPECT_FALSE(state->userLeads());
    EXPECT_TRUE(state->canModerateRoom());
    EXPECT_TRUE(state->hasRoomActions());
    EXPECT_TRUE(state->canCloseRoom());
    ASSERT_TRUE(state->selfMember());
    state->showDrift(11.9, true);
    EXPECT_FALSE(state->needsResync());
    state->showDrift(12, true);
    EXPECT_TRUE(state->needsResync());

    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"version":2})")));
    EXPECT_TRUE(state->userLeads());
    EXPECT_FALSE(state->needsResync()) << "a leader is never behind";
    EXPECT_TRUE(state->canCloseRoom());
    EXPECT_FALSE(state->selfMember());
}

TEST_F(WatchRoomScreenStateTest, PushSpacingOfTheInternalAndTheVoicePlayer) {
    signIn(1);
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(24min);
    value.isPlaying = true;
    controller->publishNow(value);
    state->setInternalControllerForTesting(controller);
    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"player_type":"internal","is_playing":true})")),
                          true);
    for (int tick = 0; tick < 80; ++tick) {  // 20 s of values every 250 ms
        value.position = std::chrono::milliseconds(tick * 250);
        controller->publishNow(value);
        state->onInternalPlayerTick();
        clock.advance(250ms);
    }
    // A push at 0 s, then at the first value more than 5 s after the last.
    ASSERT_EQ(pushes.size(), 4);
    for (qsizetype i = 0; i < pushes.size(); ++i) {
        EXPECT_EQ(pushes[i].action, "state");
        EXPECT_EQ(pushes[i].at, std::chrono::nanoseconds(5250ms) * i);
    }
    EXPECT_DOUBLE_EQ(*pushes[1].values.position, 5.25);
    EXPECT_DOUBLE_EQ(*pushes[1].values.duration, 1440.0);
    EXPECT_EQ(pushes[1].values.isPlaying, true);

    // Going to the background pushes a heartbeat at once (once started).
    state->listenToApp();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    ASSERT_EQ(pushes.size(), 5);
    EXPECT_EQ(pushes.last().action, "heartbeat");

    // A voice leader: at most one push per 2 s; nothing while the page shows
    // the start of a room far ahead, unless the leader just sought.
    pushes.clear();
    clock.advance(10s);
    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"player_type":"voice","is_playing":true,
                                          "position":30,"version":5})")));
    state->kodikPosition = 1;
    state->pushRoomState();
    EXPECT_TRUE(pushes.isEmpty());
    clock.advance(2100ms);
    state->leaderSeekAt = clock::steadyNow();
    state->pushRoomState();
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_DOUBLE_EQ(*pushes[0].values.position, 1);
    EXPECT_FALSE(pushes[0].values.duration) << "an unknown duration is not sent";
    state->kodikPosition = 31;
    for (int tick = 0; tick < 18; ++tick) {
        clock.advance(250ms);
        state->pushRoomState();
    }
    EXPECT_EQ(pushes.size(), 3) << "4.5 s: one more push at 2.25 s and at 4.5 s";
    state->adHoldActive = true;
    clock.advance(3s);
    state->pushRoomState();
    EXPECT_EQ(pushes.size(), 3) << "the ad hold reports itself";

    // A follower never pushes.
    signIn(3);
    state->pushRoomState(QStringLiteral("heartbeat"), true);
    EXPECT_EQ(pushes.size(), 3);
}

TEST_F(WatchRoomScreenStateTest, NearEndAutoNextFiresOncePerEpisode) {
    signIn(1);
    int nextCalls = 0;
    state->hooks().nextEpisode = [&](bool keepPlaying) {
        EXPECT_TRUE(keepPlaying);
        ++nextCalls;
    };
    auto controller = std::make_shared<test::FakeVideoController>();
    state->setInternalControllerForTesting(controller);
    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"auto_next_enabled":true})")), true);
    const auto at = [&](std::chrono::milliseconds duration, std::chrono::milliseconds position) {
        player::PlayerValue value = test::FakeVideoController::readyValue(duration);
        value.position = position;
        controller->publishNow(value);
        state->maybeAutoNextInternal(controller);
    };
    at(4s, 3900ms);
    EXPECT_EQ(nextCalls, 0) << "never for a short clip";
    at(24min, 24min - 1600ms);
    EXPECT_EQ(nextCalls, 0);
    state->leaderInternalSeekAt = clock::steadyNow();
    clock.advance(11s);
    at(24min, 24min - 1500ms);
    EXPECT_EQ(nextCalls, 0) << "not within 12 s of the leader's own seek";
    clock.advance(2s);
    at(24min, 24min - 1500ms);
    at(24min, 24min - 1000ms);
    EXPECT_EQ(nextCalls, 1);
}

TEST_F(WatchRoomScreenStateTest, ACreatedVoiceRoomStartsAfter850Ms) {
    openCreatedVoiceRoom();
    state->applyRoomState(reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"player_type":"voice","version":2})")));
    clock.advance(849ms);
    EXPECT_EQ(toggles, 0);
    clock.advance(1ms);
    EXPECT_EQ(toggles, 1) << "attempted once";
}

TEST_F(WatchRoomScreenStateTest, AScreenLeftBeforeThe850MsStartsNothing) {
    openCreatedVoiceRoom();
    state->dispose();
    clock.advance(850ms);
    EXPECT_EQ(toggles, 0);
}

// A voice leader's push says whether the room plays only when the page's
// play state is known: a heartbeat sent before it is must not start the
// room for everyone.
TEST_F(WatchRoomScreenStateTest, AVoicePushTellsThePlayStateOnlyWhenKnown) {
    signIn(1);
    state->applyRoomState(
        reply(screenRoomOf(R"({"room_id":"1","creator_id":1,"player_type":"voice","position":12})")), true);
    const struct {
        std::optional<bool> requested;
        std::optional<bool> sent;
    } cases[] = {{std::nullopt, std::nullopt}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested ? int(*c.requested) : -1);
        state->kodikPlayRequested = c.requested;
        pushes.clear();
        state->pushRoomState(QStringLiteral("heartbeat"), true);
        ASSERT_EQ(pushes.size(), 1);
        EXPECT_EQ(pushes[0].values.isPlaying, c.sent);
    }
}

TEST_F(WatchRoomScreenStateTest, JoiningSignedOutFailingAndAfterTheScreenWent) {
    state->setRoomId("7");
    runTask(state->joinRoom());
    EXPECT_FALSE(state->loading());
    EXPECT_EQ(state->errorText(), "Войдите, чтобы открыть комнату просмотра");

    signIn(1);
    state->hooks().joinWatchRoom = [](QString, qint64) {
        return Task<WatchRoomStateReply>::fromError(
            std::make_exception_ptr(FormatException("<html><body>502 Bad Gateway</body></html>")));
    };
    runTask(state->joinRoom());
    EXPECT_FALSE(state->loading());
    EXPECT_TRUE(state->hasError());
    EXPECT_FALSE(state->errorText().contains("<html>")) << state->errorText().toStdString();

    Completer<WatchRoomStateReply> pending;
    state->hooks().joinWatchRoom = [&](QString, qint64) { return pending.task(); };
    Task<void> join = state->joinRoom();
    EXPECT_TRUE(state->loading());
    EXPECT_FALSE(state->hasError());
    state.reset();
    pending.complete(reply(screenRoomOf(R"({"room_id":"7"})")));
    runTask(join);  // dropped without touching the gone screen
}

}  // namespace
}  // namespace quorvinel

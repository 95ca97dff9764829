// Two members of one stand-in room on loopback, each with the app's own
// libmpv player on the HLS fixture, in real time: the leader (account 1)
// plays, seeks back, changes the speed and pauses; the follower (account 3),
// by its 2.4 s polls alone, stays inside the band the follower's rules leave
// uncorrected while the room plays, within 0.75 s while it is paused, takes
// the leader's speed, and jumps back when its own player falls 20 s behind.

#include "core/app_language.h"
#include "core/settings/app_settings.h"
#include "core/users/user_account.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_rooms_api.h"
#include "stand_in_client_test.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

std::chrono::milliseconds twoClientWait(std::chrono::milliseconds base) {
    bool ok = false;
    const double scale = qEnvironmentVariable("QUORVINEL_TEST_WAIT_SCALE").toDouble(&ok);
    return ok && scale > 1 ? std::chrono::milliseconds(qint64(double(base.count()) * scale)) : base;
}

double playerSeconds(player::Micros micros) { return double(micros.count()) / 1e6; }

class WatchRoomTwoClientsTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        backend = &player::hls::loadMpvBackend();
        media = std::make_unique<test::MediaFixtureServer>(test::HlsFixture::instance().root());
        ASSERT_TRUE(media->listen());
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", 1}, {"name", "demo"}, {"hash", "stand-in-session-1"}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        // The second member's requests carry its own hash.
        UserSession::instance().rememberUserHash(3, QStringLiteral("stand-in-session-3"));
        window.resize(QSize(1280, 400));
        window.show();
        ASSERT_TRUE(spinUntil([this] { return window.isExposed(); }, twoClientWait(10s)));
        redraw.setInterval(40);
        QObject::connect(&redraw, &QTimer::timeout, &window, [this] { window.requestUpdate(); });
        redraw.start();
    }
    void TearDown() override {
        redraw.stop();
        follower.reset();
        leader.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, twoClientWait(15s)));
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
    // A member's room screen, side by side with the other.
    WatchRoomScreenState* open(std::unique_ptr<QQuickItem>& screen, const QString& roomId, qint64 userId, int column) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"roomId", roomId}, {"joinOnStart", false}})));
        if (!screen) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        screen->setParentItem(window.contentItem());
        screen->setPosition({double(column) * 640, 0});
        screen->setSize({640, 400});
        auto* state = screen->findChild<WatchRoomScreenState*>(QStringLiteral("watch-room-screen-state"));
        if (!state) return nullptr;
        state->setUserIdForTesting(userId);
        state->hooks().loadTitleRecord = [](const WatchRoom&) {};
        state->start();
        return state;
    }
    static bool ready(WatchRoomScreenState* state) {
        const auto controller = state->internalController();
        return state->hasRoom() && controller && controller->value().isInitialized &&
               !state->internalPlayer()->syncBusy() && !state->internalPlayer()->seekBusy();
    }
    static std::string readiness(WatchRoomScreenState* state) {
        const auto controller = state->internalController();
        return "room " + std::to_string(state->hasRoom()) + " controller " + std::to_string(bool(controller)) +
               " initialised " + std::to_string(controller && controller->value().isInitialized) + " sync " +
               std::to_string(state->internalPlayer()->syncBusy()) + " seek " +
               std::to_string(state->internalPlayer()->seekBusy()) + " opening " +
               std::to_string(state->internalPlayer()->playerOpening()) + " error " +
               state->internalPlayer()->playerError().value_or("").toStdString();
    }
    // The follower's player against the room as the follower knows it.
    double followerOffset() const {
        return playerSeconds(followerState->internalController()->value().position) -
               followerState->liveRoomPosition(*followerState->room());
    }
    bool inPlayingBand() const {
        const double offset = followerOffset();
        return followerState->room()->isPlaying && followerState->internalController()->value().isPlaying &&
               offset > -5 && offset < 2.8;
    }
    bool pausedOnRoom(double at) const {
        return !followerState->room()->isPlaying && !followerState->internalController()->value().isPlaying &&
               std::abs(followerState->room()->position - at) < 1.0 && std::abs(followerOffset()) <= 0.75;
    }
    // What the leader's controls do: the player moves, then the room hears it.
    void leaderAction(const QString& action, std::optional<double> seekTo, std::optional<double> speed) {
        const auto controller = leaderState->internalController();
        if (seekTo) runTask(controller->seekTo(player::Micros(qint64(*seekTo * 1e6))), twoClientWait(30s));
        if (speed) runTask(controller->setPlaybackSpeed(*speed), twoClientWait(10s));
        if (action == u"pause") runTask(controller->pause(), twoClientWait(10s));
        const player::PlayerValue value = controller->value();
        WatchRoomControlValues values;
        values.position = playerSeconds(value.position);
        values.duration = playerSeconds(value.duration);
        values.isPlaying = value.isPlaying;
        values.speed = value.playbackSpeed;
        runTask(leaderState->sendRoomControl(action, values), twoClientWait(20s));
    }
    std::string describe() const {
        const auto controller = followerState->internalController();
        return "offset " + std::to_string(followerOffset()) + " rate " +
               std::to_string(controller->value().playbackSpeed) + " playing " +
               std::to_string(controller->value().isPlaying) + " room at " +
               std::to_string(followerState->room()->position);
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    QTimer redraw;

    mpv::MpvBackend* backend = nullptr;
    std::unique_ptr<test::MediaFixtureServer> media;
    std::unique_ptr<QQuickItem> leader;
    std::unique_ptr<QQuickItem> follower;
    WatchRoomScreenState* leaderState = nullptr;
    WatchRoomScreenState* followerState = nullptr;
};

// Disabled: with two libmpv players in one window one of them never reports
// itself initialised (and a second window, or clipped halves, crash the
// render thread); to be taken up with the player's render context.
TEST_F(WatchRoomTwoClientsTest, DISABLED_TheFollowerStaysOnTheLeadersCourse) {
    WatchRoomCreateArguments room;
    room.postId = 9101;
    room.animeTitle = QStringLiteral("Ветер над равниной (ТВ-1)");
    room.playerType = WatchRoomPlayerType::Internal;
    // 127.0.0.2: the service's own host would be read as one of its mirrors.
    room.episodeUrl = media->url(test::HlsFixture::master(), 1);
    room.sourceUrl = room.episodeUrl;
    room.autoNextEnabled = false;
    const WatchRoomCreateResult created = runTask(WatchRoomsApi::createWatchRoom(room, 1), twoClientWait(20s));
    ASSERT_EQ(created.room.episodeUrl, room.episodeUrl) << service.baseUrl().toStdString();

    followerState = open(follower, created.room.id, 3, 1);
    leaderState = open(leader, created.room.id, 1, 0);
    ASSERT_TRUE(leaderState && followerState);
    ASSERT_TRUE(spinUntil([&] { return ready(leaderState) && ready(followerState); }, twoClientWait(60s)))
        << readiness(leaderState) << " / " << readiness(followerState);
    ASSERT_TRUE(leaderState->userLeads());
    ASSERT_FALSE(followerState->userLeads());

    // The leader plays: within a few polls the follower plays in the band.
    leaderState->togglePlayback();
    ASSERT_TRUE(spinUntil([&] { return inPlayingBand(); }, twoClientWait(12s))) << describe();

    // A seek back while playing.
    spinUntil([] { return false; }, 2500ms);
    leaderAction(QStringLiteral("seek"), 2.0, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return followerState->room()->lastAction == u"seek" && inPlayingBand() &&
                                       playerSeconds(followerState->internalController()->value().position) < 8; },
                          twoClientWait(12s)))
        << describe();

    // A speed change reaches the follower's player rate (the catch-up on top
    // of it is at most 0.15).
    leaderAction(QStringLiteral("speed"), std::nullopt, 1.5);
    ASSERT_TRUE(spinUntil(
        [&] {
            return std::abs(followerState->room()->speed - 1.5) < 1e-3 &&
                   std::abs(followerState->internalController()->value().playbackSpeed - 1.5) <= 0.151 &&
                   inPlayingBand();
        },
        twoClientWait(12s)))
        << describe();

    // A pause: the follower stops on the room's position.
    leaderAction(QStringLiteral("pause"), std::nullopt, 1.0);
    const double pausedAt = followerState->room() ? playerSeconds(leaderState->internalController()->value().position) : 0;
    ASSERT_TRUE(spinUntil([&] { return pausedOnRoom(pausedAt); }, twoClientWait(12s))) << describe();

    // A paused room far on, and the follower's own player 20 s behind it:
    // the next polls put it back.
    leaderAction(QStringLiteral("seek"), 21.0, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return pausedOnRoom(21.0); }, twoClientWait(15s))) << describe();
    runTask(followerState->internalController()->seekTo(1s), twoClientWait(30s));
    ASSERT_LT(playerSeconds(followerState->internalController()->value().position), 3) << describe();
    ASSERT_TRUE(spinUntil([&] { return pausedOnRoom(21.0); }, twoClientWait(12s))) << describe();
}

}  // namespace
}  // namespace quorvinel

// The room screen as the leader of the stand-in's internal room, in real
// time with the app's own libmpv player (picture included): the join, the
// room's stream opening in the player, the leader's play reaching the
// stand-in as the room's control with the player's position, a chat row
// from the stand-in, the periodic state push, and the screen's end letting
// the player go and leaving the room. Under an X display of its own (the
// video view tests' main): the player's video needs OpenGL shared with Qt
// Quick.

#include "core/app_language.h"
#include "core/settings/app_settings.h"
#include "core/users/user_account.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

using test::patience;

class WatchRoomInternalMpvStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        backend = &player::hls::loadMpvBackend();
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", 2}, {"name", "newnick"}, {"hash", "stand-in-session-2"}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        window.resize(QSize(1280, 720));
        window.show();
        ASSERT_TRUE(spinUntil([this] { return window.isExposed(); }, patience(10s)));
    }
    void TearDown() override {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, patience(15s)));
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
    QList<Json> controls() const { return service.bodiesOf("controlWatchRoom"); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    mpv::MpvBackend* backend = nullptr;
    std::unique_ptr<QQuickItem> screen;
};

TEST_F(WatchRoomInternalMpvStandInTest, TheLeaderPlaysTheRoomsStreamAndTheStandInHearsIt) {
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomScreen.qml")));
    screen.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"roomId", "704"}, {"joinOnStart", false}})));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    screen->setParentItem(window.contentItem());
    screen->setSize({1280, 720});
    auto* state = screen->findChild<WatchRoomScreenState*>(QStringLiteral("watch-room-screen-state"));
    ASSERT_TRUE(state);
    state->hooks().loadTitleRecord = [](const WatchRoom&) {};
    state->start();

    ASSERT_TRUE(spinUntil([&] { return state->hasRoom() && !state->loading(); }, patience(20s)))
        << state->errorText().toStdString();
    ASSERT_TRUE(state->userLeads());
    ASSERT_TRUE(spinUntil(
        [&] {
            const auto controller = state->internalController();
            return controller && controller->value().isInitialized;
        },
        patience(60s)))
        << state->internalPlayer()->playerError().value_or("no error").toStdString();

    // The window keeps drawing while the test waits, as a shown screen with
    // its moving parts does: the player's frames are taken by each drawing.
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &window, [this] { window.requestUpdate(); });
    redraw.start(40);

    // The player's own first step onto the room (a seek) ends first.
    ASSERT_TRUE(spinUntil([&] { return !state->internalPlayer()->syncBusy() && !state->internalPlayer()->seekBusy(); },
                          patience(30s)));
    spinUntil([] { return false; }, 500ms);

    // The leader's play: the player plays and the room hears it with the
    // player's own position and duration, and no speed.
    state->togglePlayback();
    const auto firstPlay = [&] {
        for (const Json& c : controls())
            if (c.value("action", "") == "play") return c;
        return Json();
    };
    ASSERT_TRUE(spinUntil([&] { return !firstPlay().is_null(); }, patience(20s)));
    const Json play = firstPlay();
    EXPECT_EQ(play.value("is_playing", ""), "1");
    EXPECT_FALSE(play.contains("speed"));
    EXPECT_GT(QString::fromStdString(play.value("duration", "0")).toDouble(), 15);
    ASSERT_TRUE(spinUntil([&] { return state->room()->isPlaying; }, patience(10s)));
    ASSERT_TRUE(spinUntil([&] { return state->internalController()->value().position > 1500ms; }, patience(30s)))
        << "at " << state->internalController()->value().position.count() << " µs";

    // A chat line through the stand-in shows in the chat panel.
    state->setComposerText(QStringLiteral("Поехали!"));
    runTask(state->sendMessage(), patience(20s));
    ASSERT_TRUE(spinUntil([&] { return test::findItem(screen.get(), "watch-room-chat-row-" +
                                                                       QString::number(state->messages().last().id)); },
                          patience(10s)));
    EXPECT_EQ(service.bodiesOf("sendWatchRoomMessage").size(), 1);
    QQuickItem* speed = test::findItem(screen.get(), "watch-room-speed-pill");
    ASSERT_TRUE(speed);
    // The video is keyed by the player's generation, which each relayout raises.
    QQuickItem* video = test::findItem(screen.get(), QStringLiteral("watch-room-windows-hls-video-") +
                                                         QString::number(state->playerGeneration()));
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->isVisible());
    spinUntil([] { return false; }, 300ms);
    test::saveViewShot(window, QStringLiteral("watch-room-internal"));

    // The periodic push: "state" with the player's position, at most every 5 s.
    const auto statePositions = [&] {
        QList<double> out;
        for (const Json& c : controls())
            if (c.value("action", "") == "state") out << QString::fromStdString(c.value("position", "0")).toDouble();
        return out;
    };
    const qsizetype before = statePositions().size();
    ASSERT_TRUE(spinUntil([&] { return statePositions().size() >= before + 2; }, patience(20s)));
    EXPECT_GT(statePositions().last() - statePositions()[before], 3) << "pushes 5 s of playback apart";
    EXPECT_TRUE(test::findItem(screen.get(), "watch-room-chat-list")->isVisible());

    // The screen's end: the player goes and the room is left.
    screen.reset();
    ASSERT_TRUE(spinUntil([&] { return !service.bodiesOf("leaveWatchRoom").isEmpty(); }, patience(20s)));
}

}  // namespace
}  // namespace quorvinel

// The room's Kodik view on the real web engine against the stand-in player,
// offscreen at 1280 × 600.

#include "core/external_url_launcher.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"
#include "player_stand_in.h"
#include "rooms/kodik/watch_room_kodik_controller.h"
#include "rooms/kodik/watch_room_kodik_view_state.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

const QString kWrapperOrigin = "https://kodik-wrapper.kodik-standin.localhost";

class WatchRoomKodikViewEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static test::TempAppData data;
        (void)data;
        test::useSoftwareRendering();
    }
    void SetUp() override {
        qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001");
        qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-player.invalid,kodik-standin.localhost");
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        close();
        setExternalUrlLauncherForTesting({});
    }

    void open() {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setInitialProperties({{"playerLink", player.playerUrl("/serial/1/demo/720p?episode=2&start_from=50")},
                                    {"controller", QVariant::fromValue<QObject*>(&controller)},
                                    {"canControl", true},
                                    {"volume", 0.6}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 600);
        view->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/Kodik/WatchRoomKodikView.qml")));
        ASSERT_NE(view->rootObject(), nullptr) << view->errors().size();
        view->show();
        state = view->rootObject()->property("viewState").value<WatchRoomKodikViewState*>();
        ASSERT_NE(state, nullptr);
        QObject::connect(&controller, &WatchRoomKodikController::pageMessage,
                         [this](const WatchRoomPageMessage& message) { keys << message.key; });
    }
    // The view goes first and its web view with it, then the engine.
    void close() {
        if (state) {
            QPointer<KodikWebHost> host = state->webHost();
            state->dispose();
            spinUntil([&] { return host.isNull(); }, 3s);
        }
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void click(QPointF point) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &event);
        }
    }
    KodikWebEngineHost* host() const { return state ? qobject_cast<KodikWebEngineHost*>(state->webHost()) : nullptr; }
    // The player methods the stand-in got from the wrapper, repeats folded.
    QStringList commands() const {
        QStringList out;
        for (const standin::PlayerMessage& message : player.messages()) {
            const QJsonObject data = message.data.toObject();
            if (message.origin != kWrapperOrigin || data["key"].toString() != "kodik_player_api") continue;
            const QString method = data["value"].toObject()["method"].toString();
            if (out.isEmpty() || out.last() != method) out << method;
        }
        return out;
    }

    standin::PlayerStandIn player;
    WatchRoomKodikController controller;
    std::unique_ptr<QQuickView> view;
    QPointer<WatchRoomKodikViewState> state;
    QStringList opened;
    QStringList keys;
};

TEST_F(WatchRoomKodikViewEndToEndTest, HandshakeCommandsLinksAndACrash) {
    ASSERT_TRUE(player.listen());
    open();
    ASSERT_TRUE(spinUntil([&] { return state->ready(); }, 60s)) << state->errorText().toStdString();
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));
    // The room hears the handshake and the frame's own readiness, which may come first.
    EXPECT_TRUE(keys.contains("watch_room_kodik_ready")) << keys.join(",").toStdString();
    ASSERT_TRUE(spinUntil([&] { return keys.contains("watch_room_kodik_iframe_ready"); }, 20s))
        << keys.join(",").toStdString();

    // The frame got the room's URL: no resume, the partner id, autoplay.
    ASSERT_FALSE(player.pageRequests().isEmpty());
    const QUrlQuery query = player.pageRequests().first().query;
    EXPECT_EQ(query.queryItemValue("episode"), "2");
    EXPECT_FALSE(query.hasQueryItem("start_from"));
    EXPECT_EQ(query.queryItemValue("uid"), "qv0001");
    EXPECT_EQ(query.queryItemValue("autoplay"), "1");

    // The handshake's volume, then the room's commands in their order.
    runTask(controller.seek(30), 20s);
    runTask(controller.pause(), 20s);
    runTask(controller.play(), 20s);
    ASSERT_TRUE(spinUntil([&] { return commands().endsWith("play"); }, 20s)) << commands().join(",").toStdString();
    const QStringList sent = commands();
    const qsizetype volume = sent.indexOf("volume"), seek = sent.indexOf("seek");
    EXPECT_EQ(sent.indexOf("unmute"), volume - 1);
    EXPECT_LT(volume, seek);
    EXPECT_LT(seek, sent.lastIndexOf("pause"));
    EXPECT_LT(sent.lastIndexOf("pause"), sent.lastIndexOf("play"));
    // The player's own reports come back through the page's relay.
    ASSERT_TRUE(spinUntil([&] { return keys.contains("kodik_player_time_update"); }, 30s)) << keys.join(",").toStdString();
    // The page's first episode report may come before the handshake, when
    // the room is not listening yet: a voice-over switch makes another.
    player.control(QJsonObject{{"type", "translation"}, {"id", 611}});
    ASSERT_TRUE(spinUntil([&] { return keys.contains("kodik_player_current_episode"); }, 30s)) << keys.join(",").toStdString();

    // Zoom only with fill on and click-through off.
    QObject* root = view->rootObject();
    EXPECT_DOUBLE_EQ(root->property("zoom").toDouble(), 1.0);
    root->setProperty("fillScreen", true);
    EXPECT_GT(root->property("zoom").toDouble(), 1.0);
    spinUntil([] { return false; }, 1500ms);  // a few frames of playback for the picture
    root->setProperty("fillScreen", false);
    spinUntil([] { return false; }, 300ms);
    test::saveViewShot(*view, "watch-room-voice");

    // A page's word for a link, without the user's input, opens nothing; a
    // click lands on the shield, never on the player's own links.
    runTask(host()->runScript(
                "window.QuorvinelKodik.postMessage(JSON.stringify({key: 'watch_room_external_url', value: {url: "
                "'https://outside.invalid/no-gesture'}}))",
                10s),
            15s);
    click(QPointF(370, 18));
    spinUntil([] { return false; }, 1s);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
    EXPECT_TRUE(keys.contains("watch_room_surface_tap"));
    EXPECT_TRUE(keys.contains("watch_room_external_url"));

    // With an ad's click-through the clicks reach the player: a file link
    // never leaves, a web link does, once per click.
    root->setProperty("adClickThrough", true);
    spinUntil([&] {
        return runTask(host()->runScript("document.body.className", 5s), 10s).value_or(QVariant()).toString()
            .contains("watch-room-ad-click-through");
    }, 10s);
    click(QPointF(437, 18));
    spinUntil([] { return false; }, 1s);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
    bool opens = false;
    for (int attempt = 0; attempt < 20 && !opens; ++attempt) {
        click(QPointF(370, 18));
        opens = spinUntil([&] { return !opened.isEmpty(); }, 1s);
    }
    ASSERT_TRUE(opens);
    EXPECT_EQ(opened, QStringList{"https://outside.invalid/about"});

    // A killed renderer is a load error, shown over the page.
    ASSERT_NE(host(), nullptr);
    const qint64 pid = host()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(spinUntil([&] { return state->hasError(); }, 30s));
    EXPECT_TRUE(state->errorText().startsWith("WebErrorStatus.")) << state->errorText().toStdString();
    EXPECT_TRUE(state->ready()) << "the page was ready and stays so";
    spinUntil([] { return false; }, 300ms);
    test::saveViewShot(*view, "watch-room-voice-load-error");
    QQuickItem* surface = root->findChild<QQuickItem*>("watch-room-kodik-surface");
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->isVisible()) << "the page stays under the error text";
    EXPECT_FALSE(root->findChild<QQuickItem*>("watch-room-kodik-loading")->isVisible());

    // The shade darkens the bottom 118 px of the still page, and only them.
    const auto brightness = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); };
    const QImage open = view->grabWindow();
    root->setProperty("adClickThrough", false);
    spinUntil([] { return false; }, 300ms);
    const QImage shaded = view->grabWindow();
    QQuickItem* shade = root->findChild<QQuickItem*>("watch-room-kodik-shade");
    ASSERT_TRUE(shade && shade->isVisible());
    EXPECT_DOUBLE_EQ(shade->height(), 118);
    const int bottom = open.height() - 2, x = 8, above = open.height() - 160;
    EXPECT_LE(brightness(shaded, x, bottom), brightness(open, x, bottom));
    EXPECT_LE(brightness(shaded, x, bottom), int(brightness(open, x, bottom) * 0.25) + 4) << "black at 82 % at the edge";
    EXPECT_EQ(brightness(shaded, x, above), brightness(open, x, above)) << "nothing above the shade";
}

}  // namespace
}  // namespace quorvinel

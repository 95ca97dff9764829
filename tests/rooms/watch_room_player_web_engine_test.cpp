// A room screen's state driven by the real messages of its Kodik view on the
// web engine, against the stand-in voice-over player: a preroll holds the
// room and lets it go, the leader's page pushes its time at most every 2 s,
// and a follower's tap brings a quiet page to the room and plays it.

#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"
#include "player_stand_in.h"
#include "rooms/kodik/watch_room_kodik_controller.h"
#include "rooms/kodik/watch_room_kodik_view_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class WatchRoomPlayerWebEngineTest : public ::testing::Test {
protected:
    struct Push {
        QString action;
        WatchRoomControlValues values;
        std::chrono::steady_clock::time_point at;
    };

    static void SetUpTestSuite() {
        static test::TempAppData data;
        (void)data;
        test::useSoftwareRendering();
    }
    void SetUp() override {
        qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001");
        qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-player.invalid,kodik-standin.localhost");
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
    }
    void TearDown() override {
        if (viewState) {
            QPointer<KodikWebHost> host = viewState->webHost();
            viewState->dispose();
            spinUntil([&] { return host.isNull(); }, 3s);
        }
        view.reset();
        state.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetServicesForTesting();
    }

    void signIn(qint64 id) {
        ASSERT_TRUE(runTask(UserSession::instance().save(
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}}))));
    }
    // A playing voice room led by user 2, `position` s in as of now.
    void open(double position) {
        state = std::make_unique<WatchRoomScreenState>();
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.loadTitleRecord = [](const WatchRoom&) {};
        hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
        hooks.requestVoiceOptions = [](qint64, bool, QString, qint64) {
            return Task<QList<WatchRoomTranslationOption>>::fromValue({});
        };
        hooks.controlWatchRoom = [this](QString action, QString, qint64, WatchRoomControlValues values) {
            pushes << Push{action, values, std::chrono::steady_clock::now()};
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(std::runtime_error("offline")));
        };
        hooks.reportAdHold = [this](bool hold, bool, QString, double, double, double, qint64) {
            holdReports << hold;
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(std::runtime_error("offline")));
        };
        QObject::connect(state->kodikController(), &WatchRoomKodikController::pageMessage,
                         [this](const WatchRoomPageMessage& message) { keys << message.key; });
        const Json room{{"room_id", "r1"},       {"player_type", "voice"}, {"creator_id", 2},
                        {"is_playing", true},    {"position", position},   {"speed", 1},
                        {"version", 1},          {"last_action", "state"}, {"updated_at_ms", clock::nowMs()},
                        {"source_url", "https://kodik-player.invalid/serial/1/demo/720p"}};
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});

        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setInitialProperties({{"playerLink", player.playerUrl("/serial/1/demo/720p?episode=1")},
                                    {"controller", QVariant::fromValue<QObject*>(state->kodikController())},
                                    {"canControl", state->userLeads()},
                                    {"playing", true}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(960, 540);
        view->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/Kodik/WatchRoomKodikView.qml")));
        ASSERT_NE(view->rootObject(), nullptr);
        view->show();
        viewState = view->rootObject()->property("viewState").value<WatchRoomKodikViewState*>();
        ASSERT_NE(viewState, nullptr);
        ASSERT_TRUE(spinUntil([&] { return viewState->ready(); }, 60s)) << viewState->errorText().toStdString();
    }
    QStringList pushed(const QString& action) const {
        QStringList out;
        for (const Push& push : pushes) {
            if (push.action == action) out << action;
        }
        return out;
    }
    // The player methods the page was sent, repeats folded.
    QList<std::pair<QString, double>> commands() const {
        QList<std::pair<QString, double>> out;
        for (const standin::PlayerMessage& message : player.messages()) {
            const QJsonObject data = message.data.toObject();
            if (data["key"].toString() != "kodik_player_api") continue;
            const QJsonObject value = data["value"].toObject();
            out << std::make_pair(value["method"].toString(), value["seconds"].toDouble(-1));
        }
        return out;
    }

    standin::PlayerStandIn player;
    std::unique_ptr<WatchRoomScreenState> state;
    std::unique_ptr<QQuickView> view;
    QPointer<WatchRoomKodikViewState> viewState;
    QList<Push> pushes;
    QList<bool> holdReports;
    QStringList keys;
};

TEST_F(WatchRoomPlayerWebEngineTest, APrerollHoldsTheLeadersRoomAndTimeIsPushedEveryTwoSeconds) {
    ASSERT_TRUE(player.listen());
    signIn(2);
    open(30);
    // The leader's page is brought to the room and plays on from there.
    ASSERT_TRUE(spinUntil([&] { return state->kodikPosition >= 31; }, 60s)) << keys.join(",").toStdString();
    ASSERT_TRUE(spinUntil([&] { return pushed("state").size() >= 3; }, 40s));

    player.control(QJsonObject{{"type", "preroll"}, {"seconds", 4}});
    ASSERT_TRUE(spinUntil([&] { return state->adHoldActive; }, 30s)) << keys.join(",").toStdString();
    const double held = state->holdPosition;
    EXPECT_GE(held, 31);
    ASSERT_TRUE(spinUntil([&] { return !state->adHoldActive; }, 40s));
    EXPECT_EQ(holdReports.value(0), true);
    EXPECT_EQ(holdReports.value(holdReports.size() - 1), false);
    // The episode plays on from where the room was held, not from the ad's 0.
    ASSERT_TRUE(spinUntil([&] { return state->kodikPosition >= held + 1; }, 40s)) << state->kodikPosition;

    // Every "state" the page's reports made came about 2 s after the last,
    // never at the reports' own pace. The times are when each push arrived,
    // so they carry its delivery's jitter (one came 1,999.996 ms after the
    // last on a loaded machine): 1.9 s still tells a throttle from none.
    std::optional<std::chrono::steady_clock::time_point> last;
    int states = 0;
    for (const Push& push : pushes) {
        if (push.action != "state") continue;
        if (last) EXPECT_GE(push.at - *last, 1900ms);
        last = push.at;
        ++states;
    }
    EXPECT_GE(states, 3);
}

TEST_F(WatchRoomPlayerWebEngineTest, AFollowersTapBringsAQuietPageToTheRoomAndPlays) {
    ASSERT_TRUE(player.listen());
    // The page reports nothing of its own: no natural advance ever shows.
    player.setSwitch(QStringLiteral("quiet"));
    signIn(1);
    open(50);
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));
    spinUntil([] { return false; }, 2s);  // the ready checks at 420 and 1100 ms
    const qsizetype before = commands().size();
    state->onPlayerSurfaceTap();
    // Repeats of the ready checks' commands may still arrive: look past them.
    const auto seekAt = [&] {
        const auto sent = commands();
        for (qsizetype i = before; i < sent.size(); ++i) {
            if (sent[i].first == "seek" && sent[i].second > 50) return i;
        }
        return qsizetype(-1);
    };
    ASSERT_TRUE(spinUntil([&] { return seekAt() >= 0; }, 20s));
    ASSERT_TRUE(spinUntil([&] { return commands().mid(seekAt()).contains(std::make_pair(QString("play"), -1.0)); }, 20s));
    // The page now stands near the room's position and plays.
    player.control(QJsonObject{{"type", "quiet"}, {"on", false}});
    ASSERT_TRUE(spinUntil([&] { return keys.contains("kodik_player_time_update") && state->kodikPosition >= 50; },
                          40s))
        << state->kodikPosition;
}

}  // namespace
}  // namespace quorvinel

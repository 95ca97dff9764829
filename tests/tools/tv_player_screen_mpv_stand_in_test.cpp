// The TV player's page on the stand-in's twelve-episode title with the app's
// own libmpv players, in real time under an X display of its own, driven by
// the remote's keys: it plays, a typed number finds and plays an episode,
// the full-screen card goes full screen and back, and the end of an episode
// shows the countdown panel. Each step leaves a named shot.
#include "core/app_language.h"
#include "core/catalog/anime_lookup.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/settings/app_settings.h"
#include "player/channel/native_player_channel.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "tv/player/tv_built_in_player_screen_state.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::patience;
using test::runTask;
using test::spinUntil;

class TvPlayerScreenMpvStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        ServerMirrors::instance().resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        backend = &player::hls::loadMpvBackend();
        window.resize(QSize(1920, 1080));
        window.show();
        ASSERT_TRUE(spinUntil([this] { return window.isExposed(); }, patience(10s)));
    }
    void TearDown() override {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, patience(15s)));
        player::NativePlayerChannel::instance().resetForTesting();
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
    QQuickItem* item(const char* name) const { return test::findItem(screen.get(), QString::fromLatin1(name)); }
    static std::string describe(tv::TvBuiltInPlayerScreenState* state) {
        const auto& c = state->controller();
        return QStringLiteral("episode %1, loading %2, error '%3', controller %4, playing %5, at %6 ms")
            .arg(state->currentIndex())
            .arg(state->loading())
            .arg(state->errorText())
            .arg(bool(c))
            .arg(c && c->value().isPlaying)
            .arg(c ? c->value().positionMs() : -1)
            .toStdString();
    }
    bool playing(tv::TvBuiltInPlayerScreenState* state, int index) const {
        const auto& c = state->controller();
        return state->currentIndex() == index && c && !state->loading() && c->value().isPlaying &&
               c->value().position > 500ms;
    }
    void key(Qt::Key k) {
        QTest::keyClick(&window, k);
        spinUntil([] { return false; }, 150ms);
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    mpv::MpvBackend* backend = nullptr;
    std::unique_ptr<QQuickItem> screen;
};

TEST_F(TvPlayerScreenMpvStandInTest, TheRemotePlaysSearchesGoesFullScreenAndCountsDown) {
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(1042));
    ASSERT_TRUE(title);
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")));
    screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("anime"), QVariant::fromValue(*title)}})));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    screen->setParentItem(window.contentItem());
    screen->setSize({1920, 1080});
    screen->forceActiveFocus();
    auto* state = screen->property("screenState").value<tv::TvBuiltInPlayerScreenState*>();
    ASSERT_TRUE(state);
    tv::TvPlayerServices services;
    services.showAdBreak = [](QObject*) { return Task<bool>::fromValue(true); };
    services.recentEntries = [] { return Task<std::vector<RecentlyViewedEntry>>::fromValue({}); };
    state->setServices(services);
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &window, [this] { window.requestUpdate(); });
    redraw.start(40);

    // The episode to start with plays and its card holds the focus; Left
    // reaches the bar at full screen and walks along it to play/pause.
    ASSERT_TRUE(spinUntil([&] { return playing(state, state->currentIndex()); }, patience(90s))) << describe(state);
    const int first = state->currentIndex();
    const int target = first == 2 ? 4 : 2;
    const QString started = QStringLiteral("tvPlayerEpisode%1").arg(first);
    ASSERT_TRUE(spinUntil([&] { return test::findItem(screen.get(), started)->hasActiveFocus(); }, patience(5s)));
    key(Qt::Key_Left);
    EXPECT_TRUE(item("tvPlayerControl6")->hasActiveFocus());
    for (int step = 0; step < 4 && !item("tvPlayerControl2")->hasActiveFocus(); ++step) key(Qt::Key_Left);
    ASSERT_TRUE(item("tvPlayerControl2")->hasActiveFocus());
    test::saveViewShot(window, QStringLiteral("tv-player-windowed"));

    // Space pauses through the focused card, and again plays.
    key(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !state->controller()->value().isPlaying; }, patience(10s)));
    key(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return state->controller()->value().isPlaying; }, patience(10s)));

    // Typing its number finds another episode; Enter plays it.
    key(Qt::Key(Qt::Key_1 + target));
    EXPECT_TRUE(item("tvPlayerEpisodeSearch")->hasActiveFocus());
    EXPECT_EQ(state->searchResultIndex(), target);
    test::saveViewShot(window, QStringLiteral("tv-player-search"));
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return playing(state, target); }, patience(90s))) << describe(state);
    const QString card = QStringLiteral("tvPlayerEpisode%1").arg(target);
    ASSERT_TRUE(spinUntil([&] { return test::findItem(screen.get(), card)->hasActiveFocus(); }, patience(5s)));

    // Left from the rail reaches the full-screen card; Enter goes full screen.
    key(Qt::Key_Left);
    ASSERT_TRUE(item("tvPlayerControl6")->hasActiveFocus());
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return state->fullscreen() && item("tvPlayerControl2")->hasActiveFocus(); },
                          patience(5s)));
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    spinUntil([] { return false; }, 600ms);
    test::saveViewShot(window, QStringLiteral("tv-player-fullscreen"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(state->fullscreen());
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());

    // Near the end the countdown panel takes the area.
    const player::Micros end = state->controller()->value().duration;
    ASSERT_GT(end, 2s);
    runTask(state->controller()->seekTo(end - 1500ms));
    ASSERT_TRUE(spinUntil([&] { return state->countdownActive(); }, patience(60s)));
    EXPECT_FALSE(item("tvPlayerControlBar")->isVisible());
    spinUntil([] { return false; }, 400ms);
    test::saveViewShot(window, QStringLiteral("tv-player-countdown"));
    // Enter on the focused "next" choice plays the next episode at once.
    item("tvCountdownNext")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return playing(state, target + 1); }, patience(90s))) << describe(state);
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel

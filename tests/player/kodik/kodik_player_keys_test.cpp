#include "kodik_screen_view_fixture.h"

#include "desktop/desktop_window_service.h"
#include "player/kodik/kodik_player_keys.h"
#include "support/fake_window_manager.h"

#include <QScopeGuard>
#include <QScreen>

#include <functional>

// Keys of the voice-over player on the state (keyboard, remote, the page's
// echo, the frame's focus mode, closing) and its layout rules.

namespace kodik_keys_test {

// Records the pops the screen asks for; `pops` says whether they happen.
struct PopRecorder {
    int asked = 0;
    bool pops = true;
    void attach(KodikPlayerScreenState& state) {
        state.setPopRoute([this] {
            ++asked;
            return pops;
        });
    }
};

QString hotkeyMessage(const char* action, const char* value, int sequence) {
    return QStringLiteral(R"({"key":"quorvinel_kodik_hotkey","value":{"action":"%1","value":%2,"sequence":%3}})")
        .arg(QLatin1String(action), QLatin1String(value))
        .arg(sequence);
}

// The whole screen in a window of its own, with the screen's own state (no
// web view source: its page fails to load, the controls stay); `pops`
// counts the pops the state asks for, none of which happens.
struct WholeScreen {
    QQuickWindow window;
    QQuickItem* root = nullptr;  // owned by the loader
    KodikPlayerScreenState* state = nullptr;
    int pops = 0;

    bool open(quorvinel::test::QmlTestLoader& loader, QSize size) {
        quorvinel::test::useSoftwareRendering();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
        window.show();
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        root = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml")),
            {{"arguments",
              QVariantMap{{quorvinel::kKodikScreenArgumentsKey, QVariant::fromValue(controlsArgumentsAt(5))}}}}));
        if (!root) return false;
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(size));
        state = root->property("screenState").value<KodikPlayerScreenState*>();
        if (!state) return false;
        state->setPopRoute([this] {
            ++pops;
            return false;
        });
        return true;
    }
    ~WholeScreen() {
        if (state) QMetaObject::invokeMethod(state, "dispose");
        if (root) root->setParentItem(nullptr);
    }
};

}  // namespace kodik_keys_test

using kodik_keys_test::PopRecorder;
using kodik_keys_test::hotkeyMessage;

TEST(KodikPlayerKeys, HotkeyValuesAsTextAndNumber) {
    const struct {
        quorvinel::Json value;
        const char* text;
        double number;
    } cases[] = {
        {nullptr, "", 0},
        {-10, "-10.000", -10},
        {0.05, "0.050", 0.05},
        {" 2.5 ", "2.500", 2.5},
        {"1e1", "10.000", 10},
        {"  next  ", "next", 0},
        {true, "true", 0},
        {quorvinel::Json::object({{"a", 1}}), R"({"a":1})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(quorvinel::hotkeyValueText(c.value), c.text);
        EXPECT_DOUBLE_EQ(quorvinel::hotkeyNumber(c.value), c.number);
    }
    EXPECT_EQ(quorvinel::hotkeyValueText(std::optional<double>()), "");
}

TEST(KodikPlayerKeys, BackButtonWidths) {
    const struct {
        bool iconOnly, tv, desktop, tablet;
        double width;
    } cases[] = {{false, true, false, false, 142}, {false, false, true, false, 120}, {false, false, false, true, 116},
                 {false, false, false, false, 108}, {true, false, true, false, 38},  {true, false, false, true, 37},
                 {true, false, false, false, 36}};
    for (const auto& c : cases) {
        EXPECT_EQ(KodikPlayerScreenState::backButtonWidth(c.iconOnly, c.tv, c.desktop, c.tablet), c.width);
    }
}

TEST_F(KodikPlayerControlsTest, LayoutBySizeAndEpisodeKnowledge) {
    ControlsScreen& state = ready();
    // A wide window holds the side panel; a square one shows the navigator.
    EXPECT_TRUE(state.hasSidePanel(1280, 800));
    EXPECT_FALSE(state.showsNavigator(1280, 800));
    EXPECT_FALSE(state.hasSidePanel(900, 900));
    EXPECT_TRUE(state.showsNavigator(900, 900));
    // Short viewports: no panel, the navigator and an icon-only back button.
    EXPECT_TRUE(state.shortViewport(1600, 300));
    EXPECT_TRUE(state.showsNavigator(1600, 300));
    EXPECT_TRUE(state.shortViewport(640, 400));
    EXPECT_FALSE(state.shortViewport(600, 400));

    // Right of the panel only in a wide full-screen window.
    EXPECT_EQ(state.playerLeftInset(1920, 0, true), 0);
    state.setWindowFullScreen(true);
    EXPECT_EQ(state.playerLeftInset(1920, 0, true), 418);
    EXPECT_EQ(state.playerLeftInset(1920, 0, false), 0);
    EXPECT_EQ(state.playerLeftInset(979, 0, true), 0);
    EXPECT_LE(state.playerLeftInset(1000, 200, true), 420);

    EXPECT_EQ(state.episodeLabel(), "5 серия");
    EXPECT_TRUE(state.canStepEpisode(-1));
    EXPECT_TRUE(state.canStepEpisode(1));
}

TEST_F(KodikPlayerControlsTest, NavigationWithoutACatalog) {
    KodikPlayerScreenArguments arguments = controlsArgumentsAt(1);
    arguments.translation.reset();
    ControlsScreen& state = ready(arguments);
    EXPECT_TRUE(state.hasEpisodeNavigation());
    EXPECT_TRUE(state.canStepEpisode(1));
    EXPECT_FALSE(state.canStepEpisode(-1));
    EXPECT_EQ(state.episodeLabel(), "1 серия");

    arguments.episode.reset();
    ControlsScreen& unknown = ready(arguments);
    EXPECT_FALSE(unknown.hasEpisodeNavigation());
    EXPECT_FALSE(unknown.showsNavigator(900, 900));
    EXPECT_EQ(unknown.episodeLabel(), "Серия");
}

// The compact window shows the navigator at every size, but only where
// there is an episode to step from.
TEST_F(KodikPlayerControlsTest, TheCompactWindowShowsTheNavigatorOnlyWithEpisodes) {
    quorvinel::test::FakeWindowManager window;
    quorvinel::DesktopWindowService& service = quorvinel::DesktopWindowService::instance();
    service.setWindowManager(&window);
    const auto restore = qScopeGuard([&] {
        runTask(service.exitCompactPlayerMode());
        service.setWindowManager(nullptr);
    });
    runTask(service.enterCompactPlayerMode());
    ASSERT_TRUE(service.isCompactPlayerMode());

    KodikPlayerScreenArguments catalogued = controlsArgumentsAt(5);
    KodikPlayerScreenArguments bare = controlsArgumentsAt(1);
    bare.translation.reset();
    KodikPlayerScreenArguments unknown = bare;
    unknown.episode.reset();
    const struct {
        const char* name;
        KodikPlayerScreenArguments arguments;
        bool navigator;
    } cases[] = {{"catalogue playlist", catalogued, true},
                 {"known episode only", bare, true},
                 {"nothing to step through", unknown, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScreen& state = ready(c.arguments);
        EXPECT_FALSE(state.hasSidePanel(460, 278));
        for (const QSize size : {QSize(460, 278), QSize(1280, 800), QSize(900, 900)}) {
            EXPECT_EQ(state.showsNavigator(size.width(), size.height()), c.navigator) << size.width();
        }
    }
}

TEST_F(KodikPlayerControlsTest, KeyboardTable) {
    ControlsScreen& state = ready();
    state.setMarks(100, 1000);
    state.setViewportSize(1280, 800);

    EXPECT_TRUE(state.handleKey(Qt::Key_Space, " ", false, ""));
    EXPECT_EQ(state.nativeHotkey().action, "toggle_play");
    EXPECT_TRUE(state.playing());
    // Shift+K is K.
    EXPECT_TRUE(state.handleKey(Qt::Key_K, "K", false, ""));
    EXPECT_FALSE(state.playing());
    // Repeats and keys while the search is typed in pass on.
    EXPECT_FALSE(state.handleKey(Qt::Key_K, "k", true, ""));
    EXPECT_FALSE(state.handleKey(Qt::Key_K, "k", false, "kodikPlaylistSearch"));
    EXPECT_FALSE(state.playing());

    EXPECT_TRUE(state.handleKey(Qt::Key_7, "7", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(state.nativeHotkey().action, "seek_percent");
    EXPECT_EQ(state.nativeHotkey().valueText, "70.000");
    EXPECT_EQ(state.positionSeconds(), 700);
    EXPECT_TRUE(state.handleKey(Qt::Key_Home, "", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(state.positionSeconds(), 0);
    EXPECT_TRUE(state.handleKey(Qt::Key_End, "", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(state.positionSeconds(), 997);

    EXPECT_TRUE(state.handleKey(Qt::Key_Up, "", false, ""));
    clock.advance(0ms);
    EXPECT_DOUBLE_EQ(state.volume(), 1.0);
    EXPECT_TRUE(state.handleKey(Qt::Key_Down, "", false, ""));
    clock.advance(0ms);
    EXPECT_NEAR(state.volume(), 0.95, 1e-9);

    // "I" and "/" act on the panel where it fits.
    ASSERT_TRUE(state.episodeListOpen());
    EXPECT_TRUE(state.handleKey(Qt::Key_I, "i", false, ""));
    EXPECT_FALSE(state.episodeListOpen());
    QStringList focused;
    QObject::connect(&state, &KodikPlayerScreenState::focusRequested, [&](const QString& label) { focused << label; });
    EXPECT_TRUE(state.handleKey(Qt::Key_Slash, "/", false, ""));
    clock.advance(0ms);
    EXPECT_TRUE(state.episodeListOpen());
    EXPECT_EQ(focused, QStringList{"kodikPlaylistSearch"});
    state.setViewportSize(900, 900);
    EXPECT_TRUE(state.handleKey(Qt::Key_I, "i", false, ""));
    EXPECT_TRUE(state.episodeListOpen());

    // An unmapped key wakes the controls and goes on to the app.
    state.armOverlayHideTimer();
    clock.advance(6s);
    ASSERT_FALSE(state.controlsVisible());
    EXPECT_FALSE(state.handleKey(Qt::Key_Q, "q", false, ""));
    EXPECT_TRUE(state.controlsVisible());
}

TEST_F(KodikPlayerControlsTest, DigitsWithoutADurationOnlyWakeTheControls) {
    ControlsScreen& state = ready();
    state.setMarks(100, 0);
    EXPECT_TRUE(state.handleKey(Qt::Key_4, "4", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(state.positionSeconds(), 100);
    EXPECT_TRUE(platform.last()->scriptsWith("\"seek\"").isEmpty());
}

TEST_F(KodikPlayerControlsTest, ThePagesEchoOfAPressIsDropped) {
    ControlsScreen& state = ready();
    state.setMarks(100, 1000);
    FakeKodikWebHost& host = *platform.last();

    ASSERT_TRUE(state.handleKey(Qt::Key_Space, " ", false, ""));
    ASSERT_TRUE(state.playing());
    clock.advance(1400ms);
    host.postFromPage(hotkeyMessage("toggle_play", "null", 1));
    EXPECT_TRUE(state.playing());
    clock.advance(1ms);
    host.postFromPage(hotkeyMessage("toggle_play", "null", 2));
    EXPECT_FALSE(state.playing());

    // Seeks: the same step within 520 ms is the echo, another value is not.
    ASSERT_TRUE(state.handleKey(Qt::Key_Right, "", false, ""));
    EXPECT_EQ(state.seekBadgeText(), "+10");
    host.postFromPage(hotkeyMessage("seek_relative", "10", 3));
    EXPECT_EQ(state.seekBadgeText(), "+10");
    host.postFromPage(hotkeyMessage("seek_relative", "\"5\"", 4));
    EXPECT_EQ(state.seekBadgeText(), "+15");
    clock.advance(2s);

    // Page hotkeys the screen did not see act with their values.
    host.postFromPage(hotkeyMessage("seek_absolute", "\"42.5\"", 5));
    clock.advance(0ms);
    EXPECT_EQ(state.positionSeconds(), 43);
    host.postFromPage(hotkeyMessage("volume_relative", "-0.25", 6));
    clock.advance(0ms);
    EXPECT_NEAR(state.volume(), 0.75, 1e-9);
    host.postFromPage(hotkeyMessage("something_else", "1", 7));
    EXPECT_EQ(state.positionSeconds(), 43);
}

TEST_F(KodikPlayerControlsTest, RemoteTable) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(1), true);
    state.setMarks(100, 1000);
    PopRecorder pops;
    pops.attach(state);
    QStringList focused;
    QObject::connect(&state, &KodikPlayerScreenState::focusRequested, [&](const QString& label) { focused << label; });
    const auto press = [&](int key, const QString& on) {
        focused.clear();
        EXPECT_TRUE(state.handleKey(key, "", false, on));
        clock.advance(0ms);
        return focused;
    };

    EXPECT_EQ(press(Qt::Key_Left, ""), QStringList());
    EXPECT_EQ(state.seekBadgeText(), "-10");
    // No episode before the first: rewind is the first focusable control.
    EXPECT_EQ(press(Qt::Key_Left, "kodikTvRewind10"), QStringList{"kodikTvRewind10"});
    EXPECT_EQ(press(Qt::Key_Right, "kodikTvRewind10"), QStringList{"kodikTvPlayPause"});
    EXPECT_EQ(press(Qt::Key_Right, "kodikTvScale"), QStringList{"kodikTvScale"});
    EXPECT_EQ(press(Qt::Key_Down, ""), QStringList{"kodikTvPlayPause"});
    EXPECT_EQ(press(Qt::Key_Up, "kodikTvSpeed"), QStringList{"kodikPlayerClose"});
    EXPECT_EQ(press(Qt::Key_Down, "kodikTvSpeed"), QStringList{"kodikPlayerSurface"});
    EXPECT_EQ(press(Qt::Key_Left, "kodikPlayerClose"), QStringList{"kodikPlayerSurface"});
    EXPECT_EQ(press(Qt::Key_Down, "kodikPlayerClose"), QStringList{"kodikTvPlayPause"});

    // The focused control acts on select; the back button closes.
    const bool wasPlaying = state.playing();
    press(Qt::Key_Select, "kodikTvPlayPause");
    EXPECT_NE(state.playing(), wasPlaying);
    press(Qt::Key_Return, "kodikTvScale");
    EXPECT_EQ(state.scaleMode(), KodikPlayerScreenState::ScaleZoom);
    // Only the play key is noted on TV.
    press(Qt::Key_MediaTogglePlayPause, "");
    EXPECT_EQ(state.nativeHotkey().action, "toggle_play");
    press(Qt::Key_Space, "");
    EXPECT_EQ(state.nativeHotkey().action, "toggle_play");
    EXPECT_EQ(pops.asked, 0);
    press(Qt::Key_Enter, "kodikPlayerClose");
    EXPECT_EQ(pops.asked, 1);
}

TEST_F(KodikPlayerControlsTest, RemoteStepsWaitForARunningSwitchButTheKeyboardAsks) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& tv = ready(controlsArgumentsAt(5), true);
    tv.setSwitching(true);
    EXPECT_TRUE(tv.handleKey(Qt::Key_PageDown, "", false, ""));
    clock.advance(0ms);
    EXPECT_TRUE(platform.last()->scriptsWith("__kodikLoadEpisode").isEmpty());
    EXPECT_TRUE(tv.nativeHotkey().action.isEmpty());

    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Auto);
    ControlsScreen& desktop = ready(controlsArgumentsAt(5), false);
    desktop.setSwitching(true);
    EXPECT_TRUE(desktop.handleKey(Qt::Key_PageDown, "", false, ""));
    EXPECT_EQ(desktop.nativeHotkey().action, "next_episode");
}

TEST_F(KodikPlayerControlsTest, FrameFocusModeForwardsOnlyTheRemoteKeys) {
    ControlsScreen& state = ready();
    PopRecorder pops;
    pops.attach(state);
    FakeKodikWebHost& host = *platform.last();
    state.setIframeFocusMode(true);
    clock.advance(0ms);
    const qsizetype before = host.scriptsWith("__kodikTvRemoteKey").size();

    EXPECT_TRUE(state.handleKey(Qt::Key_Q, "q", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(host.scriptsWith("__kodikTvRemoteKey").size(), before);
    EXPECT_TRUE(state.handleKey(Qt::Key_Left, "", false, ""));
    clock.advance(0ms);
    const QStringList sent = host.scriptsWith("__kodikTvRemoteKey");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_TRUE(sent.last().contains(R"({"key":"ArrowLeft","code":"ArrowLeft","keyCode":37})"));
    EXPECT_TRUE(state.handleKey(Qt::Key_MediaTogglePlayPause, "", false, ""));
    clock.advance(0ms);
    EXPECT_TRUE(host.scriptsWith("__kodikTvRemoteKey").last().contains(R"({"key":" ","code":"Space","keyCode":32})"));

    // A failed page gets nothing; a back key still closes.
    state.showLoadError("net::ERR_FAILED");
    const qsizetype failed = host.scriptsWith("__kodikTvRemoteKey").size();
    EXPECT_TRUE(state.handleKey(Qt::Key_Return, "", false, ""));
    clock.advance(0ms);
    EXPECT_EQ(host.scriptsWith("__kodikTvRemoteKey").size(), failed);
    EXPECT_TRUE(state.handleKey(Qt::Key_Escape, "", false, ""));
    EXPECT_EQ(pops.asked, 1);
}

TEST_F(KodikPlayerControlsTest, ClosingHappensOnce) {
    ControlsScreen& state = ready();
    PopRecorder pops;
    pops.attach(state);
    // Escape twice, also while typing in the search: one pop.
    EXPECT_TRUE(state.handleKey(Qt::Key_Escape, "", false, "kodikPlaylistSearch"));
    EXPECT_TRUE(state.handleKey(Qt::Key_Escape, "", true, ""));
    EXPECT_EQ(pops.asked, 1);
    EXPECT_TRUE(state.closing());

    // The only route: nothing pops, and a later back key tries again.
    ControlsScreen& only = ready();
    pops.pops = false;
    pops.asked = 0;
    pops.attach(only);
    only.requestClose();
    EXPECT_FALSE(only.closing());
    EXPECT_FALSE(only.popAllowed());
    only.handleKey(Qt::Key_Back, "", false, "");
    EXPECT_EQ(pops.asked, 2);

    // A pop started elsewhere counts as closing.
    ControlsScreen& other = ready();
    EXPECT_TRUE(other.onWillPop());
    EXPECT_TRUE(other.closing());
}

// The remote's play/pause key toggles playback wherever the focus is: a
// focused control (which runs itself on the select keys) or the back button
// does not take it for its own.
TEST_F(KodikPlayerControlsTest, ThePlayKeyTogglesOverAFocusedControl) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    const auto pressPlayKey = [&](QQuickWindow& on) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_MediaTogglePlayPause, Qt::NoModifier);
        QCoreApplication::sendEvent(&on, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_MediaTogglePlayPause, Qt::NoModifier);
        QCoreApplication::sendEvent(&on, &release);
        clock.advance(0ms);
    };

    // "-10 сек" focused on the TV panel.
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    state.setMarks(100, 1000);
    ASSERT_TRUE(show("KodikTvControlPanel.qml", QSize(1920, 1080)));
    QQuickItem* rewind = item("kodikTvRewind10");
    ASSERT_TRUE(rewind);
    rewind->forceActiveFocus();
    pressPlayKey(*window);
    EXPECT_EQ(state.nativeHotkey().action, "toggle_play");
    EXPECT_EQ(state.seekBadgeText(), "") << "the focused rewind ran";
    EXPECT_TRUE(rewind->hasActiveFocus());
    expectNoWarnings();

    // "Назад" focused on the whole screen.
    view.reset();
    window.reset();
    kodik_keys_test::WholeScreen whole;
    ASSERT_TRUE(whole.open(loader, QSize(1920, 1080)));
    clock.advance(0ms);
    QQuickItem* back = quorvinel::test::findItem(whole.root, "kodikPlayerClose");
    ASSERT_TRUE(back);
    back->forceActiveFocus();
    ASSERT_TRUE(back->hasActiveFocus());
    pressPlayKey(whole.window);
    EXPECT_EQ(whole.pops, 0) << "the play key closed the player";
    EXPECT_EQ(whole.state->nativeHotkey().action, "toggle_play");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
}

namespace kodik_keys_test {

// Stands for the page's web view holding the keyboard: takes every key.
class KeyEater final : public QQuickItem {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        event->accept();
    }
};

}  // namespace kodik_keys_test

// Escape closes the player in every mode, also while the page's web view
// holds the keyboard (its keys never reach the screen's handler); an open
// picker takes it for itself.
TEST_F(KodikPlayerControlsTest, EscapeClosesOverThePagesKeyboard) {
    kodik_keys_test::WholeScreen whole;
    ASSERT_TRUE(whole.open(loader, QSize(1280, 720)));
    clock.advance(0ms);
    kodik_keys_test::KeyEater page;
    page.setParentItem(quorvinel::test::findItem(whole.root, "kodikPlayerSurface"));
    page.forceActiveFocus();
    ASSERT_TRUE(page.hasActiveFocus());

    QTest::keyClick(&whole.window, Qt::Key_K);
    EXPECT_EQ(page.keys, 1) << "the page's keys are the page's";
    QTest::keyClick(&whole.window, Qt::Key_Escape);
    EXPECT_EQ(whole.pops, 1);

    // A picker open: Escape dismisses it and leaves the player.
    whole.state->pressSpeed();
    ASSERT_EQ(whole.state->sheet(), "speed");
    QCoreApplication::processEvents();
    QTest::keyClick(&whole.window, Qt::Key_Escape);
    EXPECT_EQ(whole.state->sheet(), "");
    EXPECT_EQ(whole.pops, 1);
    page.setParentItem(nullptr);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
}

// The window's metrics change without its size too: full screen kept at the
// same size, a move to another monitor. Each reaches the screen's reaction
// (the veil and the staged relayout) as a resize does.
TEST_F(KodikPlayerControlsTest, WindowChangesBesideTheSizeLayThePageOutAgain) {
    const std::function<void(QQuickWindow&)> changes[] = {
        [](QQuickWindow& window) { window.setVisibility(QWindow::Maximized); },
        [](QQuickWindow& window) {
            QMetaObject::invokeMethod(&window, "screenChanged", Q_ARG(QScreen*, window.screen()));
        },
    };
    int which = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(which++);
        kodik_keys_test::WholeScreen whole;
        ASSERT_TRUE(whole.open(loader, QSize(1280, 720)));
        clock.advance(600ms);
        ASSERT_FALSE(whole.state->resizeDim());
        const int revision = whole.state->layoutRevision();
        change(whole.window);
        EXPECT_TRUE(whole.state->resizeDim());
        clock.advance(600ms);
        EXPECT_FALSE(whole.state->resizeDim());
        EXPECT_EQ(whole.state->layoutRevision() - revision, 4);
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
    }
}

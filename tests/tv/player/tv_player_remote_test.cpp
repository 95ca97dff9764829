// The TV player by remote: the page on an offscreen 1920 × 1080 window over
// the fake players, driven with key presses; the focus moves, digits into
// the number field, the back keys, full screen, and the countdown panel's
// buttons pressed by Enter.
#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/settings/app_settings.h"
#include "core/ui/soft_keyboard.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "tv/player/tv_player_remote.h"
#include "tv_player_test_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace quorvinel::tv::testing {
namespace {

TEST(TvRemoteMappingTest, KeyGroups) {
    for (int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space),
                    int(Qt::Key_MediaTogglePlayPause)}) {
        EXPECT_TRUE(isRemoteSelectKey(key)) << key;
    }
    EXPECT_FALSE(isRemoteSelectKey(Qt::Key_A));
    EXPECT_EQ(remoteDigitOfKey(Qt::Key_7), QChar(u'7'));
    EXPECT_EQ(remoteDigitOfKey(Qt::Key_0), QChar(u'0'));
    EXPECT_EQ(remoteDigitOfKey(Qt::Key_A), std::nullopt);
}

TEST(TvRemoteMappingTest, WrappedBarMovesWithoutRectangles) {
    const TvControlAvailability twoQualities = tvControlAvailability(1, 3, 2);
    const TvControlAvailability firstEpisode = tvControlAvailability(0, 3, 1);
    EXPECT_EQ(tvControlBelow(2, twoQualities), 5);
    EXPECT_EQ(tvControlBelow(2, firstEpisode), 6);
    EXPECT_EQ(tvControlBelow(0, twoQualities), 4);
    EXPECT_EQ(tvControlBelow(1, tvControlAvailability(2, 3, 1)), 6);  // the last episode: no next
    EXPECT_EQ(tvControlBelow(5, twoQualities), std::nullopt);
    EXPECT_EQ(tvControlAbove(4, 1), 0);
    EXPECT_EQ(tvControlAbove(4, 0), 2);
    EXPECT_EQ(tvControlAbove(6, 0), 3);
    EXPECT_EQ(tvControlAbove(1, 0), std::nullopt);
    // No previous control on the first episode.
    EXPECT_FALSE(firstEpisode[0]);
    EXPECT_EQ(tvPreviousAvailableControl(1, firstEpisode), std::nullopt);
    EXPECT_EQ(tvNextAvailableControl(4, firstEpisode), 6);
}

TEST(TvRemoteMappingTest, NearestControlScoresPrimaryDistanceFirst) {
    // Row: 0..3 above, 4..6 below (a wrapped bar).
    std::array<std::optional<QRectF>, 7> rects;
    for (int i = 0; i < 4; ++i) rects[i] = QRectF(i * 150, 0, 140, 50);
    for (int i = 4; i < 7; ++i) rects[i] = QRectF((i - 4) * 150, 60, 140, 50);
    TvControlAvailability all;
    all.fill(true);
    EXPECT_EQ(tvNearestControl(Qt::Key_Down, 2, rects, all), 6);   // straight below
    EXPECT_EQ(tvNearestControl(Qt::Key_Down, 1, rects, all), 5);
    EXPECT_EQ(tvNearestControl(Qt::Key_Up, 4, rects, all), 0);
    EXPECT_EQ(tvNearestControl(Qt::Key_Right, 3, rects, all), std::nullopt);
    EXPECT_EQ(tvNearestControl(Qt::Key_Left, 4, rects, all), std::nullopt);
    all[0] = false;
    EXPECT_EQ(tvNearestControl(Qt::Key_Left, 1, rects, all), 4);  // the row below lies further left
    rects[2].reset();
    EXPECT_EQ(tvNearestControl(Qt::Key_Down, 2, rects, all), std::nullopt);
}

class TvPlayerRemoteTest : public TvPlayerStateTest {
protected:
    void SetUp() override {
        TvPlayerStateTest::SetUp();
        window.resize(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        close();
        TvPlayerStateTest::TearDown();
    }
    // The loader owns the page.
    void close() {
        if (!page) return;
        state->dispose();
        page->setParentItem(nullptr);
        page = nullptr;
    }

    void openPage(int episodes = 12, std::optional<int> initial = std::nullopt) {
        page = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")),
                        {{QStringLiteral("anime"), QVariant::fromValue(title(episodes))},
                         {QStringLiteral("initialEpisodeIndex"), initial ? QVariant(*initial) : QVariant()}}));
        ASSERT_TRUE(page);
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(1920, 1080));
        page->forceActiveFocus();
        state = page->property("screenState").value<TvBuiltInPlayerScreenState*>();
        remote = page->property("remote").value<TvPlayerRemote*>();
        ASSERT_TRUE(state && remote);
        state->setServices(services());
        ASSERT_TRUE(runUntil([&] { return state->controllerReady() && !state->loading(); }));
        // The started episode's card takes the focus after the next frame:
        // the steps of a test move it from there.
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        ASSERT_TRUE(until([&] { return frames.count() >= 2; }));
        settle();
    }
    // Frames come in real time: waits for `done` while the fake clock moves
    // on with the loop; the bound only stops a hang.
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 10s) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < limit.count()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (done()) return true;
            window.requestUpdate();
            clock.advance(5ms);
        }
        return done();
    }
    bool focusOn(const char* name) {
        const QString wanted = QString::fromLatin1(name);
        return until([&] { return focusName() == wanted; });
    }
    QQuickItem* item(const QString& name) const { return test::findItem(page, name); }
    bool focused(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->hasActiveFocus();
    }
    QString focusName() const {
        for (QQuickItem* i = window.activeFocusItem(); i; i = i->parentItem()) {
            if (!i->objectName().isEmpty()) return i->objectName();
        }
        return {};
    }
    void key(Qt::Key k) {
        QTest::keyClick(&window, k);
        settle(50ms);
    }
    void focus(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        target->forceActiveFocus();
        settle(20ms);
    }
    void repeatKey(Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&window, &press);
        settle(20ms);
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = nullptr;
    TvBuiltInPlayerScreenState* state = nullptr;
    TvPlayerRemote* remote = nullptr;
};

TEST_F(TvPlayerRemoteTest, WindowedMovesFromTheBackCardAndAlongTheBar) {
    openPage(12, 0);
    struct Step {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Step steps[] = {
        {"tvPlayerBack", Qt::Key_Down, "tvPlayerControl2"},
        {"tvPlayerBack", Qt::Key_Right, "tvPlayerEpisodeSearch"},
        {"tvPlayerBack", Qt::Key_Up, "tvPlayerBack"},           // left to the default traversal
        {"tvPlayerControl2", Qt::Key_Right, "tvPlayerControl3"},
        {"tvPlayerControl1", Qt::Key_Left, "tvPlayerBack"},     // no previous on the first episode
        {"tvPlayerControl6", Qt::Key_Right, "tvPlayerEpisode0"},
        {"tvPlayerControl3", Qt::Key_Up, "tvPlayerBack"},
        {"tvPlayerControl3", Qt::Key_Down, "tvPlayerEpisode0"},
        {"tvPlayerEpisode0", Qt::Key_Left, "tvPlayerControl6"},
        {"tvPlayerEpisode0", Qt::Key_Up, "tvPlayerEpisodeSearch"},
        {"tvPlayerEpisode0", Qt::Key_Down, "tvPlayerEpisode1"},
        {"tvPlayerEpisodeSearch", Qt::Key_Left, "tvPlayerBack"},
        {"tvPlayerEpisodeSearch", Qt::Key_Down, "tvPlayerEpisode1"},  // the card focused last
    };
    for (const Step& s : steps) {
        focus(QString::fromLatin1(s.from));
        key(s.key);
        EXPECT_TRUE(focusOn(s.to)) << s.from << " key " << s.key << ": " << focusName().toStdString();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvPlayerRemoteTest, DigitsFillTheFieldAndBackClearsLeavesThenExits) {
    openPage();
    QSignalSpy leave(page, SIGNAL(leaveRequested()));
    focus(QStringLiteral("tvPlayerControl3"));
    key(Qt::Key_1);
    key(Qt::Key_2);
    EXPECT_EQ(state->searchText(), QStringLiteral("12"));
    EXPECT_TRUE(focused(QStringLiteral("tvPlayerEpisodeSearch")));
    EXPECT_EQ(state->searchResultIndex(), 11);
    for (Qt::Key k : {Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_A}) key(k);
    EXPECT_EQ(item(QStringLiteral("tvPlayerEpisodeSearch"))->property("text").toString(), QStringLiteral("12345"));
    EXPECT_EQ(state->searchText(), QStringLiteral("12345"));
    EXPECT_EQ(state->searchResultIndex(), std::nullopt);
    test::saveViewShot(window, QStringLiteral("tv-player-search-missing"));

    key(Qt::Key_Escape);  // clears the number
    EXPECT_EQ(state->searchText(), QString());
    EXPECT_TRUE(focused(QStringLiteral("tvPlayerEpisodeSearch")));
    int keyboardHidden = 0;
    setSoftKeyboardHiderForTesting([&] { ++keyboardHidden; });
    key(Qt::Key_Escape);  // leaves the field for the rail, at the card "12" found
    EXPECT_TRUE(focusOn("tvPlayerEpisode11")) << focusName().toStdString();
    EXPECT_GE(keyboardHidden, 1) << "leaving the field puts the on-screen keyboard away";
    setSoftKeyboardHiderForTesting({});
    EXPECT_EQ(leave.count(), 0);
    key(Qt::Key_Escape);  // leaves the screen
    EXPECT_EQ(leave.count(), 1);
}

TEST_F(TvPlayerRemoteTest, ATypedNumberScrollsTheRailToItsEpisodeWhichGlidesIntoView) {
    openPage(40, 0);
    QQuickItem* rail = item(QStringLiteral("tvPlayerEpisodeRail"));
    ASSERT_TRUE(rail);
    QObject* glide = page->findChild<QObject*>(QStringLiteral("tvPlayerRailScroll"));
    ASSERT_TRUE(glide);
    const auto offsetFor = [&](QQuickItem* card) {
        const double origin = rail->property("originY").toDouble();
        const double end = origin + std::max(0.0, rail->property("contentHeight").toDouble() - rail->height());
        return std::clamp(card->y() - 0.06 * (rail->height() - card->height()), origin, end);
    };
    const auto restsOn = [&](const QString& name) {
        QQuickItem* card = item(name);
        return card && !glide->property("running").toBool() &&
               std::abs(rail->property("contentY").toDouble() - offsetFor(card)) < 1.0;
    };
    struct Case {
        std::vector<Qt::Key> digits;
        int found;
    };
    // Far below the laid-out cards, the last one (held by the end), and back near the top.
    const Case cases[] = {{{Qt::Key_3, Qt::Key_5}, 34}, {{Qt::Key_4, Qt::Key_0}, 39}, {{Qt::Key_6}, 5}};
    focus(QStringLiteral("tvPlayerControl3"));
    for (const Case& c : cases) {
        for (Qt::Key k : c.digits) key(k);
        ASSERT_EQ(state->searchResultIndex(), c.found);
        const QString name = QStringLiteral("tvPlayerEpisode%1").arg(c.found);
        EXPECT_TRUE(until([&] { return restsOn(name); })) << name.toStdString();
        key(Qt::Key_Escape);  // clears the number for the next case
    }

    // A laid-out card is not jumped to: the rail glides there.
    QQuickItem* shown = item(QStringLiteral("tvPlayerEpisode8"));
    ASSERT_TRUE(shown);
    const double before = rail->property("contentY").toDouble();
    ASSERT_GT(std::abs(before - offsetFor(shown)), 50.0);
    QMetaObject::invokeMethod(rail, "revealIndex", Q_ARG(QVariant, 8));
    EXPECT_TRUE(glide->property("running").toBool());
    EXPECT_DOUBLE_EQ(rail->property("contentY").toDouble(), before);
    EXPECT_DOUBLE_EQ(glide->property("to").toDouble(), offsetFor(shown));
    EXPECT_TRUE(until([&] { return restsOn(QStringLiteral("tvPlayerEpisode8")); }));
}

TEST_F(TvPlayerRemoteTest, AStartedEpisodeTakesTheFocusWithTheRailScrolledToIt) {
    openPage(40, 0);
    QQuickItem* rail = item(QStringLiteral("tvPlayerEpisodeRail"));
    ASSERT_TRUE(rail);
    // The next-episode control, then an episode far down the rail.
    focus(QStringLiteral("tvPlayerControl4"));
    key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return state->currentIndex() == 1 && state->controllerReady() && !state->loading(); }));
    EXPECT_TRUE(focusOn("tvPlayerEpisode1")) << focusName().toStdString();

    state->playEpisode(30);
    ASSERT_TRUE(runUntil([&] { return state->currentIndex() == 30 && state->controllerReady() && !state->loading(); }));
    EXPECT_TRUE(focusOn("tvPlayerEpisode30")) << focusName().toStdString();
    QQuickItem* card = item(QStringLiteral("tvPlayerEpisode30"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(until([&] {
        const double top = rail->property("contentY").toDouble();
        return card->y() >= top && card->y() + card->height() <= top + rail->height();
    })) << "card at " << card->y() << ", rail at " << rail->property("contentY").toDouble();
}

TEST_F(TvPlayerRemoteTest, SubmittingAFoundNumberPlaysItFromItsStoredProgress) {
    openPage();
    stored.insert(2, 95);
    focus(QStringLiteral("tvPlayerControl2"));
    key(Qt::Key_3);
    key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return state->currentIndex() == 2 && state->controllerReady() && !state->loading(); }));
    EXPECT_TRUE(focusOn("tvPlayerEpisode2")) << focusName().toStdString();
    EXPECT_FALSE(focused(QStringLiteral("tvPlayerEpisodeSearch")));
    const auto seeks = made.back()->commandsOf(FakeVideoController::Op::SeekTo);
    ASSERT_FALSE(seeks.empty());
    EXPECT_EQ(seeks.front().argument.toLongLong(), 95'000'000);

    QSignalSpy toasts(state, &TvBuiltInPlayerScreenState::toastShown);
    key(Qt::Key_9);
    key(Qt::Key_9);
    key(Qt::Key_Return);
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.front().front().toString(), QStringLiteral("Серия не найдена."));
    EXPECT_EQ(state->currentIndex(), 2);
}

TEST_F(TvPlayerRemoteTest, FullScreenFirstKeyOnlyShowsTheControlsAndBackReturnsWindowed) {
    const int flagsBefore = int(AppSettings::instance().activeFullscreenFlags().size());
    openPage(3, 1);
    EXPECT_TRUE(AppSettings::instance().activeFullscreenFlags().contains(QStringLiteral("tv_anime_player_fullscreen")));
    QSignalSpy leave(page, SIGNAL(leaveRequested()));
    focus(QStringLiteral("tvPlayerControl6"));
    key(Qt::Key_Return);  // the full-screen card presses itself
    ASSERT_TRUE(state->fullscreen());
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_TRUE(focusOn("tvPlayerControl2")) << focusName().toStdString();
    EXPECT_FALSE(item(QStringLiteral("tvPlayerEpisodePanel"))->isVisible());
    test::saveViewShot(window, QStringLiteral("tv-player-fullscreen-fake"));

    settle(6100ms);
    ASSERT_FALSE(state->controlsVisible());
    repeatKey(Qt::Key_Right);  // auto-repeat is passed on
    EXPECT_FALSE(state->controlsVisible());
    key(Qt::Key_Right);  // only shows the controls
    EXPECT_TRUE(state->controlsVisible());
    EXPECT_EQ(focusName(), QStringLiteral("tvBuiltInPlayerScreen"));
    key(Qt::Key_Right);
    EXPECT_EQ(focusName(), QStringLiteral("tvPlayerControl2"));
    key(Qt::Key_Left);
    EXPECT_EQ(focusName(), QStringLiteral("tvPlayerControl1"));

    key(Qt::Key_Escape);
    EXPECT_FALSE(state->fullscreen());
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_EQ(focusName(), QStringLiteral("tvPlayerControl1"));  // focus stays
    EXPECT_EQ(leave.count(), 0);

    // Two toggles leave the registry as it was.
    remote->_toggleFullscreen();
    settle(100ms);
    remote->_toggleFullscreen();
    settle(100ms);
    EXPECT_FALSE(state->fullscreen());
    EXPECT_FALSE(state->fullscreenToken());
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());

    close();
    EXPECT_EQ(int(AppSettings::instance().activeFullscreenFlags().size()), flagsBefore);
}

TEST_F(TvPlayerRemoteTest, LeavingFullScreenByButtonReturnsToTheRememberedCard) {
    openPage(5, 3);
    focus(QStringLiteral("tvPlayerEpisode3"));
    remote->_toggleFullscreen();
    ASSERT_TRUE(focusOn("tvPlayerControl2")) << focusName().toStdString();
    // The controls hide and take the focus with them; the button leaves.
    settle(6100ms);
    remote->_toggleFullscreen();
    EXPECT_TRUE(focusOn("tvPlayerEpisode3")) << focusName().toStdString();
}

TEST_F(TvPlayerRemoteTest, TheCountdownPanelsButtonsArePressedByEnter) {
    openPage(3, 0);
    state->_startNextEpisodeCountdown(0, 1);
    settle(100ms);
    ASSERT_TRUE(state->countdownActive());
    EXPECT_FALSE(item(QStringLiteral("tvPlayerControlBar"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("tvCountdownPrevious"))->isVisible());  // the first episode finished
    test::saveViewShot(window, QStringLiteral("tv-player-countdown-fake"));
    focus(QStringLiteral("tvCountdownNext"));
    key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return state->currentIndex() == 1 && !state->countdownActive(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvPlayerRemoteTest, TheQualityCardOpensTheDialogWhoseCardsPickByEnter) {
    resolution->optionsOf.insert(QStringLiteral("/media/ep1/master.m3u8"), ladderOn(0, "/media/ep1"));
    openPage(2, 0);
    ASSERT_GE(state->qualityCount(), 2);
    focus(QStringLiteral("tvPlayerControl5"));
    key(Qt::Key_Return);
    QQuickItem* low = nullptr;
    ASSERT_TRUE(until([&] {
        low = test::findItem(window.contentItem(), QStringLiteral("tvPlayerQualityOption0"));
        return low && low->isVisible();
    }));
    test::saveViewShot(window, QStringLiteral("tv-player-quality"));
    low->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return state->selectedQuality() && state->selectedQuality()->label == u"360p" &&
                                      !state->loading(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// The dialog is worked with the remote alone: it opens on the option that
// plays, the arrows move between the options, Enter picks the one reached,
// and Escape gives the focus back to the quality control.
TEST_F(TvPlayerRemoteTest, TheQualityDialogMovesByArrowsAndEscapeGivesTheFocusBack) {
    resolution->optionsOf.insert(QStringLiteral("/media/ep1/master.m3u8"), ladderOn(0, "/media/ep1"));
    openPage(2, 0);
    ASSERT_EQ(state->qualityCount(), 4);  // 360p, 720p, 1080p, Авто
    ASSERT_EQ(state->selectedQualityIndex(), 2);
    const auto open = [&] {
        focus(QStringLiteral("tvPlayerControl5"));
        key(Qt::Key_Return);
        // Open, with its options laid out one under the other.
        return until([&] {
            QQuickItem* last = test::findItem(window.contentItem(), QStringLiteral("tvPlayerQualityOption3"));
            return last && last->y() > 0 && focusName().startsWith(u"tvPlayerQualityOption");
        });
    };
    ASSERT_TRUE(open()) << focusName().toStdString();
    struct Step {
        Qt::Key key;
        const char* to;
    };
    const Step steps[] = {
        {Qt::Key_Up, "tvPlayerQualityOption1"},   {Qt::Key_Up, "tvPlayerQualityOption0"},
        {Qt::Key_Up, "tvPlayerQualityOption0"},   // nothing above the first
        {Qt::Key_Down, "tvPlayerQualityOption1"}, {Qt::Key_Down, "tvPlayerQualityOption2"},
        {Qt::Key_Down, "tvPlayerQualityOption3"}, {Qt::Key_Up, "tvPlayerQualityOption2"},
    };
    EXPECT_EQ(focusName(), QStringLiteral("tvPlayerQualityOption2"));
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_TRUE(focusOn(s.to)) << "key " << s.key << ": " << focusName().toStdString();
    }
    key(Qt::Key_Escape);
    EXPECT_TRUE(focusOn("tvPlayerControl5")) << focusName().toStdString();
    EXPECT_EQ(state->selectedQualityIndex(), 2) << "dismissed: nothing changes";

    ASSERT_TRUE(open()) << focusName().toStdString();
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return state->selectedQuality() && state->selectedQuality()->label == u"720p" &&
                                      !state->loading(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// Variants without a height share the label "Поток": the dialog opens on
// the one that plays, told apart by its address.
TEST_F(TvPlayerRemoteTest, TheQualityDialogOpensOnThePlayingOptionAmongEqualLabels) {
    QList<TvQualityOption> streams{
        {QStringLiteral("Поток"), mirrorUrl(0, QStringLiteral("/media/ep1/a.m3u8")), std::nullopt, false},
        {QStringLiteral("Поток"), mirrorUrl(0, QStringLiteral("/media/ep1/b.m3u8")), std::nullopt, false},
        {QStringLiteral("Авто"), mirrorUrl(0, QStringLiteral("/media/ep1/master.m3u8")), std::nullopt, true},
    };
    resolution->optionsOf.insert(QStringLiteral("/media/ep1/master.m3u8"), streams);
    setLastTvQualityKey(QStringLiteral("поток"));  // the first of the two
    openPage(2, 0);
    ASSERT_EQ(state->selectedQualityIndex(), 0);
    focus(QStringLiteral("tvPlayerControl5"));
    key(Qt::Key_Return);
    EXPECT_TRUE(until([&] { return focusName() == u"tvPlayerQualityOption0"; })) << focusName().toStdString();
    key(Qt::Key_Escape);
}

// The number field hands every activate key to the screen: Space submits a
// typed number as Enter does.
TEST_F(TvPlayerRemoteTest, SpaceInTheNumberFieldPlaysTheNumberFound) {
    openPage(12, 0);
    focus(QStringLiteral("tvPlayerControl3"));
    key(Qt::Key_7);
    ASSERT_TRUE(focused(QStringLiteral("tvPlayerEpisodeSearch")));
    ASSERT_EQ(state->searchResultIndex(), 6);
    key(Qt::Key_Space);
    EXPECT_TRUE(runUntil([&] { return state->currentIndex() == 6 && state->controllerReady() && !state->loading(); }));
    EXPECT_EQ(item(QStringLiteral("tvPlayerEpisodeSearch"))->property("text").toString(), QStringLiteral("7"));
}

// A re-application queued behind slow work does nothing for a scope that
// was released meanwhile; the release itself still decides the screen.
TEST(TvPlayerSystemUiTest, AReapplyQueuedForAReleasedScopeChangesNothing) {
    using Registry = LandscapeLockRegistry;
    std::vector<Registry::Ui> calls;
    Completer<void> gate;
    bool hang = true;
    Registry& registry = Registry::instance();
    registry.resetForTesting([&](Registry::Ui ui, Registry::Orientation) -> Task<void> {
        calls.push_back(ui);
        if (std::exchange(hang, false)) co_await gate.task();
    });
    registry.acquire(QStringLiteral("a"));  // its call hangs
    const Registry::Scope b = registry.acquire(QStringLiteral("b"));
    Task<void> again = registry.reapply(b);
    Task<void> gone = registry.release(b);
    gate.complete();
    ASSERT_TRUE(test::spinUntil([&] { return gone.isReady(); }, 5s));
    EXPECT_TRUE(again.isReady());
    // a's lock, then the release with a still held (the orientation only);
    // b's steps were skipped.
    EXPECT_EQ(calls, (std::vector<Registry::Ui>{Registry::Ui::ImmersiveSticky, Registry::Ui::Unchanged}));
    registry.resetForTesting();
}

// The player's names: back, the episode search and exactly seven numbered
// controls, fresh each time the page opens, which starts on its episode.
using TvPlayerFocusLabels = TvPlayerRemoteTest;

TEST_F(TvPlayerFocusLabels, ThePlayerNamesSevenControlsAndStartsOnItsEpisodeEachTime) {
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        openPage(3, 0);
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(item(QStringLiteral("tvPlayerControl%1").arg(i))) << i;
        EXPECT_FALSE(item(QStringLiteral("tvPlayerControl7")));
        EXPECT_TRUE(item(QStringLiteral("tvPlayerBack")));
        EXPECT_TRUE(item(QStringLiteral("tvPlayerEpisodeSearch")));
        // The episode about to play holds the focus once it starts.
        EXPECT_TRUE(focusOn("tvPlayerEpisode0")) << focusName().toStdString();
        close();
    }
}

}  // namespace
}  // namespace quorvinel::tv::testing

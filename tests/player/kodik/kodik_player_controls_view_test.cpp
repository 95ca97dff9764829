#include "kodik_screen_view_fixture.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"

// The controls, pickers and episode panel of the voice-over player: the
// state's side on fakes, and the views offscreen over that state.

// ---- the state ---------------------------------------------------------------------------

TEST_F(KodikPlayerControlsTest, ListToggleTwiceRestoresAndScrollsOnlyOnOpening) {
    ControlsScreen& state = ready();
    RecordingScrollView list;
    state.setPlaylistScrollView(&list);
    clock.advance(1s);
    list.shown.clear();
    ASSERT_TRUE(state.episodeListOpen());

    state.toggleEpisodeList();
    clock.advance(200ms);
    EXPECT_FALSE(state.episodeListOpen());
    EXPECT_TRUE(list.shown.isEmpty());

    state.toggleEpisodeList();
    clock.advance(200ms);
    EXPECT_TRUE(state.episodeListOpen());
    EXPECT_EQ(list.shown, QStringList{"1:5"});

    // Scrolling keeps to the rows the search shows.
    list.shown.clear();
    state.setSearchQuery("7");
    state.toggleEpisodeList();
    state.toggleEpisodeList();
    clock.advance(200ms);
    EXPECT_TRUE(list.shown.isEmpty());
    state.setPlaylistScrollView(nullptr);
}

TEST_F(KodikPlayerControlsTest, ScaleModeCyclesWhileMountedOnly) {
    ControlsScreen& state = ready();
    const QStringList expected{"Увеличить", "Растянуть", "Обычный масштаб"};
    for (const QString& label : expected) {
        state.cycleScaleMode();
        EXPECT_EQ(state.scaleModeLabel(), label);
    }
    EXPECT_EQ(state.scaleMode(), KodikPlayerScreenState::ScaleNormal);
    state.dispose();
    state.cycleScaleMode();
    EXPECT_EQ(state.scaleMode(), KodikPlayerScreenState::ScaleNormal);
}

TEST_F(KodikPlayerControlsTest, PickersAnswerThroughTheSheet) {
    const struct {
        const char* name;
        bool tv;
        bool speed;
        QVariant answer;
        const char* sheet;
        const char* rateLabel;
        const char* quality;
    } cases[] = {
        {"speed chosen", false, true, 1.5, "speed", "1.5x", "720p"},
        {"speed dismissed", false, true, QVariant(), "speed", "1.0x", "720p"},
        {"quality as written", false, false, " 1080P ", "quality", "1.0x", "1080p"},
        {"4K kept", false, false, "4K", "quality", "1.0x", "4K"},
        {"quality dismissed", false, false, QVariant(), "quality", "1.0x", "720p"},
        {"TV dialog", true, false, "Авто", "tvQuality", "1.0x", "Авто"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScreen& state = ready(controlsArgumentsAt(5), c.tv);
        if (c.speed) state.pressSpeed();
        else state.pressQuality();
        EXPECT_EQ(state.sheet(), c.sheet);
        if (!c.speed) EXPECT_EQ(state.sheetQuality(), "720p");
        state.closeSheet(c.answer);
        clock.advance(3s);
        EXPECT_TRUE(state.sheet().isEmpty());
        EXPECT_EQ(state.playbackRateLabel(), c.rateLabel);
        EXPECT_EQ(state.currentQualityLabel(), c.quality);
        if (QString(c.quality) == "4K") {
            EXPECT_EQ(state.qualityOptions(), (QStringList{"Авто", "4K", "1080p", "720p", "480p", "360p"}));
        }
    }
}

TEST_F(KodikPlayerControlsTest, ANewPickerDismissesTheLastAndDisposalAnswersNothing) {
    ControlsScreen& state = ready();
    state.pressSpeed();
    state.pressQuality();
    EXPECT_EQ(state.sheet(), "quality");
    state.closeSheet("480p");
    clock.advance(3s);
    EXPECT_EQ(state.currentQualityLabel(), "480p");
    EXPECT_EQ(state.playbackRateLabel(), "1.0x");

    state.pressSpeed();
    state.dispose();
    clock.advance(3s);
    EXPECT_TRUE(state.sheet().isEmpty());
    EXPECT_EQ(state.playbackRateLabel(), "1.0x");
}

TEST_F(KodikPlayerControlsTest, QualityFollowsTheLinkUntilChosen) {
    const struct {
        const char* link;
        const char* quality;
    } cases[] = {{"https://kodik-player.invalid/serial/77/hash/480P?uid=abc", "480p"},
                 {"https://kodik-player.invalid/serial/77/hash/720p?uid=abc&quality=1080", "1080"},
                 {"https://kodik-player.invalid/serial/77/hash?uid=abc", "720p"}};
    for (const auto& c : cases) {
        ControlsScreen& state = ready(controlsArgumentsAt(5, c.link));
        EXPECT_EQ(state.currentQualityLabel(), c.quality) << c.link;
    }
}

TEST_F(KodikPlayerControlsTest, HeadlineCountAndSteps) {
    const struct {
        qint64 episode;
        const char* count;
        bool previous, next;
    } cases[] = {{5, "5 / 12", true, true}, {1, "1 / 12", false, true}, {12, "12 / 12", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.episode);
        ControlsScreen& state = ready(controlsArgumentsAt(c.episode));
        EXPECT_EQ(state.episodeCountText(), c.count);
        EXPECT_EQ(state.canStepPrevious(), c.previous);
        EXPECT_EQ(state.canStepNext(), c.next);
    }
    KodikPlayerScreenArguments plain = controlsArgumentsAt(5);
    plain.translation.reset();
    EXPECT_EQ(ready(plain).tvHeadline(), "Текущая серия");
    plain.episodeTitle = "  Фильм ";
    EXPECT_EQ(ready(plain).tvHeadline(), "Фильм");
    EXPECT_EQ(ready(controlsArgumentsAt(5)).tvHeadline(), "5 серия");
}

TEST_F(KodikPlayerControlsTest, SliderDragSeeksToTheRoundedSecond) {
    ControlsScreen& state = ready();
    state.setMarks(30, 1440);
    state.seekDragStarted(30);
    state.seekDragMoved(12.6);
    EXPECT_EQ(state.barSlider().value("leftText").toString(), "0:13");
    state.seekDragEnded(12.6);
    EXPECT_EQ(state.positionSeconds(), 13);
    EXPECT_FALSE(state.seekDragValue().has_value());
    clock.advance(1s);
    bool sawSeek = false;
    for (const QString& script : platform.last()->scripts()) {
        if (script.contains("\"seek\"") && script.contains("\"seconds\":13")) sawSeek = true;
    }
    EXPECT_TRUE(sawSeek);
}

// ---- the views ---------------------------------------------------------------------------

TEST_F(KodikPlayerControlsTest, BottomBarHoldsTheToolsByWidth) {
    const struct {
        int width;
        bool tools, steps, pill, fullScreen;
    } cases[] = {{1000, true, true, true, true}, {900, true, true, false, true}, {700, false, false, false, true},
                 {600, false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ready();
        QQuickItem* bar = show("KodikPlayerBottomBar.qml", QSize(c.width, 720));
        ASSERT_TRUE(bar);
        bar->setWidth(c.width);
        bar->setProperty("screenWidth", c.width);
        ASSERT_TRUE(item("kodik-player-quality-control"));
        ASSERT_TRUE(item("kodik-player-speed-control"));
        ASSERT_TRUE(item("kodik-player-fit-control"));
        EXPECT_EQ(item("kodikPlayerBarTools")->isVisible(), c.tools);
        EXPECT_EQ(item("kodikPlayerPrevious")->isVisible(), c.steps);
        EXPECT_EQ(item("kodikPlayerVolumePill")->isVisible(), c.pill);
        EXPECT_EQ(item("kodikPlayerVolumeButton")->isVisible(), !c.pill);
        EXPECT_EQ(item("kodikPlayerFullScreen")->isVisible(), c.fullScreen);
        if (c.width == 1000) quorvinel::test::saveViewShot(*window, "kodik-bottom-bar-1000");
        view.reset();
    }
    expectNoWarnings();
}

// A pointer resting on the bar does not keep the controls up: the window's
// repeated hover reports at one place are no movement.
TEST_F(KodikPlayerControlsTest, ARestingPointerLetsTheControlsHide) {
    ControlsScreen& state = ready();
    QQuickItem* bar = show("KodikPlayerBottomBar.qml", QSize(1000, 720));
    ASSERT_TRUE(bar);
    bar->setHeight(120);
    // Something under the pointer redraws all the time, as the page does:
    // the window then repeats its hover report at the same place each frame.
    QQmlComponent moving(&loader.engine());
    moving.setData("import QtQuick\nRectangle { width: 40; height: 40; color: \"red\"\n"
                   "  RotationAnimation on rotation { from: 0; to: 360; duration: 400; loops: Animation.Infinite } }",
                   QUrl());
    std::unique_ptr<QQuickItem> spinner(qobject_cast<QQuickItem*>(moving.create()));
    ASSERT_TRUE(spinner) << moving.errorString().toStdString();
    spinner->setParentItem(window->contentItem());
    const QPoint resting = bar->mapToScene(QPointF(500, 20)).toPoint();
    QTest::mouseMove(window.get(), resting);
    clock.advance(0ms);
    ASSERT_TRUE(state.controlsVisible());
    for (int i = 0; i < 14; ++i) {
        // A few real frames, then half a second of the screen's own time.
        quorvinel::test::spinUntil([] { return false; }, 60ms);
        clock.advance(500ms);
    }
    EXPECT_FALSE(state.controlsVisible());
    // A real move wakes them again.
    QTest::mouseMove(window.get(), resting + QPoint(30, 0));
    clock.advance(0ms);
    EXPECT_TRUE(state.controlsVisible());
    spinner.reset();
    expectNoWarnings();
}

TEST_F(KodikPlayerControlsTest, ToolsOpenThePickersAndTheFitCycles) {
    ControlsScreen& state = ready();
    ASSERT_TRUE(show("KodikPlayerFloatingTools.qml", QSize(700, 400)));
    const struct {
        const char* key;
        const char* sheet;
    } cases[] = {{"kodik-player-quality-control", "quality"}, {"kodik-player-speed-control", "speed"}};
    for (const auto& c : cases) {
        QQuickItem* control = item(c.key);
        ASSERT_TRUE(control) << c.key;
        control->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(state.sheet(), c.sheet);
        state.closeSheet(QVariant());
    }
    item("kodik-player-fit-control")->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(state.scaleMode(), KodikPlayerScreenState::ScaleZoom);
    expectNoWarnings();
}

TEST_F(KodikPlayerControlsTest, RemoteWalksTheTvButtonsWithoutWrapping) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ready(controlsArgumentsAt(1), true);
    ASSERT_TRUE(show("KodikTvControlPanel.qml", QSize(1920, 1080)));
    view->setWidth(1080);
    QQuickItem* rewind = item("kodikTvRewind10");
    ASSERT_TRUE(rewind);
    rewind->forceActiveFocus();
    ASSERT_EQ(focusedName(), "kodikTvRewind10");

    // No previous episode before the first: the remote stays on rewind.
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(focusedName(), "kodikTvRewind10");
    const QStringList walk{"kodikTvPlayPause", "kodikTvForward10", "kodikTvNextEpisode", "kodikTvQuality",
                           "kodikTvSpeed", "kodikTvScale", "kodikTvScale"};
    for (const QString& name : walk) {
        QTest::keyClick(window.get(), Qt::Key_Right);
        EXPECT_EQ(focusedName(), name);
    }
    for (int i = 0; i < 8; ++i) QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(focusedName(), "kodikTvRewind10");
    EXPECT_EQ(item("kodikTvHeadline")->property("text").toString(), "1 серия");
    quorvinel::test::saveViewShot(*window, "kodik-tv-panel-offscreen");
    expectNoWarnings();
}

// The page's reports reach both time texts and the slider: with each rebuild
// (the state leads between them while reports come faster than one per 5 s,
// a pause shows the last at once), and still after a drag of the slider.
TEST_F(KodikPlayerControlsTest, TimeTextsFollowThePagesReports) {
    const struct {
        const char* name;
        bool tv;
        const char* file;
        QSize size;
        const char* left;
        const char* right;
        const char* slider;
    } cases[] = {
        {"bottom bar", false, "KodikPlayerBottomBar.qml", QSize(1280, 720), "kodikPlayerTimeLeft",
         "kodikPlayerTimeRight", "kodikPlayerSeekSlider"},
        {"TV panel", true, "KodikTvControlPanel.qml", QSize(1920, 1080), "kodikTvTimeLeft", "kodikTvTimeRight",
         "kodikTvSeekSlider"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        quorvinel::AppSettings::instance().setUiMode(c.tv ? quorvinel::ui::AppUiMode::Tv
                                                          : quorvinel::ui::AppUiMode::Auto);
        // Each its own title: a screen leaves its position to the next one's resume.
        KodikPlayerScreenArguments arguments = controlsArgumentsAt(5);
        arguments.animeId = c.tv ? 51 : 50;
        ControlsScreen& state = ready(arguments, c.tv);
        ASSERT_TRUE(show(c.file, c.size, c.tv ? QVariantMap() : QVariantMap{{"screenWidth", c.size.width()}}));
        QQuickItem* slider = item(c.slider);
        ASSERT_TRUE(slider && item(c.left) && item(c.right));
        const auto shown = [&] {
            QCoreApplication::processEvents();
            return item(c.left)->property("text").toString() + " | " + item(c.right)->property("text").toString() +
                   " | " + QString::number(slider->property("value").toDouble());
        };
        const auto post = [&](const char* key, const char* value) {
            state.onPageMessage(QStringLiteral(R"({"key":"%1","value":%2})").arg(QLatin1String(key), QLatin1String(value)));
        };

        post("kodik_player_duration_update", "1440");
        EXPECT_EQ(shown(), "0:00 | 24:00 | 0");
        clock.advance(5s);
        post("kodik_player_time_update", "3");
        EXPECT_EQ(shown(), "0:03 | 24:00 | 3");
        clock.advance(2s);
        post("kodik_player_time_update", R"({"time":5.4})");
        EXPECT_EQ(state.positionSeconds(), 5);
        EXPECT_EQ(shown(), "0:03 | 24:00 | 3");
        clock.advance(3s);
        post("kodik_player_time", R"({"seconds":"8"})");
        EXPECT_EQ(shown(), "0:08 | 24:00 | 8");
        clock.advance(1s);
        post("kodik_player_time_update", "9");
        post("kodik_player_pause", "{}");
        EXPECT_EQ(shown(), "0:09 | 24:00 | 9");

        // A drag to the middle seeks there; later reports move both again.
        const QPointF middle = slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2));
        QTest::mousePress(window.get(), Qt::LeftButton, {}, middle.toPoint() - QPoint(40, 0));
        QTest::mouseMove(window.get(), middle.toPoint(), 16);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, middle.toPoint(), 16);
        QCoreApplication::processEvents();
        EXPECT_GT(state.positionSeconds(), 300);
        EXPECT_FALSE(state.seekDragValue().has_value());
        clock.advance(5s);
        post("kodik_player_time_update", "100");
        EXPECT_EQ(shown(), "1:40 | 24:00 | 100");
        clock.advance(5s);
        post("kodik_player_time_update", "101");
        EXPECT_EQ(shown(), "1:41 | 24:00 | 101");
        expectNoWarnings();
    }
}

// The overlay hides on its timer, but not from under the remote while one of
// the panel's buttons holds focus.
TEST_F(KodikPlayerControlsTest, TvControlsStayWhileAButtonHasFocus) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    ASSERT_TRUE(show("KodikTvControlPanel.qml", QSize(1920, 1080)));
    for (const char* name : {"kodikTvPlayPause", "kodikTvQuality", "kodikTvScale"}) {
        QQuickItem* button = item(name);
        ASSERT_TRUE(button) << name;
        button->forceActiveFocus();
        ASSERT_EQ(focusedName(), name);
        state.armOverlayHideTimer();
        for (int i = 0; i < 4; ++i) {
            clock.advance(5s);
            EXPECT_TRUE(state.controlsVisible()) << name << " after " << (i + 1) * 5 << " s";
        }
    }
    quorvinel::test::saveViewShot(*window, "kodik-tv-panel-held-by-focus");
    // Focus leaves the panel: the running timer hides the controls.
    item("kodikTvScale")->setFocus(false);
    ASSERT_NE(focusedName(), "kodikTvScale");
    clock.advance(5s);
    EXPECT_FALSE(state.controlsVisible());
    expectNoWarnings();
}

TEST_F(KodikPlayerControlsTest, TvPanelIsNotBuiltWhileThePageFailed) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    state.showLoadError("net::ERR_FAILED");
    ASSERT_TRUE(show("KodikTvControlPanel.qml", QSize(1920, 1080)));
    EXPECT_FALSE(view->isVisible());
    for (const QVariant& flag : state.tvFocusable()) EXPECT_FALSE(flag.toBool());
    expectNoWarnings();
}

TEST_F(KodikPlayerControlsTest, TvQualityDialogFocusesAutoWhateverIsSelected) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    state.pressQuality();
    ASSERT_EQ(state.sheet(), "tvQuality");
    ASSERT_EQ(state.sheetQuality(), "720p");
    ASSERT_TRUE(show("KodikTvQualityDialog.qml", QSize(1920, 1080)));
    EXPECT_EQ(focusedName(), "kodikTvQualityTile_Авто");
    QQuickItem* tile = item("kodikTvQualityTile_720p");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->width(), 132);
    EXPECT_EQ(tile->height(), 62);
    EXPECT_TRUE(tile->property("selected").toBool());
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(focusedName(), "kodikTvQualityTile_1080p");
    QTest::keyClick(window.get(), Qt::Key_Return);
    clock.advance(3s);
    EXPECT_EQ(state.currentQualityLabel(), "1080p");
    expectNoWarnings();
}

// A row whose screenshot cannot be had shows its number in the picture's
// place, with nothing drawn over it.
TEST_F(KodikPlayerControlsTest, ARowPictureThatFailsLeavesTheNumber) {
    KodikPlayerScreenArguments arguments = controlsArgumentsAt(5);
    arguments.translation->seasons[0].episodes[0].screenshots = {QStringLiteral("file:///nonexistent/shot-1.png")};
    ready(arguments);
    ASSERT_TRUE(show("KodikEpisodePanel.qml", QSize(1280, 720), {{"screenWidth", 1280}}));
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:1") != nullptr; }, 10s));
    QQuickItem* row = item("kodikPlaylistEpisode_1:1");
    // The picture's stand-in (its ring, or its broken-picture mark) is up.
    QQuickItem* standIn = nullptr;
    ASSERT_TRUE(quorvinel::test::spinUntil([&] {
        standIn = quorvinel::test::findItem(row, QStringLiteral("appImageLoading"));
        if (!standIn) standIn = quorvinel::test::findItem(row, QStringLiteral("appImageError"));
        return standIn != nullptr;
    }, 5s));
    // ...and not drawn over the number.
    double shown = standIn->isVisible() ? 1 : 0;
    for (QQuickItem* up = standIn; up && up != row; up = up->parentItem()) shown *= up->opacity();
    EXPECT_EQ(shown, 0);
    bool numberShown = false;
    for (const QString& text : quorvinel::test::shownTexts(row)) numberShown = numberShown || text == u"1";
    EXPECT_TRUE(numberShown);
    expectNoWarnings();
}

TEST_F(KodikPlayerControlsTest, EpisodePanelRowsSearchAndHide) {
    ControlsScreen& state = ready();
    ASSERT_TRUE(show("KodikEpisodePanel.qml", QSize(1280, 720), {{"screenWidth", 1280}}));
    view->setHeight(636);
    EXPECT_NEAR(view->width(), 326.4, 0.01);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:3") != nullptr; }, 10s));
    EXPECT_EQ(item("kodikEpisodePanelCount")->property("text").toString(), "5 / 12");
    EXPECT_FALSE(item("kodikEpisodePanelEmpty")->isVisible());
    // Scrolled to the end, the last row stands clear of the floating navigator.
    QQuickItem* list = item("kodikPlaylist");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    list->setProperty("contentY", list->property("contentY").toReal() + 1000);
    QMetaObject::invokeMethod(list, "returnToBounds");
    quorvinel::test::spinUntil([&] { return !list->property("moving").toBool(); }, 5s);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:12") != nullptr; }, 10s));
    QQuickItem* last = item("kodikPlaylistEpisode_1:12");
    EXPECT_LE(last->mapToItem(list, QPointF(0, last->height())).y(), list->height() - 96 + 0.5);

    state.setSearchQuery("  ");
    EXPECT_EQ(state.filteredCount(), 12);
    state.setSearchQuery("99");
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("kodikEpisodePanelEmpty")->isVisible());
    state.setSearchQuery("");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:1") != nullptr; }, 10s));

    state.pointerEnteredPanel();
    clock.advance(6s);
    EXPECT_TRUE(state.controlsVisible());
    state.pointerLeftPanel();
    clock.advance(6s);
    EXPECT_FALSE(state.controlsVisible());

    // The search field wakes the controls when it takes focus and holds them
    // while it keeps it; leaving it lets them hide again.
    QQuickItem* search = item("kodikPlaylistSearch");
    search->forceActiveFocus();
    EXPECT_TRUE(state.controlsVisible());
    clock.advance(30s);
    EXPECT_TRUE(state.controlsVisible());
    search->setFocus(false);
    ASSERT_FALSE(search->hasActiveFocus());
    clock.advance(6s);
    EXPECT_FALSE(state.controlsVisible());

    state.hideEpisodeList();
    EXPECT_FALSE(state.episodeListOpen());
    expectNoWarnings();
}

// On TV a focused button is the overlay in use: the controls stay until the
// focus leaves the buttons, then hide after their 5 s.
TEST_F(KodikPlayerControlsTest, AFocusedTvButtonHoldsTheOverlay) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    ASSERT_TRUE(show("KodikTvControlPanel.qml", QSize(1920, 1080)));
    QQuickItem* rewind = item("kodikTvRewind10");
    ASSERT_TRUE(rewind);
    rewind->forceActiveFocus();
    state.applyOverlayMode();
    clock.advance(6s);
    EXPECT_TRUE(state.controlsVisible());
    EXPECT_TRUE(rewind->hasActiveFocus());
    clock.advance(30s);
    EXPECT_TRUE(state.controlsVisible());

    view->forceActiveFocus();
    ASSERT_FALSE(rewind->hasActiveFocus());
    state.armOverlayHideTimer();
    clock.advance(6s);
    EXPECT_FALSE(state.controlsVisible());
    expectNoWarnings();
}

namespace kodik_panel_presses {

// Stands for the page's web view under the panel: counts the presses it gets.
class PressRecorder final : public QQuickItem {
public:
    PressRecorder() { setAcceptedMouseButtons(Qt::AllButtons); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

}  // namespace kodik_panel_presses

// The shown panel is the target of every press on it, its ground included;
// the hidden one lets them through to the video.
TEST_F(KodikPlayerControlsTest, TheShownEpisodePanelKeepsItsPressesFromTheVideo) {
    ControlsScreen& state = ready();
    kodik_panel_presses::PressRecorder video;
    ASSERT_TRUE(show("KodikEpisodePanel.qml", QSize(1280, 720), {{"screenWidth", 1280}}));
    view->setHeight(636);
    video.setParentItem(window->contentItem());
    video.setSize(QSizeF(1280, 720));
    video.setZ(-1);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:1") != nullptr; }, 10s));
    const auto centreOf = [&](const char* name) {
        QQuickItem* target = item(QString::fromLatin1(name));
        EXPECT_TRUE(target) << name;
        return target ? target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint() : QPoint();
    };
    const struct {
        const char* name;
        bool shown;
        const char* at;
        int reachesVideo;
    } cases[] = {
        {"the title", true, "kodikEpisodePanelTitle", 0},
        {"the count", true, "kodikEpisodePanelCount", 0},
        {"the key hint", true, "kodikEpisodePanelKeyHint", 0},
        {"a row", true, "kodikPlaylistEpisode_1:2", 0},
        {"the title of the hidden panel", false, "kodikEpisodePanelTitle", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setProperty("shown", c.shown);
        QCoreApplication::processEvents();
        video.presses = 0;
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(c.at));
        EXPECT_EQ(video.presses, c.reachesVideo);
    }
    // The row's press was the row's: it started that episode.
    EXPECT_TRUE(state.switching());
    expectNoWarnings();
}

// A drag of the list takes the focus from the search field; the list then
// holds the focus but none of the player's keys (ArrowDown is volume down).
TEST_F(KodikPlayerControlsTest, TheDraggedListLeavesThePlayerItsArrowKeys) {
    ready();
    ASSERT_TRUE(show("KodikEpisodePanel.qml", QSize(1280, 720), {{"screenWidth", 1280}}));
    view->setHeight(636);
    QQuickItem* list = item("kodikPlaylist");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:1") != nullptr; }, 10s));
    list->forceActiveFocus();
    ASSERT_TRUE(list->hasActiveFocus());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &press);
        EXPECT_FALSE(press.isAccepted()) << "the list took key " << key;
    }
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    expectNoWarnings();
}

// The panel is a dark card in both themes: its accent inks (the voice-over
// icon, a row's number, a watched row's subtitle) read on that card, not
// only on the page of the theme in force.
TEST_F(KodikPlayerControlsTest, TheEpisodePanelsAccentInksReadOnItsDarkCard) {
    KodikPlayerScreenArguments arguments = controlsArgumentsAt(5);
    ready(arguments);
    KodikWatchProgress watched;
    watched.animeId = 50;
    watched.episode = 2;
    watched.season = 1;
    watched.positionSeconds = 1400;
    watched.durationSeconds = 1440;
    screen->mergeProgressEntry(watched);
    const QColor card = QColor::fromRgbF(0.05f, 0.06f, 0.08f);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        quorvinel::AppThemeController::instance().setDark(dark);
        ASSERT_TRUE(show("KodikEpisodePanel.qml", QSize(1280, 720), {{"screenWidth", 1280}}));
        view->setHeight(636);
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return item("kodikPlaylistEpisode_1:2") != nullptr; }, 10s));
        QQuickItem* row = item("kodikPlaylistEpisode_1:2");
        const struct {
            const char* name;
            QQuickItem* ink;
        } inks[] = {
            {"voice-over icon", item("kodikEpisodePanelVoiceIcon")},
            {"row number", quorvinel::test::findItem(row, "kodikPlaylistRowNumber")},
            {"watched subtitle", quorvinel::test::findItem(row, "kodikPlaylistRowSubtitle")},
        };
        for (const auto& ink : inks) {
            ASSERT_TRUE(ink.ink) << ink.name;
            const QColor color = ink.ink->property("color").value<QColor>();
            EXPECT_GE(quorvinel::luminanceContrast(color, card), 3.5) << ink.name << " " << color.name().toStdString();
        }
        quorvinel::test::saveViewShot(*window, dark ? "kodik-episode-panel-dark" : "kodik-episode-panel-light");
    }
    quorvinel::AppThemeController::instance().setDark(false);
    expectNoWarnings();
}

// Every button of the bottom bar hands the keyboard back to the player
// frame before it acts, the volume pill's mute button too.
TEST_F(KodikPlayerControlsTest, BottomBarButtonsFocusTheFrameFirst) {
    ready(controlsArgumentsAt(5));
    FakeKodikWebHost& host = *platform.last();
    QQuickItem* bar = show("KodikPlayerBottomBar.qml", QSize(1000, 720));
    ASSERT_TRUE(bar);
    bar->setWidth(1000);
    bar->setProperty("screenWidth", 1000);
    QCoreApplication::processEvents();
    for (const char* name : {"kodikPlayerPlayPause", "kodikPlayerNext", "kodikPlayerPillMute"}) {
        SCOPED_TRACE(name);
        QQuickItem* button = item(QString::fromLatin1(name));
        ASSERT_TRUE(button && button->isVisible());
        const qsizetype before = host.scriptsWith("__kodikFocusIframe").size();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        clock.advance(0ms);
        EXPECT_GT(host.scriptsWith("__kodikFocusIframe").size(), before);
    }
    expectNoWarnings();
}

// An open picker is modal. A press on its panel keeps it open, a press
// beside it dismisses it, a chip or tile answers; the keys it leaves reach
// nothing under it (the screen would seek, move the focus onto its controls
// or close itself on Back), and Escape or Back dismisses it alone.
TEST_F(KodikPlayerControlsTest, AnOpenPickerKeepsItsPressesAndKeys) {
    const struct {
        const char* name;
        bool tv;
        bool speed;
        const char* panel;
        const char* choice;
        // Keys the picker leaves to nobody (Space would choose a focused tile).
        QList<Qt::Key> keys;
        Qt::Key dismissKey;
    } cases[] = {
        {"speed sheet", false, true, "kodikPlayerSpeedSheet", "kodikSpeedChip_1.5x",
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space, Qt::Key_K}, Qt::Key_Escape},
        {"quality sheet", false, false, "kodikPlayerQualitySheet", "kodikQualityChip_480p",
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_M}, Qt::Key_Back},
        {"TV quality dialog", true, false, "kodikTvQualityCard", "kodikTvQualityTile_1080p",
         {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_K}, Qt::Key_Back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        quorvinel::AppSettings::instance().setUiMode(c.tv ? quorvinel::ui::AppUiMode::Tv
                                                          : quorvinel::ui::AppUiMode::Desktop);
        ControlsScreen& state = ready(controlsArgumentsAt(5), c.tv);
        // The pickers over an item that records every key reaching it, as the
        // screen's own key handling would take it.
        QQmlComponent host(&loader.engine());
        host.setData("import QtQuick\nimport Quorvinel.Player.Kodik\n"
                     "Item {\n id: host\n required property KodikPlayerScreenState screenState\n"
                     " property var reached: []\n focus: true\n"
                     " Keys.onPressed: (event) => host.reached.push(event.key)\n"
                     " KodikPlayerPickers { anchors.fill: parent; screenState: host.screenState }\n}",
                     QUrl());
        ASSERT_TRUE(show("KodikPlayerPickers.qml", QSize(1280, 720)));
        view.reset(qobject_cast<QQuickItem*>(host.createWithInitialProperties(
            {{"screenState", QVariant::fromValue(static_cast<KodikPlayerScreenState*>(&state))}})));
        ASSERT_TRUE(view) << host.errorString().toStdString();
        view->setParentItem(window->contentItem());
        view->setSize(QSizeF(1280, 720));
        view->forceActiveFocus();
        const auto open = [&] {
            if (c.speed) state.pressSpeed();
            else state.pressQuality();
            QCoreApplication::processEvents();
        };
        const auto clickAt = [&](QPointF scenePoint) {
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, scenePoint.toPoint());
            clock.advance(0ms);
        };
        const auto reached = [&] { return view->property("reached").toList(); };

        open();
        QQuickItem* panel = item(c.panel);
        ASSERT_TRUE(panel);
        // The panel's own ground, above its heading.
        clickAt(panel->mapToScene(QPointF(panel->width() / 2, 8)));
        EXPECT_FALSE(state.sheet().isEmpty()) << "a press on the panel dismissed it";

        for (const Qt::Key key : c.keys) QTest::keyClick(window.get(), key);
        EXPECT_TRUE(reached().isEmpty()) << reached().size() << " keys went past the picker";
        EXPECT_FALSE(state.sheet().isEmpty());
        if (c.tv) EXPECT_TRUE(focusedName().startsWith("kodikTvQualityTile_")) << focusedName().toStdString();
        QTest::keyClick(window.get(), c.dismissKey);
        EXPECT_TRUE(state.sheet().isEmpty());
        EXPECT_TRUE(reached().isEmpty());

        open();
        clickAt(QPointF(6, 6));
        EXPECT_TRUE(state.sheet().isEmpty()) << "a press beside the picker kept it";

        open();
        QQuickItem* choice = item(c.choice);
        ASSERT_TRUE(choice);
        clickAt(choice->mapToScene(QPointF(choice->width() / 2, choice->height() / 2)));
        clock.advance(3s);
        EXPECT_TRUE(state.sheet().isEmpty());
        if (c.speed) EXPECT_EQ(state.playbackRateLabel(), "1.5x");
        else EXPECT_EQ(state.currentQualityLabel(), QString(c.choice).section(u'_', 1));
        expectNoWarnings();
        view.reset();
    }
}

// The remote walks the dialog's tiles as the grid shows them: four a row in
// its 720-pixel card, up and down by rows, the last row's nearest tile below.
TEST_F(KodikPlayerControlsTest, TheRemoteWalksTheTvQualityGridByRows) {
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    ControlsScreen& state = ready(controlsArgumentsAt(5), true);
    state.pressQuality();
    ASSERT_TRUE(show("KodikTvQualityDialog.qml", QSize(1920, 1080)));
    ASSERT_EQ(focusedName(), "kodikTvQualityTile_Авто");
    const struct {
        Qt::Key key;
        const char* focused;
    } walk[] = {
        {Qt::Key_Down, "kodikTvQualityTile_360p"}, {Qt::Key_Down, "kodikTvQualityTile_360p"},
        {Qt::Key_Up, "kodikTvQualityTile_Авто"},   {Qt::Key_Right, "kodikTvQualityTile_1080p"},
        {Qt::Key_Down, "kodikTvQualityTile_360p"}, {Qt::Key_Up, "kodikTvQualityTile_Авто"},
        {Qt::Key_Up, "kodikTvQualityTile_Авто"},
    };
    for (const auto& step : walk) {
        QTest::keyClick(window.get(), step.key);
        EXPECT_EQ(focusedName(), QString(step.focused)) << QKeySequence(step.key).toString().toStdString();
    }
    quorvinel::test::saveViewShot(*window, "kodik-tv-quality-dialog");
    expectNoWarnings();
}

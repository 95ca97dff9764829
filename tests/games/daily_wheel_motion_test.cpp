// The stage in motion: the orbit's rows and cards, the all-wins dialog's
// size, browsing arithmetic and the on-screen test, the track mirror's
// windows on a fake clock and the loops on a stepped animation driver.

#include "games/wheel/screen/daily_wheel_orbit.h"
#include "games/wheel/screen/daily_wheel_scene_state.h"

#include "core/boot/app_lifecycle.h"
#include "core/ui/post_frame_batcher.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/stepped_animation_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

const double kNoNumber = std::nan("");

DailyWheelOrbitInput wideOrbit(int cards) {
    DailyWheelOrbitInput in;
    in.cardCount = cards;
    in.stageWidth = 1100;
    in.cx = 550;
    in.cy = 400;
    in.rx = 300;
    in.ry = 60;
    return in;
}

const DailyWheelOrbitEntry* slotOf(const QList<DailyWheelOrbitEntry>& entries, qint64 slot) {
    for (const DailyWheelOrbitEntry& e : entries)
        if (e.slot == slot) return &e;
    return nullptr;
}

TEST(DailyWheelOrbit, RowsSlotsAndDepth) {
    // A track of 3 on a wide stage at -1.5 cards: g = -2, slots -4..2.
    DailyWheelOrbitInput in = wideOrbit(3);
    in.trackOffset = -1.5 * 128;
    QList<DailyWheelOrbitEntry> rows = dailyWheelOrbitEntries(in);
    ASSERT_EQ(rows.size(), 7);
    for (qint64 slot = -4; slot <= 2; ++slot) ASSERT_TRUE(slotOf(rows, slot)) << slot;
    EXPECT_EQ(slotOf(rows, -4)->cardIndex, 2) << "counted from the end";
    for (qsizetype i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].depth, rows[i].depth) << "back first";
    // floor(-1.5 + 0.5) = -1 is the nearest card.
    for (const DailyWheelOrbitEntry& e : rows) EXPECT_EQ(e.selected, e.slot == -1) << e.slot;

    // Landed at 40: the card of slot 40 in front, fully emphasised.
    in.trackOffset = 3;
    in.landed = true;
    in.landedIndex = 40;
    rows = dailyWheelOrbitEntries(in);
    const DailyWheelOrbitEntry* front = slotOf(rows, 40);
    ASSERT_TRUE(front);
    EXPECT_DOUBLE_EQ(front->depth, 1);
    EXPECT_DOUBLE_EQ(front->emphasis, 1);
    EXPECT_TRUE(front->selected);
    EXPECT_EQ(front->cardIndex, 40 % 3);
    EXPECT_DOUBLE_EQ(front->x, 550);
    EXPECT_DOUBLE_EQ(front->y, 460);
    EXPECT_EQ(rows.last().slot, 40);

    // Counts: low-resource 4, or 3 on a compact stage under 238 px.
    struct Count { bool low; bool compact; double width; int cards; };
    for (const Count& c : {Count{false, false, 1100, 7}, Count{false, true, 390, 5}, Count{true, true, 230, 3},
                           Count{true, true, 238, 4}, Count{true, false, 200, 4}})
        EXPECT_EQ(dailyWheelOrbitCardCount(c.low, c.compact, c.width), c.cards) << c.width;

    // Low-resource: nothing is selected until the spin lands.
    in = wideOrbit(5);
    in.lowResource = true;
    in.compact = true;
    in.stageWidth = 300;
    for (const DailyWheelOrbitEntry& e : dailyWheelOrbitEntries(in)) EXPECT_FALSE(e.selected);

    // No cards, NaN and huge offsets.
    EXPECT_TRUE(dailyWheelOrbitEntries(wideOrbit(0)).isEmpty());
    in = wideOrbit(1);
    in.trackOffset = kNoNumber;
    in.browseOffset = kNoNumber;
    rows = dailyWheelOrbitEntries(in);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(slotOf(rows, 0)->selected);
    in.trackOffset = 1e300;
    for (const DailyWheelOrbitEntry& e : dailyWheelOrbitEntries(in)) {
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.depth));
        EXPECT_EQ(e.cardIndex, 0);
    }
    EXPECT_EQ(dailyWheelOrbitKey(-4, QStringLiteral("xp_50")), QStringLiteral("orbit--4-xp_50"));
    EXPECT_LT(0.3, kDailyWheelOrbitFrontDepth);
}

TEST(DailyWheelOrbit, CardPlacements) {
    struct Row { bool compact; double depth; double angle; double emphasis; double scale; double dy; double opacity; };
    for (const Row& r : {Row{false, 1, 0, 1, 1.06, 100 - 0.76 * 158 - 68, 1},
                         Row{true, 1, 0, 1, 1.06, 100 - 0.76 * 126 - 46, 1},
                         Row{false, 0, 3.14159, 0, 0.56, 100 - 0.76 * 158, 0.3}}) {
        const DailyWheelCardPlacement p = dailyWheelOrbitCardPlacement(r.compact, 200, 100, r.depth, r.angle, r.emphasis);
        EXPECT_DOUBLE_EQ(p.width, r.compact ? 108 : 146);
        EXPECT_NEAR(p.scale, r.scale, 1e-9);
        EXPECT_NEAR(p.dy, r.dy, 1e-9);
        EXPECT_NEAR(p.dx, 200 - p.width / 2, 1e-9);
        EXPECT_NEAR(p.opacity, r.opacity, 1e-9);
    }
    EXPECT_NEAR(dailyWheelOrbitCardPlacement(false, 0, 0, 0.5, 1, 0).rotation, -0.045 * std::sin(1.0), 1e-12);

    struct Low { double depth; double lift; bool featured; double scale; double dy; };
    for (const Low& l : {Low{1, 1, false, 0.96, 100 - 95.76 - 34}, Low{1, 1, true, 1.01, 100 - 95.76 - 34},
                         Low{0, 0, false, 0.64, 100 - 95.76}}) {
        const DailyWheelCardPlacement p = dailyWheelLowResourceCardPlacement(200, 100, l.depth, l.lift, l.featured);
        EXPECT_NEAR(p.scale, l.scale, 1e-9);
        EXPECT_NEAR(p.dy, l.dy, 1e-9);
        EXPECT_DOUBLE_EQ(p.dx, 146);
    }
}

TEST(DailyWheelOrbit, DialogSizesAndReactionText) {
    struct Row { int wins; double w; double h; double width; double height; };
    for (const Row& r : {Row{1, 1920, 1000, 640, 280}, Row{5, 1920, 1000, 640, 528}, Row{10, 1920, 800, 640, 656},
                         Row{10, 300, 2000, 280, 720}, Row{0, kNoNumber, kNoNumber, 280, 280}}) {
        const QSizeF s = dailyWheelAllWinsDialogSize(r.wins, r.w, r.h);
        EXPECT_DOUBLE_EQ(s.width(), r.width) << r.wins;
        EXPECT_DOUBLE_EQ(s.height(), r.height) << r.wins;
    }
    EXPECT_TRUE(dailyWheelReactionChipUnder(true, 1.4, 300));
    EXPECT_TRUE(dailyWheelReactionChipUnder(true, 1, 229));
    EXPECT_FALSE(dailyWheelReactionChipUnder(true, 1.3, 230));
    EXPECT_FALSE(dailyWheelReactionChipUnder(false, 2, 100));
    EXPECT_EQ(dailyWheelReactionTextLines(true, true), 4);
    EXPECT_EQ(dailyWheelReactionTextLines(false, true), 3);
    EXPECT_EQ(dailyWheelReactionTextLines(false, false), 4);
}

TEST(DailyWheelBrowsing, DragRoundingScrollSumsAndOnScreen) {
    struct Drag { double offset; double velocity; double target; };
    for (const Drag& d : {Drag{-30.0 / 88, 0, 0}, Drag{-30.0 / 88, 700, -1}, Drag{-30.0 / 88, -700, 1},
                          Drag{-0.5, 0, -1}, Drag{2.5, 0, 3}, Drag{0.4, 650, 0}, Drag{kNoNumber, 0, 0}})
        EXPECT_DOUBLE_EQ(dailyWheelDragTarget(d.offset, d.velocity), d.target) << d.offset << " " << d.velocity;
    EXPECT_DOUBLE_EQ(dailyWheelDragCards(30, true), -30.0 / 88);
    EXPECT_DOUBLE_EQ(dailyWheelDragCards(-58, false), 1);

    DailyWheelScrollSum sum;
    EXPECT_EQ(sum.add(0, 10), 0);
    EXPECT_EQ(sum.add(0, 10), 0);
    EXPECT_EQ(sum.add(0, 10), 1);
    EXPECT_EQ(sum.sum, 0);
    EXPECT_EQ(sum.add(0, -30), -1);
    EXPECT_EQ(sum.add(-30, 5), -1) << "the larger horizontal delta counts";

    struct Seen { double height; double visible; bool enough; };
    for (const Seen& s : {Seen{300, 60, false}, Seen{300, 72, true}, Seen{1000, 159, false}, Seen{1000, 160, true},
                          Seen{50, 50, true}, Seen{kNoNumber, 100, false}, Seen{300, 0, false}})
        EXPECT_EQ(isEnoughOnScreen(s.height, s.visible), s.enough) << s.height << " " << s.visible;
    EXPECT_EQ(dailyWheelCentredIndex(kNoNumber, 1), 0);
    EXPECT_EQ(dailyWheelCentredIndex(128 * 3 + 60, 1), 4);
}

// Animation time moved by the test.
using SteppedDriver = test::SteppedAnimationDriver;

class DailyWheelSceneMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLifecycle::instance().resetForTesting();
        scene = std::make_unique<DailyWheelSceneState>();
        scene->setSystemReducedForTesting(false);
        scene->start();
        // The first animations of a process take two passes to join the timer.
        driver.step(1);
        driver.step(1);
    }
    void TearDown() override { scene.reset(); }
    test::FakeClock clock;
    SteppedDriver driver;
    std::unique_ptr<DailyWheelSceneState> scene;
};

TEST_F(DailyWheelSceneMotionTest, MirrorWindowsOnHandheldAndEveryChangeOnDesktop) {
    scene->setHandheld(true);
    struct Step { double offset; int advanceMs; double mirror; };
    // First value at once, a window's last at its 32 ms end.
    for (const Step& s : {Step{10, 0, 10}, Step{20, 0, 10}, Step{30, 0, 10}, Step{30, 32, 30}, Step{40, 0, 30},
                          Step{40, 32, 40}, Step{40, 32, 40}}) {
        scene->setTrackOffset(s.offset);
        clock.advance(std::chrono::milliseconds(s.advanceMs));
        EXPECT_DOUBLE_EQ(scene->trackMirror(), s.mirror) << s.offset << " +" << s.advanceMs;
    }
    // In the background a window's kept value is dropped, not copied at
    // its end; back in front the current value is copied at once.
    scene->setTrackOffset(41);
    scene->setTrackOffset(42);
    ASSERT_TRUE(scene->mirrorWindowOpen());
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(scene->mirrorWindowOpen());
    scene->setTrackOffset(43);
    clock.advance(std::chrono::milliseconds(32));
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 41);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 43);
    clock.advance(std::chrono::milliseconds(32));
    scene->setTrackOffset(50);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 50) << "a window that ended empty is closed";
    // A spin's end writes the mirror at once.
    scene->setSpinning(true);
    scene->setTrackOffset(60);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 50);
    scene->setSpinning(false);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 60);
    EXPECT_FALSE(scene->mirrorWindowOpen());

    scene->setHandheld(false);
    for (double v : {70.0, 71.0, 72.0}) {
        scene->setTrackOffset(v);
        EXPECT_DOUBLE_EQ(scene->trackMirror(), v);
    }
    // Paused: the mirror stays, and catches up when the pause ends.
    scene->setPaused(true);
    scene->setTrackOffset(90);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 72);
    scene->setPaused(false);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 90);
    scene->setTrackOffset(kNoNumber);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 0);
}

TEST_F(DailyWheelSceneMotionTest, LoopsPhasesRestsAndLowCost) {
    EXPECT_TRUE(scene->auraLoopRunning());
    EXPECT_TRUE(scene->pulseLoopRunning());
    EXPECT_TRUE(scene->ambientLoopRunning());
    QSignalSpy phases(scene.get(), &DailyWheelSceneState::phasesChanged);
    // At most one aura update per 30 ms of frame time.
    driver.step(1);
    const double first = scene->auraPhase();
    EXPECT_LT(first, 0.01);
    driver.step(10);
    driver.step(10);
    EXPECT_DOUBLE_EQ(scene->auraPhase(), first);
    driver.step(10);
    EXPECT_GT(scene->auraPhase(), first);
    EXPECT_LT(scene->auraPhase(), 0.01);

    // Paused: aura and pulse rest, the ambient phase keeps its value.
    driver.step(500);
    const double ambient = scene->ambientPhase();
    ASSERT_NE(ambient, DailyWheelSceneState::kAmbientRest);
    scene->setPaused(true);
    EXPECT_FALSE(scene->auraLoopRunning());
    EXPECT_FALSE(scene->ambientLoopRunning());
    EXPECT_DOUBLE_EQ(scene->auraPhase(), DailyWheelSceneState::kAuraRest);
    EXPECT_DOUBLE_EQ(scene->pulsePhase(), DailyWheelSceneState::kPulseRest);
    EXPECT_DOUBLE_EQ(scene->ambientPhase(), ambient);
    EXPECT_FALSE(scene->browsingAllowed());
    scene->setPaused(false);
    EXPECT_TRUE(scene->auraLoopRunning());

    // A spin holds aura and pulse where they are.
    driver.step(300);
    scene->setSpinning(true);
    const double held = scene->auraPhase();
    EXPECT_FALSE(scene->auraLoopRunning());
    EXPECT_NE(held, DailyWheelSceneState::kAuraRest);
    driver.step(300);
    EXPECT_DOUBLE_EQ(scene->auraPhase(), held);
    scene->setSpinning(false);

    // The app in the background stops everything.
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_FALSE(scene->appResumed());
    EXPECT_FALSE(scene->auraLoopRunning());
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    EXPECT_TRUE(scene->auraLoopRunning());

    // Memory pressure: low-cost for good, every phase at rest.
    QSignalSpy motion(scene.get(), &DailyWheelSceneState::motionChanged);
    AppLifecycle::instance().notifyMemoryPressure();
    EXPECT_TRUE(scene->lowCost());
    EXPECT_TRUE(scene->motionReduced());
    EXPECT_FALSE(scene->ambientLoopRunning());
    EXPECT_DOUBLE_EQ(scene->ambientPhase(), DailyWheelSceneState::kAmbientRest);
    EXPECT_DOUBLE_EQ(scene->auraPhase(), DailyWheelSceneState::kAuraRest);
    const int changes = int(motion.count());
    AppLifecycle::instance().notifyMemoryPressure();
    EXPECT_EQ(motion.count(), changes) << "a second notice changes nothing";
    // Low-cost mirrors through windows too.
    scene->setTrackOffset(5);
    scene->setTrackOffset(6);
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 5);
}

TEST_F(DailyWheelSceneMotionTest, BrowsingMovesTicksAndEdgeCases) {
    QSignalSpy ticks(scene.get(), &DailyWheelSceneState::browseTick);
    scene->browseBy(1);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 0) << "no cards, no browsing";
    scene->setCardCount(3);
    scene->browseBy(1);
    EXPECT_TRUE(scene->browsing());
    EXPECT_FALSE(scene->auraLoopRunning()) << "the aura stands still while browsing";
    driver.step(130);
    EXPECT_GT(scene->browseOffset(), 0.5);
    driver.step(140);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 1);
    EXPECT_FALSE(scene->browsing());
    EXPECT_TRUE(scene->auraLoopRunning());
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_EQ(ticks.at(0).at(0).toInt(), 1);

    // A drag 30 px right turns back 30/88; a slow release snaps back to 1.
    scene->dragUpdate(30);
    EXPECT_NEAR(scene->browseOffset(), 1 - 30.0 / 88, 1e-12);
    scene->dragEnd(0);
    driver.step(300);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 1);
    // A cancelled drag leaves the offset where it was.
    scene->dragUpdate(-44);
    scene->dragCancel();
    EXPECT_FALSE(scene->browsing());
    EXPECT_NEAR(scene->browseOffset(), 1.5, 1e-12);

    // Wheel sums: three 10 px events turn it once.
    scene->scrollBy(0, 10);
    scene->scrollBy(0, 10);
    EXPECT_TRUE(scene->scrollBy(0, 10));
    driver.step(300);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 2.5);

    // A spin brings the orbit back to the track; a reaction blocks browsing.
    scene->setSpinning(true);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 0);
    scene->browseBy(1);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 0);
    scene->setSpinning(false);
    scene->setReactionId(QStringLiteral("r1"));
    EXPECT_FALSE(scene->browsingAllowed());
    scene->setReactionId(QString());

    // System reduced motion: a step lands at once with one tick at most.
    ticks.clear();
    scene->setSystemReducedForTesting(true);
    EXPECT_FALSE(scene->auraLoopRunning());
    scene->browseBy(1);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 1);
    EXPECT_FALSE(scene->browsing());
    EXPECT_EQ(ticks.count(), 1);
    // Only the wheel's own switch off: loops rest, a step still takes 260 ms.
    scene->setSystemReducedForTesting(false);
    scene->setAnimationsEnabled(false);
    EXPECT_FALSE(scene->auraLoopRunning());
    scene->browseBy(1);
    EXPECT_LT(scene->browseOffset(), 2);
    driver.step(270);
    EXPECT_DOUBLE_EQ(scene->browseOffset(), 2);

    // Off screen: motion not allowed.
    scene->setOnScreenForTesting(false);
    EXPECT_FALSE(scene->motionAllowed());
    EXPECT_FALSE(scene->browsingAllowed());
}

// The scene's first insertion, with a lifecycle and a batcher of the test's.
class DailyWheelSceneStartUpTest : public ::testing::Test {
protected:
    void TearDown() override { DailyWheelSceneState::setStartUpSeamsForTesting({}); }
    std::unique_ptr<DailyWheelSceneState> startScene(std::optional<AppLifecycleState> state, double trackOffset = 0) {
        DailyWheelSceneStartUpSeams seams;
        seams.lifecycleState = [state] { return state; };
        seams.batcher = &batcher;
        seams.trace = [this](QString step) {
            steps << step;
            if (step == "visibility step") batcherCountAtStep2 = batcher.callbackCount();
        };
        DailyWheelSceneState::setStartUpSeamsForTesting(seams);
        auto scene = std::make_unique<DailyWheelSceneState>();
        scene->setSystemReducedForTesting(true);  // no loop starts after the start
        scene->setTrackOffset(trackOffset);
        scene->start();
        return scene;
    }
    test::FakeClock clock;
    PostFrameBatcher batcher{std::chrono::milliseconds(140)};
    QStringList steps;
    int batcherCountAtStep2 = -1;
};

TEST_F(DailyWheelSceneStartUpTest, StepsRunInOrderWithTheLoopsAtZeroAndNothingLeftAfter) {
    std::unique_ptr<DailyWheelSceneState> scene = startScene(AppLifecycleState::Resumed, 640);
    EXPECT_EQ(steps, (QStringList{"lifecycle observer", "visibility step", "resumed flag", "loops", "offset copy",
                                  "loop values", "mirrors", "settle", "scene offset listener", "card index",
                                  "result auto close", "schedule"}));
    EXPECT_EQ(batcherCountAtStep2, 1);
    EXPECT_FALSE(scene->auraLoopRunning() || scene->pulseLoopRunning() || scene->ambientLoopRunning());
    EXPECT_DOUBLE_EQ(scene->trackMirror(), 640);
    EXPECT_EQ(scene->centredIndex(), 5);
    scene->start();  // once only
    EXPECT_EQ(steps.size(), 12);

    scene.reset();
    EXPECT_EQ(batcher.callbackCount(), 0);
    EXPECT_FALSE(batcher.isTimerActive());
}

TEST_F(DailyWheelSceneStartUpTest, LoopValuesHoldZeroUntilTheLoopsRun) {
    DailyWheelSceneStartUpSeams seams;
    seams.batcher = &batcher;
    double aura = -1, pulse = -1, ambient = -1;
    DailyWheelSceneState* starting = nullptr;
    seams.trace = [&](QString step) {
        if (step != "loop values" || !starting) return;
        aura = starting->auraPhase();
        pulse = starting->pulsePhase();
        ambient = starting->ambientPhase();
    };
    DailyWheelSceneState::setStartUpSeamsForTesting(seams);
    DailyWheelSceneState scene;
    starting = &scene;
    scene.start();
    EXPECT_EQ(aura, 0);
    EXPECT_EQ(pulse, 0);
    EXPECT_EQ(ambient, 0);
}

TEST_F(DailyWheelSceneStartUpTest, ResumedFlagByLifecycleState) {
    const struct {
        std::optional<AppLifecycleState> state;
        bool resumed;
    } rows[] = {
        {std::nullopt, true},
        {AppLifecycleState::Resumed, true},
        {AppLifecycleState::Inactive, false},
        {AppLifecycleState::Hidden, false},
        {AppLifecycleState::Paused, false},
    };
    for (const auto& row : rows) {
        steps.clear();
        EXPECT_EQ(startScene(row.state)->appResumed(), row.resumed) << int(row.state.value_or(AppLifecycleState::Detached));
    }
}

// The scene's visibility as the batcher runs it: a stage at the foot of a
// 600 px window, showing `shown` px of its height.
class WheelSceneVisibility : public ::testing::Test {
protected:
    void SetUp() override {
        AppLifecycle::instance().resetForTesting();
        DailyWheelSceneStartUpSeams seams;
        seams.lifecycleState = [] { return std::optional(AppLifecycleState::Resumed); };
        seams.batcher = &batcher;
        DailyWheelSceneState::setStartUpSeamsForTesting(seams);
        window.resize(800, 600);
        window.show();
        stage.setParentItem(window.contentItem());
        stage.setWidth(300);
        scene = std::make_unique<DailyWheelSceneState>();
        scene->setSystemReducedForTesting(false);
        scene->start();
    }
    void TearDown() override {
        scene.reset();
        DailyWheelSceneState::setStartUpSeamsForTesting({});
    }
    void place(double height, double shown) {
        stage.setHeight(height);
        stage.setY(600 - shown);
    }
    bool becomes(bool visible) {
        return test::spinUntil([&] { return scene->onScreen() == visible; });
    }

    PostFrameBatcher batcher{std::chrono::milliseconds(5)};
    QQuickWindow window;
    QQuickItem stage;
    std::unique_ptr<DailyWheelSceneState> scene;
};

TEST_F(WheelSceneVisibility, TheShownHeightMustReachItsShare) {
    scene->setStageItem(&stage);
    const struct {
        double height;
        double need;
    } rows[] = {{600, 108}, {300, 72}, {1000, 160}, {60, 60}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        place(row.height, row.need - 1);
        ASSERT_TRUE(becomes(false));
        EXPECT_FALSE(scene->auraLoopRunning() || scene->pulseLoopRunning() || scene->ambientLoopRunning())
            << "the loops stop while hidden";
        place(row.height, row.need);
        ASSERT_TRUE(becomes(true));
        EXPECT_TRUE(scene->auraLoopRunning() && scene->ambientLoopRunning()) << "and run again when shown";
    }
    // Wholly below the window, or hidden: not on screen at all.
    place(300, 0);
    ASSERT_TRUE(becomes(false));
    place(300, 300);
    ASSERT_TRUE(becomes(true));
    stage.setVisible(false);
    EXPECT_TRUE(becomes(false));
}

TEST_F(WheelSceneVisibility, ShareRuleTakesNoNumberAsNotVisible) {
    for (double height : {kNoNumber, std::numeric_limits<double>::infinity(), 0.0, -10.0})
        EXPECT_FALSE(isEnoughOnScreen(height, 500)) << height;
    EXPECT_FALSE(isEnoughOnScreen(600, kNoNumber));
    EXPECT_TRUE(isEnoughOnScreen(600, 108));
    EXPECT_FALSE(isEnoughOnScreen(600, 107.5));
}

TEST_F(WheelSceneVisibility, ARunAfterTheSceneIsGoneDoesNothing) {
    scene->setStageItem(&stage);
    place(300, 300);
    ASSERT_TRUE(becomes(true));
    EXPECT_EQ(batcher.callbackCount(), 1);
    scene.reset();
    EXPECT_EQ(batcher.callbackCount(), 0) << "the visibility step leaves with the scene";
    // Moves of the stage after that reach no scene.
    place(300, 0);
    stage.setHeight(200);
    batcher.schedule();
    test::spinFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(batcher.isTimerActive());
}

}  // namespace
}  // namespace quorvinel

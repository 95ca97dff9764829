// The episode player's seek bar: its rules over player values, its drag
// events, and the view dragged with the mouse over a fake player.
#include "shell/watch/episode_seek_bar_state.h"
#include "shell/watch/player_value_watcher.h"
#include "support/fake_video_controller.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::BufferedRange;
using player::Micros;
using player::PlayerValue;

PlayerValue valueOf(Micros duration, Micros position, std::optional<Micros> bufferedEnd, bool initialized = true) {
    PlayerValue v;
    v.duration = duration;
    v.position = position;
    if (bufferedEnd) v.buffered = {BufferedRange{Micros(0), *bufferedEnd}};
    v.isInitialized = initialized;
    return v;
}

TEST(EpisodeSeekBarModelTest, TheRulesForEachPlayerValue) {
    struct Row {
        const char* name;
        PlayerValue value;
        std::optional<double> drag;
        double maximum, shown, buffered;
        bool interactive;
    } rows[] = {
        {"duration 0", valueOf(0us, 5s, 3s), {}, 1.0, 1.0, 0.0, false},
        {"under a millisecond", valueOf(999us, 0us, 999us), {}, 1.0, 0.0, 0.0, false},
        {"not initialised", valueOf(60s, 10s, 20s, false), {}, 60'000, 10'000, 20.0 / 60, false},
        {"playing, half buffered", valueOf(60s, 10s, 30s), {}, 60'000, 10'000, 0.5, true},
        {"buffered past the end", valueOf(60s, 10s, 90s), {}, 60'000, 10'000, 1.0, true},
        {"nothing buffered", valueOf(60s, 10s, std::nullopt), {}, 60'000, 10'000, 0.0, true},
        {"a negative position", valueOf(60s, -4s, 1s), {}, 60'000, 0.0, 1.0 / 60, true},
        {"a position past the end", valueOf(60s, 61s, 1s), {}, 60'000, 60'000, 1.0 / 60, true},
        {"the drag wins over the position", valueOf(60s, 10s, 20s), 42'000.5, 60'000, 42'000.5, 20.0 / 60, true},
        {"a drag past the maximum", valueOf(60s, 10s, 20s), 90'000, 60'000, 60'000, 20.0 / 60, true},
        {"microseconds divide down", valueOf(Micros(60'000'999), Micros(1'999), std::nullopt), {}, 60'000, 1, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EpisodeSeekBarModel m = episodeSeekBarModel(row.value, row.drag);
        EXPECT_DOUBLE_EQ(m.maximum, row.maximum);
        EXPECT_DOUBLE_EQ(m.shownValue, row.shown);
        EXPECT_NEAR(m.bufferedFraction, row.buffered, 1e-12);
        EXPECT_EQ(m.interactive, row.interactive);
    }
    EXPECT_DOUBLE_EQ(episodeSeekBarModel(valueOf(0us, 5s, 3s), {}).bound, double(1 << 30));
}

TEST(EpisodeSeekBarModelTest, TheSeekTargetIsTheRoundedMillisecond) {
    EXPECT_EQ(episodeSeekTargetMs(12'345.4), 12'345);
    EXPECT_EQ(episodeSeekTargetMs(12'345.5), 12'346);
    EXPECT_EQ(episodeSeekTargetMs(12'345.6), 12'346);
}

// What the bar sent, in order: 'a' for activity, the target for a seek.
struct Sent {
    explicit Sent(EpisodeSeekBarState& state) {
        QObject::connect(&state, &EpisodeSeekBarState::activity, [this] { log.push_back(-1); });
        QObject::connect(&state, &EpisodeSeekBarState::seekRequested, [this](qint64 ms) { log.push_back(ms); });
    }
    int activities() const { return int(std::count(log.begin(), log.end(), -1)); }
    std::vector<qint64> seeks() const {
        std::vector<qint64> out;
        for (qint64 v : log) if (v >= 0) out.push_back(v);
        return out;
    }
    std::vector<qint64> log;
};

TEST(EpisodeSeekBarStateTest, ADragHoldsTheThumbAndSeeksOnceWhereItEnded) {
    EpisodeSeekBarState state;
    Sent sent(state);
    state.setValue(valueOf(60s, 10s, 20s));
    state.dragStart();
    state.dragChange(30'000.2);
    state.dragChange(12'345.6);
    // The player moves on while the viewer drags: the thumb stays.
    state.setValue(valueOf(60s, 11s, 20s));
    EXPECT_TRUE(state.dragging());
    EXPECT_DOUBLE_EQ(state.shownValue(), 12'345.6);
    EXPECT_TRUE(sent.seeks().empty()) << "no seek while dragging";
    // A position between the last move and the release does not change the target.
    state.setValue(valueOf(60s, 12s, 20s));
    state.dragEnd(12'345.6);
    EXPECT_EQ(sent.seeks(), std::vector<qint64>{12'346});
    EXPECT_EQ(sent.activities(), 4) << "start, two changes, end";
    EXPECT_EQ(sent.log.back(), 12'346) << "the activity goes before the seek";
    EXPECT_FALSE(state.dragging());
    // After the end the thumb follows the player again.
    state.setValue(valueOf(60s, 13s, 20s));
    EXPECT_DOUBLE_EQ(state.shownValue(), 13'000);
}

TEST(EpisodeSeekBarStateTest, ACancelledDragOrABarThatCannotSeekSendsNothing) {
    EpisodeSeekBarState state;
    Sent sent(state);
    state.setValue(valueOf(60s, 10s, 20s));
    state.dragStart();
    state.dragChange(40'000);
    state.dragCancel();
    EXPECT_FALSE(state.dragging());
    EXPECT_DOUBLE_EQ(state.shownValue(), 10'000) << "back at the player's position";
    EXPECT_TRUE(sent.seeks().empty());

    for (const PlayerValue& value : {valueOf(0us, 0us, std::nullopt), valueOf(60s, 10s, 20s, false)}) {
        sent.log.clear();
        state.setValue(value);
        state.dragStart();
        state.dragChange(5'000);
        state.dragEnd(5'000);
        EXPECT_TRUE(sent.log.empty()) << "neither activity nor a seek";
        EXPECT_FALSE(state.dragging());
    }
    // A non-finite value from the view never reaches the player raw.
    sent.log.clear();
    state.setValue(valueOf(60s, 10s, 20s));
    state.dragStart();
    state.dragChange(std::nan(""));
    state.dragChange(20'000);
    state.dragEnd(std::nan(""));
    EXPECT_EQ(sent.seeks(), std::vector<qint64>{20'000}) << "the last dragged value";
}

class EpisodeSeekBarViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.setColor(QColor(0x0B, 0x0E, 0x14));
        window.resize(640, 80);
        window.show();
        watcher.setController(&controller);
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/EpisodeSeekBar.qml")));
        bar.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("source"), QVariant::fromValue(&watcher)}})));
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        bar->setParentItem(window.contentItem());
        bar->setPosition(QPointF(20, 20));
        bar->setWidth(600);
        activity = std::make_unique<QSignalSpy>(bar.get(), SIGNAL(activity()));
        ASSERT_TRUE(test::spinUntil([&] { return window.isExposed(); }));
    }

    QQuickItem* part(const char* name) { return test::findItem(bar.get(), QString::fromLatin1(name)); }
    // The scene point of `fraction` along the slider's thumb span.
    QPointF at(double fraction) {
        QQuickItem* slider = part("episode-seek-bar-slider");
        const double x = 6 + fraction * (slider->width() - 12);
        return slider->mapToScene(QPointF(x, slider->height() / 2));
    }
    void mouse(QEvent::Type type, QPointF scene, Qt::MouseButtons buttons) {
        QMouseEvent e(type, scene, scene, window.mapToGlobal(scene), Qt::LeftButton, buttons, {});
        QGuiApplication::sendEvent(&window, &e);
    }
    double thumbCentre() {
        QQuickItem* thumb = part("episode-seek-bar-thumb");
        return thumb->x() + thumb->width() / 2;
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    test::FakeVideoController controller;
    PlayerValueWatcher watcher;
    std::unique_ptr<QQuickItem> bar;
    std::unique_ptr<QSignalSpy> activity;
};

TEST_F(EpisodeSeekBarViewTest, AMouseDragSeeksOnceAtItsEndWithTheRoundedValue) {
    controller.publishNow(valueOf(100s, 10s, 40s));
    QList<double> seeks;
    auto* state = bar->property("seekState").value<EpisodeSeekBarState*>();
    ASSERT_TRUE(state);
    QObject::connect(state, &EpisodeSeekBarState::seekRequested, [&](qint64 ms) { seeks << double(ms); });
    EXPECT_NEAR(part("episode-seek-bar-buffered")->width(), 0.4 * 600, 0.5);

    mouse(QEvent::MouseButtonPress, at(0.2), Qt::LeftButton);
    mouse(QEvent::MouseMove, at(0.5), Qt::LeftButton);
    mouse(QEvent::MouseMove, at(0.7), Qt::LeftButton);
    // The player reports a new position mid-drag: the thumb stays under the pointer.
    controller.publishNow(valueOf(100s, 11s, 40s));
    EXPECT_NEAR(thumbCentre(), at(0.7).x() - bar->x(), 1.0);
    EXPECT_TRUE(part("episode-seek-bar-halo")->isVisible());
    EXPECT_TRUE(seeks.isEmpty());
    test::saveViewShot(window, QStringLiteral("episode-seek-bar-drag"));
    mouse(QEvent::MouseButtonRelease, at(0.7), Qt::NoButton);
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_EQ(seeks[0], std::round(seeks[0]));
    EXPECT_NEAR(seeks[0], 70'000, 200);
    EXPECT_GE(activity->count(), 4) << "start, changes and end keep the controls up";
    EXPECT_FALSE(part("episode-seek-bar-halo")->isVisible());
    // After the drag the thumb follows the player.
    controller.publishNow(valueOf(100s, 30s, 40s));
    EXPECT_NEAR(thumbCentre(), 6 + 0.3 * 588, 1.0);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(EpisodeSeekBarViewTest, ABarWithoutAPlayableValueTakesNoDrag) {
    auto* state = bar->property("seekState").value<EpisodeSeekBarState*>();
    ASSERT_TRUE(state);
    int seeks = 0;
    QObject::connect(state, &EpisodeSeekBarState::seekRequested, [&](qint64) { ++seeks; });
    for (const PlayerValue& value : {valueOf(0us, 0us, 3s), valueOf(100s, 10s, 40s, false)}) {
        controller.publishNow(value);
        if (value.duration == 0us) EXPECT_DOUBLE_EQ(part("episode-seek-bar-buffered")->width(), 0.0);
        EXPECT_FALSE(part("episode-seek-bar-slider")->isEnabled());
        mouse(QEvent::MouseButtonPress, at(0.5), Qt::LeftButton);
        mouse(QEvent::MouseMove, at(0.6), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at(0.6), Qt::NoButton);
    }
    EXPECT_EQ(seeks, 0);
    EXPECT_EQ(activity->count(), 0);
}

}  // namespace
}  // namespace quorvinel::watch

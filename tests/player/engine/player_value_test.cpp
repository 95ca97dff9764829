#include "player/engine/episode_video_controller.h"
#include "player/engine/player_value.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

using namespace std::chrono_literals;
using quorvinel::player::BufferedRange;
using quorvinel::player::clampSeekTarget;
using quorvinel::player::EpisodeVideoController;
using quorvinel::player::Micros;
using quorvinel::player::PlayerValue;

namespace {

// A controller whose state the test sets; it publishes like a real one.
class ScriptedController final : public EpisodeVideoController {
public:
    PlayerValue current;
    int published = 0;

    ScriptedController() {
        connect(this, &EpisodeVideoController::valueChanged, this, [this] { ++published; });
    }
    PlayerValue value() const override { return current; }
    bool change(PlayerValue next) {
        current = next;
        return publishIfDue(current);
    }
    quorvinel::Task<void> play() override { co_return; }
    quorvinel::Task<void> pause() override { co_return; }
    quorvinel::Task<void> seekTo(Micros) override { co_return; }
    quorvinel::Task<void> setVolume(double) override { co_return; }
    quorvinel::Task<void> setPlaybackSpeed(double) override { co_return; }
    quorvinel::Task<void> dispose() override {
        stopPublishing();
        co_return;
    }
    bool isHlsStream() const override { return true; }
};

PlayerValue playingAt(Micros position) {
    PlayerValue v;
    v.isInitialized = true;
    v.isPlaying = true;
    v.duration = 24s;
    v.position = position;
    return v;
}

}  // namespace

TEST(PlayerValueTest, InitialValuesEqualityAndBufferedEnd) {
    const PlayerValue v;
    EXPECT_EQ(v.duration, Micros{0});
    EXPECT_EQ(v.size, QSizeF(0, 0));
    EXPECT_EQ(v.caption.number, 0);
    EXPECT_TRUE(v.caption.text.isEmpty());
    EXPECT_FALSE(v.isInitialized || v.isPlaying || v.isLooping || v.isBuffering || v.isCompleted);
    EXPECT_EQ(v.volume, 1.0);
    EXPECT_EQ(v.playbackSpeed, 1.0);
    EXPECT_FALSE(v.errorDescription.has_value());
    EXPECT_TRUE(v.preventsDisplaySleep);
    EXPECT_EQ(v.rotationCorrection, 0);
    EXPECT_EQ(v.bufferedEnd(), Micros{0});

    PlayerValue w;
    EXPECT_EQ(v, w);
    w.buffered = {BufferedRange{0s, 4s}, BufferedRange{10s, 18s}};
    EXPECT_EQ(w.bufferedEnd(), Micros(18s));
    EXPECT_NE(v, w);
    PlayerValue e;
    e.errorDescription = QString();  // an empty text is still an error
    EXPECT_NE(v, e);
    PlayerValue s;
    s.size = QSizeF(0, 0.5);
    EXPECT_NE(v, s);
}

TEST(PlayerValueTest, GadgetPropertiesForViews) {
    PlayerValue v = playingAt(1500ms);
    v.errorDescription = QStringLiteral("x");
    const QMetaObject& meta = PlayerValue::staticMetaObject;
    EXPECT_EQ(meta.property(meta.indexOfProperty("positionMs")).readOnGadget(&v).toLongLong(), 1500);
    EXPECT_EQ(meta.property(meta.indexOfProperty("errorDescription")).readOnGadget(&v).toString(), "x");
    EXPECT_TRUE(meta.property(meta.indexOfProperty("isPlaying")).readOnGadget(&v).toBool());
}

TEST(PlayerValueTest, ShouldPublishTable) {
    struct Case {
        const char* name;
        PlayerValue old;
        PlayerValue next;
        std::optional<std::chrono::milliseconds> since;
        bool publish;
    };
    auto with = [](PlayerValue v, auto&& edit) {
        edit(v);
        return v;
    };
    const PlayerValue base = playingAt(1000ms);
    const PlayerValue paused = with(base, [](PlayerValue& v) { v.isPlaying = false; });
    const std::vector<Case> cases = {
        {"equal never publishes", base, base, std::nullopt, false},
        {"buffering flips at once", base, with(base, [](PlayerValue& v) { v.isBuffering = true; }), 10ms, true},
        {"duration change at once", base, with(base, [](PlayerValue& v) { v.duration = 30s; }), 1ms, true},
        {"height change at once", base, with(base, [](PlayerValue& v) { v.size = QSizeF(0, 720); }), 1ms, true},
        {"volume change at once", base, with(base, [](PlayerValue& v) { v.volume = 0.5; }), 1ms, true},
        {"speed change at once", base, with(base, [](PlayerValue& v) { v.playbackSpeed = 2; }), 1ms, true},
        {"error at once", base, with(base, [](PlayerValue& v) { v.errorDescription = "e"; }), 1ms, true},
        {"playing: 100 ms after is dropped", base, playingAt(1100ms), 100ms, false},
        {"playing: new bucket after 250 ms", base, playingAt(1250ms), 250ms, true},
        {"playing: same bucket after 250 ms", playingAt(1000ms), playingAt(1249ms), 300ms, false},
        {"playing: jump waits for the interval", base, playingAt(5000ms), 249ms, false},
        {"playing: jump after the interval", playingAt(1000ms), playingAt(1850ms), 250ms, true},
        {"paused: 850 ms interval", paused, with(paused, [](PlayerValue& v) { v.position = 2000ms; }), 849ms,
         false},
        {"paused: new 850 ms bucket", paused, with(paused, [](PlayerValue& v) { v.position = 1700ms; }), 850ms,
         true},
        {"paused: same 850 ms bucket", with(paused, [](PlayerValue& v) { v.position = 850ms; }),
         with(paused, [](PlayerValue& v) { v.position = 1699ms; }), 900ms, false},
        {"first publication has no interval", base, playingAt(1100ms), std::nullopt, false},
        {"first publication, new bucket", base, playingAt(1300ms), std::nullopt, true},
        {"buffered end crosses 2 s", with(base, [](PlayerValue& v) { v.buffered = {{0s, 3900ms}}; }),
         with(base, [](PlayerValue& v) { v.buffered = {{0s, 4100ms}}; }), 300ms, true},
        {"buffered end inside 2 s", with(base, [](PlayerValue& v) { v.buffered = {{0s, 4100ms}}; }),
         with(base, [](PlayerValue& v) { v.buffered = {{0s, 5900ms}}; }), 300ms, false},
        {"caption only, same buckets", base, with(base, [](PlayerValue& v) { v.caption.text = "c"; }), 300ms,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EpisodeVideoController::shouldPublish(c.old, c.next, c.since), c.publish) << c.name;
    }
}

TEST(PlayerValueTest, PositionBucketDivisorAtLeastOne) {
    EXPECT_EQ(EpisodeVideoController::positionBucket(1999us, 0ms), 1);
    EXPECT_EQ(EpisodeVideoController::positionBucket(1249ms, 250ms), 4);
    EXPECT_EQ(EpisodeVideoController::positionBucket(1250ms, 250ms), 5);
    EXPECT_EQ(EpisodeVideoController::positionBucket(1700ms, 850ms), 2);
}

// Updates every 100 ms of clock time while playing come out about every
// 250 ms, and a dropped update is not published later on its own.
TEST(PlayerValueTest, ThrottleOnTheClock) {
    quorvinel::test::FakeClock clock;
    ScriptedController c;
    EXPECT_TRUE(c.change(playingAt(0ms)));  // initialised and playing
    std::vector<int> publishedAt;
    for (int ms = 100; ms <= 1000; ms += 100) {
        clock.advance(100ms);
        if (c.change(playingAt(std::chrono::milliseconds(ms)))) publishedAt.push_back(ms);
    }
    EXPECT_EQ(publishedAt, (std::vector<int>{300, 600, 900}));
    EXPECT_EQ(c.publishedValue().position, Micros(900ms));
    EXPECT_EQ(c.value().position, Micros(1000ms));
    clock.advance(5s);
    EXPECT_EQ(c.published, 4);  // no trailing publication

    clock.advance(10ms);
    PlayerValue buffering = c.current;
    buffering.isBuffering = true;
    EXPECT_TRUE(c.change(buffering));

    (void)c.dispose();
    clock.advance(1s);
    buffering.isBuffering = false;
    EXPECT_FALSE(c.change(buffering));
    EXPECT_EQ(c.published, 5);
}

TEST(PlayerValueTest, ClampSeekTargetTable) {
    struct Case {
        Micros target, duration, expected;
    };
    const std::vector<Case> cases = {
        {-5s, 100s, 0s},       {100s, 100s, 96800ms}, {150s, 100s, 96800ms}, {98s, 100s, 98s},
        {96799ms, 100s, 96799ms}, {500s, 0s, 500s},   {500s, -1s, 500s},     {-1s, 0s, 0s},
        {3s, 2s, 0s},          {3200ms, 3200ms, 0s},  {3201ms, 3201ms, 1ms},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampSeekTarget(c.target, c.duration), c.expected)
            << c.target.count() << " in " << c.duration.count();
    }
}

#include "player/supervision/native_inline_state.h"

#include <gtest/gtest.h>

#include <limits>

using namespace std::chrono_literals;
using quorvinel::player::Micros;
using quorvinel::player::NativeInlinePlayerController;
using quorvinel::player::PlayerValue;

namespace {

using Native = NativeInlinePlayerController;

QVariantMap playingReply(qint64 positionMs) {
    return {{"durationMs", 600'000}, {"positionMs", positionMs}, {"bufferedPositionMs", positionMs + 10'000},
            {"isInitialized", true},  {"isPlaying", true},        {"width", 1920},
            {"height", 1080},         {"volume", 1.0},            {"playbackSpeed", 1.0}};
}

TEST(NativeInlineStateTest, ReadIntTable) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        QVariant value;
        qint64 expected;
    };
    const Case cases[] = {
        {5, 5},          {5.9, 5},           {-1, -1},      {QStringLiteral(" 42 "), 42}, {QStringLiteral("4.7"), 4},
        {QStringLiteral("abc"), 0}, {QVariant(), 0}, {QVariant::fromValue(nullptr), 0}, {true, 0},
        {1e30, kMax},    {-1e30, std::numeric_limits<qint64>::min()}, {qQNaN(), 0}, {QStringLiteral("1e30"), kMax},
        {QVariant::fromValue(std::numeric_limits<qulonglong>::max()), kMax},
    };
    for (const Case& c : cases) EXPECT_EQ(Native::readInt(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(NativeInlineStateTest, ReadDoubleTable) {
    struct Case {
        QVariant value;
        double expected;
    };
    const Case cases[] = {{0.5, 0.5}, {2, 2.0}, {QStringLiteral("1.25"), 1.25}, {QStringLiteral("x"), 7.0},
                          {QVariant(), 7.0}, {false, 7.0}};
    for (const Case& c : cases) EXPECT_EQ(Native::readDouble(c.value, 7.0), c.expected);
}

// Milliseconds that would overflow microseconds saturate instead of wrapping.
TEST(NativeInlineStateTest, HugeMillisecondsDoNotOverflow) {
    Native::State old;
    QVariantMap reply = playingReply(1000);
    reply["durationMs"] = 1e30;
    reply["positionMs"] = QStringLiteral("-1");
    reply["bufferedPositionMs"] = qint64(1) << 62;
    const auto update = Native::applyNativeState(old, reply);
    EXPECT_GT(update.state.value.duration, Micros{0});
    EXPECT_EQ(update.state.value.duration.count(), std::numeric_limits<qint64>::max() / 1000 * 1000);
    EXPECT_EQ(update.state.value.position, Micros{0});
    EXPECT_GT(update.state.value.bufferedEnd(), Micros{0});
}

TEST(NativeInlineStateTest, ReplyBuildsTheValue) {
    Native::State old;
    old.value.volume = 0.3;
    old.value.size = QSizeF(640, 360);
    QVariantMap reply = playingReply(12'345);
    reply["volume"] = QStringLiteral("loud");
    reply["width"] = 0;
    reply["isBuffering"] = QStringLiteral("true");  // only a real true counts
    reply["errorDescription"] = QStringLiteral("  decoder lost \n");
    const auto update = Native::applyNativeState(old, reply);
    const PlayerValue& v = update.state.value;
    EXPECT_EQ(v.duration, Micros(600s));
    EXPECT_EQ(v.position, Micros(12'345'000));
    ASSERT_EQ(v.buffered.size(), 1);
    EXPECT_EQ(v.buffered.front().start, Micros{0});
    EXPECT_EQ(v.buffered.front().end, Micros(22'345'000));
    EXPECT_TRUE(v.isInitialized);
    EXPECT_TRUE(v.isPlaying);
    EXPECT_FALSE(v.isBuffering);
    EXPECT_EQ(v.volume, 0.3);
    EXPECT_EQ(v.size, QSizeF(640, 360));
    EXPECT_EQ(v.errorDescription, QStringLiteral("decoder lost"));
    EXPECT_TRUE(update.notify);

    reply["errorDescription"] = QStringLiteral("   ");
    EXPECT_FALSE(Native::applyNativeState(old, reply).state.value.errorDescription);
    reply["errorDescription"] = QVariant();
    EXPECT_FALSE(Native::applyNativeState(old, reply).state.value.errorDescription);
}

TEST(NativeInlineStateTest, SurfaceTable) {
    struct Case {
        const char* name;
        QVariantMap reply;
        std::optional<qint64> oldTexture;
        std::optional<QString> oldViewType;
        bool usesPlatformView;
        std::optional<qint64> texture;
        std::optional<QString> viewType;
    };
    const QString custom = QStringLiteral("custom/view");
    const Case cases[] = {
        {"texture -1 keeps the texture", {{"usePlatformView", false}, {"textureId", -1}}, 4, {}, false, 4, {}},
        {"null texture keeps it", {{"textureId", QVariant()}}, 4, {}, false, 4, {}},
        {"text texture keeps it", {{"textureId", QStringLiteral("abc")}}, 4, {}, false, 4, {}},
        {"new texture clears the view type", {{"textureId", 9}}, 4, custom, false, 9, {}},
        {"platform view with its type", {{"usePlatformView", true}, {"viewType", custom}, {"textureId", 3}}, 4, {},
         true, {}, custom},
        {"platform view keeps the old type", {{"usePlatformView", true}}, {}, custom, true, {}, custom},
        {"platform view default type", {{"usePlatformView", true}}, 4, {}, true, {}, Native::kDefaultViewType},
    };
    for (const Case& c : cases) {
        Native::State old;
        old.textureId = c.oldTexture;
        old.viewType = c.oldViewType;
        const auto state = Native::applyNativeState(old, c.reply).state;
        EXPECT_EQ(state.usesPlatformView, c.usesPlatformView) << c.name;
        EXPECT_EQ(state.textureId, c.texture) << c.name;
        EXPECT_EQ(state.viewType, c.viewType) << c.name;
    }
}

TEST(NativeInlineStateTest, IsSignificantChangeTable) {
    auto value = [](double position, double bufferedEnd, bool playing, bool buffering = false) {
        PlayerValue v;
        v.isInitialized = true;
        v.position = Micros(qint64(position * 1e6));
        v.buffered = {{Micros{0}, Micros(qint64(bufferedEnd * 1e6))}};
        v.isPlaying = playing;
        v.isBuffering = buffering;
        return v;
    };
    struct Case {
        const char* name;
        PlayerValue old;
        PlayerValue next;
        bool expected;
    };
    PlayerValue louder = value(1, 5, true);
    louder.volume = 0.5;
    PlayerValue failing = value(1, 5, true);
    failing.errorDescription = QStringLiteral("x");
    const Case cases[] = {
        {"same 0.8 s step", value(0.1, 5, true), value(0.79, 5, true), false},
        {"crosses 0.8 s", value(0.79, 5, true), value(0.8, 5, true), true},
        {"same 2.5 s buffer step", value(1, 2.6, true), value(1, 4.9, true), false},
        {"buffer crosses 2.5 s", value(1, 2.4, true), value(1, 2.5, true), true},
        {"buffering is coarse too", value(0.1, 5, false, true), value(0.7, 5, false, true), false},
        {"paused: any move counts", value(0.1, 5, false), value(0.11, 5, false), true},
        {"paused: any buffer counts", value(1, 5, false), value(1, 5.01, false), true},
        {"starts playing", value(1, 5, false), value(1, 5, true), true},
        {"volume", value(1, 5, true), louder, true},
        {"error", value(1, 5, true), failing, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Native::isSignificantChange(c.old, c.next), c.expected) << c.name;
}

TEST(NativeInlineStateTest, FirstFrameAlwaysNotifies) {
    Native::State old = Native::applyNativeState({}, playingReply(1000)).state;
    QVariantMap reply = playingReply(1100);
    EXPECT_FALSE(Native::applyNativeState(old, reply).notify);  // same 0.8 s step while playing
    reply["hasRenderedFirstFrame"] = true;
    const auto update = Native::applyNativeState(old, reply);
    EXPECT_TRUE(update.notify);
    EXPECT_TRUE(update.state.hasRenderedFirstFrame);
    EXPECT_EQ(update.state.value.position, Micros(1'100'000));  // stored either way
}

}  // namespace

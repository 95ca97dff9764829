// The room control bar's texts and its layout by width and pixel ratio.

#include "rooms/screen/watch_room_control_bar.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

TEST(WatchRoomControlBar, PlaybackTimes) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},      {4.6, "0:05"},         {59.6, "1:00"},  {245, "4:05"},   {3599.4, "59:59"},
        {3599.6, "1:00:00"}, {3725.4, "1:02:05"}, {3729, "1:02:09"}, {-3, "0:00"}, {inf, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {36000, "10:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatPlaybackTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(WatchRoomControlBar, SpeedLabelsAndTheMenu) {
    EXPECT_EQ(roomSpeedLabel(1), QStringLiteral("1×"));
    EXPECT_EQ(roomSpeedLabel(1.5), QStringLiteral("1.50×"));
    EXPECT_EQ(roomSpeedLabel(0.75), QStringLiteral("0.75×"));
    EXPECT_EQ(roomSpeedLabel(2), QStringLiteral("2×"));
    EXPECT_EQ(roomSpeedLabel(0), QStringLiteral("1×"));
    QStringList menu;
    for (const RoomSpeedChoice& c : roomSpeedChoices()) menu << c.label;
    EXPECT_EQ(menu, (QStringList{"0.75×", "1×", "1.25×", "1.5×", "2×"}));
}

TEST(WatchRoomControlBar, LayoutByWidthAndPixelRatio) {
    const struct {
        double width;
        bool wide;
        double dpr;
        bool chatHidden;
        bool oneRow;
        int volume;
        bool roomButton;
    } cases[] = {
        {520, false, 1.0, true, true, 154, true},    // one row from 520 at a low pixel ratio
        {519, false, 1.0, true, false, 128, true},
        {600, false, 2.5, true, false, 128, true},   // tall at DPR 2.5: two rows below 680
        {600, true, 2.5, false, true, 154, false},   // the wide layout: one row
        {680, false, 3.0, true, true, 154, true},
        {679, false, 3.0, true, false, 128, true},
        {500, false, 2.5, true, false, 128, true},
        {430, false, 2.5, true, false, 128, true},
        {429, false, 2.5, true, false, 0, true},
        {400, false, 2.5, true, false, 0, true},
        {390, false, 2.5, true, false, 0, true},
        {389, false, 2.5, true, false, 0, false},
        {380, false, 2.5, true, false, 0, false},
        {379, false, 2.5, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide " << c.wide << " dpr " << c.dpr);
        const RoomControlBarLayout l = roomControlBarLayout(c.width, c.wide, c.dpr, c.chatHidden);
        EXPECT_EQ(l.oneRow, c.oneRow);
        EXPECT_EQ(l.volumeWidth, c.volume);
        EXPECT_EQ(l.roomButton, c.roomButton);
    }
}

TEST(WatchRoomControlBar, VolumeIcons) {
    EXPECT_EQ(roomVolumeIcon(0), "muted");
    EXPECT_EQ(roomVolumeIcon(0.001), "muted");
    EXPECT_EQ(roomVolumeIcon(0.0011), "low");
    EXPECT_EQ(roomVolumeIcon(0.449), "low");
    EXPECT_EQ(roomVolumeIcon(0.45), "high");
    EXPECT_EQ(roomVolumeIcon(std::numeric_limits<double>::quiet_NaN()), "muted");
}

}  // namespace
}  // namespace quorvinel

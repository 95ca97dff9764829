#include "win32/wheel_sound_commands.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel::runner::win32 {
namespace {

std::string utf8(const std::u16string& text) { return FromUtf16(text); }

TEST(WheelSoundWin32, CommandTextsAndLevels) {
    EXPECT_EQ(utf8(MciOpenCommand(u"C:\\App\\data\\flutter_assets\\assets\\sounds\\win.mp3")),
              "open \"C:\\App\\data\\flutter_assets\\assets\\sounds\\win.mp3\" type mpegvideo alias "
              "quorvinel_daily_wheel_result");
    EXPECT_EQ(utf8(MciVolumeCommand(780)), "setaudio quorvinel_daily_wheel_result volume to 780");
    EXPECT_EQ(utf8(MciPlayCommand()), "play quorvinel_daily_wheel_result from 0");
    EXPECT_EQ(utf8(MciStopCommand()), "stop quorvinel_daily_wheel_result");
    EXPECT_EQ(utf8(MciCloseCommand()), "close quorvinel_daily_wheel_result");
    const struct {
        double volume;
        int level;
    } levels[] = {{0.78, 780},  {1.5, 1000}, {-1, 0}, {0.5, 500}, {0.9999, 999},
                  {std::numeric_limits<double>::quiet_NaN(), 780}, {std::numeric_limits<double>::infinity(), 780}};
    for (const auto& row : levels) EXPECT_EQ(ResultVolumeLevel(row.volume), row.level) << row.volume;
}

TEST(WheelSoundWin32, MciErrorTexts) {
    EXPECT_EQ(MciErrorText(263, u""), "Windows MCI error 263");
    EXPECT_EQ(MciErrorText(275, u"Die Datei wurde nicht gefunden. \u00c4"), "Die Datei wurde nicht gefunden. \xc3\x84");
    EXPECT_EQ(MciErrorText(7, std::u16string_view(u"kurz\0rest", 9)), "kurz");
    EXPECT_EQ(MciErrorText(8, std::u16string(300, u'x')), std::string(256, 'x'));
}

TEST(WheelSoundWin32, StrictUtf16) {
    const struct {
        std::string_view in;
        std::optional<std::u16string> out;
    } rows[] = {
        {"daily_wheel_xp_win.mp3", u"daily_wheel_xp_win.mp3"},
        {"\xd0\xb7\xd0\xb2\xd1\x83\xd0\xba.mp3", u"\u0437\u0432\u0443\u043a.mp3"},
        {"\xf0\x9f\x8e\xb0", u"\U0001F3B0"},
        {"", std::nullopt},
        {std::string_view("a\0b", 3), std::nullopt},
        {"\xc0\xaf", std::nullopt},          // overlong "/"
        {"\xed\xa0\x80", std::nullopt},      // a surrogate
        {"\xf4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xe2\x82", std::nullopt},          // cut short
        {"\xff", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(ToUtf16(row.in), row.out) << row.in;
}

}  // namespace
}  // namespace quorvinel::runner::win32

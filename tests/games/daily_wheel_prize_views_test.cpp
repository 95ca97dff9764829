// The prize views' rules: chances and their texts, rarity labels, the recent
// card's age label, decoration picture paths, icons and clip fallbacks.

#include "games/wheel/screen/daily_wheel_prize_views.h"

#include "core/texts/translate.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

TEST(DailyWheelPrizeViews, ChancesTextsAndRarityLabels) {
    struct Chance { double chance; double base; double luck; double bonus; const char* subtitle; double percent; };
    for (const Chance& c : {Chance{12.34, 0, 0, 0, "", 12.34}, Chance{0, 2.5, 1, 0.5, "", 4},
                            Chance{0, 0, 0, 0, "Шанс 3,5 %", 3.5}, Chance{0, 0, 0, 0, "редкий приз", 0},
                            Chance{0, 0, 0, 0, "0%", 0}, Chance{std::nan(""), 0, 0, 0, "1.25%", 1.25}}) {
        DailyWheelPrize p;
        p.chancePercent = c.chance;
        p.baseChancePercent = c.base;
        p.levelLuckBonusPercent = c.luck;
        p.chanceBonusPercent = c.bonus;
        p.subtitle = utf8(c.subtitle);
        EXPECT_DOUBLE_EQ(prizeChancePercent(p), c.percent) << c.subtitle;
    }
    struct Text { double x; const char* ru; const char* en; };
    for (const Text& t : {Text{12.34, "12,3%", "12.3%"}, Text{7.96, "8%", "8%"}, Text{0.04, "0%", "0%"},
                          Text{0.05, "0,1%", "0.1%"}, Text{std::nan(""), "0%", "0%"}}) {
        EXPECT_EQ(formatChancePercent(t.x, QStringLiteral("ru")), utf8(t.ru)) << t.x;
        EXPECT_EQ(formatChancePercent(t.x, QStringLiteral("uk")), utf8(t.ru)) << t.x;
        EXPECT_EQ(formatChancePercent(t.x, QStringLiteral("en")), utf8(t.en)) << t.x;
    }
    struct Label { const char* rarity; const char* label; };
    for (const Label& l : {Label{" Legendary ", "ЛЕГЕНДАРНЫЙ"}, Label{"legendary-plus", "ОБЫЧНЫЙ"},
                           Label{"mythic", "МИФИЧЕСКИЙ"}, Label{"sponsor", "МИФИЧЕСКИЙ"}, Label{"epic", "ЭПИЧЕСКИЙ"},
                           Label{"rare", "РЕДКИЙ"}, Label{"uncommon", "НЕОБЫЧНЫЙ"}, Label{"", "ОБЫЧНЫЙ"}})
        EXPECT_EQ(dailyWheelRarityLabel(utf8(l.rarity)), utf8(l.label)) << l.rarity;
    EXPECT_EQ(dailyWheelChancePlace(0), QStringLiteral("01"));
    EXPECT_EQ(dailyWheelChancePlace(9), QStringLiteral("10"));
    EXPECT_EQ(dailyWheelChancePlace(123), QStringLiteral("124"));
    EXPECT_EQ(dailyWheelOrbitChanceNumber(5), QStringLiteral("5.0"));
}

TEST(DailyWheelPrizeViews, AgeLabelsAndRecentPane) {
    test::FakeClock clock;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    const QString firstWord = translateText(utf8("Сейчас онлайн")).trimmed().split(u' ').value(0);
    const QString recently = translateKeyedText(QStringLiteral("recently"));
    struct Age { qint64 ago; QString label; };
    const auto minutes = [](qint64 v) { return translateTextWith(utf8("{value} мин"), {{QStringLiteral("value"), v}}); };
    const auto hours = [](qint64 v) { return translateTextWith(utf8("{value} ч"), {{QStringLiteral("value"), v}}); };
    for (const Age& a : {Age{59, firstWord}, Age{60, minutes(1)}, Age{3599, minutes(59)}, Age{3600, hours(1)},
                         Age{23 * 3600 + 59 * 60, hours(23)}, Age{24 * 3600, recently}, Age{-500, firstWord}}) {
        DailyWheelWinner win;
        win.createdAt = now.toSecsSinceEpoch() - a.ago;
        EXPECT_EQ(dailyWheelWinnerAgeLabel(win, now), a.label) << a.ago;
    }
    EXPECT_EQ(dailyWheelWinnerAgeLabel(DailyWheelWinner{}, now), recently) << "no time";
    EXPECT_TRUE(dailyWheelRecentPaneCompact(204, 1));
    EXPECT_FALSE(dailyWheelRecentPaneCompact(205, 1.35));
    EXPECT_TRUE(dailyWheelRecentPaneCompact(205, 1.36));
    EXPECT_FALSE(dailyWheelRecentPaneCompact(std::nan(""), 1));
}

DailyWheelPrize decor(const char* type, const char* key, const char* asset = "", const char* light = "",
                      const char* dark = "") {
    DailyWheelPrize p;
    p.type = QString::fromLatin1(type);
    p.key = QString::fromLatin1(key);
    p.asset = QString::fromLatin1(asset);
    p.lightAsset = QString::fromLatin1(light);
    p.darkAsset = QString::fromLatin1(dark);
    return p;
}

TEST(DailyWheelPrizeViews, PicturePathsIconsAndFallbacks) {
    // A header with only a dark variant on a light theme: that variant.
    EXPECT_EQ(dailyWheelDecorPreviewPath(decor("profile_header", "hdr_x", "", "", " h/dark.webp "), true),
              QStringLiteral("h/dark.webp"));
    // The theme's own variant first, then the asset.
    EXPECT_EQ(dailyWheelDecorPreviewPath(decor("profile_frame", "", "f/a.webp", "f/l.webp", "f/d.webp"), false),
              QStringLiteral("f/d.webp"));
    EXPECT_EQ(dailyWheelDecorPreviewPath(decor("profile_avatar", "", "a/a.webp"), true), QStringLiteral("a/a.webp"));
    for (const char* type : {"profile_header", "profile_frame", "profile_avatar", "profile_background"})
        dailyWheelDecorPreviewPath(decor(type, "sakura_0"), true);
    // Nothing to show.
    EXPECT_EQ(dailyWheelDecorPreviewPath(decor("profile_frame", ""), true), std::nullopt);
    // A background's asset wins over the key's own file.
    const std::optional<QString> bg =
        dailyWheelDecorPreviewPath(decor("profile_background", "wheel_bg_7", "assets/profile_backgrounds/own_art.webp"),
                                   false);
    EXPECT_EQ(bg, QStringLiteral("assets/profile_backgrounds/own_art.webp"));

    struct Own { const char* path; const char* key; bool own; };
    for (const Own& o : {Own{"assets/profile_backgrounds/wheel_bg_7.webp", "wheel_bg_7", true},
                         Own{"https://x.test/media/profile_backgrounds/Wheel_BG_7.WEBM?v=1", " wheel_bg_7 ", true},
                         Own{"C:\\app\\assets\\profile_backgrounds\\wheel_bg_7.webp", "WHEEL_BG_7", true},
                         Own{"assets/profile_backgrounds/wheel_bg_7.png", "wheel_bg_7", false},
                         Own{"assets/profile_backgrounds/other.webp", "wheel_bg_7", false},
                         Own{"assets/profile_backgrounds/.webp", "", false}})
        EXPECT_EQ(isOwnBackgroundFile(QString::fromLatin1(o.path), QString::fromLatin1(o.key)), o.own) << o.path;

    struct Fallback { const char* path; const char* clip; };
    for (const Fallback& f : {Fallback{"assets/profile_backgrounds/wheel_bg_7.webp", "assets/profile_backgrounds/wheel_bg_7.webm"},
                              Fallback{" media/profile_backgrounds/EXCLUSIVE_BG_2.WEBP ", "media/profile_backgrounds/EXCLUSIVE_BG_2.webm"},
                              Fallback{"assets/profile_backgrounds/wheel_bg_7.webm", ""},
                              Fallback{"assets/profile_backgrounds/plain_7.webp", ""}, Fallback{"", ""}})
        EXPECT_EQ(animatedBackgroundFallbackPath(QString::fromLatin1(f.path)).value_or(QString()),
                  QString::fromLatin1(f.clip))
            << f.path;

    struct Icon { const char* type; const char* icon; };
    for (const Icon& i : {Icon{"xp", "bolt"}, Icon{"bonus_spins", "casino"}, Icon{"profile_header", "panorama"},
                          Icon{"profile_frame", "filter_frames"}, Icon{"profile_avatar", "account_circle"},
                          Icon{"profile_background", "wallpaper"}, Icon{"sticker", "auto_awesome"}})
        EXPECT_EQ(prizeKindIcon(decor(i.type, "")), QString::fromLatin1(i.icon)) << i.type;

    // An "xp" prize always has its potion; decorations have none.
    DailyWheelPrize xp = decor("xp", "xp_250");
    xp.value = 250;
    EXPECT_EQ(dailyWheelPrizeIconAssetPath(xp), QStringLiteral("assets/daily_carousel/prize_icons/xp_potion_large.webp"));
    EXPECT_EQ(dailyWheelPrizeIconAssetPath(decor("profile_frame", "f")), std::nullopt);
    EXPECT_DOUBLE_EQ(dailyWheelPrizePictureInset(20), 2);
    EXPECT_DOUBLE_EQ(dailyWheelPrizePictureInset(100), 7);
    EXPECT_TRUE(decorMotionAllowed(true, false, false));
    EXPECT_FALSE(decorMotionAllowed(true, true, false));
    EXPECT_FALSE(decorMotionAllowed(true, false, true));
    EXPECT_FALSE(decorMotionAllowed(false, false, false));

    // The views' map keeps every field they read.
    DailyWheelPrize full = decor("profile_background", "k", "a", "l", "d");
    full.stars = 3;
    full.chancePercent = 5;
    full.baseChancePercent = 2;
    EXPECT_EQ(dailyWheelPrizeFromQml(dailyWheelPrizeForQml(full)), full);
}

}  // namespace
}  // namespace quorvinel

#include "games/wheel/daily_wheel_view_rules.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "core/values/russian_plural.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(DailyWheelPanelRules, RussianPluralForms) {
    struct Case {
        qint64 n;
        const char* form;
    };
    for (const Case c : {Case{1, "день"}, Case{2, "дня"}, Case{5, "дней"}, Case{11, "дней"}, Case{12, "дней"},
                         Case{14, "дней"}, Case{21, "день"}, Case{23, "дня"}, Case{112, "дней"}, Case{111, "дней"},
                         Case{101, "день"}, Case{0, "дней"}, Case{-2, "дня"}, Case{-11, "дней"},
                         Case{std::numeric_limits<qint64>::min(), "дней"}}) {
        EXPECT_EQ(russianPluralForm(c.n, u8("день"), u8("дня"), u8("дней")), u8(c.form)) << c.n;
    }
}

TEST(DailyWheelPanelRules, StageHeightTable) {
    struct Case {
        std::optional<double> h;
        double top, bottom, w, expected;
    };
    const double nan = std::nan("");
    for (const Case c : {Case{800, 0, 0, 400, 680}, Case{900, 0, 0, 1200, 776.04},
                         Case{std::nullopt, 0, 0, 400, 680}, Case{std::nullopt, 0, 0, 1200, 684}, Case{nan, 0, 0, 1200, 684},
                         // no width: the narrow minimum, but never more than the room
                         Case{800, 0, 0, nan, 680}, Case{800, 0, 0, 0, 680}, Case{300, 0, 0, 400, 300},
                         // negative insets count as none
                         Case{800, -50, -50, 400, 680}, Case{900, 40, 40, 1200, 713.64}}) {
        EXPECT_NEAR(dailyWheelStageHeight(c.h, c.top, c.bottom, c.w), c.expected, 0.01) << c.w << "x" << c.h.value_or(-1);
    }
}

TEST(DailyWheelPanelRules, HeaderFoldAndEase) {
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(0, 250, 92), 0);
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(79, 250, 92), 0.5);
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(500, 184, 88), 1);
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(-20, 184, 88), 0);
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(std::nan(""), 250, 92), 0);
    EXPECT_DOUBLE_EQ(dailyWheelHeaderFold(10, 92, 92), 0);
    EXPECT_DOUBLE_EQ(dailyWheelEaseOutCubic(0.5), 0.875);
    EXPECT_DOUBLE_EQ(dailyWheelEaseOutCubic(2), 1);
}

TEST(DailyWheelPanelRules, BonusPercentTexts) {
    struct Case {
        double v;
        const char* text;
    };
    for (const Case c : {Case{-3, "0%"}, Case{0, "0%"}, Case{0.04, "0%"}, Case{0.05, "0.1%"}, Case{2.04, "2%"},
                         Case{2.05, "2.1%"}, Case{2.25, "2.3%"}, Case{3.0, "3%"}, Case{7.25, "7.3%"}, Case{12.94, "12.9%"},
                         Case{12.96, "13%"}, Case{15.0, "15%"}, Case{std::nan(""), "0%"},
                         Case{std::numeric_limits<double>::infinity(), "0%"}}) {
        EXPECT_EQ(formatBonusPercent(c.v), QString::fromLatin1(c.text)) << c.v;
    }
}

TEST(DailyWheelPanelRules, RarityAndAccentColoursAreExact) {
    struct Case {
        const char* name;
        QRgb rarity;
        QRgb accent;  // 0: the primary colour
    };
    const QColor primary(0x12, 0x34, 0x56);
    for (const Case c : {Case{"legendary", 0xFF9800, 0xFF9800}, Case{"sponsor", 0xFF5C9B, 0}, Case{"epic", 0x8E7BFF, 0x8E7BFF},
                         Case{"rare", 0x42A5F5, 0x42A5F5}, Case{"uncommon", 0x66BB6A, 0x66BB6A}, Case{"cosmic", 0x78909C, 0x00AFC1},
                         Case{"mythic", 0x78909C, 0xD946EF}, Case{"Legendary", 0x78909C, 0}, Case{" legendary", 0x78909C, 0},
                         Case{"", 0x78909C, 0}}) {
        EXPECT_EQ(dailyWheelRarityColor(u8(c.name)), QColor(QRgb(0xFF000000u | c.rarity))) << c.name;
        EXPECT_EQ(dailyWheelAccentColor(u8(c.name), primary), c.accent ? QColor(QRgb(0xFF000000u | c.accent)) : primary) << c.name;
    }
}

TEST(DailyWheelPanelRules, ProgressFractionsAndFeaturedTask) {
    DailyWheelTask task;
    task.target = 0;
    EXPECT_EQ(dailyWheelTaskProgressFraction(task), 0.0);
    task.claimed = true;
    EXPECT_EQ(dailyWheelTaskProgressFraction(task), 1.0);
    task.target = 30;
    task.progress = 45;
    EXPECT_EQ(dailyWheelTaskProgressFraction(task), 1.0);
    task.progress = -3;
    EXPECT_EQ(dailyWheelTaskProgressFraction(task), 0.0);

    DailyWheelLevelInfo level;
    level.spinProgress = 10;
    level.spinLevelNeed = -5;
    EXPECT_EQ(dailyWheelLevelProgress(level), 0.0);
    level.spinLevelNeed = 40;
    EXPECT_EQ(dailyWheelLevelProgress(level), 0.25);

    DailyWheelBonus bonus;
    bonus.progress = 4;
    EXPECT_EQ(dailyWheelBonusProgressFraction(bonus), 0.0);
    bonus.target = 2;
    EXPECT_EQ(dailyWheelBonusProgressFraction(bonus), 1.0);

    EXPECT_FALSE(featuredTaskOf(level));
    DailyWheelTask plain;
    plain.key = QStringLiteral("spin_30");
    DailyWheelTask byTitle;
    byTitle.key = QStringLiteral("t2");
    byTitle.title = u8("Месяц ежедневных входов");
    DailyWheelTask byKey;
    byKey.key = QStringLiteral("STREAK_MONTH_1");
    level.rewards = {plain, byTitle, byKey};
    ASSERT_TRUE(featuredTaskOf(level));
    EXPECT_EQ(featuredTaskOf(level)->key, QStringLiteral("t2"));
}

TEST(DailyWheelPanelRules, UpgradeCardTexts) {
    DailyWheelUpgrade xp;
    xp.type = QStringLiteral("xp");
    struct Accent {
        qint64 base;
        const char* rarity;
    };
    for (const Accent a : {Accent{99, "rare"}, Accent{100, "epic"}, Accent{999, "epic"}, Accent{1000, "legendary"}}) {
        xp.baseValue = a.base;
        EXPECT_EQ(upgradeAccentRarity(xp), QString::fromLatin1(a.rarity)) << a.base;
    }
    xp.value = 12;
    EXPECT_EQ(upgradePayoutText(xp), u8("Сейчас выпадает: +12 XP"));
    xp.bonusValue = 1;
    EXPECT_EQ(upgradePayoutText(xp), u8("Сейчас выпадает: +12 XP  (+1)"));
    EXPECT_EQ(upgradeHeadline(xp), QStringLiteral("+1000 XP"));

    DailyWheelUpgrade decor;
    decor.type = QStringLiteral("profile_frame");
    EXPECT_EQ(upgradeAccentRarity(decor), QString());
    struct Term {
        qint64 days;
        double chance;
        const char* text;
    };
    for (const Term t : {Term{0, 0, "Шанс +0% • срок 7 дн."}, Term{-4, 2.25, "Шанс +2.3% • срок 7 дн."},
                         Term{14, 3.0, "Шанс +3% • срок 14 дн."}}) {
        decor.durationDays = t.days;
        decor.chanceBonusPercent = t.chance;
        EXPECT_EQ(upgradePayoutText(decor), u8(t.text)) << t.days;
    }

    struct Stars {
        qint64 stars, max;
        const char* text;
    };
    for (const Stars s : {Stars{3, 5, "★★★☆☆"}, Stars{0, 0, "☆☆☆☆☆"}, Stars{9, 3, "★★★"}, Stars{-2, 4, "☆☆☆☆"}}) {
        decor.stars = s.stars;
        decor.maxStars = s.max;
        EXPECT_EQ(upgradeStarsText(decor), u8(s.text)) << s.stars << "/" << s.max;
    }
    decor.stars = 3;
    decor.maxStars = 3;
    decor.target = 0;
    EXPECT_EQ(upgradeNextStarText(decor), u8("Максимум прокачки получен"));
    EXPECT_EQ(dailyWheelUpgradeProgressFraction(decor), 1.0);
    decor.maxStars = 0;
    decor.progress = 2;
    decor.target = 8;
    decor.count = 5;
    decor.nextTarget = 10;
    EXPECT_EQ(upgradeNextStarText(decor), u8("До следующей ★: 2/8 • всего 5/10"));
    EXPECT_EQ(dailyWheelUpgradeProgressFraction(decor), 0.25);
}

TEST(DailyWheelPanelRules, WinnerChipsAndPhrases) {
    for (const auto& [place, text] : {std::pair<qint64, const char*>{0, "01"}, {-5, "01"}, {7, "07"}, {99, "99"}, {100, "99"}})
        EXPECT_EQ(winnerChipPlaceText(place), QString::fromLatin1(text)) << place;
    EXPECT_TRUE(winnerChipNarrow(200, true));
    EXPECT_FALSE(winnerChipNarrow(200, false));
    EXPECT_TRUE(winnerChipNarrow(189, false));
    EXPECT_FALSE(winnerChipNarrow(std::numeric_limits<double>::infinity(), true));
    EXPECT_FALSE(winnerChipNarrow(std::nan(""), true));

    DailyWheelPrize spins;
    spins.type = QStringLiteral("bonus_spins");
    struct Label {
        qint64 value;
        const char* chip;
    };
    for (const Label l : {Label{1, "+1 прокрутка"}, Label{3, "+3 прокрутки"}, Label{11, "+11 прокруток"}, Label{25, "+25 прокруток"}}) {
        spins.value = l.value;
        EXPECT_EQ(winnerChipPrizeLabel(spins), u8(l.chip));
    }
    DailyWheelWinner win;
    win.prize = spins;
    win.prize.value = 3;
    EXPECT_EQ(dailyWheelWinPhrase(win), u8("выбил +3 прокруток"));

    struct Phrase {
        const char* type;
        const char* title;
        const char* phrase;
    };
    for (const Phrase p : {Phrase{"xp", "", "выбил +3 XP"}, Phrase{"profile_frame", "", "выбил эксклюзивную рамку"},
                           Phrase{"profile_header", "", "выбил эксклюзивную шапку"},
                           Phrase{"profile_avatar", "", "выбил эксклюзивную аватарку"},
                           Phrase{"profile_background", "", "выбил эксклюзивный фон"}, Phrase{"sticker", "", "выбил приз"},
                           Phrase{"sticker", "Стикер", "Стикер"}}) {
        win.prize.type = QString::fromLatin1(p.type);
        win.prize.title = u8(p.title);
        EXPECT_EQ(dailyWheelWinPhrase(win), u8(p.phrase)) << p.type;
    }
    for (const char* moving : {"a.webm", "b.WEBP", "https://x.test/c.GIF?x=1", "d.webp#top", "e.MP4", "f.m4v", "g.mov",
                               "", "   "})
        EXPECT_EQ(staticAvatarUrl(QString::fromLatin1(moving)), std::nullopt) << moving;
    for (const char* still : {" a.png ", "https://x.test/b.jpg?v=2"})
        EXPECT_EQ(staticAvatarUrl(QString::fromLatin1(still)), QString::fromLatin1(still).trimmed()) << still;
    EXPECT_FALSE(isAnimatedMediaUrl(QStringLiteral("gif")));
}

TEST(DailyWheelPanelRules, HistoryTimesAndMeta) {
    DailyWheelSpinRecord record;
    EXPECT_EQ(dailyWheelHistoryMeta(record), QString());
    record.expiresAt = QDateTime(QDate(2026, 3, 5), QTime(0, 0)).toSecsSinceEpoch();
    EXPECT_EQ(dailyWheelHistoryMeta(record), u8("до 05.03.2026 00:00"));
    record.createdAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7)).toSecsSinceEpoch();
    record.expiresAt = 0;
    EXPECT_EQ(dailyWheelHistoryMeta(record), u8("05.03.2026 09:07"));
    // Out of the date range: treated as missing, no crash.
    for (qint64 s : {qint64(0), qint64(-5), std::numeric_limits<qint64>::max(), qint64(9000000000000LL)})
        EXPECT_FALSE(dailyWheelLocalTime(s)) << s;
    DailyWheelState state;
    EXPECT_FALSE(dailyWheelNextResetLocal(state));
    state.nextResetAt = record.createdAt;
    ASSERT_TRUE(dailyWheelNextResetLocal(state));
    EXPECT_EQ(dailyWheelNextResetLocal(state)->time(), QTime(9, 7));
}

TEST(DailyWheelPanelRules, RewardedAdAddressesAndSkipDelays) {
    const QString api = QStringLiteral("https://api.example.invalid/");
    const QString fallback = QStringLiteral("https://api.example.invalid/ad_pages/rewarded.html");
    struct Case {
        const char* in;
        const char* out;  // nullptr: the default page
    };
    for (const Case c : {Case{"", nullptr}, Case{"   ", nullptr}, Case{"//ads.example.invalid/p", "https://ads.example.invalid/p"},
                         Case{" https://ads.example.invalid/x?y=1 ", "https://ads.example.invalid/x?y=1"},
                         Case{"HTTP://ads.example.invalid/", "HTTP://ads.example.invalid/"},
                         Case{"ads/page.html", "https://api.example.invalid/ads/page.html"},
                         Case{"/ads/page.html", "https://api.example.invalid/ads/page.html"},
                         Case{"javascript:alert(1)", nullptr}, Case{"JavaScript:alert(1)", nullptr},
                         Case{"file:///etc/passwd", nullptr}, Case{"data:text/html,<b>x</b>", nullptr},
                         Case{"ftp://ads.example.invalid/", nullptr}}) {
        EXPECT_EQ(rewardedAdPageUrl(QString::fromLatin1(c.in), api, fallback), c.out ? QString::fromLatin1(c.out) : fallback)
            << c.in;
    }
    EXPECT_EQ(rewardedAdPageUrl(QStringLiteral("ads/page.html"), QString(), fallback), fallback);
    for (const auto& [in, out] : {std::pair<qint64, int>{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {10, 10}, {60, 60}, {90, 60}})
        EXPECT_EQ(dailyWheelAdSkipDelay(in), out) << in;
    // As the server sends them: text, none, 0 or less read as 10 first.
    struct Sent {
        Json value;
        int delay;
    };
    for (const Sent& sent : {Sent{"7", 7}, Sent{0, 10}, Sent{-5, 10}, Sent{90, 60}, Sent{nullptr, 10}}) {
        const DailyWheelBonus read = DailyWheelBonus::fromJson(Json{{"key", "ad"}, {"ad_skip_delay_seconds", sent.value}});
        EXPECT_EQ(dailyWheelAdSkipDelay(read.adSkipDelaySeconds), sent.delay) << sent.value.dump();
    }
}

TEST(DailyWheelPanelRules, RecentWinsForTheStage) {
    const auto win = [](qint64 id, qint64 at, qint64 userId = 1) {
        DailyWheelWinner w;
        w.id = id;
        w.createdAt = at;
        w.userId = userId;
        return w;
    };
    DailyWheelState state;
    state.topWins = {win(5, 100, 1), win(5, 300, 2), win(5, 300, 3), win(0, 50), win(-1, 400), win(7, 200), win(8, 200)};
    const QList<DailyWheelWinner> shown = dailyWheelRecentWinsForStage(state);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].id, -1);
    EXPECT_EQ(shown[1].id, 5);
    EXPECT_EQ(shown[1].userId, 2);  // the later one; on a tie the first seen
    EXPECT_EQ(shown[2].id, 8);
}

}  // namespace
}  // namespace quorvinel

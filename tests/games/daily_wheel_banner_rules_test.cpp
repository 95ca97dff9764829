// The home wheel banner's texts and numbers and its bubble card's animation.

#include "games/wheel/screen/daily_wheel_banner_rules.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

namespace quorvinel {
namespace {

TEST(DailyWheelBannerRules, SpinsWordsByCount) {
    struct Case {
        int count;
        const char* text;
    } cases[] = {{1, "1 прокрутка"},  {2, "2 прокрутки"},  {4, "4 прокрутки"}, {0, "0 прокруток"},
                 {5, "5 прокруток"},  {7, "7 прокруток"},  {9, "9 прокруток"}, {10, "10 крутилок"},
                 {11, "11 крутилок"}, {12, "12 крутилок"}, {21, "21 крутилок"}, {1000, "1000 крутилок"},
                 {-3, "0 прокруток"}};
    for (const Case& c : cases) EXPECT_EQ(dailyWheelSpinsWord(c.count), QString::fromUtf8(c.text)) << c.count;
}

TEST(DailyWheelBannerRules, BadgeTooltipLineAndBubbleByState) {
    struct Case {
        bool guest, loaded;
        int remaining, max;
        bool closed;
        const char* badge;
        const char* tooltip;
        const char* line;
        bool active, bubble;
    } cases[] = {
        {false, true, 1, 1, false, "!", "Ежедневная карусель: 1 прокрутка из 1", "У тебя 1 прокрутка. Испытаем удачу?", true, true},
        {false, true, 12, 15, false, "12", "Ежедневная карусель: 12 крутилок из 15", "У тебя 12 крутилок. Испытаем удачу?", true, true},
        {false, true, 3, 5, true, "3", "Ежедневная карусель: 3 прокрутки из 5", "У тебя 3 прокрутки. Испытаем удачу?", true, false},
        {false, true, 0, 3, false, "", "Ежедневная карусель", "У тебя 0 прокруток. Испытаем удачу?", false, false},
        {true, true, 0, 1, false, "?", "Войти и открыть бонус", "Войди, и я открою карусель подарков!", true, true},
        {true, true, 0, 1, true, "?", "Войти и открыть бонус", "Войди, и я открою карусель подарков!", true, false},
        {false, false, 0, 1, false, "", "Ежедневная карусель", "Секунду... проверяю твои прокрутки.", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        const DailyWheelBannerLook look = dailyWheelBannerLook(c.guest, c.loaded, c.remaining, c.max, c.closed);
        EXPECT_EQ(look.badge, QString::fromUtf8(c.badge));
        EXPECT_EQ(look.tooltip, QString::fromUtf8(c.tooltip));
        EXPECT_EQ(look.heroineLine, QString::fromUtf8(c.line));
        EXPECT_EQ(look.active, c.active);
        EXPECT_EQ(look.showBubble, c.bubble);
    }
}

TEST(DailyWheelBannerRules, BubblePlaceAndWidth) {
    EXPECT_EQ(dailyWheelBubbleOffset(40, false), QPointF(0, 55)) << "20 - 14 - 7.5 is below 0";
    EXPECT_EQ(dailyWheelBubbleOffset(31, true), QPointF(0, 44));
    EXPECT_EQ(dailyWheelBubbleOffset(60, false), QPointF(8.5, 75));
    EXPECT_EQ(dailyWheelBubbleOffset(NAN, true), QPointF(1.5, 53)) << "a broken size counts as 40";
    struct Case {
        double screen;
        bool compact;
        double width;
    } cases[] = {{200, false, 178}, {200, true, 178}, {1000, true, 244}, {1000, false, 296}, {300, false, 254},
                 {INFINITY, false, 296}};
    for (const Case& c : cases) EXPECT_EQ(dailyWheelBubbleMaxWidth(c.screen, c.compact), c.width) << c.screen;
}

TEST(DailyWheelBannerRules, EntranceFromAboveToInPlaceWithAnOvershoot) {
    const DailyWheelBubbleFrame start = dailyWheelBubbleFrame(0, 0);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(start.scale, 0.92);
    EXPECT_NEAR(start.offsetY, -10, 1e-9);
    const DailyWheelBubbleFrame end = dailyWheelBubbleFrame(1, 0);
    EXPECT_NEAR(end.opacity, 1, 1e-9);
    EXPECT_NEAR(end.scale, 1, 1e-9);
    EXPECT_NEAR(end.offsetY, 0, 1e-9);
    double peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, dailyWheelBubbleFrame(i / 100.0, 0).scale);
    EXPECT_GT(peak, 1.0) << "the back curve overshoots before settling";
    EXPECT_NEAR(dailyWheelBubbleFrame(1, 0.25).offsetY, 1.6, 1e-9) << "the bob on the ring's clock";
    EXPECT_NEAR(dailyWheelBubbleFrame(1, 0.25).sparkleAngle, -0.06, 1e-9);
    EXPECT_EQ(dailyWheelBubbleFrame(NAN, NAN).opacity, 0);
}

TEST(DailyWheelBannerRules, TypingAndCaretOnTheRingsClock) {
    // 40 characters: one at the start of each period, all after 1/1.55 of it.
    EXPECT_EQ(dailyWheelTypedCount(40, 0), 1);
    EXPECT_EQ(dailyWheelTypedCount(40, 1680.0 / 2600), 40);
    EXPECT_EQ(dailyWheelTypedCount(40, 0.9), 40);
    const int middle = dailyWheelTypedCount(40, 0.3);
    EXPECT_GT(middle, 1);
    EXPECT_LT(middle, 40);
    EXPECT_EQ(dailyWheelTypedCount(0, 0.5), 0);
    EXPECT_EQ(dailyWheelTypedCount(3, -1), 1);

    // The done sign blinks: shown near the pulse's top, hidden at its bottom.
    EXPECT_NEAR(dailyWheelDoneCaretOpacity(0.25), 0.9, 1e-9);
    EXPECT_EQ(dailyWheelDoneCaretOpacity(0.75), 0);

    DailyWheelBannerRules rules;
    const QString typing = rules.typedMarkup(QStringLiteral("<b>У тебя</b>"), 0.1, QColor(Qt::red));
    EXPECT_TRUE(typing.startsWith(QStringLiteral("&lt;b"))) << typing.toStdString();
    EXPECT_TRUE(typing.contains(QStringLiteral("▋")));
    const QString done = rules.typedMarkup(QStringLiteral("Привет"), 0.8, QColor(Qt::red));
    EXPECT_TRUE(done.startsWith(QStringLiteral("Привет<font")));
    EXPECT_TRUE(done.contains(QStringLiteral("▾")));
    EXPECT_TRUE(done.contains(QStringLiteral("#00ff0000"))) << "hidden while the pulse is low";
}

TEST(DailyWheelBannerRules, CardTexts) {
    DailyWheelBannerRules rules;
    EXPECT_EQ(rules.cardLine({}), QStringLiteral("Карусель ждёт тебя..."));
    EXPECT_EQ(rules.cardLine(QStringLiteral("Привет")), QStringLiteral("Привет"));
    EXPECT_EQ(rules.cardTitle(true), QStringLiteral("Ежедневный бонус"));
    EXPECT_EQ(rules.cardTitle(false), QStringLiteral("Карусель удачи"));
    EXPECT_EQ(rules.countChip(false, 3, 5), QStringLiteral("3/5"));
    EXPECT_EQ(rules.countChip(false, 0, 5), QString());
    EXPECT_EQ(rules.countChip(true, 3, 5), QString()) << "a guest has no chip";
}

}  // namespace
}  // namespace quorvinel

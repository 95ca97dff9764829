#include "core/widgets/avatar_rules.h"
#include "core/widgets/feed_comment_texts.h"
#include "core/widgets/nav_item_metrics.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(UserAvatarViewTest, Geometry) {
    const struct {
        double radius, extra;
        double diameter, frame, view;
    } cases[] = {
        {20, 7, 40, 49, 51},
        {14, 4, 28, 34, 36},
        {0, 7, 0, 9, 11},
        {-5, 7, 0, 9, 11},    // a negative radius gives no negative box
        {kNaN, 7, 0, 9, 11},  // nor does a NaN
        {20, kNaN, 40, 42, 44},
    };
    for (const auto& c : cases) {
        const UserAvatarGeometry g = userAvatarGeometry(c.radius, c.extra);
        EXPECT_DOUBLE_EQ(g.diameter, c.diameter) << c.radius;
        EXPECT_DOUBLE_EQ(g.frameSide, c.frame) << c.radius;
        EXPECT_DOUBLE_EQ(g.viewSide, c.view) << c.radius;
    }
    EXPECT_DOUBLE_EQ(userAvatarGeometry(20, 7).letterSize, 15.6);
}

TEST(UserAvatarViewTest, LetterIsTheFirstGraphemeUpperCased) {
    const struct {
        QString name, letter;
    } cases[] = {
        {"", "?"},
        {"   ", "?"},
        {"  alex", "A"},
        {"юля", "Ю"},
        {QString::fromUtf8("😀abc"), QString::fromUtf8("😀")},
        {QString::fromUtf8("𝔸lex"), QString::fromUtf8("𝔸")},
        {QString::fromUtf8("e\u0301mile"), QString::fromUtf8("E\u0301")},  // e + combining acute
    };
    for (const auto& c : cases) EXPECT_EQ(avatarLetter(c.name), c.letter) << c.name.toStdString();
}

TEST(UnreadCountBadgeTest, Texts) {
    const struct {
        int count;
        const char* text;
    } cases[] = {{-1, ""}, {0, ""}, {1, "1"}, {7, "7"}, {99, "99"}, {100, "99+"}, {12345, "99+"}};
    for (const auto& c : cases) EXPECT_EQ(unreadCountBadgeText(c.count), QString(c.text)) << c.count;
}

TEST(NavBarItemTest, SizesByWidthAndCompactFlag) {
    const struct {
        double width;
        bool compact;
        double icon, label, top, bottom;
    } cases[] = {
        {400, false, 22, 10.5, 10, 8},
        {379, false, 22, 10, 10, 8},
        {359, false, 21, 10, 9, 9},  // narrow: compact sizes, label kept
        {400, true, 21, 10.5, 9, 9},
    };
    for (const auto& c : cases) {
        const NavBarItemMetrics m = navBarItemMetrics(c.width, c.compact);
        EXPECT_DOUBLE_EQ(m.iconSize, c.icon) << c.width;
        EXPECT_DOUBLE_EQ(m.labelSize, c.label) << c.width;
        EXPECT_DOUBLE_EQ(m.topInset, c.top) << c.width;
        EXPECT_DOUBLE_EQ(m.bottomInset, c.bottom) << c.width;
    }
}

TEST(NavBarProfileItemTest, BoxAndHeight) {
    const struct {
        double size;
        bool frame, compact;
        double extra, boxW, boxH, height;
    } cases[] = {
        {34, false, false, 7, 57, 48, 70},  // 61 raised to the minimum
        {60, true, false, 13, 89, 80, 92},  // 93 capped
        {50, false, false, 7, 73, 64, 77},
        {50, false, true, 7, 73, 64, 70},   // compact: 7 + 57 raised to 70
        {-3, false, false, 7, 23, 14, 70},
    };
    for (const auto& c : cases) {
        const NavBarProfileItemMetrics m = navBarProfileItemMetrics(c.size, c.frame, c.compact, 400);
        EXPECT_DOUBLE_EQ(m.frameExtra, c.extra) << c.size;
        EXPECT_DOUBLE_EQ(m.boxWidth, c.boxW) << c.size;
        EXPECT_DOUBLE_EQ(m.boxHeight, c.boxH) << c.size;
        EXPECT_DOUBLE_EQ(m.height, c.height) << c.size;
    }
    const NavBarProfileItemMetrics narrow = navBarProfileItemMetrics(34, false, false, 320);
    EXPECT_DOUBLE_EQ(narrow.lvlSize, 6.5);
    EXPECT_DOUBLE_EQ(narrow.levelSize, 9);
    EXPECT_EQ(navBarProfileTooltip(QStringLiteral("Новичок"), 3), QStringLiteral("Новичок · LVL 3"));
}

TEST(FeedCommentRowTest, Texts) {
    EXPECT_EQ(feedCommentAuthorName("  "), QStringLiteral("Пользователь"));
    EXPECT_EQ(feedCommentAuthorName(" Аня "), QStringLiteral("Аня"));
    EXPECT_EQ(feedCommentPostTitle(""), QStringLiteral("Пост"));
    EXPECT_EQ(feedCommentPostTitle(" Обзор "), QStringLiteral("Обзор"));
    EXPECT_EQ(feedCommentPreview("[b]  [/b]  [i] [/i]"), QStringLiteral("Комментарий без текста"));
    EXPECT_EQ(feedCommentPreview("  [b]Hello[/b]\n\n  world\t!  "), QStringLiteral("Hello world !"));
    EXPECT_EQ(avatarLetter(feedCommentAuthorName("")), QStringLiteral("П"));
}

TEST(RelativeDayLabelTest, ByLocalDay) {
    const QDateTime now(QDate(2026, 6, 15), QTime(0, 30));
    EXPECT_EQ(relativeDayLabel(std::nullopt, now, "ru"), QString());
    EXPECT_EQ(relativeDayLabel(QDateTime(QDate(2026, 6, 15), QTime(0, 0)), now, "ru"), QStringLiteral("Сегодня"));
    EXPECT_EQ(relativeDayLabel(QDateTime(QDate(2026, 6, 14), QTime(23, 59)), now, "ru"), QStringLiteral("Вчера"));
    EXPECT_EQ(relativeDayLabel(QDateTime(QDate(2026, 3, 2), QTime(12, 0)), now, "en"), QStringLiteral("2 March"));
    EXPECT_EQ(relativeDayLabel(QDateTime(QDate(2025, 12, 31), QTime(12, 0)), now, "ru"),
              QStringLiteral("31.12.2025"));
}

}  // namespace
}  // namespace quorvinel

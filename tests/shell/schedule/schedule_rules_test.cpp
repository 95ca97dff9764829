// The schedule's pure rules: day names, release lines, episode texts,
// footers and the card layouts.

#include "shell/schedule/schedule_rules.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(ScheduleRulesTest, DayNamesTilesAndSteps) {
    EXPECT_EQ(scheduleDayName(QStringLiteral("mon")), QStringLiteral("Понедельник"));
    EXPECT_EQ(scheduleDayShortName(QStringLiteral("sun")), QStringLiteral("Вс"));
    EXPECT_EQ(scheduleDayShortName(QStringLiteral("overdue")), QStringLiteral("Не вышли"));
    EXPECT_EQ(scheduleDayName(QStringLiteral("someday")), QStringLiteral("someday"));
    EXPECT_EQ(scheduleDayTileText(QStringLiteral("Понедельник"), false), QStringLiteral("По"));
    EXPECT_EQ(scheduleDayTileText(QStringLiteral("Не вышли"), false), QStringLiteral("Не"));
    EXPECT_EQ(scheduleDayTileText(QStringLiteral("Понедельник"), true), QStringLiteral("Сегодня"));
    // No wrap: "mon" stays on a step back, "sun" goes on to "overdue", which stays.
    EXPECT_EQ(scheduleMovedDayIndex(0, -1), 0);
    EXPECT_EQ(scheduleMovedDayIndex(6, 1), 7);
    EXPECT_EQ(scheduleMovedDayIndex(7, 1), 7);
}

TEST(ScheduleRulesTest, EpisodeTexts) {
    const struct {
        std::optional<QString> in;
        const char* out;
    } rows[] = {
        {std::nullopt, ""},          {QStringLiteral("   "), ""},      {QStringLiteral(" 7 "), "7 серия"},
        {QStringLiteral("12"), "12 серия"}, {QStringLiteral("7-8"), "7-8"}, {QStringLiteral("٣"), "٣"},
    };
    for (const auto& row : rows) EXPECT_EQ(scheduleEpisodeText(row.in), QString::fromUtf8(row.out)) << row.out;
}

TEST(ScheduleRulesTest, ReleaseLabels) {
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));  // a Monday
    const QDateTime today(QDate(2026, 12, 14), QTime(18, 5));
    const QDateTime later(QDate(2026, 12, 16), QTime(7, 0));
    EXPECT_EQ(scheduleReleaseLabel(today, true, QStringLiteral("mon"), now), QStringLiteral("Сегодня: 18:05"));
    EXPECT_EQ(scheduleReleaseLabel(std::nullopt, true, QStringLiteral("mon"), now), QStringLiteral("Сегодня: --:--"));
    EXPECT_EQ(scheduleReleaseLabel(later, true, QStringLiteral("mon"), now), QStringLiteral("Выход: 16.12 07:00"));
    EXPECT_EQ(scheduleReleaseLabel(later, false, QStringLiteral("wed"), now), QStringLiteral("Выход: 16.12 07:00"));
    EXPECT_EQ(scheduleReleaseLabel(std::nullopt, false, QStringLiteral("wed"), now),
              QStringLiteral("Выход: Дата не указана"));
    EXPECT_EQ(scheduleReleaseLabel(today, false, QStringLiteral("overdue"), now),
              QStringLiteral("Должна выйти: 14.12 18:05"));
}

TEST(ScheduleRulesTest, FootersAndColumns) {
    EXPECT_EQ(scheduleLoadMoreLabel(10, 37), QStringLiteral("Показать ещё · 10 / 37"));
    EXPECT_EQ(scheduleLoadMoreLabel(10, 0), QStringLiteral("Показать ещё · 10"));
    EXPECT_EQ(schedulePaginationText(0, 5), QStringLiteral("0 / 5"));
    EXPECT_TRUE(scheduleUsesTwoColumns(true, 700, 2));
    EXPECT_TRUE(scheduleUsesTwoColumns(true, 680, 3));
    EXPECT_FALSE(scheduleUsesTwoColumns(true, 679, 3));
    EXPECT_FALSE(scheduleUsesTwoColumns(true, 700, 1));
    EXPECT_FALSE(scheduleUsesTwoColumns(false, 900, 5));
    EXPECT_FALSE(scheduleUsesTwoColumns(true, std::nan(""), 5));
}

TEST(ScheduleRulesTest, EpisodeLayouts) {
    using P = ScheduleEpisodePlacement;
    const struct {
        double width;
        bool twoColumn, current, next;
        P placement;
        double column;
        bool sideBySide;
    } rows[] = {
        {500, false, true, true, P::Column, 150, false},
        {1000, false, true, true, P::Column, 190, false},
        {430, false, false, true, P::Column, 129, false},
        {300, false, true, true, P::Below, 0, true},
        {300, false, false, true, P::Below, 0, false},
        {199, false, true, true, P::Below, 0, false},
        {600, true, true, true, P::Below, 0, true},
        {500, false, false, false, P::None, 0, false},
    };
    for (const auto& row : rows) {
        const ScheduleEpisodeLayout layout = scheduleEpisodeLayout(row.width, row.twoColumn, row.current, row.next);
        EXPECT_EQ(layout.placement, row.placement) << row.width;
        EXPECT_DOUBLE_EQ(layout.columnWidth, row.column) << row.width;
        EXPECT_EQ(layout.sideBySide, row.sideBySide) << row.width;
    }
}

}  // namespace
}  // namespace quorvinel

#include "shell/home/continue_card_rules.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

QDateTime at(const QTimeZone& zone, int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min), zone);
}

TEST(ContinueCardRulesTest, PositionLabels) {
    const std::tuple<qint64, const char*, const char*> cases[] = {
        {0, "", ""},          {67, "01:07", "01:07"},     {307, "05:07", "05:07"},
        {3723, "01:02:03", "1:02:03"}, {3725, "01:02:05", "1:02:05"},
    };
    for (const auto& [seconds, card, history] : cases) {
        EXPECT_EQ(recentCardPositionLabel(seconds), card) << seconds;
        EXPECT_EQ(recentHistoryPositionLabel(seconds), history) << seconds;
    }
    RecentlyViewedEntry entry;
    entry.episodeIndex = 3;
    EXPECT_EQ(recentEpisodeLine(entry), "Вы на 3 серии");
    entry.positionSeconds = 67;
    EXPECT_EQ(recentEpisodeLine(entry), "Вы на 3 серии · 01:07");
}

TEST(ContinueCardRulesTest, RelativeDatesCountCalendarDaysAcrossAClockChange) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const QDateTime now = at(berlin, 2025, 3, 8, 12, 0);
    const auto label = [&](const QDateTime& moment, const QDateTime& reference) {
        return relativeDateLabel(moment.toMSecsSinceEpoch(), reference);
    };
    EXPECT_EQ(relativeDateLabel(0, now), "Недавно");
    EXPECT_EQ(label(at(berlin, 2025, 3, 8, 9, 5), now), "Сегодня в 09:05");
    EXPECT_EQ(label(at(berlin, 2025, 3, 9, 7, 0), now), "Сегодня в 07:00") << "a clock behind";
    EXPECT_EQ(label(at(berlin, 2025, 3, 7, 23, 59), now), "Вчера в 23:59");
    EXPECT_EQ(label(at(berlin, 2025, 3, 3, 10, 0), now), "5 дн. назад");
    EXPECT_EQ(label(at(berlin, 2025, 3, 1, 10, 0), now), "01.03.2025");
    // 30 March 2025 has 23 hours in Berlin: its moments are still yesterday
    // on the 31st.
    const QDateTime afterChange = at(berlin, 2025, 3, 31, 0, 30);
    EXPECT_EQ(label(at(berlin, 2025, 3, 30, 1, 30), afterChange), "Вчера в 01:30");
    EXPECT_EQ(label(at(berlin, 2025, 3, 29, 12, 0), afterChange), "2 дн. назад");
    // 26 October 2025 has 25 hours.
    const QDateTime afterFallBack = at(berlin, 2025, 10, 27, 23, 50);
    EXPECT_EQ(label(at(berlin, 2025, 10, 26, 0, 10), afterFallBack), "Вчера в 00:10");
}

TEST(ContinueCardRulesTest, WidthsAndBars) {
    EXPECT_EQ(continueCardWidth(700, false), 520);
    EXPECT_EQ(continueCardWidth(700, true), 620);
    EXPECT_EQ(continueCardWidth(100, false), 220);
    EXPECT_EQ(continueCardWidth(100, true), 220);
    EXPECT_EQ(continueCardWidth(std::nan(""), true), 220);

    const std::pair<qint64, double> bars[] = {{0, 0}, {270, 0.1}, {2700, 0.5}, {5400, 1}, {9000, 1}};
    for (const auto& [seconds, share] : bars) EXPECT_DOUBLE_EQ(recentHistoryBarShare(seconds), share) << seconds;

    RecentlyViewedEntry entry;
    entry.episodeIndex = 7;
    EXPECT_EQ(recentHistoryEpisodeLabel(entry), "Серия 7");
    entry.episodeTitle = " Финал ";
    EXPECT_EQ(recentHistoryEpisodeLabel(entry), "Финал");
}

TEST(ContinueCardRulesTest, VoiceOverCardsAndHistoryCards) {
    KodikWatchProgress progress;
    progress.episode = 2;
    EXPECT_EQ(kodikEpisodeLine(progress), "2 серия · Озвучка");
    EXPECT_EQ(kodikCardValue(progress, false)["title"], "Плеер озвучек");
    EXPECT_EQ(kodikHistoryStatus(progress), "Продолжить");
    EXPECT_DOUBLE_EQ(kodikHistoryShare(progress), 0.02);

    progress.positionSeconds = 90;
    EXPECT_EQ(kodikCardPositionLabel(progress), "Остановились на 1:30");
    EXPECT_EQ(kodikHistoryStatus(progress), "Остановились на 1:30");
    progress.durationSeconds = 1440;
    EXPECT_EQ(kodikCardPositionLabel(progress), "1:30 / 24:00");
    progress.positionSeconds = 0;
    EXPECT_DOUBLE_EQ(kodikCardBarShare(progress), 0.04);

    struct Completed {
        qint64 position, duration;
    };
    for (const Completed c : {Completed{1380, 1440}, Completed{560, 600}}) {
        progress.positionSeconds = c.position;
        progress.durationSeconds = c.duration;
        EXPECT_EQ(kodikHistoryStatus(progress), "Просмотрено") << c.position;
        EXPECT_DOUBLE_EQ(kodikHistoryShare(progress), double(c.position) / c.duration);
    }
    progress.translationTitle = " AniDub ";
    EXPECT_EQ(kodikEpisodeLine(progress), "2 серия · AniDub");
}

}  // namespace
}  // namespace quorvinel::home

#include "core/json.h"
#include "core/users/list_statistics.h"
#include "core/users/profile_stats.h"
#include "core/users/user_achievements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

Json map(const char* text) { return parseJson(QByteArray(text)); }

TEST(ListStatisticsTest, CountsFromEitherPlaceAndTotalsFromTheSum) {
    struct Row {
        const char* reply;
        qint64 total, watching, planned, watched, postponed, dropped, rewatching;
    };
    const Row rows[] = {
        // Status codes as keys, counts as text.
        {R"({"counts":{"6":2,"1":"5"}})", 7, 2, 0, 5, 0, 0, 0},
        {R"({"total_titles":0,"counts":{"watching":4,"planned":5}})", 9, 4, 5, 0, 0, 0, 0},
        {R"({"total_titles":12,"counts":{"watching":4,"planned":5}})", 12, 4, 5, 0, 0, 0, 0},
        {R"({"totalTitles":"3","watchingCount":1})", 3, 1, 0, 0, 0, 0, 0},
        // A top-level key wins over counts; null counts as absent.
        {R"({"watching_count":null,"watchingCount":8,"counts":{"watching":1}})", 8, 8, 0, 0, 0, 0, 0},
        {R"({"paused_count":6})", 6, 0, 0, 0, 6, 0, 0},
        {R"({"postponedCount":2,"paused_count":6})", 2, 0, 0, 0, 2, 0, 0},
        {R"({"counts":{"paused":3,"3":9}})", 3, 0, 0, 0, 3, 0, 0},
        {R"({"counts":{"2":1,"5":"x","4":"7"}})", 8, 0, 7, 0, 0, 1, 0},
        {R"({"dropped_count":"abc","rewatching_count":2,"counts":[1,2]})", 2, 0, 0, 0, 0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const ListStatistics s = ListStatistics::fromJson(map(row.reply));
        EXPECT_EQ(s.total, row.total);
        EXPECT_EQ(s.watching, row.watching);
        EXPECT_EQ(s.planned, row.planned);
        EXPECT_EQ(s.watched, row.watched);
        EXPECT_EQ(s.postponed, row.postponed);
        EXPECT_EQ(s.dropped, row.dropped);
        EXPECT_EQ(s.rewatching, row.rewatching);
    }
}

TEST(ListStatisticsTest, EpisodesMinutesAndFormatsTrimmedWithoutBlanksOrZeros) {
    const ListStatistics s = ListStatistics::fromJson(map(
        R"({"watchedEpisodes":"140","watched_minutes":3360,
            "watched_formats":{" TV ":3,"":5,"  ":2,"OVA":0,"Фильм":"4","ONA":-1}})"));
    EXPECT_EQ(s.watchedEpisodes, 140);
    EXPECT_EQ(s.watchedMinutes, 3360);
    const QList<QPair<QString, qint64>> formats{{"TV", 3}, {"Фильм", 4}};
    EXPECT_EQ(s.formats, formats);
    EXPECT_TRUE(ListStatistics::fromJson(map(R"({"watchedFormats":[1]})")).formats.isEmpty());
    EXPECT_EQ(ListStatistics::fromJson(map("{}")), ListStatistics{});
    EXPECT_TRUE(ListStatistics{}.isEmpty());
}

TEST(ProfileStatsTest, CamelCaseFirstIntegerTextOnlyAndRanksFillEachOther) {
    struct Row {
        const char* reply;
        qint64 views, rank, rankAllTime;
        const char* rankMode;
    };
    const Row rows[] = {
        {R"({"rankByViews":0,"rank_by_views_all_time":14})", 0, 14, 14, "all"},
        {R"({"rank_by_views":3})", 0, 3, 3, "all"},
        {R"({"rankByViewsAllTime":5,"rank_by_views":2})", 0, 2, 5, "all"},
        {R"({"profile_views":"25","rank_mode":"  "})", 25, 0, 0, "all"},
        {R"({"profile_views":25.0,"rank_mode":" month "})", 0, 0, 0, "month"},
        {R"({"profileViews":"7","profile_views":9})", 7, 0, 0, "all"},
        {R"({"profileViews":null,"profile_views":9})", 9, 0, 0, "all"},
        {R"({"profile_views":"2.5","rankMode":"all"})", 0, 0, 0, "all"},
        {R"({"profile_views":true})", 0, 0, 0, "all"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const ProfileStats s = ProfileStats::fromJson(map(row.reply));
        EXPECT_EQ(s.profileViews, row.views);
        EXPECT_EQ(s.rankByViews, row.rank);
        EXPECT_EQ(s.rankByViewsAllTime, row.rankAllTime);
        EXPECT_EQ(s.rankMode, row.rankMode);
    }
    const ProfileStats full = ProfileStats::fromJson(map(
        R"({"comments_total":"4","listsTotal":12,"profile_views_month":3,"rankByViewsMonth":"2",
            "previous_month_rank_by_views":1,"previousMonthProfileViews":40,"previous_month_ym":" 2026-11 ",
            "ym":"2026-12","yearMonth":"x"})"));
    EXPECT_EQ(full.commentsTotal, 4);
    EXPECT_EQ(full.listsTotal, 12);
    EXPECT_EQ(full.profileViewsMonth, 3);
    EXPECT_EQ(full.rankByViewsMonth, 2);
    EXPECT_EQ(full.previousMonthRankByViews, 1);
    EXPECT_EQ(full.previousMonthProfileViews, 40);
    EXPECT_EQ(full.previousMonthYm, "2026-11");
    EXPECT_EQ(full.ym, "2026-12");
    EXPECT_EQ(ProfileStats::fromJson(map("{}")), ProfileStats{});
}

TEST(ParseDoubleOrZeroTest, RealsIntegersAndTextWithADecimalComma) {
    const std::pair<const char*, double> rows[] = {
        {"45.5", 45.5}, {"12", 12}, {R"("45,5")", 45.5}, {R"(" 7.25 ")", 7.25}, {R"("x")", 0},
        {"null", 0},    {R"("")", 0}, {"true", 0},       {R"("1,2,3")", 0},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(parseDoubleOrZero(parseJson(QByteArray(text))), expected);
    }
    EXPECT_DOUBLE_EQ(parseDoubleOrZero(Json(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(RankProgressTest, TheLadderIsBuiltFromValidRanksOrFromTheCurrentAndNext) {
    struct Row {
        const char* reply;
        QList<qint64> ladderIds;
    };
    const Row rows[] = {
        // Only invalid entries: the ladder is the current and next, by threshold.
        {R"({"ranks":[{"id":0,"name":""},{"id":0}],"current_rank":{"id":2,"name":"A","count":100},
             "next_rank":{"id":1,"name":"B","count":50}})", {1, 2}},
        // The next rank with the same id is not added twice.
        {R"({"current_rank":{"id":3,"name":"C","count":10},"next_rank":{"id":3,"name":"C2","count":20}})", {3}},
        // Equal thresholds by id.
        {R"({"current":{"id":9,"name":"X","count":5},"next":{"id":4,"name":"Y","count":5}})", {4, 9}},
        // Valid server ranks keep the server's order.
        {R"({"ranks":[{"id":5,"count":300},{"id":0,"name":""},{"id":1,"count":0}],"current_rank":{"id":1}})", {5, 1}},
        {R"({"ranks":[],"current_rank":{"id":0,"name":""}})", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        QList<qint64> ids;
        for (const RankLevel& rank : RankProgress::fromJson(map(row.reply)).ranks) ids << rank.id;
        EXPECT_EQ(ids, row.ladderIds);
    }
}

TEST(RankProgressTest, PointsToNextAndTheProgressBar) {
    struct Row {
        const char* reply;
        qint64 pointsToNext;
        double bar;
    };
    const Row rows[] = {
        {R"({"points":340,"next_threshold":500,"progress_percent":"45,5"})", 160, 0.455},
        {R"({"points":600,"next_threshold":500,"progress_percent":150})", 0, 1},
        {R"({"points":600,"next_rank":{"id":2,"count":650}})", 50, 0},
        {R"({"points":340,"current_rank":{"id":1}})", 0, 0},
        {R"({"points":340,"next_threshold":500,"points_to_next":"12","progress_percent":-5})", 12, 0},
        {R"({"achiev_points":10,"next_threshold":30,"rank_progress_percent":"NaN"})", 20, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const RankProgress p = RankProgress::fromJson(map(row.reply));
        EXPECT_EQ(p.pointsToNext, row.pointsToNext);
        EXPECT_DOUBLE_EQ(rankProgressFraction(p.progressPercent), row.bar);
    }
    EXPECT_DOUBLE_EQ(rankProgressFraction(std::numeric_limits<double>::infinity()), 0);
}

QList<qint64> idsOf(const QList<AchievementItem>& items) {
    QList<qint64> ids;
    for (const AchievementItem& item : items) ids << item.id;
    return ids;
}

TEST(UserAchievementsTest, TabsSplitTheCatalogueInItsOwnOrder) {
    const UserAchievements a = UserAchievements::fromJson(map(
        R"({"user_id":"4","points":"35","ids":[3,1],"achievements":[{"id":3},{"id":1}],
            "catalog":[{"id":1},{"id":2},{"id":3}]})"));
    EXPECT_EQ(a.userId, 4);
    EXPECT_EQ(a.points, 35);
    EXPECT_EQ(idsOf(a.obtainedItems()), (QList<qint64>{1, 3}));
    EXPECT_EQ(idsOf(a.missingItems()), (QList<qint64>{2}));
    EXPECT_FALSE(a.rankProgress) << "no rank field at all";

    // Without a catalogue the user's own achievements stand in for it.
    const UserAchievements own = UserAchievements::fromJson(
        map(R"({"ids":[5,6],"achievements":[{"id":5},{"id":6}],"catalog":[]})"));
    EXPECT_EQ(idsOf(own.obtainedItems()), (QList<qint64>{5, 6}));
    EXPECT_TRUE(own.missingItems().isEmpty());
    const UserAchievements other = UserAchievements::fromJson(
        map(R"({"achievements_catalog":[{"id":8}],"ids":[0,"7","x",-2],"next_rank":{"id":1}})"));
    EXPECT_EQ(other.obtainedIds, QList<qint64>{7});
    EXPECT_EQ(idsOf(other.catalogue), QList<qint64>{8});
    EXPECT_TRUE(other.rankProgress);
    EXPECT_TRUE(UserAchievements::fromJson(map("{}")).catalogue.isEmpty());
}

TEST(UserAchievementsTest, PicturesFallBackToTheOpenImage) {
    const UserAchievements a = UserAchievements::fromJson(map(
        R"({"achievements":[{"id":1,"image_url":"","image_open_url":"open.png","image_closed_url":"c.png"}]})"));
    ASSERT_EQ(a.achievements.size(), 1);
    EXPECT_EQ(a.achievements[0].imageUrl, "open.png");
    EXPECT_EQ(a.achievements[0].openImageUrl, "open.png");
    const QVariantMap view = a.toVariantMap();
    EXPECT_EQ(view.value("catalogueSize").toInt(), 1);
    EXPECT_FALSE(view.value("currentRank").isValid());
    EXPECT_FALSE(view.contains("ranks"));
}

}  // namespace
}  // namespace quorvinel

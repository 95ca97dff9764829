#include "core/users/achievement_item.h"
#include "core/users/rank_level.h"
#include "core/users/rank_progress.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

using quorvinel::RankLevel;
using quorvinel::test::J;

namespace {

TEST(RankLevel, ReadsIdLevelAndThresholdThroughTheirAliases) {
    struct Row {
        const char* json;
        qint64 id, level;
        const char* name;
        qint64 threshold;
    } rows[] = {
        {R"({})", 0, 0, "", 0},
        {R"({"id": 3})", 3, 3, "", 0},
        {R"({"level": "7", "name": "  Сёгун  "})", 7, 7, "Сёгун", 0},
        {R"({"id": 2, "level": 0})", 2, 2, "", 0},
        {R"({"id": 5, "level": "high"})", 5, 5, "", 0},
        {R"({"rank_id": 9, "rank_level": 4})", 9, 4, "", 0},
        {R"({"level": 4.6})", 5, 5, "", 0},
        {R"({"id": -3})", -3, -3, "", 0},
        {R"({"title": "T", "rank_name": "R"})", 0, 0, "T", 0},
        {R"({"threshold": 150})", 0, 0, "", 150},
        {R"({"current_threshold": 90})", 0, 0, "", 90},
        // A present but unreadable count does not fall through.
        {R"({"count": "many", "current_threshold": 90})", 0, 0, "", 0},
        {R"({"count": null, "points_required": "40"})", 0, 0, "", 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const RankLevel rank = RankLevel::fromJson(J(row.json));
        EXPECT_EQ(rank.id, row.id);
        EXPECT_EQ(rank.level, row.level);
        EXPECT_EQ(rank.name, QString::fromUtf8(row.name));
        EXPECT_EQ(rank.threshold, row.threshold);
    }
}

TEST(RankLevel, StoredFormReadsBackToTheSameRecord) {
    for (const char* json : {R"({})", R"({"id": 12, "level": 3, "name": "Ронин", "descr": " d ", "count": 300})",
                             R"({"rank_id": 9, "rank_level": 4, "description": "x", "threshold": 7})",
                             R"({"level": 4.6, "title": "T"})"}) {
        SCOPED_TRACE(json);
        const RankLevel rank = RankLevel::fromJson(J(json));
        const quorvinel::Json stored = rank.toJson();
        EXPECT_EQ(RankLevel::fromJson(quorvinel::parseJson(quorvinel::dumpJsonText(stored))), rank);
    }
    EXPECT_EQ(quorvinel::dumpJsonText(RankLevel::fromJson(J(R"({"id": 1, "level": 2, "name": "n", "descr": "d", "count": 5})")).toJson()),
              QStringLiteral(R"({"id":1,"level":2,"name":"n","descr":"d","count":5})"));
}

}  // namespace

namespace {

using quorvinel::AchievementItem;
using quorvinel::RankProgress;

TEST(RankLevel, LabelsAndTierFraction) {
    struct Row {
        const char* json;
        const char* full;
        const char* title;
        const char* shortLabel;
        double tier;
    } rows[] = {
        {R"({})", "Без ранга", "Без ранга", "Lv.?", 0},
        {R"({"id": 3})", "Ранг Lv.3", "Уровень 3", "Lv.3", 2.0 / 24},
        {R"({"level": "7", "name": "  Сёгун  "})", "Сёгун · Lv.7", "Сёгун", "Lv.7", 6.0 / 24},
        {R"({"id": -3})", "Без ранга", "Без ранга", "Lv.?", 0},
        {R"({"id": 0, "level": -1, "name": "Гость"})", "Гость", "Гость", "Lv.?", 0},
        {R"({"level": 13})", "Ранг Lv.13", "Уровень 13", "Lv.13", 0.5},
        {R"({"level": 40})", "Ранг Lv.40", "Уровень 40", "Lv.40", 1},
        {R"({"level": 4.6})", "Ранг Lv.5", "Уровень 5", "Lv.5", 4.0 / 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const RankLevel rank = RankLevel::fromJson(J(row.json));
        EXPECT_EQ(rank.fullLabel(), QString::fromUtf8(row.full));
        EXPECT_EQ(rank.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(rank.shortLabel(), QString::fromUtf8(row.shortLabel));
        EXPECT_DOUBLE_EQ(rank.tierFraction(), row.tier);
    }
    EXPECT_EQ(RankLevel::tryFromJson(J(R"([1])")), std::nullopt);
    EXPECT_EQ(RankLevel::tryFromJson(J(R"(7)")), std::nullopt);
    EXPECT_TRUE(RankLevel::tryFromJson(J(R"({})")).has_value());
}

// Any record the reader makes comes back unchanged through the stored form.
TEST(RankLevel, GeneratedRanksRoundTripThroughTheStoredForm) {
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const char* const idKeys[] = {"id", "rank_id", "level", "rank_level"};
    const char* const nameKeys[] = {"name", "title", "rank_name"};
    const char* const thresholdKeys[] = {"count", "threshold", "points_required", "current_threshold"};
    for (int i = 0; i < 400; ++i) {
        quorvinel::Json map = quorvinel::Json::object();
        for (const char* key : idKeys) {
            switch (next() % 5) {
            case 0: break;
            case 1: map[key] = qint64(next() % 60) - 10; break;
            case 2: map[key] = double(next() % 600) / 10.0 - 5; break;
            case 3: map[key] = std::to_string(next() % 40); break;
            default: map[key] = nullptr; break;
            }
        }
        if (next() % 2) map[nameKeys[next() % 3]] = next() % 3 ? " Ранг " + std::to_string(next() % 9) : "";
        if (next() % 2) map[thresholdKeys[next() % 4]] = next() % 4 ? quorvinel::Json(qint64(next() % 5000)) : quorvinel::Json("x");
        if (next() % 3 == 0) map["descr"] = "  описание ";
        SCOPED_TRACE(quorvinel::dumpJsonText(map).toStdString());
        const RankLevel rank = RankLevel::fromJson(map);
        EXPECT_TRUE(rank.level >= 1 || rank.level == rank.id);
        EXPECT_EQ(RankLevel::fromJson(quorvinel::parseJson(quorvinel::dumpJsonText(rank.toJson()))), rank);
    }
}

TEST(RankProgress, ReadsTheLadderAndDerivesWhatIsMissing) {
    const RankProgress full = RankProgress::fromJson(J(R"({"user_id": "4", "achiev_points": 120.0,
        "current_rank": {"id": 2, "name": "Ронин", "count": 100}, "next_rank": {"id": 3, "count": 250},
        "ranks": [{"id": 1, "count": 0}, {"name": ""}, "x", {"id": 2, "count": 100}, {"id": 3, "count": 250}],
        "progress_percent": "12,5"})"));
    EXPECT_EQ(full.userId, 4);
    EXPECT_EQ(full.points, 120) << "a JSON 120.0 reads as 120";
    EXPECT_EQ(full.ranks.size(), 3) << "invalid ranks and non-maps are skipped";
    EXPECT_EQ(full.currentThreshold, 100);
    EXPECT_EQ(full.nextThreshold, 250);
    EXPECT_EQ(full.pointsToNext, 130);
    EXPECT_DOUBLE_EQ(full.progressPercent, 12.5);
    EXPECT_EQ(RankProgress::fromJson(quorvinel::parseJson(quorvinel::dumpJsonText(full.toJson()))), full);

    // Without a ladder the two ranks make one, sorted by threshold.
    const RankProgress built = RankProgress::fromJson(J(R"({"points": 10,
        "current": {"id": 5, "count": 300}, "next": {"id": 4, "count": 200}, "progress_percent": "NaN"})"));
    ASSERT_EQ(built.ranks.size(), 2);
    EXPECT_EQ(built.ranks[0].id, 4);
    EXPECT_EQ(built.pointsToNext, 190);
    EXPECT_EQ(built.progressPercent, 0);
    const RankProgress top = RankProgress::fromJson(J(R"({"points": 10, "current_rank": {"id": 9}})"));
    EXPECT_FALSE(top.nextThreshold.has_value());
    EXPECT_EQ(top.pointsToNext, 0);
    EXPECT_TRUE(RankProgress::fromJson(J(R"({"next_rank": {"id": 0}})")).ranks.isEmpty());
}

TEST(AchievementItem, ReadsPicturesAndChoosesTheShownOne) {
    const auto item = [](const char* json) { return AchievementItem::fromJson(J(json)); };
    const AchievementItem closedOnly = item(R"({"id": 1, "image_closed_url": " c.png "})");
    EXPECT_EQ(achievementImageUrl(closedOnly, true), "c.png") << "an earned item still shows the closed picture";
    const AchievementItem plainOnly = item(R"({"image_url": "p.png"})");
    EXPECT_EQ(plainOnly.openImageUrl, "p.png");
    EXPECT_EQ(achievementImageUrl(plainOnly, false), "p.png");
    const AchievementItem all = item(R"({"image_url": "p", "image_open_url": "o", "image_closed_url": "c"})");
    EXPECT_EQ(achievementImageUrl(all, true), "o");
    EXPECT_EQ(achievementImageUrl(all, false), "c");
    EXPECT_EQ(achievementImageUrl(item(R"({"image_url": "  "})"), true), "");
    const AchievementItem numbers = item(R"({"id": "7", "points": 4.0, "name": " N ", "descr": "d"})");
    EXPECT_EQ(numbers.id, 7);
    EXPECT_EQ(numbers.points, 0) << "points are read as integer text";
    EXPECT_EQ(numbers.name, " N ") << "texts are kept as sent";
    EXPECT_EQ(AchievementItem::listFromJson(J(R"([{"id": 1}, 3, {"id": 2}])")).size(), 2);
    EXPECT_TRUE(AchievementItem::listFromJson(J(R"({"id": 1})")).isEmpty());
}

}  // namespace

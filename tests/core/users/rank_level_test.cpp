#include "core/users/rank_level.h"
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

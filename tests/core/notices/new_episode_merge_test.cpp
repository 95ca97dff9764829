#include "core/notices/new_episode_merge.h"
#include "core/notices/notice_readers.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json episode(qint64 id, qint64 postId, const Json& label, const char* type = "new_episode") {
    return Json{{"id", id}, {"type", type}, {"title", "Стальной рассвет"}, {"body", "Новая серия"},
                {"payload", {{"post_id", postId}, {"episode_label", label}}}};
}

// The same notice without a top-level type, its type in a payload sent as JSON text.
Json textPayloadEpisode(qint64 id, qint64 postId, const char* label) {
    const Json payload{{"type", "new_episode"}, {"post_id", postId}, {"episode_label", label}};
    return Json{{"id", id}, {"body", "Новая серия"}, {"payload", payload.dump()}};
}

QList<qint64> ints(const Json& list) {
    QList<qint64> out;
    for (const Json& v : list) out << v.get<qint64>();
    return out;
}

TEST(NewEpisodeMergeTest, ThreeEpisodesOfOneTitleBecomeOneNoticeInThePlaceOfTheFirst) {
    const Json other{{"id", 50}, {"type", "admin_info"}, {"title", "Прочее"}};
    const QList<Json> input{other, episode(7, 101, "1"), Json{{"id", 51}}, episode(8, 101, "2"), episode(9, 101, "3")};
    const QList<Json> out = aggregateNewEpisodeNotices(input);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], other);
    EXPECT_EQ(out[2], Json({{"id", 51}}));
    const Json& merged = out[1];
    EXPECT_EQ(merged["id"], 9);
    EXPECT_EQ(ints(merged["source_notice_ids"]), (QList<qint64>{7, 8, 9}));
    EXPECT_EQ(merged["aggregated_notice_count"], 3);
    EXPECT_EQ(merged["unique_episode_count"], 3);
    EXPECT_EQ(merged["episode_label"], "1–3 серии");
    EXPECT_EQ(merged["body"], "Добавлены новые серии: 1–3 серии");
    EXPECT_EQ(ints(merged["payload"]["episode_numbers"]), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(ints(merged["payload"]["source_notice_ids"]), (QList<qint64>{7, 8, 9}));
    EXPECT_EQ(noticeSourceIds(merged), (QList<qint64>{7, 8, 9}));
    // The input is left as it was.
    EXPECT_FALSE(input[1].contains("source_notice_ids"));
}

TEST(NewEpisodeMergeTest, GroupsByTitleAndLabelForm) {
    struct Case {
        const char* name;
        QList<Json> notices;
        int outCount;
        const char* firstBody;
    };
    const Case cases[] = {
        {"ranges and a gap", {episode(1, 5, "1"), episode(2, 5, "2-3"), episode(3, 5, "5")}, 1,
         "Добавлены новые серии: 1–3, 5 серии"},
        {"one episode", {episode(1, 5, "7")}, 1, "Добавлена новая серия: 7 серия"},
        {"the same episode twice", {episode(1, 5, "серия 4"), episode(2, 5, "4")}, 1, "Добавлена новая серия: 4 серия"},
        {"opaque label shared", {episode(1, 5, "Спешл"), episode(2, 5, " спешл ")}, 1, "Новая серия"},
        {"numeric and opaque apart", {episode(1, 5, "5"), episode(2, 5, "Спешл")}, 2, "Добавлена новая серия: 5 серия"},
        {"two titles", {episode(1, 5, "1"), episode(2, 6, "2")}, 2, "Добавлена новая серия: 1 серия"},
        {"one label unreadable, two labels: no key", {episode(1, 5, Json::array({"3", "x"}))}, 1, "Новая серия"},
        {"admin info never merged", {episode(1, 5, "1", "admin_info"), episode(2, 5, "2", "admin_info")}, 2,
         "Новая серия"},
        {"no title id", {episode(1, 0, "1"), episode(2, 0, "2")}, 2, "Новая серия"},
        {"type and labels in a payload sent as text", {textPayloadEpisode(1, 5, "1"), textPayloadEpisode(2, 5, "2")}, 1,
         "Добавлены новые серии: 1–2 серии"},
    };
    for (const Case& c : cases) {
        const QList<Json> out = aggregateNewEpisodeNotices(c.notices);
        ASSERT_EQ(out.size(), c.outCount) << c.name;
        EXPECT_EQ(out[0]["body"], c.firstBody) << c.name;
    }
    const QList<Json> opaque = aggregateNewEpisodeNotices({episode(1, 5, "Спешл"), episode(2, 5, "спешл")});
    EXPECT_EQ(ints(opaque[0]["source_notice_ids"]), (QList<qint64>{1, 2}));
    EXPECT_EQ(opaque[0]["payload"]["episode_label"], "спешл");
    const QList<Json> twice = aggregateNewEpisodeNotices({episode(1, 5, "серия 4"), episode(2, 5, "4")});
    EXPECT_EQ(ints(twice[0]["source_notice_ids"]), (QList<qint64>{1, 2}));
    EXPECT_EQ(twice[0]["unique_episode_count"], 1);
}

TEST(NewEpisodeMergeTest, EpisodeLabelsAndRanges) {
    struct Case {
        const char* label;
        int count;  // -1: none
        qint64 first;
    };
    const Case cases[] = {
        {"5", 1, 5},           {"3-4", 2, 3},        {"3 – 4", 2, 3},     {"серия 7", 1, 7},
        {"7 серия", 1, 7},     {"Серии 2—4", 3, 2},  {"ep. 9", 1, 9},     {"EPISODES 1-2", 2, 1},
        {"12 эпизодов", 1, 12}, {"0", -1, 0},        {"12-11", -1, 0},    {"1-600", -1, 0},
        {"1-501", 501, 1},     {"Спешл", -1, 0},     {"", -1, 0},         {"1234567", -1, 0},
    };
    for (const Case& c : cases) {
        const auto numbers = parseEpisodeRange(QString::fromUtf8(c.label));
        if (c.count < 0) {
            EXPECT_FALSE(numbers) << c.label;
            continue;
        }
        ASSERT_TRUE(numbers) << c.label;
        EXPECT_EQ(int(numbers->size()), c.count) << c.label;
        EXPECT_EQ(*numbers->begin(), c.first) << c.label;
    }
    EXPECT_EQ(formatEpisodeRanges({1, 2, 3, 5}), "1–3, 5 серии");
    EXPECT_EQ(formatEpisodeRanges({1, 3, 5, 7, 9}), "1, 3, 5, 7, 9 серии");
    EXPECT_EQ(formatEpisodeRanges({}), "");
    // Without label keys the body's part after the first ":" is the label.
    const Json fromBody{{"type", "new_episode"}, {"body", "Новая серия: 6"}};
    EXPECT_EQ(noticeEpisodeLabels(fromBody), QStringList{"6"});
    EXPECT_EQ(noticeEpisodeLabels(Json{{"body", "Без двоеточия"}}), QStringList());
}

TEST(NewEpisodeMergeTest, SourceIdsFromEveryPlace) {
    const Json notice = Json::parse(R"({"id": "9", "source_notice_ids": "[4,5]", "notice_ids": "5, 6",
        "payload": "{\"source_notice_ids\": [7, \"-3\", \"abc\"], \"notice_ids\": 8}"})");
    EXPECT_EQ(noticeSourceIds(notice), (QList<qint64>{4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace quorvinel

#include "shell/title/title_action_rules.h"
#include "shell/title/title_rating_state.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json ruleJson(const char* text) { return Json::parse(text); }

TEST(TitleRatingStateTest, ReadsTheReplyTolerantly) {
    const TitleRatingState s = TitleRatingState::fromJson(ruleJson(R"({
        "total_rate": "8.1", "total_votes": "35", "can_rate": "1",
        "areas": {"sound": {"label": "Звук", "rate": "7.5", "votes": 2}, "story": {"rate": 6, "votes": "x"},
                  "gameplay": "not a map", "video": {"label": "Картинка", "rate": 9, "votes": 4}, "extra": 3},
        "voted_areas": ["video", " story ", "", "video"],
        "user_scores": {"video": "7", "a": 0, "b": "-3", "c": "x", "d": 4.5, "e": 2},
        "top_positions": [{"title": " Лучшие ", "position": "1", "list_type": "3", "list_data": " ongoing ", "year": ""},
                          {"title": "Без места", "position": 0},
                          {"title": "", "position": 2},
                          "not a map",
                          {"title": "Текстовый тип", "position": 4, "list_type": "abc", "list_data": "x"},
                          {"title": "Без данных", "position": 7, "list_type": 2}],
        "user_rate_avg": "NaN", "user_rate_count": "2"})"));
    EXPECT_DOUBLE_EQ(s.totalRate, 8.1);
    EXPECT_EQ(s.totalVotes, 35);
    EXPECT_TRUE(s.canRate);
    QStringList keys;
    for (const TitleRatingArea& a : s.areas) keys << a.key;
    EXPECT_EQ(keys, QStringList({"video", "sound", "story"}));
    EXPECT_EQ(s.areas[2].label, "story");  // no label: the key
    EXPECT_EQ(s.areas[2].votes, 0);
    EXPECT_DOUBLE_EQ(s.areas[1].rate, 7.5);
    EXPECT_EQ(s.votedAreas, QStringList({"video", "story"}));
    EXPECT_EQ(s.userScores, (QHash<QString, int>{{"video", 7}, {"e", 2}}));
    ASSERT_EQ(s.topPositions.size(), 3);
    EXPECT_EQ(s.topPositions[0].title, "Лучшие");
    EXPECT_EQ(s.topPositions[0].listType, std::optional<qint64>(3));
    EXPECT_EQ(s.topPositions[0].listData, std::optional<QString>("ongoing"));
    EXPECT_FALSE(s.topPositions[0].year);
    EXPECT_TRUE(s.topPositions[0].opensTop());
    EXPECT_FALSE(s.topPositions[1].listType);  // "abc"
    EXPECT_FALSE(s.topPositions[1].opensTop());
    EXPECT_FALSE(s.topPositions[2].opensTop());  // no list data
    EXPECT_DOUBLE_EQ(s.userRateAverage, 0);
    EXPECT_EQ(s.userRateCount, 2);

    // Anything that is not a map reads as the empty state.
    EXPECT_EQ(TitleRatingState::fromJson(ruleJson(R"({"areas": [], "voted_areas": "video", "total_rate": "x"})")),
              TitleRatingState::empty());
}

TEST(TitleRatingStateTest, ServerFlagsAreTheIntegerOne) {
    const std::pair<const char*, bool> cases[] = {{"1", true},      {"\"1\"", true},  {"\" 1 \"", true},
                                                  {"true", false},  {"\"true\"", false}, {"\"yes\"", false},
                                                  {"null", false},  {"0", false},     {"2", false},
                                                  {"1.0", false},   {"\"on\"", false}};
    for (const auto& [text, on] : cases) EXPECT_EQ(serverFlagOn(ruleJson(text)), on) << text;
}

class RatingRowsTest : public ::testing::Test {
protected:
    static TitleRatingState state() {
        return TitleRatingState::fromJson(ruleJson(R"({"can_rate": 1, "total_votes": 0,
            "areas": {"video": {"rate": 7.5, "votes": 3}, "sound": {"rate": 0.4, "votes": 0},
                      "gameplay": {"rate": 12, "votes": 1}, "story": {"rate": 5, "votes": 2}},
            "voted_areas": ["video", "story"], "user_scores": {"video": 7}})"));
    }
};

TEST_F(RatingRowsTest, RowsFollowTheScalesRules) {
    const QList<RatingScaleRowModel> rows = ratingScaleRows(state(), {}, true, false);
    ASSERT_EQ(rows.size(), 4);
    // video: voted with 7, locked; gameplay: rate above 10 fills ten; sound: no votes.
    EXPECT_EQ(rows[0].badgeText, "7.5");
    EXPECT_EQ(rows[0].filledCells, 8);
    EXPECT_FALSE(rows[0].canPick);
    EXPECT_EQ(rows[0].shownScore, std::optional<int>(7));
    EXPECT_EQ(rows[0].ownScoreLine, "Ваша оценка: 7/10");
    EXPECT_EQ(rows[1].filledCells, 10);
    EXPECT_TRUE(rows[1].canPick);
    EXPECT_TRUE(rows[1].ownScoreLine.isEmpty());
    EXPECT_EQ(rows[2].badgeText, "—");
    EXPECT_EQ(rows[2].filledCells, 0);
    // story: a vote from the site without a number can be scored again.
    EXPECT_TRUE(rows[3].voted);
    EXPECT_TRUE(rows[3].canPick);
    EXPECT_FALSE(rows[3].shownScore);
    EXPECT_TRUE(rows[3].ownScoreLine.startsWith("Оценка с сайта сохранена без цифры."));
    EXPECT_EQ(ratingTotalText(state()), "—");

    // A score picked on the page wins over the server's.
    EXPECT_EQ(ratingScaleRows(state(), {{"video", 8}}, true, false)[0].shownScore, std::optional<int>(8));
    // Signed out, not allowed or busy: nothing can be picked.
    for (const auto& [signedIn, busy] : {std::pair{false, false}, std::pair{true, true}}) {
        for (const RatingScaleRowModel& row : ratingScaleRows(state(), {}, signedIn, busy)) EXPECT_FALSE(row.canPick);
    }
    TitleRatingState closed = state();
    closed.canRate = false;
    for (const RatingScaleRowModel& row : ratingScaleRows(closed, {}, true, false)) EXPECT_FALSE(row.canPick);
}

TEST(TitleActionRulesTest, ListStatusStyles) {
    struct Case {
        int code;
        const char* icon;
        const char* color;
    };
    const Case cases[] = {{1, "check_circle", "#44c78a"},         {2, "block", "#ff6b78"},
                          {3, "pause_circle_filled", "#ffb44b"},  {4, "schedule", "#8c7bff"},
                          {5, "replay_circle_filled", "#49c7e5"}, {6, "play_circle_filled", "#4a90ff"},
                          {0, "add", "#4a90ff"},                  {-2, "add", "#4a90ff"},
                          {7, "add", "#4a90ff"}};
    for (const Case& c : cases) {
        const ListStatusStyle style = listStatusStyleOf(c.code);
        EXPECT_EQ(style.icon, c.icon) << c.code;
        EXPECT_EQ(style.color.name(), c.color) << c.code;
    }
    EXPECT_EQ(listStatusCardStyleOf(4).icon, "bookmark_added");
    EXPECT_EQ(listStatusCardStyleOf(6).color.name(), "#45c7f5");
    EXPECT_EQ(listStatusCardStyleOf(0).icon, "add");
}

TEST(TitleActionRulesTest, SheetRowsAndTopLabels) {
    const auto codes = [](int current) {
        QList<int> out;
        for (const ListStatusSheetRow& row : listStatusSheetRows(current)) out << row.code;
        return out;
    };
    EXPECT_EQ(codes(0), (QList<int>{6, 4, 3, 1, 2, 5}));
    EXPECT_EQ(codes(3), (QList<int>{6, 4, 3, 1, 2, 5, 0}));
    const ListStatusSheetRow removal = listStatusSheetRows(3).last();
    EXPECT_EQ(removal.label, "Удалить из моего списка");
    EXPECT_TRUE(removal.destructive);
    EXPECT_EQ(listStatusSheetRows(0)[2].label, "Отложено");

    EXPECT_EQ(topPositionLabel(1), "1 место");
    EXPECT_EQ(topPositionLabel(3), "3 место");
    EXPECT_EQ(topPositionLabel(7), "#7 место");
    const QColor primary(0x12, 0x34, 0x56);
    EXPECT_EQ(topPositionMedalStyle(true, 1, primary).main.name(), "#ffc83d");
    EXPECT_EQ(topPositionMedalStyle(true, 2, primary).main.name(), "#c9d4e6");
    EXPECT_EQ(topPositionMedalStyle(false, 3, primary).main.name(), "#cf8e5a");
    EXPECT_DOUBLE_EQ(topPositionMedalStyle(false, 1, primary).glowBlur, 18);
    const TopPositionMedalStyle plain = topPositionMedalStyle(true, 7, primary);
    EXPECT_EQ(plain.main, primary);
    EXPECT_FALSE(plain.medal);
    EXPECT_EQ(plain.glowBlur, 0);
    EXPECT_NE(topPositionMedalStyle(true, 7, primary).background, topPositionMedalStyle(false, 7, primary).background);
}

TEST(TitleActionRulesTest, WatchOrderRows) {
    const QColor accent(0x4A, 0x90, 0xFF);
    struct Case {
        FranchiseEntry entry;
        bool tappable;
        bool current;
        const char* status;
        const char* icon;
        const char* rich;
    };
    FranchiseEntry film;
    film.postId = 123;
    film.title = QStringLiteral("Фильм (2019)");
    film.url = QStringLiteral("https://site.invalid/anime/123-name.html");
    film.linkedTitle = QStringLiteral("фильм");
    film.year = QStringLiteral("2019");
    FranchiseEntry unrecognised = film;
    unrecognised.postId.reset();
    unrecognised.linkedTitle = QStringLiteral("Другое");
    FranchiseEntry plain;
    plain.title = QStringLiteral("Спешл <b> & OVA");
    FranchiseEntry current = film;
    current.postId = 50;
    current.linkedTitle.reset();
    current.year.reset();
    const Case cases[] = {
        {film, true, false, "", "chevron_right",
         "<b>Фильм</b> (<b><font color=\"#4a90ff\">2019</font></b>)"},
        {unrecognised, false, false, "Ссылка не распознана", "block",
         "Фильм (<b><font color=\"#4a90ff\">2019</font></b>)"},
        {plain, false, false, "Нет в базе", "block", "Спешл &lt;b&gt; &amp; OVA"},
        {current, false, true, "Текущий тайтл", "check_circle", "Фильм (2019)"},
    };
    for (int i = 0; i < 4; ++i) {
        const WatchOrderRow row = buildWatchOrderRow(i, cases[i].entry, 50, accent);
        EXPECT_EQ(row.number, i + 1);
        EXPECT_EQ(row.tappable, cases[i].tappable) << i;
        EXPECT_EQ(row.current, cases[i].current) << i;
        EXPECT_EQ(row.status, cases[i].status) << i;
        EXPECT_EQ(row.icon, cases[i].icon) << i;
        EXPECT_EQ(row.richTitle, cases[i].rich) << i;
    }
}

}  // namespace
}  // namespace quorvinel

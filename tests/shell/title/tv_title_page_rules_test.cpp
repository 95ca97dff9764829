#include "core/ui/remote_keys.h"
#include "shell/title/tv_title_focus.h"
#include "shell/title/tv_title_page_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {

// Readable failures: "handled tvDetailsVoice".
void PrintTo(const TvFocusMove& move, std::ostream* os) {
    *os << (move.handled ? "handled " : "not handled ") << move.target.toStdString();
}

namespace tv_title_page_rules_test_ns {

TEST(TvTitlePageRules, CleanAlternativeTitles) {
    struct Case {
        QString main;
        QStringList alternatives;
        QStringList shown;
    };
    const Case cases[] = {
        // Entities of "|" split, duplicates in any case and the main title drop.
        {"Gamma", {"Alpha &#124; Beta", "beta", "ALPHA／Gamma"}, {"Alpha", "Beta"}},
        {"X", {"One&vertbar;Two&mid;Three", "Four &#x7C; Five"}, {"One", "Two", "Three", "Four", "Five"}},
        {"X", {"  ", "<b>Bold</b> | x", "\n\n"}, {"Bold"}},
        // Five at most, across entries.
        {"X", {"a|b|c", "d|e|f|g"}, {"a", "b", "c", "d", "e"}},
        {"Same", {" same ", "SAME|Other"}, {"Other"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanAlternativeTitles(c.main, c.alternatives), c.shown) << c.alternatives.join(" / ").toStdString();
    }
}

TEST(TvTitlePageRules, PosterColumnWidth) {
    struct Case {
        double w, h, expected;
    };
    const Case cases[] = {{1920, 1080, 422.4}, {1280, 720, 281.6}, {960, 540, 280}, {2560, 600, 360},
                          {800, 1200, 280}, {4000, 2000, 430}};
    for (const Case& c : cases) {
        EXPECT_NEAR(posterColumnWidth(c.w, c.h), c.expected, 1e-9) << c.w << "x" << c.h;
    }
}

TEST(TvTitlePageRules, StatsRowFlagsAtTheirEdges) {
    struct Case {
        double width;
        bool compact, tighter, tightest;
        double gap;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{820, false, false, false, 12}, {819, true, false, false, 9}, {700, true, false, false, 9},
                          {660, true, false, false, 9},   {659, true, true, false, 7},  {520, true, true, false, 7},
                          {519, true, true, true, 5},     {nan, true, false, false, 9}, {inf, true, false, false, 9}};
    for (const Case& c : cases) {
        const TvStatsRowFlags f = statsRowFlags(c.width);
        EXPECT_EQ(f.compact, c.compact) << c.width;
        EXPECT_EQ(f.tighter, c.tighter) << c.width;
        EXPECT_EQ(f.tightest, c.tightest) << c.width;
        EXPECT_EQ(f.gap, c.gap) << c.width;
    }
}

TEST(TvTitlePageRules, TopsPanelColumns) {
    struct Case {
        double width;
        int positions, columns;
    };
    const Case cases[] = {{280, 6, 1}, {572, 6, 2}, {864, 6, 3}, {1200, 6, 4}, {2000, 6, 4},
                          {1200, 2, 2}, {100, 6, 1}, {0, 0, 1}, {1200, 0, 4}};
    for (const Case& c : cases) EXPECT_EQ(tvTopsPanelColumns(c.width, c.positions), c.columns) << c.width;
}

TEST(TvTitlePageRules, ParsesTopsFromTheRatingReply) {
    const Json reply = Json::parse(R"({"total_rate": "7.9", "top_positions": [
        {"title": " Лучшие ", "position": "2", "list_type": "3", "list_data": " ongoing ", "year": " 2024 "},
        {"title": "No data", "position": 1, "list_type": 1, "list_data": ""},
        {"title": "", "position": 1, "list_data": "x"},
        {"title": "Zero", "position": "abc", "list_data": "x"},
        "not a map",
        {"title": "Plain", "position": 9, "list_data": "tv", "year": ""}]})");
    const TvTitleTops tops = parseTvTitleTops(reply);
    EXPECT_DOUBLE_EQ(tops.totalRate, 7.9);
    ASSERT_EQ(tops.positions.size(), 2);
    EXPECT_EQ(tops.positions[0], (TvTopPosition{"Лучшие", 2, 3, "ongoing", QStringLiteral("2024")}));
    EXPECT_EQ(tops.positions[1], (TvTopPosition{"Plain", 9, 0, "tv", std::nullopt}));
    EXPECT_EQ(TvTopPosition::fromVariant(tops.positions[0].toVariant()), tops.positions[0]);
    EXPECT_DOUBLE_EQ(parseTvTitleTops(Json::parse(R"({"total_rate": "n/a", "top_positions": {}})")).totalRate, 0);
}

TEST(TvTitlePageRules, RatingAndCountTexts) {
    EXPECT_EQ(tvRatingValueText(0, 8.24), "8.2");
    EXPECT_EQ(tvRatingValueText(7.9, 8.24), "7.9");
    EXPECT_EQ(tvRatingValueText(0, std::nullopt), "—");
    EXPECT_EQ(tvCountText(std::nullopt), "—");
    EXPECT_EQ(tvCountText(0), "0");
}

AnimeDetails titleWith(std::optional<QString> kodik, QList<AnimeEpisodeLink> episodes = {}) {
    AnimeDetails::Fields f;
    f.id = 5;
    f.title = QStringLiteral("T");
    f.kodikUrl = std::move(kodik);
    f.episodes = std::move(episodes);
    return AnimeDetails(f);
}

TEST(TvTitlePageRules, VoicePlayerAndPlayableLinks) {
    struct Case {
        std::optional<QString> kodik;
        bool voice;
    };
    const Case cases[] = {{QStringLiteral("[video=//x||y]"), true},
                          {QStringLiteral("  //kodik.example/serial/1  "), true},
                          {QStringLiteral("HTTPS://kodik.example/x"), false},
                          {QStringLiteral("javascript:alert(1)"), false},
                          {QStringLiteral("null"), false},
                          {QStringLiteral("   "), false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tvHasVoicePlayerLink(titleWith(c.kodik)), c.voice) << c.kodik.value_or("none").toStdString();
    }
    EXPECT_TRUE(tvHasPlayableLink(titleWith(std::nullopt, {{QStringLiteral("1"), QStringLiteral("cdn.example:8080/a.m3u8")}})));
    EXPECT_FALSE(tvHasPlayableLink(titleWith(std::nullopt, {{QStringLiteral("1"), QStringLiteral("#")}})));
}

TEST(TvTitlePageRules, RecordCompleteness) {
    AnimeDetails::Fields f;
    f.id = 7;
    f.title = QStringLiteral("Полный");
    f.fullStory = QStringLiteral("<p>Длинное описание тайтла.</p>");
    f.episodes = {{QStringLiteral("1 серия"), QStringLiteral("https://cdn.example/1.m3u8")}};
    f.screenshots = {QStringLiteral("https://img.example/1.png")};
    f.views = 10;
    f.comments = 0;
    EXPECT_FALSE(tvNeedsDetailsRefresh(AnimeDetails(f)));
    const auto without = [&](auto change) {
        AnimeDetails::Fields g = f;
        change(g);
        return tvNeedsDetailsRefresh(AnimeDetails(g));
    };
    EXPECT_TRUE(without([](auto& g) { g.screenshots.clear(); }));
    EXPECT_TRUE(without([](auto& g) { g.views.reset(); }));
    EXPECT_TRUE(without([](auto& g) { g.comments.reset(); }));
    EXPECT_TRUE(without([](auto& g) { g.fullStory.clear(); }));
    EXPECT_TRUE(without([](auto& g) { g.episodes = {{QStringLiteral("1"), QStringLiteral("null")}}; }));
}

TEST(TvTitlePageRules, RemoteKeys) {
    for (int key : {Qt::Key_Select, Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space, Qt::Key_MediaPlay,
                    Qt::Key_MediaTogglePlayPause}) {
        EXPECT_TRUE(isRemoteSelectKey(key)) << key;
    }
    EXPECT_FALSE(isRemoteSelectKey(Qt::Key_A));
    EXPECT_TRUE(isBackKey(Qt::Key_Escape));
    EXPECT_TRUE(isBackKey(Qt::Key_Back));
    EXPECT_FALSE(isBackKey(Qt::Key_Backspace));
    EXPECT_TRUE(isArrowKey(Qt::Key_Down));
    EXPECT_FALSE(isArrowKey(Qt::Key_PageDown));
}

TEST(TvTitlePageRules, ListStatusRows) {
    const QList<TvListStatusRow> out = tvListStatusRows(0);
    QList<int> codes;
    for (const TvListStatusRow& r : out) codes << r.code;
    EXPECT_EQ(codes, QList<int>({6, 4, 1, 3, 2, 5}));
    EXPECT_EQ(tvListStatusInitialRow(0), 0);
    EXPECT_EQ(out[0].label, "Смотрю");

    const QList<TvListStatusRow> in = tvListStatusRows(3);
    ASSERT_EQ(in.size(), 7);
    EXPECT_TRUE(in[3].current);
    EXPECT_EQ(in[3].label, "Отложено");
    EXPECT_EQ(in[3].node, "tvDetailsStatus3");
    EXPECT_TRUE(in[6].remove);
    EXPECT_EQ(in[6].node, "tvDetailsStatusRemove");
    EXPECT_EQ(in[6].label, "Удалить из моего списка");
    EXPECT_EQ(tvListStatusInitialRow(3), 3);
    EXPECT_EQ(tvListStatusIcon(99), "playlist_add");
}

// The page's layout in scene coordinates: the action row on top, the poster
// column (list card) left of the header with a 3-column tops grid, then the
// screenshots card and the description below.
TvFocusFacts pageFacts(const QString& focused, int tops = 5) {
    TvFocusFacts f;
    const auto add = [&](const QString& id, QRectF r) { f.targets << TvFocusTarget{id, r, true}; };
    add(tvnode::kBack, {24, 24, 120, 56});
    add(tvnode::kWatch, {156, 24, 200, 56});
    add(tvnode::kVoice, {368, 24, 200, 56});
    add(tvnode::kMyList, {24, 600, 280, 120});
    add(tvnode::kHeader, {330, 100, 900, 400});
    for (int i = 0; i < tops; ++i) add(tvnode::topPosition(i), {350 + (i % 3) * 292.0, 300 + (i / 3) * 88.0, 280, 76});
    add(tvnode::kScreenshots, {330, 520, 900, 300});
    add(tvnode::screenshot(0), {354, 580, 360, 220});
    add(tvnode::kDescription, {24, 840, 1206, 200});
    f.focused = focused;
    f.screenshotsShown = true;
    f.descriptionShown = true;
    f.screenshotCount = 1;
    f.topCount = tops;
    f.topColumns = 3;
    return f;
}

TEST(TvTitlePageFocus, MovesByKeyAndPlace) {
    struct Case {
        const char* name;
        int key;
        QString focused;
        TvFocusMove expected;
    };
    const Case cases[] = {
        // Up from anywhere below the action row: the horizontally nearest button.
        {"up from a top", Qt::Key_Up, tvnode::topPosition(4), {true, tvnode::kVoice}},
        {"up from the list card", Qt::Key_Up, tvnode::kMyList, {true, tvnode::kBack}},
        {"up from a screenshot", Qt::Key_Up, tvnode::screenshot(0), {true, tvnode::kVoice}},
        {"up on back", Qt::Key_Up, tvnode::kBack, {false, {}}},
        {"up on voice", Qt::Key_Up, tvnode::kVoice, {true, tvnode::kWatch}},
        {"right along the row", Qt::Key_Right, tvnode::kWatch, {true, tvnode::kVoice}},
        {"nothing focused", Qt::Key_Down, QString(), {true, tvnode::kWatch}},
        {"not an arrow", Qt::Key_A, tvnode::kWatch, {false, {}}},
        // Spatial: the nearest in the primary direction.
        {"down from back", Qt::Key_Down, tvnode::kBack, {true, tvnode::kHeader}},
        {"right in the grid", Qt::Key_Right, tvnode::topPosition(1), {true, tvnode::topPosition(2)}},
        // Only 44 px right of the first top, the screenshot below beats the next top (292 px) and the header.
        {"right from the first top", Qt::Key_Right, tvnode::topPosition(0), {true, tvnode::screenshot(0)}},
        {"down in the grid", Qt::Key_Down, tvnode::topPosition(1), {true, tvnode::topPosition(4)}},
        // The description's centre lies left of the card's: the primary distance decides, a row down or not.
        {"left from the screenshots card", Qt::Key_Left, tvnode::kScreenshots, {true, tvnode::kDescription}},
        {"left from a screenshot", Qt::Key_Left, tvnode::screenshot(0), {true, tvnode::topPosition(3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(moveFocus(c.key, pageFacts(c.focused)), c.expected) << c.name;
}

TEST(TvTitlePageFocus, FallbacksWhenNothingLiesThatWay) {
    // Without rectangles every move falls back to the list and grid rules.
    TvFocusFacts f = pageFacts(QString(), 5);
    for (TvFocusTarget& t : f.targets) t.rect.reset();
    const auto on = [&](const QString& focused, int key, bool shots = true, bool description = true) {
        TvFocusFacts g = f;
        g.focused = focused;
        g.screenshotsShown = shots;
        g.descriptionShown = description;
        return moveFocus(key, g);
    };
    // The grid of 5 in 3 columns: row 1 is short.
    EXPECT_EQ(on(tvnode::topPosition(2), Qt::Key_Down), (TvFocusMove{true, tvnode::topPosition(4)}));
    EXPECT_EQ(on(tvnode::topPosition(1), Qt::Key_Down), (TvFocusMove{true, tvnode::topPosition(4)}));
    EXPECT_EQ(on(tvnode::topPosition(4), Qt::Key_Down), (TvFocusMove{true, tvnode::kScreenshots}));
    EXPECT_EQ(on(tvnode::topPosition(4), Qt::Key_Down, false, true), (TvFocusMove{true, tvnode::kDescription}));
    EXPECT_EQ(on(tvnode::topPosition(4), Qt::Key_Down, false, false), (TvFocusMove{true, {}}));
    EXPECT_EQ(on(tvnode::topPosition(2), Qt::Key_Right), (TvFocusMove{true, {}}));
    EXPECT_EQ(on(tvnode::topPosition(4), Qt::Key_Right), (TvFocusMove{true, {}}));
    EXPECT_EQ(on(tvnode::topPosition(3), Qt::Key_Left), (TvFocusMove{true, tvnode::kHeader}));
    EXPECT_EQ(on(tvnode::topPosition(4), Qt::Key_Left), (TvFocusMove{true, tvnode::topPosition(3)}));
    // The ordered list.
    EXPECT_EQ(on(tvnode::kHeader, Qt::Key_Down), (TvFocusMove{true, tvnode::topPosition(0)}));
    EXPECT_EQ(on(tvnode::kMyList, Qt::Key_Right), (TvFocusMove{true, tvnode::kHeader}));
    EXPECT_EQ(on(tvnode::kHeader, Qt::Key_Left), (TvFocusMove{true, tvnode::kMyList}));
    EXPECT_EQ(on(tvnode::kMyList, Qt::Key_Down), (TvFocusMove{true, tvnode::kHeader}));
    EXPECT_EQ(on(tvnode::kVoice, Qt::Key_Down), (TvFocusMove{true, tvnode::kMyList}));
    EXPECT_EQ(on(tvnode::kDescription, Qt::Key_Down), (TvFocusMove{false, {}}));
    EXPECT_EQ(on(tvnode::kWatch, Qt::Key_Up), (TvFocusMove{true, tvnode::kBack}));
}

TEST(TvTitlePageFocus, HelpersOverTheTargets) {
    const TvFocusFacts f = pageFacts(tvnode::topPosition(2));
    EXPECT_EQ(focusedTopPositionIndex(f), 2);
    EXPECT_TRUE(isFocusedNode(f, tvnode::kHeader));  // the tops sit in the header
    EXPECT_FALSE(isFocusedNode(f, tvnode::kScreenshots));
    EXPECT_EQ(focusedTopPositionIndex(pageFacts(QString())), -1);
    EXPECT_EQ(nearestActionButton(f, std::nullopt), tvnode::kWatch);
    EXPECT_EQ(spatialTargets(f).size(), 5 + 5 + 2 + 1);
    EXPECT_EQ(orderedTargets(f), QStringList({tvnode::kBack, tvnode::kWatch, tvnode::kVoice, tvnode::kMyList,
                                              tvnode::kHeader, tvnode::kScreenshots, tvnode::kDescription}));
    // A target that cannot take focus is skipped.
    TvFocusFacts g = pageFacts(tvnode::kBack);
    for (TvFocusTarget& t : g.targets) {
        if (t.id == tvnode::kHeader) t.focusable = false;
    }
    EXPECT_EQ(moveFocus(Qt::Key_Down, g).target, tvnode::topPosition(0));
}

}  // namespace
}  // namespace quorvinel

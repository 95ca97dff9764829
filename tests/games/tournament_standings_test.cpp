// The final standings' rules: their order, the section's counts, the
// podium's pages, signature, layout and swipes, the place colours and the
// labels a podium card reads from an entry's meta.

#include "games/tournaments/screen/tournament_standings.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

TournamentEntry finalStanding(qint64 id, qint64 rank, qint64 score = 0, qint64 buchholz = 0, qint64 seed = 0) {
    TournamentEntry e;
    e.id = id;
    e.rankPos = rank;
    e.score = score;
    e.buchholz = buchholz;
    e.seed = seed;
    e.title = QStringLiteral("E%1").arg(id);
    return e;
}

QList<qint64> finalOrder(const QList<TournamentEntry>& entries) {
    QList<qint64> out;
    for (const TournamentEntry& e : sortedFinalStandings(entries)) out.append(e.id);
    return out;
}

TEST(TournamentFinalStandings, Order) {
    struct Case {
        const char* what;
        QList<TournamentEntry> entries;
        QList<qint64> order;
    };
    const Case cases[] = {
        {"rank 2, 0, 1: placed first, unplaced last", {finalStanding(1, 2), finalStanding(2, 0), finalStanding(3, 1)}, {3, 1, 2}},
        {"a negative place counts as none", {finalStanding(1, -1), finalStanding(2, 1), finalStanding(3, 2)}, {2, 3, 1}},
        {"score, then Buchholz, then the lower seed",
         {finalStanding(1, 0, 4, 9, 3), finalStanding(2, 0, 4, 11, 7), finalStanding(3, 0, 4, 11, 2)}, {3, 2, 1}},
        {"the higher score first among the unplaced", {finalStanding(1, 0, 2), finalStanding(2, 0, 5)}, {2, 1}},
        {"full ties by id", {finalStanding(9, 0, 1, 1, 1), finalStanding(4, 0, 1, 1, 1), finalStanding(6, 0, 1, 1, 1)}, {4, 6, 9}},
        {"a place beats any score", {finalStanding(1, 0, 99), finalStanding(2, 7, 0)}, {2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(finalOrder(c.entries), c.order) << c.what;
    EXPECT_EQ(compareFinalStandings(finalStanding(1, 0), finalStanding(1, 0)), 0);
    EXPECT_LT(compareFinalStandings(finalStanding(1, 1), finalStanding(2, 0)), 0);
}

QList<TournamentEntry> placedEntries(int n) {
    QList<TournamentEntry> out;
    for (int i = n; i >= 1; --i) out.append(finalStanding(i, i));
    return out;
}

TEST(TournamentFinalStandings, CountsOfTheSection) {
    struct Case {
        int entries;
        std::optional<int> stored;
        int top, restShown, hidden, nextStep, afterMore;
    };
    const Case cases[] = {
        {0, std::nullopt, 0, 0, 0, 0, 0},   {1, std::nullopt, 1, 0, 0, 0, 1},  {2, 13, 2, 0, 0, 0, 2},
        {3, std::nullopt, 3, 0, 0, 0, 3},   {4, std::nullopt, 3, 0, 1, 1, 4},  {10, std::nullopt, 3, 0, 7, 5, 8},
        {10, 8, 3, 5, 2, 2, 10},            {10, 10, 3, 7, 0, 0, 10},          {6, 13, 3, 3, 0, 0, 6},
        {10, 1, 3, 0, 7, 5, 8},
    };
    for (const Case& c : cases) {
        const TournamentFinalPlaces p = tournamentFinalPlaces(placedEntries(c.entries), c.stored);
        const std::string what = std::to_string(c.entries) + " entries, stored " + std::to_string(c.stored.value_or(-1));
        EXPECT_EQ(p.top, c.top) << what;
        EXPECT_EQ(p.podium.size(), c.top) << what;
        EXPECT_EQ(p.restShown, c.restShown) << what;
        EXPECT_EQ(p.rest.size(), c.restShown) << what;
        EXPECT_EQ(p.hidden, c.hidden) << what;
        EXPECT_EQ(p.nextStep, c.nextStep) << what;
        EXPECT_EQ(tournamentFinalPlacesAfterMore(p), c.afterMore) << what;
    }
    const TournamentFinalPlaces ten = tournamentFinalPlaces(placedEntries(10), 8);
    ASSERT_EQ(ten.rest.size(), 5);
    EXPECT_EQ(ten.podium[0].id, 1);
    EXPECT_EQ(ten.rest[0].id, 4);
    EXPECT_EQ(ten.rest[4].id, 8);
    // A row's place is its position when the entry has none.
    const QVariantMap rows = tournamentFinalPlacesVariant(5, tournamentFinalPlaces(
        {finalStanding(1, 1), finalStanding(2, 2), finalStanding(3, 3), finalStanding(4, 0), finalStanding(5, 0)}, 5));
    EXPECT_EQ(rows["rest"].toList()[0].toMap()["place"].toInt(), 4);
    EXPECT_EQ(rows["rest"].toList()[1].toMap()["place"].toInt(), 5);
}

TEST(TournamentPodium, PagesSignatureAndPlaces) {
    const QList<TournamentEntry> three = {finalStanding(10, 1), finalStanding(20, 0), finalStanding(30, 5)};
    const QList<TournamentPodiumPage> pages = tournamentPodiumPagesInOrder(three);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].entry.id, 30);
    EXPECT_EQ(pages[0].place, 3);
    EXPECT_EQ(pages[1].entry.id, 10);
    EXPECT_EQ(pages[2].place, 2);
    EXPECT_EQ(tournamentPodiumInitialPage(3), 1);
    const QList<TournamentPodiumPage> two = tournamentPodiumPagesInOrder({finalStanding(1, 1), finalStanding(2, 2)});
    EXPECT_EQ(two[0].place, 1);
    EXPECT_EQ(two[1].place, 2);
    EXPECT_EQ(tournamentPodiumInitialPage(2), 0);
    EXPECT_EQ(tournamentPodiumInitialPage(1), 0);

    TournamentEntry linked = finalStanding(10, 1);
    linked.sourcePostId = 77;
    EXPECT_EQ(tournamentStandingsSignature({linked, finalStanding(20, 0)}), "10:1:77|20:0:0");
    EXPECT_EQ(tournamentStandingsSignature({}), "");

    // rank_pos 0 on the second page shows 2 in silver; rank 5 on the third
    // page shows 5 in the primary colour.
    EXPECT_EQ(tournamentPlaceNumber(finalStanding(20, 0), 2), 2);
    EXPECT_EQ(tournamentPlaceNumber(finalStanding(30, 5), 3), 5);
    const QColor primary("#123456");
    const struct {
        qint64 place;
        bool dark;
        const char* colour;
    } colours[] = {{1, false, "#d97706"}, {1, true, "#facc15"}, {2, false, "#64748b"}, {2, true, "#94a3b8"},
                   {3, false, "#ea580c"}, {3, true, "#fb923c"}, {5, true, "#123456"},  {0, false, "#123456"}};
    for (const auto& c : colours)
        EXPECT_EQ(tournamentPlaceColor(c.place, c.dark, primary).name(), c.colour) << c.place << c.dark;
}

TEST(TournamentPodium, LayoutSwipesAndMeasures) {
    using namespace tournament_podium;
    const struct {
        double W, w;
        bool compact;
    } layouts[] = {{599, 900, true}, {600, 520, false}, {600, 519, true},
                   {1200, std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& l : layouts) EXPECT_EQ(compact(l.W, l.w), l.compact) << l.W << " " << l.w;
    EXPECT_EQ(wideViewportHeight(860), 352);
    EXPECT_EQ(wideViewportHeight(859), 382);

    const struct {
        QPointF end;
        int step;
    } swipes[] = {{{-60, 0}, 1}, {{60, 10}, -1}, {{-40, 0}, 0}, {{-48, 0}, 1},
                  {{-60, 70}, 0}, {{-60, 60}, 0}, {{-60, -59}, 1}};
    for (const auto& s : swipes) EXPECT_EQ(swipeStep(QPointF(100, 100), QPointF(100, 100) + s.end), s.step) << s.end.x() << " " << s.end.y();

    EXPECT_EQ(stepTarget(1, 1, 3), 2);
    EXPECT_EQ(stepTarget(2, 1, 3), 2);
    EXPECT_EQ(stepTarget(0, -1, 3), 0);
    EXPECT_EQ(stepTarget(0, 1, 1), 0);

    EXPECT_EQ(measureKey(519.6, 1.0), "520:1.00");
    EXPECT_EQ(measureKey(400, 1.155), "400:1.16");
    const QVariantMap stored{{"0", 500.0}, {"1", 480.0}};
    EXPECT_FALSE(heightsChanged(stored, {{"0", 500.4}}));
    EXPECT_TRUE(heightsChanged(stored, {{"0", 500.6}}));
    EXPECT_TRUE(heightsChanged(stored, {{"2", 300.0}}));
    EXPECT_FALSE(heightsChanged(stored, {}));
}

Json metaOf(const char* text) { return Json::parse(text); }

QStringList podiumLabels(const TournamentEntry& e, const QStringList& labels) { return tournamentPodiumLabels(e, labels); }

TEST(CollectEntryMetaLabels, SplitsStripsAndDropsRepeats) {
    struct Case {
        const char* what;
        const char* meta;
        QStringList keys;
        QStringList labels;
    };
    const Case cases[] = {
        {"separators, a tag and a repeat in other case",
         R"({"genres": "Экшен, Драма; экшен | <b>Комедия</b>"})", {"genres"}, {"Экшен", "Драма", "Комедия"}},
        {"lists and maps in order, keys in order",
         R"({"genre": ["A", "B"], "genres": {"x": "C", "y": "a"}})", {"genre", "genres"}, {"A", "B", "C"}},
        {"a bullet and line breaks, runs of spaces",
         R"({"theme": "Школа  •\nДружба\r\nМагия"})", {"theme"}, {"Школа", "Дружба", "Магия"}},
        {"numbers as text, nulls skipped", R"({"genres": [2019, null, "  "]})", {"genres"}, {"2019"}},
        {"a tag only gives nothing", R"({"genres": "<br/>"})", {"genres"}, {}},
        {"at most 8", R"({"genres": "a,b,c,d,e,f,g,h,i,j,k,l"})", {"genres"}, {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"not an object", R"(["genres"])", {"genres"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(collectEntryMetaLabels(metaOf(c.meta), c.keys), c.labels) << c.what;

    TournamentEntry e;
    e.meta = metaOf(R"({"themes": "t1", "genres": "g2", "genre_labels": "g1", "theme_labels": ["t0"]})");
    EXPECT_EQ(tournamentEntryGenreLabels(e), QStringList({"g1", "g2"}));
    EXPECT_EQ(tournamentEntryThemeLabels(e), QStringList({"t0", "t1"}));
}

TEST(CollectEntryMetaLabels, WhatThePodiumShows) {
    TournamentEntry e;
    e.title = QStringLiteral("Ёлка  над Городом");
    e.subtitle = QStringLiteral(" ТВ ");
    e.meta = metaOf(R"({"source_titles": {"a": " Исток ", "b": ""}, "titles": ["ignored"]})");
    EXPECT_EQ(tournamentEntrySourceTitles(e), QStringList({"Исток"}));
    EXPECT_EQ(podiumLabels(e, {"елка над <i>городом</i>", "2019", "1899", "2100", "тв", "исток", "Драма"}),
              QStringList({"1899", "2100", "Драма"}));
    EXPECT_EQ(podiumLabels(e, {"1", "2", "3", "4", "5", "6", "7", "8"}).size(), 5);
    EXPECT_EQ(normalizeLabelForCompare(QStringLiteral("  Ёж <b>и</b>\tЁЛКА ")), "еж и елка");

    TournamentEntry titles;
    titles.meta = metaOf(R"({"titles": ["A", "B", "C"]})");
    EXPECT_EQ(tournamentEntrySourceTitles(titles), QStringList({"A", "B", "C"}));
    EXPECT_EQ(tournamentStandingEntryVariant(titles, 4)["sourceLine"].toString(), "A • B");
    TournamentEntry scalar;
    scalar.meta = metaOf(R"({"source_titles": "A"})");
    EXPECT_TRUE(tournamentEntrySourceTitles(scalar).isEmpty());

    // The subtitle line only when it is not the title.
    TournamentEntry same;
    same.title = QStringLiteral("Сад");
    same.subtitle = QStringLiteral("сад ");
    EXPECT_FALSE(tournamentStandingEntryVariant(same, 1)["showsSubtitle"].toBool());
    same.subtitle = QStringLiteral("ТВ");
    EXPECT_TRUE(tournamentStandingEntryVariant(same, 1)["showsSubtitle"].toBool());
    same.wins = 5;
    same.losses = 2;
    EXPECT_EQ(tournamentStandingEntryVariant(same, 1)["recordText"].toString(), "5-2");
}

}  // namespace
}  // namespace quorvinel

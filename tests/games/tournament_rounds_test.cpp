// The round match section, the duel rows, the rounds navigator and the
// place path's rules, over small hand-made details.

#include "games/tournaments/screen/tournament_rounds.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

TournamentEntry roundEntry(qint64 id, QString title = QStringLiteral("T")) {
    TournamentEntry e;
    e.id = id;
    e.title = std::move(title);
    return e;
}

TournamentMatch roundPair(qint64 id, qint64 a, qint64 b, QString status = QStringLiteral("active"), qint64 winner = 0,
                     bool withB = true) {
    TournamentMatch m;
    m.id = id;
    m.roundNo = 2;
    m.entryA = roundEntry(id * 10 + 1);
    if (withB) m.entryB = roundEntry(id * 10 + 2);
    m.votesA = a;
    m.votesB = b;
    m.status = std::move(status);
    m.winnerEntryId = winner;
    return m;
}

QList<qint64> roundIds(const QList<TournamentMatch>& pairs) {
    QList<qint64> out;
    for (const TournamentMatch& m : pairs) out.append(m.id);
    return out;
}

TournamentDetails detailsWith(int pairs) {
    TournamentDetails d;
    for (int i = 0; i < pairs; ++i) d.matches.append(roundPair(100 + i, i, 1));
    return d;
}

TEST(TournamentRoundMatches, OrderByShareLeadTotalThenId) {
    struct Case {
        const char* what;
        QList<TournamentMatch> pairs;
        QList<qint64> order;
    };
    const Case cases[] = {
        {"share first, pairs without votes last",
         {roundPair(1, 30, 10), roundPair(2, 5, 0), roundPair(3, 1, 1), roundPair(4, 0, 0)}, {2, 1, 3, 4}},
        {"equal share: more leading votes", {roundPair(1, 2, 0), roundPair(2, 4, 0)}, {2, 1}},
        {"equal share and lead: lower id", {roundPair(7, 0, 2), roundPair(3, 2, 0)}, {3, 7}},
        {"equal share, lead 3: larger total", {roundPair(1, 3, 3), roundPair(2, 3, 1)}, {2, 1}},
    };
    for (const Case& c : cases) {
        TournamentDetails d;
        d.matches = c.pairs;
        EXPECT_EQ(roundIds(tournamentRoundMatches(d, 2, std::nullopt).shownPairs), c.order) << c.what;
    }
}

TEST(TournamentRoundMatches, CountsStatisticsAndPaging) {
    TournamentDetails d = detailsWith(12);
    d.matches[0].status = QStringLiteral("finished");
    d.matches[1].status = QStringLiteral("finished");
    TournamentMatch noA = roundPair(999, 50, 50, QStringLiteral("finished"));
    noA.entryA.reset();
    d.matches.append(noA);

    TournamentRoundMatches s = tournamentRoundMatches(d, 2, std::nullopt);
    EXPECT_EQ(s.pairs, 12) << "a pair without entry A is left out everywhere";
    EXPECT_EQ(s.closed, 2);
    EXPECT_EQ(s.votes, 66 + 12);
    EXPECT_EQ(s.withVotes, 12);
    EXPECT_EQ(s.shown, 5);
    EXPECT_EQ(s.moreCount, 5);
    ASSERT_EQ(s.stats.size(), 5);
    EXPECT_EQ(s.stats[0].caption, "12 пар");
    EXPECT_EQ(s.stats[1].caption, "показано 5");
    EXPECT_EQ(s.stats[1].value, "5");
    EXPECT_EQ(s.stats[2].caption, "2 закрыто");
    EXPECT_EQ(s.stats[3].label, "голосов");
    EXPECT_EQ(s.stats[4].icon, "percent");

    // 5 → 10 → 12, the stored count clamped to 5..max(pairs, 5).
    const struct {
        std::optional<int> stored;
        int shown;
        int more;
    } steps[] = {{10, 10, 2}, {12, 12, 0}, {13, 12, 0}, {2, 5, 5}};
    for (const auto& step : steps) {
        s = tournamentRoundMatches(d, 2, step.stored);
        EXPECT_EQ(s.shown, step.shown) << *step.stored;
        EXPECT_EQ(s.moreCount, step.more) << *step.stored;
    }
    EXPECT_EQ(tournamentRoundMatchesAfterMore(12, 5), 10);
    EXPECT_EQ(tournamentRoundMatchesAfterMore(12, 10), 12);

    const TournamentRoundMatches three = tournamentRoundMatches(detailsWith(3), 1, std::nullopt);
    EXPECT_EQ(three.shown, 3);
    EXPECT_EQ(three.moreCount, 0);
    const QVariantMap none = tournamentRoundMatchesVariant(tournamentRoundMatches(TournamentDetails{}, 4, std::nullopt));
    EXPECT_TRUE(none["rows"].toList().isEmpty());
    EXPECT_EQ(none["title"].toString(), "Раунд 4");
}

TEST(TournamentRoundDuel, SidesLabelsAndShares) {
    struct Case {
        const char* what;
        TournamentMatch pair;
        qint64 leftId;
        QString leftLabel, rightLabel;
        bool leftWinner, rightLoser;
        double leftShare;
    };
    const Case cases[] = {
        {"B won: B moves left", roundPair(1, 3, 7, QStringLiteral("finished"), 12), 12, "Победитель", "Побеждённый", true,
         true, 70},
        {"A won", roundPair(1, 7, 3, QStringLiteral("finished"), 11), 11, "Победитель", "Побеждённый", true, true, 70},
        {"a winner that is neither entry", roundPair(1, 7, 3, QStringLiteral("finished"), 99), 11, "Левая карточка",
         "Правая карточка", false, false, 70},
        {"finished without a winner: still open", roundPair(1, 2, 1, QStringLiteral("finished"), 0), 11, "Лидирует",
         "Соперник", false, false, 200.0 / 3},
        {"A leads a tie", roundPair(1, 5, 5), 11, "Лидирует", "Соперник", false, false, 50},
        {"B leads", roundPair(1, 1, 4), 11, "Соперник", "Лидирует", false, false, 20},
        {"no votes: 50/50", roundPair(1, 0, 0), 11, "Ожидает голоса", "Ожидает голоса", false, false, 50},
        {"an active pair with a winner set is not decided", roundPair(1, 1, 4, QStringLiteral("active"), 12), 11,
         "Соперник", "Лидирует", false, false, 20},
    };
    for (const Case& c : cases) {
        const TournamentRoundDuel duel = tournamentRoundDuel(c.pair);
        EXPECT_EQ(duel.left.entry.id, c.leftId) << c.what;
        EXPECT_EQ(duel.left.label, c.leftLabel) << c.what;
        EXPECT_EQ(duel.right.label, c.rightLabel) << c.what;
        EXPECT_EQ(duel.left.isWinner, c.leftWinner) << c.what;
        EXPECT_EQ(duel.right.isLoser, c.rightLoser) << c.what;
        EXPECT_FALSE(duel.left.isLoser || duel.right.isWinner) << c.what;
        EXPECT_DOUBLE_EQ(duel.left.share, c.leftShare) << c.what;
        EXPECT_DOUBLE_EQ(duel.left.share + duel.right.share, 100) << c.what;
    }
    const QVariantMap row = tournamentRoundMatchRowVariant(roundPair(1, 3, 7, QStringLiteral("finished"), 12), 4);
    const QVariantMap left = row["duel"].toMap()["left"].toMap();
    EXPECT_EQ(left["shareText"].toString(), "70.0%");
    EXPECT_EQ(row["title"].toString(), "Матч #1");
    EXPECT_EQ(row["statusText"].toString(), "завершён");
    TournamentMatch many = roundPair(2, 1234567, 0);
    EXPECT_EQ(tournamentRoundMatchRowVariant(many, 1)["duel"].toMap()["left"].toMap()["votesText"].toString(),
              QStringLiteral("1 234 567 голосов"));
}

TEST(TournamentRoundDuel, FreeWinLines) {
    struct Case {
        const char* what;
        TournamentMatch pair;
        bool highlighted;
        QString entryText, byeText;
    };
    const Case cases[] = {
        {"active 4:0", roundPair(1, 4, 0, QStringLiteral("active"), 0, false), true, "100.0% (4)", "0.0% (0)"},
        {"active 0:0", roundPair(1, 0, 0, QStringLiteral("active"), 0, false), false, "50.0% (0)", "50.0% (0)"},
        {"finished, A the winner without votes", roundPair(1, 0, 0, QStringLiteral("finished"), 11, false), true,
         "50.0% (0)", "50.0% (0)"},
        {"finished with winner 0", roundPair(1, 3, 0, QStringLiteral("finished"), 0, false), false, "100.0% (3)",
         "0.0% (0)"},
        {"plain digits in the parentheses", roundPair(1, 1234567, 0, QStringLiteral("active"), 0, false), true,
         "100.0% (1234567)", "0.0% (0)"},
    };
    for (const Case& c : cases) {
        const QVariantMap row = tournamentRoundMatchRowVariant(c.pair, 1);
        ASSERT_FALSE(row.contains("duel")) << c.what;
        const QVariantList lines = row["byeLines"].toList();
        ASSERT_EQ(lines.size(), 2) << c.what;
        EXPECT_EQ(lines[0].toMap()["highlighted"].toBool(), c.highlighted) << c.what;
        EXPECT_EQ(lines[0].toMap()["text"].toString(), c.entryText) << c.what;
        EXPECT_EQ(lines[1].toMap()["text"].toString(), c.byeText) << c.what;
        EXPECT_TRUE(lines[1].toMap()["byeSlot"].toBool()) << c.what;
        EXPECT_FALSE(lines[1].toMap()["highlighted"].toBool()) << c.what;
    }
    TournamentMatch noA = roundPair(1, 1, 1);
    noA.entryA.reset();
    EXPECT_FALSE(tournamentRoundMatchRowVariant(noA, 1)["hasA"].toBool());
}

TournamentOpponentResult wonAgainst(qint64 round, QString title, QString res = QStringLiteral("win"), qint64 id = 5,
                                bool bye = false) {
    TournamentOpponentResult o;
    o.roundNo = round;
    o.opponentTitle = std::move(title);
    o.result = std::move(res);
    o.opponentEntryId = id;
    o.isBye = bye;
    return o;
}

TEST(TournamentRoundDuel, EarlierDefeatedOpponents) {
    TournamentEntry e = roundEntry(1);
    e.opponents = {wonAgainst(2, QStringLiteral("Б")),
                   wonAgainst(1, QStringLiteral("В")),
                   wonAgainst(1, QStringLiteral("А")),
                   wonAgainst(1, QStringLiteral("Поражение"), QStringLiteral("loss")),
                   wonAgainst(1, QStringLiteral("BYE"), QStringLiteral("win"), 5, true),
                   wonAgainst(1, QStringLiteral("Без id"), QStringLiteral("win"), 0),
                   wonAgainst(1, QStringLiteral("  ")),
                   wonAgainst(3, QStringLiteral("Этот раунд"))};
    QStringList titles;
    for (const TournamentOpponentResult& o : earlierDefeatedOpponents(e, 3)) titles.append(o.opponentTitle);
    EXPECT_EQ(titles, QStringList({"А", "В", "Б"}));
    EXPECT_EQ(earlierDefeatedOpponents(e, 0).size(), 4) << "every round counts below 1";

    TournamentEntry many = roundEntry(2);
    for (int i = 0; i < 31; ++i) many.opponents.append(wonAgainst(1, QStringLiteral("O%1").arg(i, 2, 10, QLatin1Char('0'))));
    EXPECT_EQ(earlierDefeatedOpponents(many, 5).size(), 30);

    // Round 1 pairs never carry earlier wins.
    TournamentMatch first = roundPair(1, 1, 1);
    first.roundNo = 1;
    first.entryA->opponents = e.opponents;
    EXPECT_TRUE(tournamentRoundDuel(first).left.earlierWins.isEmpty());
    first.roundNo = 3;
    EXPECT_EQ(tournamentRoundDuel(first).left.earlierWins.size(), 3);
}

TEST(TournamentRoundDuel, LayoutThresholds) {
    using namespace tournament_rounds;
    const struct {
        double W, H, w;
        bool stacked;
    } duels[] = {{1000, 1400, 300, false}, {899, 1400, 600, true}, {899, 800, 300, false}, {1000, 800, 299, true}};
    for (const auto& d : duels) EXPECT_EQ(duelStacked(d.W, d.H, d.w), d.stacked) << d.W << " " << d.H << " " << d.w;
    EXPECT_TRUE(duelRoomySpacing(900, 520));
    EXPECT_FALSE(duelRoomySpacing(900, 519));
    EXPECT_TRUE(sideCompact(899, 500));
    EXPECT_TRUE(sideCompact(1000, 359));
    EXPECT_FALSE(sideCompact(1000, 360));

    const struct {
        double W, a;
        bool narrow, below;
        double poster;
    } sides[] = {{1000, 220, false, true, 52}, {1000, 260, false, false, 52}, {599, 300, false, true, 52},
                 {1000, 131, true, true, 43.23}, {1000, 100, true, true, 40}, {1000, 0, false, false, 52}};
    for (const auto& s : sides) {
        const CompactSide c = compactSide(s.W, s.a);
        EXPECT_EQ(c.narrow, s.narrow) << s.a;
        EXPECT_EQ(c.shareBelow, s.below) << s.a;
        EXPECT_NEAR(c.posterWidth, s.poster, 0.01) << s.a;
        EXPECT_NEAR(c.posterHeight, 1.42 * s.poster, 0.02) << s.a;
    }
    const struct {
        double x;
        int avatars;
    } strips[] = {{149, 1}, {150, 2}, {189, 2}, {190, 3}, {200, 3}, {239, 3}, {240, 4}};
    for (const auto& s : strips) EXPECT_EQ(earlierWinsAvatars(s.x), s.avatars) << s.x;
}

TEST(TournamentRoundStats, GridArrangement) {
    using namespace tournament_rounds;
    const struct {
        double W, w;
        bool pills;
        int columns;
    } grids[] = {{1200, 800, true, 2}, {1200, 699, false, 2}, {899, 800, false, 2}, {1200, 300, false, 2},
                 {1200, 200, false, 1}};
    for (const auto& g : grids) {
        EXPECT_EQ(statsGrid(g.W, g.w).pills, g.pills) << g.W << " " << g.w;
        EXPECT_EQ(statsGrid(g.W, g.w).columns, g.columns) << g.W << " " << g.w;
    }
    EXPECT_EQ(statsGrid(1200, std::numeric_limits<double>::infinity()).pills, true) << "unbounded: the window";
    EXPECT_EQ(statCardWidth(300, 0, 5), 146);
    EXPECT_EQ(statCardWidth(300, 4, 5), 300) << "the odd last card";
    EXPECT_EQ(statCardWidth(300, 3, 4), 146);
    EXPECT_EQ(statCardWidth(200, 1, 5), 200);
}

TEST(TournamentPlacePath, ResultTextsAndArrangement) {
    TournamentOpponentResult o = wonAgainst(3, QStringLiteral("X"));
    o.percent = 62.5;
    o.votesFor = 5;
    o.votesAgainst = 3;
    EXPECT_EQ(tournamentOpponentResultText(o), "62.5% (5)");
    o.percent = 100;
    EXPECT_EQ(tournamentOpponentResultText(o), "100.0% (5)");
    o.votesFor = 0;
    o.percent = 0;
    EXPECT_EQ(tournamentOpponentResultText(o), "0.0% (0)") << "0 for, 3 against: the share as it comes";
    o.votesAgainst = 0;
    o.percent = 47.5;
    EXPECT_EQ(tournamentOpponentResultText(o), "без голосов");

    using namespace tournament_rounds;
    EXPECT_FALSE(placePathNarrow(600, 420));
    EXPECT_TRUE(placePathNarrow(599, 420));
    EXPECT_TRUE(placePathNarrow(600, 419));
    EXPECT_EQ(placePathHeight(0), 124);
    EXPECT_EQ(placePathHeight(std::numeric_limits<double>::infinity()), 124);
    EXPECT_EQ(placePathHeight(-3), 124);
    EXPECT_EQ(placePathHeight(200), 200);
}

TEST(TournamentRoundNavigator, PositionIconsAndArrows) {
    auto round = [](qint64 no, const char* status) {
        TournamentRound r;
        r.roundNo = no;
        r.status = QString::fromLatin1(status);
        return r;
    };
    TournamentDetails d;
    d.rounds = {round(3, "active"), round(1, "finished"), round(2, "paused")};
    const struct {
        qint64 shown;
        int position;
        bool previous, next;
        const char* icon;
    } cases[] = {{1, 0, false, true, "check"}, {2, 1, true, true, "pause"}, {3, 2, true, false, "play_arrow"},
                 {7, 0, false, true, "radio_button_unchecked"}};
    for (const auto& c : cases) {
        const TournamentRoundSelector s = tournamentRoundSelector(d, c.shown);
        ASSERT_EQ(s.rounds.size(), 3);
        EXPECT_EQ(s.rounds[0].roundNo, 1);
        EXPECT_EQ(s.rounds[2].roundNo, 3);
        EXPECT_EQ(s.position, c.position) << c.shown;
        EXPECT_EQ(s.canPrevious, c.previous) << c.shown;
        EXPECT_EQ(s.canNext, c.next) << c.shown;
        EXPECT_EQ(s.statusIcon, c.icon) << c.shown;
    }
    EXPECT_EQ(tournamentRoundStatusIcon(QStringLiteral("closed")), "radio_button_unchecked") << "exact texts only";
    EXPECT_EQ(tournamentRoundStatusIcon(QStringLiteral("Active")), "radio_button_unchecked");

    TournamentDetails one;
    one.rounds = {round(1, "active")};
    const TournamentRoundSelector single = tournamentRoundSelector(one, 1);
    EXPECT_FALSE(single.canPrevious || single.canNext);
    EXPECT_FALSE(tournamentRoundSelectorVariant(tournamentRoundSelector(TournamentDetails{}, 1))["shown"].toBool());
}

TEST(TournamentRoundNavigator, PickerHeights) {
    const struct {
        double H, K, R;
        int rounds;
        double max, min, list, bottom;
    } cases[] = {
        {1000, 0, 0, 3, 880, 220, 248, 8},
        {1000, 300, 0, 3, 700, 220, 248, 8},
        {1000, 0, 96, 20, 880, 220, 880, 96},
        {300, 200, 0, 2, 240, 220, 186, 8},
        {200, 0, 0, 1, 176, 176, 124, 8},
        {1000, 900, 50, 30, 240, 220, 240, 50},
    };
    for (const auto& c : cases) {
        const TournamentRoundPickerHeights h = tournamentRoundPickerHeights(c.H, c.K, c.R, c.rounds);
        EXPECT_DOUBLE_EQ(h.maxHeight, c.max) << c.H << " " << c.K << " " << c.R;
        EXPECT_DOUBLE_EQ(h.minHeight, c.min) << c.H << " " << c.K;
        EXPECT_DOUBLE_EQ(h.listHeight, c.list) << c.rounds;
        EXPECT_DOUBLE_EQ(h.bottomPadding, c.bottom) << c.R;
    }
}

}  // namespace
}  // namespace quorvinel

// The vote page's numbers, derived pair state, the page's cases and the
// painters' geometry and drawing.

#include "core/ui/hidden_painter_check.h"
#include "games/tournaments/screen/tournament_duel.h"
#include "games/tournaments/screen/tournament_painters.h"
#include "games/tournaments/screen/tournament_views.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

TournamentEntry duelEntry(qint64 id, std::optional<qint64> total = std::nullopt, qint64 votesFor = 0) {
    TournamentEntry e;
    e.id = id;
    e.title = QStringLiteral("E%1").arg(id);
    e.totalVotesFor = total;
    e.votesFor = votesFor;
    return e;
}

TournamentMatch pair(qint64 id, bool withA = true, bool withB = true, QString status = QStringLiteral("active")) {
    TournamentMatch m;
    m.id = id;
    m.roundNo = 3;
    m.status = status;
    m.entryAId = id * 10 + 1;
    m.entryBId = id * 10 + 2;
    if (withA) m.entryA = duelEntry(m.entryAId);
    if (withB) m.entryB = duelEntry(m.entryBId);
    return m;
}

TEST(TournamentFormat, VoteCountGroupsFromTheRightAndFloorsAtZero) {
    const std::pair<qint64, const char*> cases[] = {
        {-3, "0"}, {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1 000"}, {12345, "12 345"}, {1234567, "1 234 567"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(formatVoteCount(n), QString::fromUtf8(text)) << n;
}

TEST(TournamentFormat, VotePercentWholeOrOneDecimal) {
    struct Case {
        bool whole;
        double x;
        const char* text;
    };
    const Case cases[] = {{false, 57.26, "57.3%"}, {false, 50, "50.0%"}, {false, 0, "0.0%"},
                          {false, 33.333, "33.3%"}, {true, 50, "50%"},   {true, 2.5, "3%"},
                          {true, -2.5, "-3%"},      {true, 57.26, "57%"}, {false, std::nan(""), "0.0%"}};
    for (const Case& c : cases) EXPECT_EQ(formatVotePercent(c.whole, c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(TournamentDuel, VotePercentAllRoundsVotesAndEarlierWins) {
    TournamentMatch m = pair(1);
    EXPECT_EQ(tournamentVotePercent(m, m.entryAId), 0) << "no votes: 0, not 50";
    m.votesA = 3;
    m.votesB = 1;
    EXPECT_DOUBLE_EQ(tournamentVotePercent(m, m.entryAId), 75);
    EXPECT_DOUBLE_EQ(tournamentVotePercent(m, m.entryBId), 25);
    EXPECT_EQ(tournamentVotePercent(m, 999), 0) << "an entry of neither side";

    struct Votes {
        std::optional<qint64> total;
        qint64 votesFor;
        qint64 pairVotes;
        const char* status;
        qint64 expected;
    };
    const Votes votes[] = {{40, 10, 5, "active", 40},  {-2, 10, 5, "active", 0},  {std::nullopt, 10, 5, "active", 15},
                           {std::nullopt, 10, 5, "closed", 10}, {std::nullopt, 3, 8, "finished", 8},
                           {std::nullopt, -4, -1, "active", 0}};
    for (const Votes& v : votes) {
        TournamentMatch p = pair(2);
        p.status = QString::fromUtf8(v.status);
        EXPECT_EQ(tournamentAllRoundsVotes(duelEntry(5, v.total, v.votesFor), p, v.pairVotes), v.expected)
            << v.votesFor << ' ' << v.pairVotes << ' ' << v.status;
    }

    // Nine earlier wins plus a bye, a loss and wins of this and later rounds.
    TournamentEntry e = duelEntry(7);
    auto result = [](qint64 round, const char* r, bool bye = false) {
        TournamentOpponentResult o;
        o.roundNo = round;
        o.result = QString::fromUtf8(r);
        o.isBye = bye;
        o.opponentTitle = QStringLiteral("R%1").arg(round);
        return o;
    };
    for (int round = 1; round <= 9; ++round) e.opponents.append(result(round, "win"));
    e.opponents.append(result(4, "win", true));
    e.opponents.append(result(5, "loss"));
    e.opponents.append(result(10, "win"));
    e.opponents.append(result(11, "win"));
    e.opponents.append(result(0, "win"));
    const QList<TournamentOpponentResult> wins = tournamentEarlierWins(e, 10);
    ASSERT_EQ(wins.size(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(wins[i].roundNo, 9 - i) << "latest first";
    for (const TournamentOpponentResult& w : wins) EXPECT_FALSE(w.isBye);
    EXPECT_TRUE(tournamentEarlierWins(e, 1).isEmpty());
}

TEST(TournamentDuel, DerivedPairState) {
    TournamentMatch m = pair(4);
    m.userVoteEntryId = m.entryBId;
    m.winnerEntryId = m.entryAId;
    QVariantMap model = tournamentDuelModel(m, false, 4, m.entryAId);
    EXPECT_TRUE(model["locked"].toBool()) << "voted";
    EXPECT_TRUE(model["inFlight"].toBool());
    const QVariantMap a = model["sideA"].toMap(), b = model["sideB"].toMap();
    EXPECT_TRUE(a["pending"].toBool());
    EXPECT_FALSE(b["pending"].toBool());
    EXPECT_TRUE(a["isWinner"].toBool());
    EXPECT_TRUE(b["isUserChoice"].toBool());
    EXPECT_EQ(a["sideLabel"].toString(), "Левая сторона");

    struct Lock {
        bool disabled;
        qint64 vote;
        const char* status;
        bool locked;
    };
    for (const Lock& l : {Lock{false, 0, "active", false}, Lock{true, 0, "active", true}, Lock{false, 0, "closed", true},
                          Lock{false, 41, "active", true}}) {
        TournamentMatch p = pair(4, true, true, QString::fromUtf8(l.status));
        p.userVoteEntryId = l.vote;
        EXPECT_EQ(tournamentDuelModel(p, l.disabled, 0, 0)["locked"].toBool(), l.locked) << l.status << l.disabled;
    }
    EXPECT_FALSE(tournamentDuelModel(pair(4), false, 9, 41)["inFlight"].toBool()) << "another pair's vote";
    const QVariantMap bye = tournamentDuelModel(pair(5, true, false), false, 0, 0);
    EXPECT_TRUE(bye["hasA"].toBool());
    EXPECT_FALSE(bye["hasB"].toBool());
    EXPECT_FALSE(tournamentDuelModel(pair(6, false, true), false, 0, 0)["hasA"].toBool());
}

TEST(TournamentDuel, LayoutThresholds) {
    EXPECT_FALSE(tournament_duel::isWide(899));
    EXPECT_TRUE(tournament_duel::isWide(900));
    const std::tuple<bool, bool, double> floors[] = {{true, true, 278}, {false, true, 252}, {true, false, 190}, {false, false, 176}};
    for (const auto& [wide, wins, floor] : floors) EXPECT_EQ(tournament_duel::sideFloor(wide, wins), floor);
    const std::tuple<double, double, bool> sides[] = {{699, 500, false}, {700, 500, true}, {700, 389, false}, {700, 390, true}};
    for (const auto& [screen, card, horizontal] : sides)
        EXPECT_EQ(tournament_duel::sideHorizontal(screen, card), horizontal) << screen << ' ' << card;
    EXPECT_EQ(tournament_duel::emblemSize(true), 94);
    EXPECT_EQ(tournament_duel::emblemSize(false), 58);
    EXPECT_EQ(tournament_duel::emblemCycleMs(true), 950);
    EXPECT_EQ(tournament_duel::emblemCycleMs(false), 2400);
    const TournamentVoteShare none = tournamentVoteShare(0, 0);
    EXPECT_EQ(none.left, 50);
    EXPECT_EQ(none.right, 50);
    const TournamentVoteShare split = tournamentVoteShare(3, 1);
    EXPECT_EQ(split.left, 75);
    EXPECT_EQ(split.right, 25);

    struct Metrics {
        double width, scale, gap, row;
    };
    for (const Metrics& m : {Metrics{250, 1.0, 3, 78}, Metrics{299, 1.0, 3, 78}, Metrics{300, 1.0, 5, 78},
                             Metrics{360, 1.0, 5, 82}, Metrics{460, 1.0, 8, 82}, Metrics{500, 2.0, 8, 85.2},
                             Metrics{500, 0.5, 8, 82}}) {
        const TournamentHeaderMetricsLayout layout = tournamentHeaderMetricsLayout(m.width, m.scale);
        EXPECT_EQ(layout.gap, m.gap) << m.width;
        EXPECT_NEAR(layout.rowHeight, m.row, 1e-9) << m.width << ' ' << m.scale;
    }
}

TEST(TournamentVotePage, QuestionKeyAndCases) {
    EXPECT_EQ(tournamentVoteQuestion("worst"), "Кто хуже?");
    EXPECT_EQ(tournamentVoteQuestion("custom"), "Кого выбираете?");
    EXPECT_EQ(tournamentVoteQuestion("best"), "Кто лучше?");
    EXPECT_EQ(tournamentVoteQuestion("Worst"), "Кто лучше?") << "exact text";

    TournamentMatch key = pair(12);
    key.userVoteEntryId = 121;
    key.userSkipped = true;
    key.votesA = 4;
    key.votesB = 2;
    EXPECT_EQ(tournamentPairCardKey(key, 0, 12), "match_12_121_true_4_2_0_12");

    // Free wins only: no votable pair.
    TournamentVotePageInputs in;
    in.tournamentStatus = QStringLiteral("active");
    in.currentRound = 2;
    in.ordered = {pair(1, true, false), pair(2, true, false)};
    EXPECT_EQ(tournamentVotePage(in).kind, TournamentVotePage::Kind::NoPairs);

    // Everything voted or skipped.
    in.ordered = {pair(1), pair(2), pair(3, true, false)};
    TournamentVotePage done = tournamentVotePage(in);
    EXPECT_EQ(done.kind, TournamentVotePage::Kind::AllDone);
    EXPECT_EQ(done.total, 2);
    EXPECT_EQ(done.done, 2);
    EXPECT_EQ(done.progress, 1);

    // pairIndex 5 with 3 open shows the third.
    in.ordered = {pair(1), pair(2), pair(3), pair(4)};
    in.open = {pair(2), pair(3), pair(4)};
    in.pairIndex = 5;
    TournamentVotePage open = tournamentVotePage(in);
    EXPECT_EQ(open.kind, TournamentVotePage::Kind::Open);
    EXPECT_EQ(open.index, 2);
    ASSERT_TRUE(open.pair);
    EXPECT_EQ(open.pair->id, 4);
    EXPECT_DOUBLE_EQ(open.progress, 0.25);
    in.pairIndex = -4;
    EXPECT_EQ(tournamentVotePage(in).index, 0);
}

TEST(TournamentVotePage, BackAndSkipPresence) {
    struct Case {
        int open;
        qint64 voting, skipping;
        bool screenBusy;
        const char* status;
        bool back, skip, locked;
    };
    const Case cases[] = {
        {1, 0, 0, false, "active", false, true, false},  // one pair: no back
        {2, 0, 0, false, "active", true, true, false},
        {4, 7, 0, false, "active", false, false, true},  // a vote in flight
        {4, 0, 7, false, "active", false, false, true},  // a skip in flight
        {4, 0, 0, true, "active", true, false, true},    // a comment or a round close in flight
        {4, 0, 0, false, "paused", true, true, true},
    };
    for (const Case& c : cases) {
        TournamentVotePageInputs in;
        in.tournamentStatus = QString::fromUtf8(c.status);
        for (int i = 1; i <= c.open; ++i) {
            in.ordered.append(pair(i));
            in.open.append(pair(i));
        }
        in.pendingVoteMatchId = c.voting;
        in.pendingSkipMatchId = c.skipping;
        in.screenBusy = c.screenBusy;
        const TournamentVotePage page = tournamentVotePage(in);
        EXPECT_EQ(page.canBack, c.back) << c.open << c.voting << c.skipping << c.screenBusy;
        EXPECT_EQ(page.canSkip, c.skip) << c.open << c.voting << c.skipping << c.screenBusy;
        EXPECT_EQ(page.locked, c.locked) << c.open << c.voting << c.skipping << c.screenBusy << c.status;
        EXPECT_EQ(tournamentVotePageVariant(page, in)["pair"].toMap()["locked"].toBool(), c.locked);
    }
}

// --- painters ---

QImage render(QQuickPaintedItem& item, QSize size) {
    item.setSize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

int litPixels(const QImage& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) lit += qRed(image.pixel(x, y)) > 0 || qBlue(image.pixel(x, y)) > 0;
    }
    return lit;
}

TEST(TournamentPainters, GeometryGuardsAgainstBadSizes) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(tournamentOrbitDots(QSizeF(nan, 10), 0.2, 3).isEmpty());
    EXPECT_TRUE(tournamentOrbitDots(QSizeF(100, inf), 0.2, 3).isEmpty());
    const QList<QPointF> dots = tournamentOrbitDots(QSizeF(100, 100), 0, 4);
    ASSERT_EQ(dots.size(), 4);
    EXPECT_NEAR(dots[0].x(), 95, 1e-9);
    EXPECT_NEAR(dots[0].y(), 50, 1e-9);
    const QList<QPointF> quarter = tournamentOrbitDots(QSizeF(100, 100), 1.25, 4);
    EXPECT_NEAR(quarter[0].x(), 50, 1e-9) << "t wraps: 1.25 turns like 0.25";
    EXPECT_NEAR(quarter[0].y(), 95, 1e-9);
}

TEST(TournamentPainters, DrawTheirLayersAndRepaintOnlyOnTheirInputs) {
    TournamentShareStripePainter stripes;
    const QImage faint = render(stripes, QSize(120, 38));
    const QColor middle = faint.pixelColor(60, 19);
    EXPECT_GT(litPixels(faint), 150) << "the hatch drawn, a line every 18 px";
    // The capsule's rounded end stays clear.
    EXPECT_EQ(faint.pixelColor(0, 0), QColor(Qt::black));
    stripes.setStripeOpacity(0.08);
    const QImage fainter = render(stripes, QSize(120, 38));
    int brighter = 0;
    for (int x = 20; x < 100; ++x) brighter += qRed(faint.pixel(x, 19)) > qRed(fainter.pixel(x, 19));
    EXPECT_GE(brighter, 3) << "0.12 is brighter than 0.08";
    (void)middle;
    const int stripeRepaints = stripes.repaintRequests();
    stripes.setStripeOpacity(0.08);
    EXPECT_EQ(stripes.repaintRequests(), stripeRepaints);

    TournamentDuelPatternPainter pattern;
    pattern.setColor(QColor(255, 0, 0));
    const QImage drawn = render(pattern, QSize(100, 60));
    bool red = false;
    for (int y = 0; y < 60 && !red; ++y)
        for (int x = 0; x < 100 && !red; ++x) red = drawn.pixelColor(x, y).red() > 200 && drawn.pixelColor(x, y).green() < 40;
    EXPECT_TRUE(red) << "the pattern in its colour";
    const int patternRepaints = pattern.repaintRequests();
    pattern.setColor(QColor(255, 0, 0));
    EXPECT_EQ(pattern.repaintRequests(), patternRepaints);
    pattern.setColor(QColor(0, 0, 255));
    EXPECT_EQ(pattern.repaintRequests(), patternRepaints + 1);

    TournamentVersusOrbitPainter orbit;
    const int start = orbit.repaintRequests();
    orbit.setFirstColor(Qt::red);
    orbit.setSecondColor(Qt::blue);
    orbit.setThirdColor(Qt::green);
    EXPECT_EQ(orbit.repaintRequests(), start) << "colours alone ask for no frame";
    orbit.setT(0.5);
    orbit.setPending(true);
    orbit.setAnimateAlways(true);
    orbit.setDark(true);
    EXPECT_EQ(orbit.repaintRequests(), start + 4);
    EXPECT_GT(litPixels(render(orbit, QSize(122, 122))), 100);

    TournamentVersusSheenPainter sheen;
    const int sheenStart = sheen.repaintRequests();
    sheen.setFirstColor(Qt::red);
    sheen.setSecondColor(Qt::blue);
    EXPECT_EQ(sheen.repaintRequests(), sheenStart);
    sheen.setT(0.3);
    sheen.setDark(true);
    EXPECT_EQ(sheen.repaintRequests(), sheenStart + 2);
    const QImage disc = render(sheen, QSize(94, 94));
    EXPECT_GT(litPixels(disc), 100);
    EXPECT_EQ(disc.pixelColor(1, 1), QColor(Qt::black)) << "the sheen keeps inside the disc";
}

// The duel card is rounded; its pattern must not run past the corners onto
// what lies behind the card.
TEST(TournamentPainters, DuelPatternKeepsInsideTheRoundedCorners) {
    const QSize box(300, 200);
    const double r = 24;
    // Red pixels outside the corner arcs (one pixel of antialiasing allowed).
    auto litOutsideCorners = [&](const QImage& image) {
        int lit = 0;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const double cx = x + 0.5 < r ? r : x + 0.5 > box.width() - r ? box.width() - r : x + 0.5;
                const double cy = y + 0.5 < r ? r : y + 0.5 > box.height() - r ? box.height() - r : y + 0.5;
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= (r + 1) * (r + 1)) continue;
                lit += qRed(image.pixel(x, y)) > 0;
            }
        }
        return lit;
    };
    TournamentDuelPatternPainter square;
    square.setColor(QColor(255, 0, 0));
    ASSERT_GT(litOutsideCorners(render(square, box)), 0) << "without a radius the corners are drawn";

    TournamentDuelPatternPainter rounded;
    rounded.setColor(QColor(255, 0, 0));
    ASSERT_TRUE(rounded.setProperty("radius", r));
    const QImage drawn = render(rounded, box);
    EXPECT_EQ(litOutsideCorners(drawn), 0);
    EXPECT_GT(litPixels(drawn), 500) << "the pattern itself still drawn";
    const int repaints = rounded.repaintRequests();
    rounded.setProperty("radius", r);
    EXPECT_EQ(rounded.repaintRequests(), repaints) << "the same radius asks for no frame";
}

QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenTournamentPainters, TournamentDuelPatternPainter, TournamentShareStripePainter,
                               TournamentVersusOrbitPainter, TournamentVersusSheenPainter)

}  // namespace
}  // namespace quorvinel

#pragma once

// The round match section, its duel rows and the rounds navigator, derived
// from loaded details: the pairs in their display order, the statistics,
// the sides of each pair, the navigator's position and the picker's
// heights, plus the layout thresholds of their views. All pure; QML reaches
// them through the screen state and TournamentViews.

#include "games/tournaments/tournament_records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// The details' pairs that have an entry A, by id ascending.
QList<TournamentMatch> tournamentRoundPairs(const TournamentDetails& details);
// Most one-sided first: leading share, leading votes, total (all
// descending), then id ascending. Pairs without votes have share 0.
bool tournamentRoundPairBefore(const TournamentMatch& a, const TournamentMatch& b);

struct TournamentRoundStat {
    QString icon;
    QString value;
    QString label;
    QString caption;
    bool operator==(const TournamentRoundStat&) const = default;
};

struct TournamentRoundMatches {
    qint64 round = 0;
    int pairs = 0;
    int closed = 0;
    qint64 votes = 0;
    int withVotes = 0;
    int shown = 0;
    int moreCount = 0;  // what the next press adds; 0: no button
    QList<TournamentMatch> shownPairs;  // display order
    QList<TournamentRoundStat> stats;
};
// `stored`: the count kept for the displayed round, if any.
TournamentRoundMatches tournamentRoundMatches(const TournamentDetails& details, qint64 displayedRound,
                                              std::optional<int> stored);
// The count stored by "Показать ещё".
inline int tournamentRoundMatchesAfterMore(int pairs, int shown) { return std::min(pairs, shown + 5); }

// Share of each side in percent; 50/50 without votes.
double tournamentPairShare(qint64 votes, qint64 total);

// The opponents an entry beat before `roundNo` (all rounds below 1): wins
// that are no bye, with an opponent id and a title, by round then title, at
// most 30.
QList<TournamentOpponentResult> earlierDefeatedOpponents(const TournamentEntry& entry, qint64 roundNo);

struct TournamentRoundDuelSide {
    TournamentEntry entry;
    QString label;
    qint64 votes = 0;
    double share = 50;
    bool isWinner = false;
    bool isLoser = false;
    QList<TournamentOpponentResult> earlierWins;
};
struct TournamentRoundDuel {
    bool decided = false;
    TournamentRoundDuelSide left;
    TournamentRoundDuelSide right;
};
// A pair with both entries: the winner of a decided pair on the left.
TournamentRoundDuel tournamentRoundDuel(const TournamentMatch& pair);

// "62.5% (5)": one decimal, a point, plain digits.
QString tournamentShareWithVotes(double share, qint64 votes);
// A past pair's result text: "без голосов" without votes, else the share.
QString tournamentOpponentResultText(const TournamentOpponentResult& result);
// The results as the views read them, with their result texts.
QVariantList tournamentOpponentResultList(const QList<TournamentOpponentResult>& results);

// One row of the round match section as QML reads it.
QVariantMap tournamentRoundMatchRowVariant(const TournamentMatch& pair, int position);
QVariantMap tournamentRoundMatchesVariant(const TournamentRoundMatches& section);

// The rounds navigator: the rounds by number, the displayed one's position
// (0 when it is not among them) and its status icon.
struct TournamentRoundSelector {
    QList<TournamentRound> rounds;
    qint64 round = 0;
    int position = 0;
    bool canPrevious = false;
    bool canNext = false;
    QString statusIcon;
};
QList<TournamentRound> tournamentRoundsAscending(const QList<TournamentRound>& rounds);
int tournamentRoundPosition(const QList<TournamentRound>& ascending, qint64 round);
// Exact statuses: play, pause, check, else an empty circle.
QString tournamentRoundStatusIcon(const QString& status);
TournamentRoundSelector tournamentRoundSelector(const TournamentDetails& details, qint64 displayedRound);
QVariantMap tournamentRoundSelectorVariant(const TournamentRoundSelector& selector);

// The picker sheet: H screen height, K keyboard inset, R the floating bar's
// reserve (0 unless embedded).
struct TournamentRoundPickerHeights {
    double maxHeight = 240;
    double minHeight = 220;
    double listHeight = 62;
    double bottomPadding = 8;
};
inline constexpr double kTournamentRoundPickerItemHeight = 62;
TournamentRoundPickerHeights tournamentRoundPickerHeights(double screenHeight, double keyboardInset, double reserve,
                                                          int rounds);

namespace tournament_rounds {
// The duel's sides stand side by side only in a landscape or wide window
// with room.
inline bool duelStacked(double windowWidth, double windowHeight, double width) {
    return !((windowWidth > windowHeight || windowWidth >= 900) && width >= 300);
}
inline bool duelRoomySpacing(double windowWidth, double width) { return windowWidth >= 900 && width >= 520; }
inline bool sideCompact(double windowWidth, double cardWidth) { return windowWidth < 900 || cardWidth < 360; }
// Avatars an earlier-wins strip of width `x` shows.
int earlierWinsAvatars(double x);
// The compact side's parts from its width a (the window's when not above 0).
struct CompactSide {
    bool narrow = false;
    bool shareBelow = false;
    double posterWidth = 40;
    double posterHeight = 56.8;
};
CompactSide compactSide(double windowWidth, double cardWidth);
// {pills} or cards in one or two columns; the odd last card is full width.
struct StatsGrid {
    bool pills = false;
    int columns = 2;
};
StatsGrid statsGrid(double windowWidth, double width);
double statCardWidth(double width, int index, int count);
// The place path: a button on small windows or narrow slots.
inline bool placePathNarrow(double windowWidth, double width) { return windowWidth < 600 || width < 420; }
double placePathHeight(double givenHeight);
}  // namespace tournament_rounds

}  // namespace quorvinel

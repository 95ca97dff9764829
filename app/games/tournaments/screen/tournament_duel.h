#pragma once

// What the vote page and its duel views derive from a pair: the number
// formats, the shares, the all-rounds votes, the earlier wins, the layout
// thresholds and the page's own case with its controls. All pure; QML
// reaches them through TournamentViews and the screen state.

#include "games/tournaments/tournament_records.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// max(n, 0) with a space before every group of three digits from the right.
QString formatVoteCount(qint64 n);
// whole: nearest integer, halves away from zero; else one decimal; then "%".
QString formatVotePercent(bool whole, double x);

// The side's share of the pair's votes, 0 without votes.
double tournamentVotePercent(const TournamentMatch& pair, qint64 entryId);
// The entry's total when the server sent one; else its earlier votes plus
// the pair's while the pair runs, the greater of the two once it closed.
qint64 tournamentAllRoundsVotes(const TournamentEntry& entry, const TournamentMatch& pair, qint64 pairVotes);
// Wins (no byes) of rounds before `roundNo`, the latest first, at most 8.
QList<TournamentOpponentResult> tournamentEarlierWins(const TournamentEntry& entry, qint64 roundNo);

// The shares the bar shows: 50/50 without votes.
struct TournamentVoteShare {
    double left = 50;
    double right = 50;
};
TournamentVoteShare tournamentVoteShare(qint64 leftVotes, qint64 rightVotes);

namespace tournament_duel {
inline constexpr double kWideFrom = 900;
inline constexpr double kSideHorizontalScreenFrom = 700;
inline constexpr double kSideHorizontalCardFrom = 390;
inline constexpr double kShareOneDecimalFrom = 390;
inline constexpr double kEmblemLabelFrom = 52;
inline bool isWide(double width) { return width >= kWideFrom; }
inline double sideFloor(bool wide, bool anyEarlierWins) {
    return anyEarlierWins ? (wide ? 278 : 252) : (wide ? 190 : 176);
}
inline double emblemSize(bool wide) { return wide ? 94 : 58; }
inline bool sideHorizontal(double screenWidth, double cardWidth) {
    return screenWidth >= kSideHorizontalScreenFrom && cardWidth >= kSideHorizontalCardFrom;
}
inline int emblemCycleMs(bool pending) { return pending ? 950 : 2400; }
inline constexpr double kEmblemRestT = 0.12;
}  // namespace tournament_duel

// The records as the views read them (keys in camel case).
QVariantMap tournamentEntryVariant(const TournamentEntry& entry);
QVariantMap tournamentOpponentVariant(const TournamentOpponentResult& result);

// One pair for TournamentDuelView: its entries, flags and both sides.
// votingPairId / votingEntryId: the user's vote in flight, 0 when none.
QVariantMap tournamentDuelModel(const TournamentMatch& pair, bool disabled, qint64 votingPairId,
                                qint64 votingEntryId);

// The vote page's question for the tournament's mode.
QString tournamentVoteQuestion(const QString& mode);
// The key of the pair card; a new key switches the card.
QString tournamentPairCardKey(const TournamentMatch& pair, qint64 pendingVoteMatchId, qint64 pendingSkipMatchId);

// The vote page's case, from the round's queue and the bookkeeping.
struct TournamentVotePageInputs {
    QList<TournamentMatch> ordered;
    QList<TournamentMatch> open;
    int pairIndex = 0;
    qint64 pendingVoteMatchId = 0;
    qint64 pendingSkipMatchId = 0;
    qint64 pendingVoteEntryId = 0;
    bool screenBusy = false;  // isBusy: a comment or a round close in flight
    QString tournamentStatus;
    QString mode;
    qint64 currentRound = 0;
};
struct TournamentVotePage {
    enum class Kind { NoPairs, AllDone, Open };
    Kind kind = Kind::NoPairs;
    int total = 0;
    int open = 0;
    int done = 0;
    int index = 0;  // clamped
    double progress = 0;
    bool busy = false;
    bool locked = false;
    bool canBack = false;
    bool canSkip = false;
    QString question;
    QString cardKey;
    std::optional<TournamentMatch> pair;
};
TournamentVotePage tournamentVotePage(const TournamentVotePageInputs& in);
QVariantMap tournamentVotePageVariant(const TournamentVotePage& page, const TournamentVotePageInputs& in);

}  // namespace quorvinel

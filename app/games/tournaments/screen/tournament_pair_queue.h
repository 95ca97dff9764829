#pragma once

// The vote page's queue: every user's own stable order of a round's pairs,
// the pairs still open to them, and the copies of a pair that a vote or a
// skip makes.

#include "games/tournaments/tournament_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace quorvinel {

// 32-bit FNV-1a over the UTF-16 code units, masked to 31 bits after every
// step ("abc" → 0x1A47E90B).
qint64 tournamentPairHash(const QString& text);

// What this device knows of the user's votes and skips.
struct TournamentVoteBook {
    QHash<qint64, qint64> localVotes;    // match id → entry id
    QSet<qint64> hiddenPairs;            // match ids
    QHash<qint64, qint64> pendingSkips;  // match id → skip number

    void clear() {
        localVotes.clear();
        hiddenPairs.clear();
        pendingSkips.clear();
    }
};

// The pair's own vote when set, else the local one, else 0.
qint64 tournamentUserVoteFor(const TournamentMatch& pair, const TournamentVoteBook& book);
// Never hidden once voted; else the server's skip flag, else a local skip.
bool isHiddenTournamentPair(const TournamentMatch& pair, const TournamentVoteBook& book);

// Copies (every other field kept). With `bumpCount`, a pair without a vote
// of the user and with 0 + 0 votes gets one on the chosen side.
TournamentMatch tournamentPairWithUserVote(const TournamentMatch& pair, qint64 entryId, bool bumpCount = false);
TournamentMatch tournamentPairWithSkip(const TournamentMatch& pair);
TournamentMatch tournamentPairWithServerVoteState(const TournamentMatch& pair, const TournamentMatch& server);

// The details' pairs with local votes applied, ordered by the hash of
// "seed:id" where seed hashes "tournament:round:user"; ties by id.
QList<TournamentMatch> orderedTournamentPairs(const TournamentDetails& details, qint64 displayedRound, qint64 userId,
                                              const TournamentVoteBook& book);
// Active, with both entries, not voted on and not hidden; in queue order.
QList<TournamentMatch> openTournamentPairs(const QList<TournamentMatch>& ordered, const TournamentVoteBook& book);

// Where the vote page starts for the screen's focus parameters.
struct TournamentFocus {
    qint64 initialTournamentId = 0;
    qint64 focusEntryId = 0;
    qint64 focusSourcePostId = 0;
};
int tournamentFocusPairIndex(const QList<TournamentMatch>& open, const TournamentDetails& details,
                             qint64 displayedRound, const TournamentFocus& focus);

// The pair of `replacement`'s id replaced by it, or it appended.
QList<TournamentMatch> replacingTournamentPair(QList<TournamentMatch> pairs, const TournamentMatch& replacement);

// `index` clamped to the open pairs; 0 when none is open.
int clampedTournamentPairIndex(int index, qsizetype openCount);

}  // namespace quorvinel

#include "tournament_pair_queue.h"

#include <algorithm>

namespace quorvinel {

qint64 tournamentPairHash(const QString& text) {
    quint32 h = 0x811C9DC5u;
    for (const QChar c : text) {
        h = (h ^ c.unicode()) * 16777619u;
        h &= 0x7FFFFFFFu;
    }
    return qint64(h);
}

qint64 tournamentUserVoteFor(const TournamentMatch& pair, const TournamentVoteBook& book) {
    if (pair.userVoteEntryId >= 1) return pair.userVoteEntryId;
    return book.localVotes.value(pair.id, 0);
}

bool isHiddenTournamentPair(const TournamentMatch& pair, const TournamentVoteBook& book) {
    if (tournamentUserVoteFor(pair, book) > 0) return false;
    if (pair.userSkipped) return true;
    return book.hiddenPairs.contains(pair.id);
}

TournamentMatch tournamentPairWithUserVote(const TournamentMatch& pair, qint64 entryId, bool bumpCount) {
    TournamentMatch out = pair;
    out.userVoteEntryId = entryId;
    out.userSkipped = false;
    if (bumpCount && pair.userVoteEntryId <= 0 && pair.votesA + pair.votesB == 0) {
        if (entryId == pair.entryAId) {
            out.votesA += 1;
        } else if (entryId == pair.entryBId) {
            out.votesB += 1;
        }
    }
    return out;
}

TournamentMatch tournamentPairWithSkip(const TournamentMatch& pair) {
    TournamentMatch out = pair;
    out.userSkipped = true;
    return out;
}

TournamentMatch tournamentPairWithServerVoteState(const TournamentMatch& pair, const TournamentMatch& server) {
    TournamentMatch out = pair;
    out.userVoteEntryId = server.userVoteEntryId;
    out.userSkipped = server.userVoteEntryId > 0 ? false : server.userSkipped;
    return out;
}

QList<TournamentMatch> orderedTournamentPairs(const TournamentDetails& details, qint64 displayedRound, qint64 userId,
                                              const TournamentVoteBook& book) {
    const QString seedText =
        QStringLiteral("%1:%2:%3").arg(details.tournament.id).arg(displayedRound).arg(userId);
    const QString seed = QString::number(tournamentPairHash(seedText));
    struct Keyed {
        qint64 key;
        TournamentMatch pair;
    };
    QList<Keyed> keyed;
    keyed.reserve(details.matches.size());
    for (const TournamentMatch& pair : details.matches) {
        const qint64 local = book.localVotes.value(pair.id, 0);
        TournamentMatch shown = local > 0 && pair.userVoteEntryId < 1 ? tournamentPairWithUserVote(pair, local) : pair;
        keyed.append({tournamentPairHash(seed + QLatin1Char(':') + QString::number(pair.id)), std::move(shown)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.pair.id < b.pair.id;
    });
    QList<TournamentMatch> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed) out.append(std::move(k.pair));
    return out;
}

QList<TournamentMatch> openTournamentPairs(const QList<TournamentMatch>& ordered, const TournamentVoteBook& book) {
    QList<TournamentMatch> out;
    for (const TournamentMatch& pair : ordered) {
        if (pair.status != u"active" || !pair.entryA || !pair.entryB) continue;
        if (tournamentUserVoteFor(pair, book) != 0 || isHiddenTournamentPair(pair, book)) continue;
        out.append(pair);
    }
    return out;
}

int tournamentFocusPairIndex(const QList<TournamentMatch>& open, const TournamentDetails& details,
                             qint64 displayedRound, const TournamentFocus& focus) {
    const Tournament& t = details.tournament;
    if (open.isEmpty() || t.id != focus.initialTournamentId || t.status != u"active" ||
        displayedRound != t.currentRound) {
        return 0;
    }
    for (int i = 0; i < open.size(); ++i) {
        const TournamentMatch& pair = open[i];
        if (focus.focusEntryId >= 1) {
            if (pair.entryAId == focus.focusEntryId || pair.entryBId == focus.focusEntryId) return i;
        } else if (focus.focusSourcePostId >= 1) {
            const bool onA = pair.entryA && pair.entryA->sourcePostId == focus.focusSourcePostId;
            const bool onB = pair.entryB && pair.entryB->sourcePostId == focus.focusSourcePostId;
            if (onA || onB) return i;
        } else {
            return 0;
        }
    }
    return 0;
}

QList<TournamentMatch> replacingTournamentPair(QList<TournamentMatch> pairs, const TournamentMatch& replacement) {
    for (TournamentMatch& pair : pairs) {
        if (pair.id == replacement.id) {
            pair = replacement;
            return pairs;
        }
    }
    pairs.append(replacement);
    return pairs;
}

int clampedTournamentPairIndex(int index, qsizetype openCount) {
    if (openCount <= 0) return 0;
    return std::clamp(index, 0, int(openCount) - 1);
}

}  // namespace quorvinel

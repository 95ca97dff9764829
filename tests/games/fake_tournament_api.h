#pragma once

// A TournamentApi whose every call waits until the test answers it, with
// the arguments of each call kept.

#include "games/tournaments/screen/tournament_api.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "support/pending_calls.h"

#include <QStringList>

#include <deque>

namespace quorvinel::test {


class FakeTournamentApi final : public TournamentApi {
public:
    PendingCalls<TournamentListPage> lists;
    PendingCalls<TournamentDetails> details;
    PendingCalls<TournamentVoteResult> votes;
    PendingCalls<TournamentVoteResult> skips;
    PendingCalls<TournamentRootCommentsPage> rootPages;
    PendingCalls<TournamentCommentsPage> replyPages;
    PendingCalls<TournamentDetails> posts;
    PendingCalls<TournamentDetails> advances;
    PendingCalls<TournamentSubscription> subscriptionLoads;
    PendingCalls<TournamentSubscription> subscriptionSets;
    PendingCalls<TournamentDetails> creations;
    PendingCalls<TournamentCandidatesPage> candidatePages;
    QList<TournamentCreateRequest> createRequests;
    QList<TournamentCandidatesQuery> candidateQueries;

    Task<TournamentListPage> fetchTournaments(QString entityType, QString status, std::optional<qint64> year) override {
        return lists.next({entityType, status, year ? QVariant(*year) : QVariant()});
    }
    Task<TournamentDetails> fetchTournamentDetails(qint64 id, qint64 userId, qint64 roundNo, bool allComments,
                                                   qint64 commentRoundNo) override {
        return details.next({id, userId, roundNo, allComments, commentRoundNo});
    }
    Task<TournamentVoteResult> voteTournamentMatch(qint64 entryId, qint64 matchId, qint64 userId) override {
        return votes.next({entryId, matchId, userId});
    }
    Task<TournamentVoteResult> skipTournamentMatch(qint64 userId, qint64 matchId) override {
        return skips.next({userId, matchId});
    }
    Task<TournamentRootCommentsPage> fetchTournamentComments(qint64 id, bool all, qint64 round, qint64 beforeCreatedAt,
                                                             qint64 beforeId, qint64 limit, qint64 userId) override {
        return rootPages.next({id, all, round, beforeCreatedAt, beforeId, limit, userId});
    }
    Task<TournamentCommentsPage> fetchTournamentCommentReplies(qint64 id, qint64 root, qint64 beforeCreatedAt,
                                                               qint64 beforeId, qint64 limit, qint64 userId) override {
        return replyPages.next({id, root, beforeCreatedAt, beforeId, limit, userId});
    }
    Task<TournamentDetails> postTournamentComment(qint64 commentRoundNo, bool all, qint64 replyToId, qint64 roundNo,
                                                  QString text, qint64 id, qint64 userId) override {
        return posts.next({commentRoundNo, all, replyToId, roundNo, text, id, userId});
    }
    Task<TournamentDetails> advanceTournamentRound(qint64 id, qint64 userId) override {
        return advances.next({id, userId});
    }
    Task<TournamentSubscription> fetchTournamentRoundNotifications(qint64 userId, qint64 id) override {
        return subscriptionLoads.next({userId, id});
    }
    Task<TournamentSubscription> setTournamentRoundNotifications(qint64 userId, qint64 id, bool enabled) override {
        return subscriptionSets.next({userId, id, enabled});
    }
    // Answered at once with empty records; the arguments are kept.
    QList<QVariantList> directorResultCalls;
    QList<QVariantList> directorRatingCalls;
    Task<DirectorRatingDetails> fetchDirectorResults(QString key, QString mode, std::optional<qint64> year, qint64 offset,
                                                     qint64 limit) override {
        directorResultCalls.append({key, mode, year ? QVariant(*year) : QVariant(), offset, limit});
        return Task<DirectorRatingDetails>::fromValue(DirectorRatingDetails{});
    }
    Task<DirectorRatingPage> fetchDirectorRatings(std::optional<qint64> year, qint64 offset, qint64 limit) override {
        directorRatingCalls.append({year ? QVariant(*year) : QVariant(), offset, limit});
        return Task<DirectorRatingPage>::fromValue(DirectorRatingPage{});
    }
    Task<TournamentDetails> createTournament(TournamentCreateRequest request) override {
        createRequests.append(request);
        return creations.next({request.entityType, request.userId});
    }
    Task<TournamentCandidatesPage> fetchTournamentCandidates(TournamentCandidatesQuery query) override {
        candidateQueries.append(query);
        return candidatePages.next({query.offset, query.pageSize, query.search, query.characterNames});
    }
};

}  // namespace quorvinel::test

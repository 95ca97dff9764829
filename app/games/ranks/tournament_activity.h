#pragma once

// The tournaments a user voted in, as the profile's game panel lists them
// (the server call is ProfileGameApi's).

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace quorvinel {

struct UserTournamentVotedCard {
    qint64 roundNo = 0;
    qint64 entryId = 0;
    QString title = QStringLiteral("Без названия");
    QString image;
    // "win", "winner", "loss", "lose" or "pending".
    QString result = QStringLiteral("pending");
    qint64 votesFor = 0;
    qint64 votesAgainst = 0;

    static UserTournamentVotedCard fromJson(const Json& map);
    bool operator==(const UserTournamentVotedCard&) const = default;
};

struct UserTournamentActivityItem {
    qint64 tournamentId = 0;
    QString title = QStringLiteral("Турнир");
    // "best", "worst" or "custom".
    QString mode = QStringLiteral("best");
    QString modeLabel;
    QString modeLabelRu;
    QString modeLabelUk;
    QString modeLabelEn;
    // "active", "paused" or "finished".
    QString status = QStringLiteral("active");
    qint64 currentRound = 0;
    qint64 roundsTotal = 0;
    qint64 votesCount = 0;
    qint64 cardsCount = 0;
    qint64 firstVotedAt = 0;
    qint64 lastVotedAt = 0;
    QList<UserTournamentVotedCard> votedCards;

    static UserTournamentActivityItem fromJson(const Json& map);
    // What drops duplicates: "id:{id}", else the title, mode, status and
    // both vote times joined by ":".
    QString activityKey() const;
    bool operator==(const UserTournamentActivityItem&) const = default;
};

struct UserTournamentActivityPage {
    QList<UserTournamentActivityItem> items;
    qint64 nextOffset = 0;
    qint64 total = 0;
    bool hasMore = false;
    qint64 totalVotes = 0;
    qint64 totalTournaments = 0;
    qint64 totalCards = 0;

    static UserTournamentActivityPage fromJson(const Json& map);
    static UserTournamentActivityPage empty() { return {}; }
    bool operator==(const UserTournamentActivityPage&) const = default;
};

// The whole history collected for the "all tournaments" view.
struct ProfileTournamentActivityPage {
    QList<UserTournamentActivityItem> items;
    // The number of tournaments to announce.
    qint64 total = 0;
    // What stopped the collection, if anything.
    std::exception_ptr error;
};

// Collects the history past the first page: the items shown first, then
// pages of 20 from the first page's next offset while more are announced,
// at most 50 requests; duplicates by activity key are dropped. It stops on
// a failure, an empty reply, an offset that does not advance, or a reply
// that adds nothing without advancing its own next offset.
using TournamentActivityFetch = std::function<Task<UserTournamentActivityPage>(qint64 offset, qint64 limit)>;
Task<ProfileTournamentActivityPage> collectTournamentActivity(UserTournamentActivityPage firstPage,
                                                              QList<UserTournamentActivityItem> shown,
                                                              TournamentActivityFetch fetch);

namespace profile_game_requests {

Json activityRequest(qint64 targetUserId, qint64 offset, qint64 limit, qint64 accountId, const QString& accountHash);
// The page of a reply; fails unless the status is exactly "success".
UserTournamentActivityPage activityOfReply(const Json& reply);

}  // namespace profile_game_requests

}  // namespace quorvinel

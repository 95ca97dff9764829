#pragma once

// Every tournament server call of the screen. TournamentApi is the seam the
// screen talks to; ServerTournamentApi sends the maps over ApiClient. The map
// builders are apart so their keys and order can be checked without a server.

#include "games/tournaments/director_rating_records.h"
#include "games/tournaments/tournament_candidates.h"
#include "games/tournaments/tournament_records.h"

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quorvinel {

// "user_id" and "user_hash" of a signed request.
struct TournamentRequestUser {
    qint64 id = 0;
    QString hash;
};

// The values of a new tournament, as the creation form hands them over.
struct TournamentCreateRequest {
    QString entityType;
    QString title;
    QString description;
    QString mode;
    qint64 voteFormatId = 0;
    QString modeLabel;  // the generic label: the form passes its Russian one
    QString modeLabelRu;
    QString modeLabelUk;
    QString modeLabelEn;
    QString yearsKey;
    qint64 year = 0;
    qint64 yearFrom = 0;
    qint64 yearTo = 0;
    QString categoryIds;
    QString excludeCategoryIds;
    QString genreFilter;
    qint64 candidateLimit = 128;
    qint64 roundsTotal = 0;
    double roundDurationDays = 1.0;
    QString seedStrategy;
    QList<QString> selectedEntityKeys;
    qint64 userId = 0;
};

// One page request of the character candidates with the creation form's
// filters.
struct TournamentCandidatesQuery {
    QString categoryIds;
    QString characterNames;
    bool characterNamesAllYears = false;
    QString excludeCategoryIds;
    QString genreFilter;
    QString mode;
    QString modeLabel;
    QString modeLabelEn;
    QString modeLabelRu;
    QString modeLabelUk;
    qint64 offset = 0;
    qint64 pageSize = 120;
    QString search;
    qint64 userId = 0;
    qint64 voteFormatId = 0;
    qint64 yearFrom = 0;
    qint64 yearTo = 0;
    QString yearsKey;
};

// Trimmed, without empty ones and exact repeats, first occurrence first.
QList<QString> cleanTournamentEntityKeys(const QList<QString>& keys);
// "1.0", "2.0", "5.0"; a fraction as it is ("1.5").
QString tournamentDurationText(double days);

namespace tournament_requests {
// Throws PreconditionError naming entityType for "director(s)".
Json createTournament(const TournamentRequestUser& user, const TournamentCreateRequest& request);
Json fetchTournamentCandidates(const TournamentRequestUser& user, const TournamentCandidatesQuery& query);
Json fetchTournaments(const QString& entityType, const QString& status, std::optional<qint64> year);
Json fetchTournamentDetails(qint64 tournamentId, const std::optional<TournamentRequestUser>& user, qint64 roundNo,
                            bool allComments, qint64 commentRoundNo);
Json voteTournamentMatch(const TournamentRequestUser& user, qint64 matchId, qint64 entryId);
Json skipTournamentMatch(const TournamentRequestUser& user, qint64 matchId);
// Throws PreconditionError naming tournamentId or rootCommentId below 1.
Json fetchTournamentCommentReplies(qint64 tournamentId, qint64 rootCommentId, qint64 beforeCreatedAt, qint64 beforeId,
                                   qint64 limit, const std::optional<TournamentRequestUser>& user);
Json fetchTournamentComments(qint64 tournamentId, bool allComments, qint64 commentRoundNo, qint64 beforeCreatedAt,
                             qint64 beforeId, qint64 limit, const std::optional<TournamentRequestUser>& user);
// The text trimmed; throws PreconditionError for an empty text or one of
// more than 2000 code points.
Json postTournamentComment(const TournamentRequestUser& user, qint64 tournamentId, const QString& text,
                           qint64 replyToId, qint64 roundNo, bool allComments, qint64 commentRoundNo);
Json advanceTournamentRound(const TournamentRequestUser& user, qint64 tournamentId);
Json fetchTournamentRoundNotifications(const TournamentRequestUser& user, qint64 tournamentId);
Json setTournamentRoundNotifications(const TournamentRequestUser& user, qint64 tournamentId, bool enabled);
// Throws PreconditionError for a blank key.
Json fetchDirectorResults(const QString& directorKey, const QString& mode, std::optional<qint64> year, qint64 offset,
                          qint64 limit);
Json fetchDirectorRatings(std::optional<qint64> year, qint64 offset, qint64 limit);
}  // namespace tournament_requests

// The number of Unicode code points of a text.
qsizetype tournamentCodePointCount(const QString& text);

// The payload of a successful reply; otherwise throws MessageException with
// the reply's "message" (as text) or `fallback`. Only exactly "success"
// counts, except with `directorRule` (trimmed, lower case, "ok" allowed).
const Json& checkTournamentReply(const Json& reply, const QString& fallback, bool directorRule = false);

class TournamentApi {
public:
    virtual ~TournamentApi() = default;

    // The api the screens use: the server's unless a test set its own.
    static std::shared_ptr<TournamentApi> current();
    static void setForTesting(std::shared_ptr<TournamentApi> api);

    virtual Task<TournamentListPage> fetchTournaments(QString entityType, QString status,
                                                      std::optional<qint64> year) = 0;
    virtual Task<TournamentDetails> fetchTournamentDetails(qint64 tournamentId, qint64 userId, qint64 roundNo,
                                                           bool allComments, qint64 commentRoundNo) = 0;
    virtual Task<TournamentVoteResult> voteTournamentMatch(qint64 entryId, qint64 matchId, qint64 userId) = 0;
    virtual Task<TournamentVoteResult> skipTournamentMatch(qint64 userId, qint64 matchId) = 0;
    virtual Task<TournamentRootCommentsPage> fetchTournamentComments(qint64 tournamentId, bool allComments,
                                                                     qint64 commentRoundNo, qint64 beforeCreatedAt,
                                                                     qint64 beforeId, qint64 limit,
                                                                     qint64 userId) = 0;
    virtual Task<TournamentCommentsPage> fetchTournamentCommentReplies(qint64 tournamentId, qint64 rootCommentId,
                                                                       qint64 beforeCreatedAt, qint64 beforeId,
                                                                       qint64 limit, qint64 userId) = 0;
    virtual Task<TournamentDetails> postTournamentComment(qint64 commentRoundNo, bool allComments, qint64 replyToId,
                                                          qint64 roundNo, QString text, qint64 tournamentId,
                                                          qint64 userId) = 0;
    virtual Task<TournamentDetails> advanceTournamentRound(qint64 tournamentId, qint64 userId) = 0;
    virtual Task<TournamentSubscription> fetchTournamentRoundNotifications(qint64 userId, qint64 tournamentId) = 0;
    virtual Task<TournamentSubscription> setTournamentRoundNotifications(qint64 userId, qint64 tournamentId,
                                                                         bool enabled) = 0;
    virtual Task<DirectorRatingDetails> fetchDirectorResults(QString directorKey, QString mode,
                                                             std::optional<qint64> year, qint64 offset,
                                                             qint64 limit) = 0;
    virtual Task<DirectorRatingPage> fetchDirectorRatings(std::optional<qint64> year, qint64 offset,
                                                          qint64 limit) = 0;
    virtual Task<TournamentDetails> createTournament(TournamentCreateRequest request) = 0;
    virtual Task<TournamentCandidatesPage> fetchTournamentCandidates(TournamentCandidatesQuery query) = 0;
};

// The calls over ApiClient with the session's user hash.
class ServerTournamentApi final : public TournamentApi {
public:
    Task<TournamentListPage> fetchTournaments(QString entityType, QString status, std::optional<qint64> year) override;
    Task<TournamentDetails> fetchTournamentDetails(qint64 tournamentId, qint64 userId, qint64 roundNo,
                                                   bool allComments, qint64 commentRoundNo) override;
    Task<TournamentVoteResult> voteTournamentMatch(qint64 entryId, qint64 matchId, qint64 userId) override;
    Task<TournamentVoteResult> skipTournamentMatch(qint64 userId, qint64 matchId) override;
    Task<TournamentRootCommentsPage> fetchTournamentComments(qint64 tournamentId, bool allComments,
                                                             qint64 commentRoundNo, qint64 beforeCreatedAt,
                                                             qint64 beforeId, qint64 limit, qint64 userId) override;
    Task<TournamentCommentsPage> fetchTournamentCommentReplies(qint64 tournamentId, qint64 rootCommentId,
                                                               qint64 beforeCreatedAt, qint64 beforeId, qint64 limit,
                                                               qint64 userId) override;
    Task<TournamentDetails> postTournamentComment(qint64 commentRoundNo, bool allComments, qint64 replyToId,
                                                  qint64 roundNo, QString text, qint64 tournamentId,
                                                  qint64 userId) override;
    Task<TournamentDetails> advanceTournamentRound(qint64 tournamentId, qint64 userId) override;
    Task<TournamentSubscription> fetchTournamentRoundNotifications(qint64 userId, qint64 tournamentId) override;
    Task<TournamentSubscription> setTournamentRoundNotifications(qint64 userId, qint64 tournamentId,
                                                                 bool enabled) override;
    Task<DirectorRatingDetails> fetchDirectorResults(QString directorKey, QString mode, std::optional<qint64> year,
                                                     qint64 offset, qint64 limit) override;
    Task<DirectorRatingPage> fetchDirectorRatings(std::optional<qint64> year, qint64 offset, qint64 limit) override;
    Task<TournamentDetails> createTournament(TournamentCreateRequest request) override;
    Task<TournamentCandidatesPage> fetchTournamentCandidates(TournamentCandidatesQuery query) override;
};

}  // namespace quorvinel

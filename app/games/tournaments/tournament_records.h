#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// A short reference to one entry: a tournament's leader or winner.
struct TournamentEntryRef {
    qint64 id = 0;
    qint64 sourcePostId = 0;
    QString title;
    QString image;
    // The picture a cover view shows (the view itself lives with the views).
    const QString& coverImage() const { return image; }
    bool isPresent() const { return id > 0 || !title.isEmpty() || !image.isEmpty(); }

    static TournamentEntryRef fromJson(const Json& map);
    bool operator==(const TournamentEntryRef&) const = default;
};

struct TournamentVoteFormat {
    qint64 id = 0;
    QString entityType = QStringLiteral("anime");
    QString label;
    QString labelRu;
    QString labelUk;
    QString labelEn;

    static TournamentVoteFormat fromJson(const Json& map);
    bool operator==(const TournamentVoteFormat&) const = default;
};

struct Tournament {
    qint64 id = 0;
    QString title;
    QString description;
    QString entityType = QStringLiteral("anime");  // "anime", "person" or "director"
    QString mode = QStringLiteral("best");         // "best", "worst", "custom"; as sent
    QString modeLabelGeneric;
    QString modeLabelRu;
    QString modeLabelUk;
    QString modeLabelEn;
    QString status = QStringLiteral("draft");
    qint64 yearFrom = 0;
    qint64 yearTo = 0;
    qint64 roundsTotal = 0;
    qint64 currentRound = 0;
    qint64 roundEndsAt = 0;
    qint64 roundDurationSec = 0;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    qint64 startedAt = 0;
    qint64 finishedAt = 0;
    qint64 entriesCount = 0;
    qint64 participantsCount = 0;
    qint64 votesCount = 0;
    std::optional<TournamentEntryRef> leader;

    static Tournament fromJson(const Json& map);

    // "2024–2026", one year, or "Все годы" (a Russian source text).
    QString yearsLabel() const;
    // The vote mode in the language of `languageCode` ("uk", "en", else Russian).
    QString modeLabel(const QString& languageCode) const;

    bool operator==(const Tournament&) const = default;
};

struct TournamentListPage {
    QList<Tournament> tournaments;
    QList<TournamentVoteFormat> voteFormats;
    qint64 serverTime = 0;

    static TournamentListPage fromJson(const Json& map);
    bool operator==(const TournamentListPage&) const = default;
};

struct TournamentRound {
    qint64 roundNo = 0;
    QString status;
    qint64 endsAt = 0;

    static TournamentRound fromJson(const Json& map);
    bool operator==(const TournamentRound&) const = default;
};

// One past pair of an entry, from that entry's side.
struct TournamentOpponentResult {
    qint64 roundNo = 0;
    qint64 matchId = 0;
    qint64 opponentEntryId = 0;
    qint64 opponentSourcePostId = 0;
    QString opponentTitle = QStringLiteral("BYE");
    QString opponentImage;
    QString result = QStringLiteral("pending");
    bool isBye = false;
    qint64 votesFor = 0;
    qint64 votesAgainst = 0;
    double percent = 0;

    static TournamentOpponentResult fromJson(const Json& map);
    bool operator==(const TournamentOpponentResult&) const = default;
};

// One participant with its standings.
struct TournamentEntry {
    qint64 id = 0;
    qint64 sourcePostId = 0;
    QString title;
    QString image;
    QString subtitle;
    qint64 seed = 0;
    qint64 score = 0;
    qint64 wins = 0;
    qint64 losses = 0;
    qint64 buchholz = 0;
    qint64 votesFor = 0;
    std::optional<qint64> totalVotesFor;
    qint64 rankPos = 0;  // 0: no place yet
    Json meta = Json::object();
    QList<TournamentOpponentResult> opponents;

    static TournamentEntry fromJson(const Json& map);
    bool operator==(const TournamentEntry&) const = default;
};

// One pair of a round.
struct TournamentMatch {
    qint64 id = 0;
    qint64 tournamentId = 0;
    qint64 roundId = 0;
    qint64 roundNo = 0;
    qint64 entryAId = 0;
    qint64 entryBId = 0;
    std::optional<TournamentEntry> entryA;
    std::optional<TournamentEntry> entryB;
    qint64 votesA = 0;
    qint64 votesB = 0;
    qint64 winnerEntryId = 0;
    qint64 loserEntryId = 0;
    QString status;
    qint64 createdAt = 0;
    qint64 endsAt = 0;
    qint64 closedAt = 0;
    qint64 userVoteEntryId = 0;
    bool userSkipped = false;

    static TournamentMatch fromJson(const Json& map);
    bool operator==(const TournamentMatch&) const = default;
};

struct TournamentComment {
    qint64 id = 0;
    qint64 tournamentId = 0;
    qint64 roundId = 0;
    qint64 roundNo = 0;
    qint64 userId = 0;
    QString userName = QStringLiteral("Пользователь");
    QString text;  // plain text, trimmed
    bool isAdmin = false;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QString avatar;
    qint64 userGroup = 0;
    QString groupTitle;
    qint64 achievPoints = 0;
    QString profileFrameKey;
    QString profileAvatarKey;
    QString authorSignature;
    qint64 parentId = 0;
    qint64 replyToId = 0;
    qint64 rootId = 0;
    qint64 depth = 0;
    QString replyToAuthor;
    qint64 repliesCount = 0;

    static TournamentComment fromJson(const Json& map);
    bool operator==(const TournamentComment&) const = default;
};

// The signed-in user's own comment slot.
struct TournamentCommentWriteState {
    qint64 id = 0;
    bool merged = false;
    QString text;
    qint64 updatedAt = 0;
    std::optional<TournamentComment> comment;

    // None unless the value is an object with an id above 0 or a mode.
    static std::optional<TournamentCommentWriteState> fromJson(const Json& value);
    bool operator==(const TournamentCommentWriteState&) const = default;
};

struct TournamentDetails {
    Tournament tournament;
    QList<TournamentEntry> entries;
    QList<TournamentRound> rounds;
    QList<TournamentEntry> standings;
    qint64 selectedRoundNo = 0;
    std::optional<TournamentRound> selectedRound;
    QList<TournamentMatch> matches;
    QList<TournamentComment> comments;
    QString commentsScope = QStringLiteral("round");
    qint64 commentRoundNo = 0;
    bool commentsHasMore = false;
    qint64 commentsBeforeCreatedAt = 0;
    qint64 commentsBeforeId = 0;
    qint64 commentsLimit = 10;
    bool commentThreadsSupported = false;
    std::optional<TournamentCommentWriteState> commentWrite;
    qint64 serverTime = 0;

    static TournamentDetails fromJson(const Json& map);
    bool operator==(const TournamentDetails&) const = default;
};

struct TournamentVoteResult {
    TournamentMatch match;
    qint64 serverTime = 0;

    static TournamentVoteResult fromJson(const Json& map);
    bool operator==(const TournamentVoteResult&) const = default;
};

// One page of a thread's replies.
struct TournamentCommentsPage {
    QList<TournamentComment> comments;
    qint64 rootCommentId = 0;
    bool hasMore = false;
    qint64 beforeCreatedAt = 0;
    qint64 beforeId = 0;
    qint64 serverTime = 0;

    static TournamentCommentsPage fromJson(const Json& map);
    bool operator==(const TournamentCommentsPage&) const = default;
};

// One page of top-level comments.
struct TournamentRootCommentsPage {
    QList<TournamentComment> comments;
    bool hasMore = false;
    qint64 beforeCreatedAt = 0;
    qint64 beforeId = 0;
    qint64 limit = 10;
    qint64 serverTime = 0;

    static TournamentRootCommentsPage fromJson(const Json& map);
    bool operator==(const TournamentRootCommentsPage&) const = default;
};

// The round-notification subscription of the signed-in user.
struct TournamentSubscription {
    bool subscribed = false;

    // "subscribed" is true for a true boolean, a non-zero number or the
    // texts "1", "true", "yes"; "on" is false here.
    static TournamentSubscription fromJson(const Json& map);
    bool operator==(const TournamentSubscription&) const = default;
};

// The years label of a record: "a–b" when both are set and differ, else the
// first of `year`, `yearFrom`, `yearTo` that is set, else "Все годы".
QString tournamentYearsText(qint64 yearFrom, qint64 yearTo, qint64 year = 0);

// The label of `languageCode` ("ru", "uk", "en"); else the first non-empty
// of ru, uk, en; else the generic label. All trimmed.
QString localizedLabel(const QString& en, const QString& generic, const QString& ru, const QString& uk,
                       const QString& languageCode);

// The time left until `endsAt` (unix seconds): "1д 1ч 1м", "1ч 00м 00с",
// "4м 07с", "9с"; "0с" once past. `now` ≤ 0 means the device clock.
QString formatTournamentCountdown(qint64 endsAt, qint64 now);

}  // namespace quorvinel

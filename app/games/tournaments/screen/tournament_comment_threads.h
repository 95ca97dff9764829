#pragma once

// The comments of an open tournament: the thread state its reply loads
// change, the rules by which pages are applied, and the merges of a sent
// comment or reply into the comments on screen.

#include "games/tournaments/tournament_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

// created_at descending, then id descending.
bool compareTournamentCommentsNewestFirst(const TournamentComment& a, const TournamentComment& b);
void sortTournamentCommentsNewestFirst(QList<TournamentComment>& comments);
// A reply has a parent, a reply-to or a depth of 1 or more.
bool isTournamentCommentReply(const TournamentComment& comment);
// The root id, else the parent id, else the comment's own id.
qint64 tournamentCommentThreadId(const TournamentComment& comment);
// The thread a reply to `target` lands in: a top-level target is its own.
qint64 tournamentReplyTargetThreadId(const TournamentComment& target);

// "\r\n" and then lone "\r" become "\n".
QString normalizeLineBreaks(const QString& text);
// The earlier text without trailing white space, a line break and the new
// text trimmed; either alone when the other is empty.
QString joinCommentTexts(const QString& earlier, const QString& added);

// Values the comment views and loads derive from the details.
bool tournamentCommentsAllScope(const TournamentDetails& details);  // "all" or "final"
qint64 tournamentCommentRound(const TournamentDetails& details);    // comment_round_no, else current_round
QString tournamentCommentScopeKey(const TournamentDetails& details);
// The top-level comments: without thread support every comment.
QList<TournamentComment> tournamentTopLevelComments(const TournamentDetails& details);

// Whether a page asked for (scope flag, comment round, tournament) still
// fits the details on screen. The round is compared with the derived comment
// round, so details without a comment_round_no still page.
bool isSameTournamentCommentView(const std::optional<TournamentDetails>& shown, bool allScope, qint64 commentRound,
                                 qint64 tournamentId);

// The reply threads of the shown tournament, keyed by thread id.
struct TournamentCommentThreads {
    QHash<qint64, QList<TournamentComment>> replies;  // newest first
    QSet<qint64> expanded;
    QSet<qint64> loaded;
    QSet<qint64> loading;
    QHash<qint64, bool> hasMoreReplies;
    QHash<qint64, qint64> replyCursorCreatedAt;
    QHash<qint64, qint64> replyCursorId;
    QHash<qint64, qint64> replyTokens;
    qint64 replyTokenCounter = 0;
    // The comment the composer answers.
    std::optional<TournamentComment> replyTarget;

    // Bumps the counter (tokens in flight go stale) and empties the rest.
    void reset();
    // Expanded and loading under a fresh token, which it returns.
    qint64 startReplyLoad(qint64 threadId);
    bool isCurrentToken(qint64 threadId, qint64 token) const {
        return replyTokens.contains(threadId) && replyTokens.value(threadId) == token;
    }
    // The page's replies of this thread joined to the loaded ones (a loaded
    // copy wins), the paging stored, the load ended.
    void applyReplyPage(qint64 threadId, const TournamentCommentsPage& page);
    // The load ended without a page; the thread stays expanded.
    void endReplyLoad(qint64 threadId);
    // The toggle's count: replies_count or the loaded replies, the larger.
    qint64 shownReplyCount(const TournamentComment& root) const;
};

// The details with a page of top-level comments joined (loaded ones kept),
// newest first, and the page's paging.
TournamentDetails tournamentDetailsWithRootPage(const TournamentDetails& shown, const TournamentRootCommentsPage& page);

// The details to show after a reply to `target` was sent; the thread's
// replies in `threads` take the written reply.
TournamentDetails mergeSentTournamentReply(const TournamentDetails& shown, const TournamentComment& target,
                                           const TournamentDetails& returned, const QString& sentText,
                                           TournamentCommentThreads& threads);
// The details to show after a top-level comment was sent.
TournamentDetails mergeSentTournamentComment(const std::optional<TournamentDetails>& shown,
                                             const TournamentDetails& returned, const QString& sentText);

}  // namespace quorvinel

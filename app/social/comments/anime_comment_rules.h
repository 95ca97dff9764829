#pragma once

// The comment tree's small rules: what the tile shows and allows, the tree
// walks of the write flows, the edit and merge text steps, the vote reply.

#include "core/json.h"
#include "social/comments/anime_comment.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct UserAccount;
struct AnimeCommentVoteResult;

inline constexpr int kLongCommentCharacters = 250;
inline constexpr int kLongCommentLines = 4;
inline constexpr int kCommentReportNoteMax = 500;
inline constexpr int kCommentMinimumLength = 3;

// "HH:mm" on the present local day, else "dd.MM" (no year).
QString formatCommentTime(const QDateTime& date, const QDateTime& now);
bool isLongCommentText(const QString& text);
// The indent of the lines under the header row.
double commentBodyIndent(bool reply, double screenWidth, double screenHeight);
double commentAvatarRadius(bool reply);

// Edit and delete: a signed-in account, a confirmed id, and the author or
// an administrator.
bool canManageComment(const AnimeComment& comment, const std::optional<UserAccount>& account);
// Report: a signed-in account, a confirmed id, another user's comment and
// no member of the site's staff.
bool canReportComment(const AnimeComment& comment, const std::optional<UserAccount>& account);
// A confirmed id the server gave (temporary ids wait for it).
bool isConfirmedComment(const AnimeComment& comment);

// The composer's text without blanks is shorter than the rule.
bool isTooShortComment(const QString& text);
// The old text and the stripped new one, on a line of its own.
QString appendMergedText(const QString& oldText, const QString& newText);
// An edit's text: CR LF and CR as LF, line breaks at both ends dropped.
QString normalizeEditedText(const QString& text);
// "deleted_count" of a delete reply; 1 when absent or not a number.
qint64 deletedCountOf(const Json& result);
bool isMergedWrite(const AnimeCommentWriteResult& result);

AnimeComment* findCommentIn(QList<AnimeComment>& list, qint64 id);
// From the top-level comment down to the comment itself; empty when absent.
QList<AnimeComment*> pathToComment(QList<AnimeComment>& list, qint64 id);
// Removes the comment with its loaded subtree; the records removed, 0 when
// absent. Every ancestor's counts follow.
qint64 removeFromTree(QList<AnimeComment>& list, qint64 id);
qint64 countSubtree(const AnimeComment& comment);
// Every ancestor one reply more; the direct parent one child more.
void bumpReplyCounts(const QList<AnimeComment*>& path);
void copyCommentValues(AnimeComment& target, const AnimeComment& source, bool full);
void applyVoteResult(AnimeComment& comment, const AnimeCommentVoteResult& result);

struct VisibleReplyEntry {
    const AnimeComment* reply = nullptr;
    QString answersTo;
};
// Depth first, newest first, every reply under a chain of open comments.
QList<VisibleReplyEntry> visibleReplies(const AnimeComment& comment);

struct CommentReportReason {
    QString key;
    QString label;
};
const QList<CommentReportReason>& commentReportReasons();

}  // namespace quorvinel

#pragma once

// The comment tree's records: one comment as the sheet holds it (the one
// mutable record, edited in place by the sheet), the reply of a written
// comment, and the tolerant field readers and badge rules they use.

#include "core/json.h"
#include "core/users/rank_level.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvinel {

using FieldKeys = std::initializer_list<std::string_view>;

// The first key whose value's trimmed text form is not empty; that text.
std::optional<QString> readFirstTextField(const Json& map, FieldKeys keys);
// The first key whose value's text form is a 64-bit integer (decimal or
// "0x" hex, blanks and a sign allowed; no fractions).
std::optional<qint64> readFirstIntField(const Json& map, FieldKeys keys);
// The first key whose value reads as a flag; unknown texts are skipped.
std::optional<bool> readFirstFlagField(const Json& map, FieldKeys keys);

QString userGroupLabel(qint64 groupId, bool registered, const QString& title, bool administrator = false);
QColor userGroupColor(qint64 groupId, const QString& groupTitle, bool administrator = false);

// Absolute avatar address of a comment author; empty for none.
QString resolveCommentAvatarUrl(const std::optional<QString>& value);
// The author's signature as plain text.
QString cleanCommentSignature(const std::optional<QString>& value);

// Likes and dislikes from the rating and the vote count, for maps without them.
qint64 derivedLikes(qint64 rating, qint64 voteCount);
qint64 derivedDislikes(qint64 rating, qint64 voteCount);

struct AnimeComment {
    qint64 id = 0;
    qint64 parentId = 0;
    int depth = 0;
    QString authorName;
    std::optional<qint64> userId;
    qint64 groupId = 0;
    QString groupTitle;
    QColor groupColor;
    std::optional<QString> avatarUrl;
    QString text;
    // The text as the server keeps it, markup and all, without the spoiler
    // wrapper: what an edit starts from, so links and BBCode survive it.
    QString rawText;
    bool isSpoiler = false;
    // Written here, its id a stand-in until the server names the real one.
    bool unconfirmed = false;
    QDateTime date;
    std::optional<RankLevel> rank;
    QString signature;
    bool showSignature = false;
    qint64 rating = 0;
    qint64 voteCount = 0;
    qint64 likes = 0;
    qint64 dislikes = 0;
    qint64 userVote = 0;
    qint64 childrenCount = 0;
    qint64 totalReplies = 0;
    QList<AnimeComment> replies;
    qint64 repliesOffset = 0;
    bool hasMoreReplies = false;
    bool loadingReplies = false;
    bool expanded = false;

    static AnimeComment fromJson(const Json& map, int depth);
};

struct AnimeCommentWriteResult {
    qint64 id = 0;
    qint64 parentId = 0;
    bool approved = true;
    QString mode;
    bool merged = false;
    std::optional<QString> text;
    std::optional<Json> comment;

    static AnimeCommentWriteResult fromReply(const Json& reply, qint64 sentParentId);
};

}  // namespace quorvinel

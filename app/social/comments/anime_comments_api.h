#pragma once

// The comment tree's server calls. The tree read posts its JSON to a
// mirror's REST path through a client of its own; the writes go through
// ApiClient, whose never-resend list holds each of them.

#include "core/async/task.h"
#include "core/json.h"
#include "social/comments/anime_comment.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// The counters a vote reply gives; a counter the reply leaves out stays
// absent, so the tile never zeroes a shown value it was not told about.
struct AnimeCommentVoteResult {
    std::optional<qint64> commentId;
    std::optional<qint64> postId;
    std::optional<qint64> rating;
    std::optional<qint64> voteNum;
    std::optional<qint64> likesCount;
    std::optional<qint64> dislikesCount;
    std::optional<qint64> userVote;
};

namespace AnimeCommentsApi {

inline constexpr std::chrono::seconds kMirrorTimeout{6};

// The failure text of a reply that is not a success.
QString replyErrorText(const QString& body, std::optional<int> status = std::nullopt);

// The request maps, in the keys' order (the calls below send them).
Json commentsTreeRequest(qint64 limit, qint64 start, qint64 parentId, qint64 postId);

// Posts `request` to "<mirror>/rest" over the mirrors; the reply's "result" map.
Task<Json> postJson(Json request);

Task<Json> getCommentsTree(qint64 limit, qint64 start, qint64 parentId, qint64 postId);
Task<AnimeCommentWriteResult> addComments(qint64 parentId, qint64 postId, QString text, qint64 userId);
Task<Json> updateAnimeComment(qint64 commentId, qint64 postId, QString text, qint64 userId);
Task<Json> deleteAnimeComment(qint64 commentId, qint64 postId, qint64 userId);
Task<AnimeCommentVoteResult> rateAnimeComment(qint64 commentId, qint64 postId, qint64 userId, int direction);
Task<void> reportAnimeComment(qint64 commentId, QString message, qint64 postId, QString reason, qint64 userId);

}  // namespace AnimeCommentsApi
}  // namespace quorvinel

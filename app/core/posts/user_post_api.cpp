#include "core/posts/user_post_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

std::string idText(qint64 id) { return std::to_string(id); }
const char* flagText(bool on) { return on ? "1" : "0"; }

// Integers only, so an id never goes out as "3.0".
std::string idsJsonText(const QList<qint64>& ids) {
    Json list = Json::array();
    for (qint64 id : ids) list.push_back(static_cast<std::int64_t>(id));
    return dumpJson(list);
}

std::string hashtagsJsonText(const QStringList& hashtags) {
    Json list = Json::array();
    for (const QString& tag : hashtags) list.push_back(tag.toStdString());
    return dumpJson(list);
}

// The request map's head: method, user id and hash, in that order.
Task<Json> postRequestHead(const char* method, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = idText(userId);
    map["user_hash"] = hash.toStdString();
    co_return map;
}

// Sends the map; a status other than exactly "success" fails with the
// reply's "message" when present (also an empty one), else `fallback`.
// Answers "result" when it is a map, else an empty map.
Task<Json> sendPostRequest(Json map, QString fallback) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (!(status.is_string() && status.get_ref<const std::string&>() == "success")) {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? fallback : jsonTextForm(message));
    }
    const Json& result = jsonValueAt(reply, "result");
    co_return result.is_object() ? result : Json::object();
}

UserPost requirePost(const Json& result, const QString& missing) {
    const Json& item = jsonValueAt(result, "item");
    if (!item.is_object()) throw MessageException(missing);
    return UserPost::fromJson(normalizeCommentJson(item));
}

UserPostCommentResult requireCommentResult(const Json& result, const QString& missing) {
    const Json& comment = jsonValueAt(result, "comment");
    if (!comment.is_object()) throw MessageException(missing);
    UserPostCommentResult out;
    out.comment = UserPostComment::fromJson(normalizeCommentJson(comment));
    if (const Json& item = jsonValueAt(result, "item"); item.is_object())
        out.post = UserPost::fromJson(normalizeCommentJson(item));
    return out;
}

UserPostQuiz requireQuiz(const Json& result) {
    const Json& quiz = jsonValueAt(result, "quiz");
    if (!quiz.is_object()) throw MessageException(QStringLiteral("Сервер не вернул состояние викторины"));
    return UserPostQuiz::fromJson(quiz);
}

// The keys createUserPost and updateUserPost share after their own.
void addPostContent(Json& map, const QStringList& hashtags, const Json& attachments, const std::optional<Json>& poll,
                    const std::optional<Json>& quiz) {
    map["hashtags_json"] = hashtagsJsonText(hashtags);
    if (attachments.is_array() && !attachments.empty()) map["attachment_items_json"] = dumpJson(attachments);
    if (poll) map["poll_json"] = dumpJson(*poll);
    if (quiz) map["quiz_json"] = dumpJson(*quiz);
}

Task<Json> postIdRequest(const char* method, qint64 userId, qint64 postId, QString fallback) {
    Json map = co_await postRequestHead(method, userId);
    map["post_id"] = idText(postId);
    co_return co_await sendPostRequest(std::move(map), std::move(fallback));
}

}  // namespace

Task<UserPost> UserPostApi::createUserPost(qint64 userId, QString title, QString text, QString visibility,
                                           QStringList hashtags, Json attachments, std::optional<Json> poll,
                                           std::optional<Json> quiz) {
    Json map = co_await postRequestHead("createUserPost", userId);
    map["title"] = title.toStdString();
    map["text"] = text.toStdString();
    map["visibility"] = visibility.toStdString();
    addPostContent(map, hashtags, attachments, poll, quiz);
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось опубликовать пост"));
    co_return requirePost(result, QStringLiteral("Сервер не вернул опубликованный пост"));
}

Task<UserPost> UserPostApi::updateUserPost(qint64 userId, qint64 postId, QString title, QString text,
                                           QString visibility, bool replaceMedia, bool clearPoll, bool clearQuiz,
                                           QStringList hashtags, Json attachments, std::optional<Json> poll,
                                           std::optional<Json> quiz) {
    Json map = co_await postRequestHead("updateUserPost", userId);
    map["post_id"] = idText(postId);
    map["title"] = title.toStdString();
    map["text"] = text.toStdString();
    map["visibility"] = visibility.toStdString();
    map["replace_media"] = flagText(replaceMedia);
    map["clear_poll"] = flagText(clearPoll);
    map["clear_quiz"] = flagText(clearQuiz);
    addPostContent(map, hashtags, attachments, poll, quiz);
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось обновить пост"));
    co_return requirePost(result, QStringLiteral("Сервер не вернул обновлённый пост"));
}

Task<UserPostQuota> UserPostApi::getUserPostQuota(qint64 userId) {
    Json map = co_await postRequestHead("getUserPostQuota", userId);
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось получить лимит постов"));
    co_return UserPostQuota::fromJson(result);
}

Task<UserPost> UserPostApi::setUserPostReaction(qint64 userId, qint64 postId, QString reaction) {
    Json map = co_await postRequestHead("setUserPostReaction", userId);
    map["post_id"] = idText(postId);
    map["reaction"] = reaction.toStdString();
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось поставить реакцию"));
    co_return requirePost(result, QStringLiteral("Сервер не вернул обновлённый пост"));
}

Task<UserPostCommentResult> UserPostApi::addUserPostComment(qint64 userId, qint64 postId, qint64 parentId,
                                                            QString text) {
    Json map = co_await postRequestHead("addUserPostComment", userId);
    map["post_id"] = idText(postId);
    map["parent_id"] = idText(parentId > 0 ? parentId : 0);
    map["text"] = text.toStdString();
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось отправить комментарий"));
    co_return requireCommentResult(result, QStringLiteral("Сервер не вернул комментарий"));
}

Task<UserPostCommentResult> UserPostApi::updateUserPostComment(qint64 userId, qint64 commentId, QString text) {
    Json map = co_await postRequestHead("updateUserPostComment", userId);
    map["comment_id"] = idText(commentId);
    map["text"] = text.toStdString();
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось обновить комментарий"));
    co_return requireCommentResult(result, QStringLiteral("Сервер не вернул обновлённый комментарий"));
}

Task<std::optional<UserPost>> UserPostApi::deleteUserPostComment(qint64 userId, qint64 commentId) {
    Json map = co_await postRequestHead("deleteUserPostComment", userId);
    map["comment_id"] = idText(commentId);
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось удалить комментарий"));
    const Json& item = jsonValueAt(result, "item");
    if (!item.is_object()) co_return std::nullopt;
    co_return UserPost::fromJson(normalizeCommentJson(item));
}

Task<void> UserPostApi::reportUserPost(qint64 userId, qint64 postId, qint64 commentId, QString reason,
                                       QString message) {
    Json map = co_await postRequestHead("reportUserPost", userId);
    map["post_id"] = idText(postId);
    if (commentId > 0) map["comment_id"] = idText(commentId);
    map["reason"] = trimmedText(reason).toStdString();
    if (const QString trimmed = trimmedText(message); !trimmed.isEmpty()) map["message"] = trimmed.toStdString();
    co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось отправить жалобу"));
}

Task<PagedResult<UserPostComment>> UserPostApi::getUserPostComments(qint64 userId, qint64 postId) {
    Json map = co_await postRequestHead("getUserPostComments", userId);
    map["post_id"] = idText(postId);
    map["start"] = "0";
    map["limit"] = "50";
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось получить комментарии"));
    co_return PagedResult<UserPostComment>::fromReply(Json{{"result", result}}, &UserPostComment::fromJson);
}

Task<UserPost> UserPostApi::voteUserPostPoll(qint64 userId, qint64 postId, QList<qint64> optionIds) {
    Json map = co_await postRequestHead("voteUserPostPoll", userId);
    map["post_id"] = idText(postId);
    map["option_ids_json"] = idsJsonText(optionIds);
    const Json result = co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось проголосовать"));
    co_return requirePost(result, QStringLiteral("Сервер не вернул обновлённый пост"));
}

Task<UserPostQuiz> UserPostApi::getUserPostQuizState(qint64 userId, qint64 postId) {
    const Json result = co_await postIdRequest("getUserPostQuizState", userId, postId,
                                               QStringLiteral("Не удалось получить состояние викторины"));
    co_return requireQuiz(result);
}

Task<UserPostQuiz> UserPostApi::startUserPostQuiz(qint64 userId, qint64 postId) {
    const Json result =
        co_await postIdRequest("startUserPostQuiz", userId, postId, QStringLiteral("Не удалось начать викторину"));
    co_return requireQuiz(result);
}

Task<UserPostQuiz> UserPostApi::answerUserPostQuizQuestion(qint64 userId, qint64 postId, qint64 attemptId,
                                                           QList<qint64> optionIds) {
    Json map = co_await postRequestHead("answerUserPostQuizQuestion", userId);
    map["post_id"] = idText(postId);
    map["attempt_id"] = idText(attemptId);
    map["option_ids_json"] = idsJsonText(optionIds);
    const Json result =
        co_await sendPostRequest(std::move(map), QStringLiteral("Не удалось отправить ответ викторины"));
    co_return requireQuiz(result);
}

Task<void> UserPostApi::deleteUserPost(qint64 userId, qint64 postId) {
    co_await postIdRequest("deleteUserPost", userId, postId, QStringLiteral("Не удалось удалить пост"));
}

Task<UserPost> UserPostApi::getUserPostDetails(qint64 userId, qint64 postId) {
    const Json result =
        co_await postIdRequest("getUserPostDetails", userId, postId, QStringLiteral("Не удалось получить пост"));
    co_return requirePost(result, QStringLiteral("Сервер не вернул пост"));
}

}  // namespace quorvinel

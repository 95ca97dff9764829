#include "social/comments/anime_comments_api.h"

#include "core/api/http_exchange.h"
#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/net/request_signing.h"
#include "core/net/server_mirrors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <QUrl>

namespace quorvinel::AnimeCommentsApi {
namespace {

constexpr qsizetype kErrorBodyLimit = 240;

QString leftTrimmed(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace()) ++start;
    return text.mid(start);
}

Json decodeBody(const QString& body) {
    try {
        return Json::parse(body.toStdString());
    } catch (const Json::parse_error& error) {
        throw FormatException(QString::fromUtf8(error.what()));
    }
}

Task<Json> postToMirror(ApiMirror mirror, QString body) {
    const QUrl url(mirror.base + QStringLiteral("/rest"));
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    headers += co_await signRequestHeaders(body, url);
    FreshHttpClientOptions<HttpResponse> options;
    options.onTimeout = [] {
        return Task<HttpResponse>::fromError(
            std::make_exception_ptr(TimeoutException(QStringLiteral("Comments request timed out"))));
    };
    const HttpResponse response = co_await runWithFreshHttpClient(
        [url, body, headers](HttpClient& client) { return httpPost(client, url, body, headers); }, kMirrorTimeout,
        std::move(options));
    const QString text = leftTrimmed(response.bodyText());
    if (response.statusCode != 200) throw MessageException(replyErrorText(text, response.statusCode));
    if (text.isEmpty()) throw MessageException(QStringLiteral("Пустой ответ сервера"));
    if (text.startsWith(u'<')) throw MessageException(QStringLiteral("Сервер вернул не JSON"));
    const Json reply = decodeBody(text);
    if (!reply.is_object()) throw FormatException(QStringLiteral("Некорректный ответ сервера"));
    const QString status = jsonTextForm(jsonValueAt(reply, "status")).toLower();
    if (status != u"success" && status != u"ok") throw MessageException(replyErrorText(text));
    ConnectivityProbe::instance().markOnline();
    const Json& result = jsonValueAt(reply, "result");
    co_return result.is_object() ? result : Json::object();
}

QString idText(qint64 id) { return QString::number(id); }

// The write's own status check: "success" or the server's message, else
// the operation's fallback text.
Json requireSuccess(const Json& reply, const QString& fallback) {
    if (jsonTextForm(jsonValueAt(reply, "status")) == u"success") {
        const Json& result = jsonValueAt(reply, "result");
        return result.is_object() ? result : Json::object();
    }
    const Json& message = jsonValueAt(reply, "message");
    throw MessageException(message.is_null() ? fallback : jsonTextForm(message));
}

Json writeMap(const char* method, qint64 userId, const QString& hash, qint64 postId, qint64 commentId) {
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = toJson(idText(userId));
    map["user_hash"] = toJson(hash);
    map["post_id"] = toJson(idText(postId));
    map["comment_id"] = toJson(idText(commentId));
    return map;
}

}  // namespace

QString replyErrorText(const QString& body, std::optional<int> status) {
    if (body.isEmpty()) {
        return status ? QStringLiteral("Сервер вернул пустой ответ (%1)").arg(*status)
                      : QStringLiteral("Пустой ответ сервера");
    }
    if (body.startsWith(u'<')) return QStringLiteral("Сервер вернул не JSON");
    const Json decoded = Json::parse(body.toStdString(), nullptr, false);
    if (decoded.is_object()) {
        const QString text = readJsonString(firstNonNullValue(decoded, {"message", "error", "info", "result"}));
        if (!text.isEmpty()) return text;
    }
    if (body.size() <= kErrorBodyLimit) return body;
    return body.left(kErrorBodyLimit) + QStringLiteral("…");
}

Json commentsTreeRequest(qint64 limit, qint64 start, qint64 parentId, qint64 postId) {
    Json map = Json::object();
    map["method"] = "getCommentsTree";
    map["news_id"] = postId;
    map["parent"] = parentId;
    map["start"] = start;
    map["limit"] = limit;
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (account && account->id > 0) {
        const QString hash = account->userHash.value_or(QString()).trimmed();
        if (!hash.isEmpty()) {
            map["user_id"] = account->id;
            map["user_hash"] = toJson(hash);
        }
    }
    return map;
}

Task<Json> postJson(Json request) {
    // Made once: every mirror gets the same text.
    const QString body = dumpJsonText(request);
    co_return co_await ServerMirrors::instance().requestWithOptions(
        [body](ApiMirror mirror) { return postToMirror(std::move(mirror), body); });
}

Task<Json> getCommentsTree(qint64 limit, qint64 start, qint64 parentId, qint64 postId) {
    return postJson(commentsTreeRequest(limit, start, parentId, postId));
}

Task<AnimeCommentWriteResult> addComments(qint64 parentId, qint64 postId, QString text, qint64 userId) {
    const QString hash = userId > 0 ? co_await UserSession::instance().requireUserHash(userId) : QString();
    Json map = Json::object();
    map["method"] = "addComments";
    map["user_id"] = toJson(idText(std::max<qint64>(userId, 0)));
    map["post_id"] = toJson(idText(postId));
    map["comments"] = toJson(text);
    map["name"] = "Гость";
    map["mail"] = "";
    map["parent"] = toJson(idText(parentId));
    map["indent"] = "0";
    map["allow_subscribe"] = "0";
    if (userId > 0) map["user_hash"] = toJson(hash);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const QString fallback = QStringLiteral("Не удалось добавить комментарий");
    auto fail = [&]() -> MessageException {
        const Json& message = jsonValueAt(reply, "message");
        return MessageException(message.is_null() ? fallback : jsonTextForm(message));
    };
    const QString status = jsonTextForm(jsonValueAt(reply, "status"));
    if (!jsonValueAt(reply, "status").is_null() && !status.isEmpty() && status != u"success") throw fail();
    if (const Json& error = jsonValueAt(reply, "error"); !error.is_null()) throw MessageException(jsonTextForm(error));
    if (const Json& success = jsonValueAt(reply, "success"); success.is_boolean() && !success.get<bool>()) throw fail();
    co_return AnimeCommentWriteResult::fromReply(reply, parentId);
}

Task<Json> updateAnimeComment(qint64 commentId, qint64 postId, QString text, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = writeMap("updateAnimeComment", userId, hash, postId, commentId);
    map["text"] = toJson(text);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return requireSuccess(reply, QStringLiteral("Не удалось обновить комментарий"));
}

Task<Json> deleteAnimeComment(qint64 commentId, qint64 postId, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    const Json reply = co_await ApiClient::request(writeMap("deleteAnimeComment", userId, hash, postId, commentId),
                                                   ApiClient::BareFailure::ToCaller);
    co_return requireSuccess(reply, QStringLiteral("Не удалось удалить комментарий"));
}

Task<AnimeCommentVoteResult> rateAnimeComment(qint64 commentId, qint64 postId, qint64 userId, int direction) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = writeMap("rateAnimeComment", userId, hash, postId, commentId);
    map["vote"] = direction < 0 ? "-1" : "1";
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const Json result = requireSuccess(reply, QStringLiteral("Не удалось оценить комментарий"));
    auto read = [&](std::string_view key) { return readFirstIntField(result, {key}); };
    co_return AnimeCommentVoteResult{read("comment_id"), read("post_id"),        read("rating"),
                                     read("vote_num"),   read("likes_count"),    read("dislikes_count"),
                                     read("user_vote")};
}

Task<void> reportAnimeComment(qint64 commentId, QString message, qint64 postId, QString reason, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = writeMap("reportAnimeComment", userId, hash, postId, commentId);
    map["reason"] = toJson(reason.trimmed());
    if (!message.trimmed().isEmpty()) map["message"] = toJson(message.trimmed());
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    requireSuccess(reply, QStringLiteral("Не удалось отправить жалобу"));
}

}  // namespace quorvinel::AnimeCommentsApi

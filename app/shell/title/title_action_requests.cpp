#include "shell/title/title_action_requests.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

std::string decimal(qint64 n) { return std::to_string(n); }

// The signed map of a call: the hash is asked for before the request is built.
Task<Json> signedRequest(const char* method, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = decimal(userId);
    map["user_hash"] = hash.toStdString();
    co_return map;
}

}  // namespace

Json exactSuccessResult(const Json& reply, const QString& fallback) {
    const Json& status = jsonValueAt(reply, "status");
    if (status.is_null() || jsonTextForm(status) != u"success") {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(message.isEmpty() ? translateText(fallback) : message);
    }
    const Json& result = jsonValueAt(reply, "result");
    return result.is_object() ? result : reply;
}

Task<Json> fetchMultiRatingState(qint64 postId, qint64 userId) {
    Json map = Json::object();
    if (userId > 0) map = co_await signedRequest("getAnimeMultiRatingState", userId);
    map["method"] = "getAnimeMultiRatingState";
    map["post_id"] = decimal(postId);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return exactSuccessResult(reply, QStringLiteral("Не удалось получить оценки"));
}

Task<Json> rateAnimeArea(QString area, qint64 postId, int score, qint64 userId) {
    Json map = co_await signedRequest("rateAnimeMultiArea", userId);
    map["post_id"] = decimal(postId);
    map["area"] = area.toStdString();
    map["score"] = decimal(score);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return exactSuccessResult(reply, QStringLiteral("Не удалось отправить оценку"));
}

Task<Json> checkReleaseSubscription(qint64 postId, qint64 userId) {
    Json map = co_await signedRequest("checkAnimeReleaseSubscription", userId);
    map["post_id"] = decimal(postId);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return exactSuccessResult(reply, QStringLiteral("Не удалось проверить подписку"));
}

Task<Json> setReleaseSubscription(bool enabled, qint64 postId, qint64 userId) {
    Json map = co_await signedRequest("setAnimeReleaseSubscription", userId);
    map["post_id"] = decimal(postId);
    map["enabled"] = enabled ? "1" : "0";
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return exactSuccessResult(reply, QStringLiteral("Не удалось изменить подписку"));
}

Task<void> sendTestReleasePush(QString episodeLabel, qint64 postId, qint64 userId) {
    Json map = co_await signedRequest("sendTestAnimeReleasePush", userId);
    map["post_id"] = decimal(postId);
    if (const QString label = episodeLabel.trimmed(); !label.isEmpty()) map["episode_label"] = label.toStdString();
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    exactSuccessResult(reply, QStringLiteral("Не удалось отправить тестовый push"));
}

}  // namespace quorvinel

#include "core/messages/messages_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

Task<Json> listRequest(const char* method, int limit, int start, qint64 userId, std::optional<QString> sortMode,
                       QString failureText) {
    Json map = co_await messagesRequestMap(method, userId);
    map["start"] = std::to_string(start);
    map["limit"] = std::to_string(limit);
    if (sortMode && !trimmedText(*sortMode).isEmpty()) map["sort_mode"] = trimmedText(*sortMode).toStdString();
    co_return co_await sendMessagesRequest(std::move(map), std::move(failureText));
}

}  // namespace

Task<Json> messagesRequestMap(const char* method, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    co_return map;
}

Task<Json> sendMessagesRequest(Json map, QString failureText) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    // Only "success" counts here, although the request layer lets "ok" pass.
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || status.get<std::string>() != "success") {
        throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(failureText));
    }
    co_return jsonValueAt(reply, "result");
}

Task<Json> sendMessagesRequestForRecord(Json map, QString failureText) {
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || status.get<std::string>() != "success") {
        throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(failureText));
    }
    const Json& result = jsonValueAt(reply, "result");
    co_return result.is_object() ? result : reply;
}

QList<Json> conversationRowsOf(const Json& result) {
    const Json& rows = firstNonNullValue(result, {"items", "list"});
    const Json& list = rows.is_null() ? result : rows;
    QList<Json> out;
    if (!list.is_array()) return out;
    for (const Json& row : list) {
        if (row.is_object()) out.append(row);
    }
    return out;
}

Task<QList<PmDialog>> MessagesApi::getPmDialogs(int limit, int start, qint64 userId, std::optional<QString> sortMode) {
    const Json result = co_await listRequest("getPmDialogs", limit, start, userId, std::move(sortMode),
                                             QStringLiteral("Не удалось получить диалоги"));
    QList<PmDialog> dialogs;
    for (const Json& row : conversationRowsOf(result)) dialogs.append(PmDialog::fromJson(preparePmDialogJson(row)));
    co_return dialogs;
}

Task<QList<GroupChat>> MessagesApi::getGroupChats(int limit, int start, qint64 userId,
                                                  std::optional<QString> sortMode) {
    const Json result = co_await listRequest("getGroupChats", limit, start, userId, std::move(sortMode),
                                             QStringLiteral("Не удалось получить беседы"));
    QList<GroupChat> chats;
    for (const Json& row : conversationRowsOf(result)) chats.append(groupChatFromListRow(row));
    chats = normalizeGroupChatList(chats);
    co_await EveningChatRegistry::rememberFromChats(chats);
    co_return chats;
}

GroupChatCounters GroupChatCounters::fromJson(const Json& result) {
    const Json map = result.is_object() ? result : Json::object();
    GroupChatCounters counters;
    counters.createLimit = parseIntOr(jsonValueAt(map, "create_limit"), 1);
    counters.createdCount = parseIntOr(jsonValueAt(map, "created_count"), 0);
    const Json& total = firstNonNullValue(map, {"total_count", "total"});
    if (!total.is_null()) counters.totalCount = parseIntOr(total, 0);
    return counters;
}

Task<GroupChatCounters> MessagesApi::getGroupChatCounters(qint64 userId) {
    const Json result =
        co_await listRequest("getGroupChats", 1, 0, userId, std::nullopt, QStringLiteral("Не удалось получить беседы"));
    co_return GroupChatCounters::fromJson(result);
}

}  // namespace quorvinel

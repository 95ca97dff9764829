#include "core/messages/messages_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

Task<Json> listRequest(const char* method, int limit, int start, qint64 userId, QString failureText) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    map["start"] = std::to_string(start);
    map["limit"] = std::to_string(limit);
    const Json reply = co_await ApiClient::request(std::move(map));
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_string() || status.get<std::string>() != "success") {
        throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(failureText));
    }
    co_return jsonValueAt(reply, "result");
}

}  // namespace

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

Task<QList<PmDialog>> MessagesApi::getPmDialogs(int limit, int start, qint64 userId) {
    const Json result =
        co_await listRequest("getPmDialogs", limit, start, userId, QStringLiteral("Не удалось получить диалоги"));
    QList<PmDialog> dialogs;
    for (const Json& row : conversationRowsOf(result)) dialogs.append(PmDialog::fromJson(preparePmDialogJson(row)));
    co_return dialogs;
}

Task<QList<GroupChat>> MessagesApi::getGroupChats(int limit, int start, qint64 userId) {
    const Json result =
        co_await listRequest("getGroupChats", limit, start, userId, QStringLiteral("Не удалось получить беседы"));
    QList<GroupChat> chats;
    for (const Json& row : conversationRowsOf(result)) chats.append(groupChatFromListRow(row));
    co_return chats;
}

}  // namespace quorvinel

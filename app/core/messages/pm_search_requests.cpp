#include "core/messages/pm_search_requests.h"

#include "core/messages/messages_api.h"
#include "core/values/json_value_readers.h"

#include <string>

namespace quorvinel {
namespace {

QString textAt(const Json& row, std::string_view key) {
    const Json& value = jsonValueAt(row, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

}  // namespace

Task<QList<PmSearchResult>> searchPmMessages(qint64 userId, qint64 peerId, QString query, int limit) {
    Json map = co_await messagesRequestMap("searchPmMessages", userId);
    map["peer_id"] = std::to_string(peerId);
    map["query"] = query.toStdString();
    map["limit"] = std::to_string(limit);
    const Json result = co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось найти"));
    QList<PmSearchResult> rows;
    for (const Json& row : conversationRowsOf(result)) {
        rows << PmSearchResult{parseIntOr(jsonValueAt(row, "id"), 0), textAt(row, "user_name"), textAt(row, "text")};
    }
    co_return rows;
}

}  // namespace quorvinel

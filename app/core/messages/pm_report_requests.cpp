#include "core/messages/pm_report_requests.h"

#include "core/messages/messages_api.h"

#include <string>

namespace quorvinel {

Task<void> reportPmUser(QString message, qint64 peerId, QString reason, qint64 userId) {
    Json map = co_await messagesRequestMap("reportPmUser", userId);
    map["peer_id"] = std::to_string(peerId);
    map["reason"] = reason.trimmed().toStdString();
    const QString comment = message.trimmed();
    if (!comment.isEmpty()) map["message"] = comment.toStdString();
    co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось отправить жалобу"));
}

}  // namespace quorvinel

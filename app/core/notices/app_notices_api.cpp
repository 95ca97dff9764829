#include "core/notices/app_notices_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/notices/notice_readers.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

const QString kFetchFailed = QStringLiteral("Не удалось получить уведомления");
const QString kMarkFailed = QStringLiteral("Не удалось отметить уведомление");

// The transport lets "ok" through; these requests count only "success".
void requireSuccess(const Json& reply, const QString& failureText) {
    const Json& status = jsonValueAt(reply, "status");
    if (status.is_string() && status.get<std::string>() == "success") return;
    throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(failureText));
}

Task<Json> sendMark(qint64 userId, QString hash, QList<qint64> ids) {
    Json map = Json::object();
    map["method"] = "markAppNotificationRead";
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    map["notice_id"] = std::to_string(ids.first());
    if (ids.size() > 1) {
        Json list = Json::array();
        for (qint64 id : ids) list.push_back(id);
        map["notice_ids"] = list.dump();
    }
    Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    requireSuccess(reply, kMarkFailed);
    co_return reply;
}

}  // namespace

Task<QList<Json>> fetchAppNotices(qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "getAppNotifications";
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    map["limit"] = "100";
    map["unread_only"] = "1";
    map["include_desktop_release_notices"] = "1";
    map["include_desktop_evening_open_notices"] = "1";
    map["include_desktop_tournament_notices"] = "1";
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return appNoticesFromReply(reply);
}

QList<Json> appNoticesFromReply(const Json& reply) {
    requireSuccess(reply, kFetchFailed);
    const Json& result = jsonValueAt(reply, "result");
    const Json& items = jsonValueAt(result.is_object() ? result : reply, "items");
    QList<Json> notices;
    if (!items.is_array()) return notices;
    for (const Json& item : items) {
        if (item.is_object()) notices.append(item);
    }
    return notices;
}

QList<qint64> noticeIdsToMark(qint64 noticeId, const QList<qint64>& extraIds) {
    QList<qint64> ids;
    if (noticeId > 0) ids.append(noticeId);
    for (qint64 id : extraIds) {
        if (id > 0 && !ids.contains(id)) ids.append(id);
    }
    return ids.mid(0, kMaxNoticeIdsPerMark);
}

Task<void> markAppNoticesRead(qint64 noticeId, qint64 userId, QList<qint64> extraIds) {
    const QList<qint64> ids = noticeIdsToMark(noticeId, extraIds);
    if (ids.isEmpty()) throw PreconditionError(QStringLiteral("noticeId: Must be positive"));
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    const Json reply = co_await sendMark(userId, hash, ids);
    if (ids.size() == 1) co_return;
    QList<qint64> confirmed;
    const Json& listed = jsonValueAt(jsonValueAt(reply, "result"), "notice_ids");
    if (listed.is_array()) {
        for (const Json& value : listed) {
            const qint64 id = parseIntOrZero(value);
            if (id > 0) confirmed.append(id);
        }
    }
    bool all = true;
    for (qint64 id : ids) all = all && confirmed.contains(id);
    if (all) co_return;
    for (qsizetype i = 1; i < ids.size(); ++i) co_await sendMark(userId, hash, {ids[i]});
}

}  // namespace quorvinel

#include "recent_post_comments.h"

#include "core/apiclient/api_client.h"
#include "core/enums/app_enums.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/net/connectivity_probe.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QPointer>

#include <exception>

namespace quorvinel {

Task<QList<RecentPostComment>> getRecentUserPostComments(qint64 ownerUserId, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "getRecentUserPostComments";
    map["user_id"] = QString::number(userId).toStdString();
    map["user_hash"] = hash.toStdString();
    map["owner_user_id"] = QString::number(ownerUserId).toStdString();
    map["include_self"] = "1";
    map["limit"] = "20";
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (status.is_string() && status.get<std::string>() == "success") {
        co_return recentPostCommentsFromResult(jsonValueAt(reply, "result"));
    }
    throw MessageException(nonEmptyText(jsonValueAt(reply, "message"))
                               .value_or(QStringLiteral("Не удалось получить последние комментарии")));
}

RecentPostComments::RecentPostComments(QObject* parent) : QObject(parent) {}

QVariantList RecentPostComments::qmlItems() const {
    QVariantList list;
    list.reserve(items_.size());
    for (const RecentPostComment& comment : items_) list.append(QVariant::fromValue(comment));
    return list;
}

void RecentPostComments::clear() {
    ++generation_;
    if (items_.isEmpty() && error_.isEmpty() && !loading_) return;
    items_.clear();
    error_.clear();
    loading_ = false;
    emit changed();
}

Task<void> RecentPostComments::load() {
    UserSession& session = UserSession::instance();
    if (loading_ || !session.isSignedIn()) co_return;
    if (appLooksOffline()) co_return;
    const qint64 userId = session.currentUserId();

    QPointer<RecentPostComments> self(this);
    const quint64 generation = generation_;
    loading_ = true;
    error_.clear();
    emit changed();
    std::exception_ptr failure;
    try {
        const QList<RecentPostComment> comments = co_await getRecentUserPostComments(userId, userId);
        if (!self || self->generation_ != generation) co_return;
        items_ = comments.mid(0, kShownComments);
        error_.clear();
        emit changed();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        reportError(failure, QString(), kLogContext);
        if (!self || self->generation_ != generation) co_return;
        error_ = translateText(QStringLiteral("Не удалось загрузить комментарии к вашим постам"));
    }
    // The list was cleared meanwhile: the flag is the next load's.
    if (!self || self->generation_ != generation) co_return;
    loading_ = false;
    emit changed();
}

}  // namespace quorvinel

#include "moc_recent_post_comments.cpp"

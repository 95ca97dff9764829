#include "sync/device_sync_controller.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "sync/device_sync_batch.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

// A bad argument of a sync request, refused before anything is sent.
class DeviceSyncArgumentError : public PreconditionError {
public:
    DeviceSyncArgumentError(const QString& argument, const QString& message, const QString& value)
        : PreconditionError(QStringLiteral("%1 (%2): %3").arg(message, argument, value)) {}
};

void checkUserId(qint64 userId) {
    if (userId < 1) {
        throw DeviceSyncArgumentError(QStringLiteral("userId"), QStringLiteral("Must be positive"),
                                      QString::number(userId));
    }
}

}  // namespace

Task<Json> DeviceSyncController::sendBatchRequest(QString appVersion, QString baseRevision, QString batchId,
                                                  qint64 clientSeq, qint64 clientTimeMs, Json deletedItems, Json items,
                                                  bool manual, qint64 userId) {
    checkUserId(userId);
    const QString id = batchId.trimmed();
    if (!isDeviceSyncBatchId(id)) throw DeviceSyncArgumentError(QStringLiteral("batchId"), QStringLiteral("Invalid batch id"), batchId);
    if (!isDeviceSyncRevisionText(baseRevision)) {
        throw DeviceSyncArgumentError(QStringLiteral("baseRevision"), QStringLiteral("Invalid revision"), baseRevision);
    }
    const size_t itemCount = items.is_array() ? items.size() : 0;
    const size_t deletedCount = deletedItems.is_array() ? deletedItems.size() : 0;
    if (itemCount > DeviceSyncBatch::kMaxItems || deletedCount > size_t(DeviceSyncBatch::kMaxTombstones)) {
        throw PreconditionError(QStringLiteral("Device sync batch is too large"));
    }
    if (clientSeq < 1 || clientTimeMs < 1) throw PreconditionError(QStringLiteral("Invalid device sync client sequence/time"));
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    const std::string revision = baseRevision.toStdString();
    Json map = Json::object();
    map["method"] = "syncDeviceProgress";
    map["user_id"] = userId;
    map["user_hash"] = hash.toStdString();
    map["base_revision"] = revision;
    map["cursor"] = revision;
    map["since_revision"] = revision;
    map["batch_id"] = id.toStdString();
    map["client_seq"] = clientSeq;
    map["client_time_ms"] = clientTimeMs;
    map["manual"] = manual;
    const QString version = appVersion.trimmed();
    if (!version.isEmpty()) map["app_version"] = version.toStdString();
    map["items"] = items.is_array() ? std::move(items) : Json::array();
    map["deleted_items"] = deletedItems.is_array() ? std::move(deletedItems) : Json::array();
    co_return co_await ApiClient::requestRest(std::move(map));
}

Task<Json> DeviceSyncController::fetchStateRequest(QString sinceRevision, qint64 userId, QString appVersion,
                                                   bool preview) {
    checkUserId(userId);
    if (!isDeviceSyncRevisionText(sinceRevision)) {
        throw DeviceSyncArgumentError(QStringLiteral("sinceRevision"), QStringLiteral("Invalid revision"), sinceRevision);
    }
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "getDeviceSyncState";
    map["user_id"] = userId;
    map["user_hash"] = hash.toStdString();
    if (sinceRevision != QLatin1String("0")) map["since_revision"] = sinceRevision.toStdString();
    if (preview) map["preview"] = 1;
    const QString version = appVersion.trimmed();
    if (!version.isEmpty()) map["app_version"] = version.toStdString();
    co_return co_await ApiClient::requestRest(std::move(map));
}

Task<Json> DeviceSyncController::setPreferencesRequest(QString appVersion, bool autoSync, QString cursor, bool enabled,
                                                       qint64 userId) {
    checkUserId(userId);
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    static const QRegularExpression cursorPattern(QStringLiteral("^\\d{1,24}$"));
    if (!cursorPattern.match(cursor).hasMatch()) {
        throw DeviceSyncArgumentError(QStringLiteral("cursor"), QStringLiteral("Invalid cursor"), cursor);
    }
    Json map = Json::object();
    map["method"] = "setDeviceSyncPreferences";
    map["user_id"] = userId;
    map["user_hash"] = hash.toStdString();
    map["enabled"] = enabled ? 1 : 0;
    map["auto_sync"] = enabled && autoSync ? 1 : 0;
    map["cursor"] = cursor.toStdString();
    const QString version = appVersion.trimmed();
    if (!version.isEmpty()) map["app_version"] = version.toStdString();
    co_return co_await ApiClient::requestRest(std::move(map));
}

}  // namespace quorvinel

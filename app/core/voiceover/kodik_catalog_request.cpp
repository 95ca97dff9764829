#include "core/voiceover/kodik_catalog_request.h"

#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

std::function<Task<QString>(qint64)>& hashSource() {
    static std::function<Task<QString>(qint64)> source;
    return source;
}

Task<QString> userHashOrEmpty(qint64 userId) {
    try {
        Task<QString> lookup = hashSource() ? hashSource()(userId) : UserSession::instance().requireUserHash(userId);
        co_return co_await clock::withTimeout(std::move(lookup), kKodikUserHashWait,
                                              QStringLiteral("Kodik user hash"));
    } catch (...) {
        // A late or missing hash only makes the request anonymous.
        co_return QString();
    }
}

}  // namespace

void setKodikUserHashSourceForTesting(std::function<Task<QString>(qint64)> source) {
    hashSource() = std::move(source);
}

Task<KodikCatalog> fetchKodikCatalog(qint64 postId, qint64 userId, QString playerLink, qint64 episodeCountHint,
                                     bool forceRefresh) {
    if (userId < 0) throw KodikArgumentError(QStringLiteral("userId"), QStringLiteral("User id cannot be negative"));
    if (postId < 1) throw KodikArgumentError(QStringLiteral("postId"), QStringLiteral("Post id must be positive"));

    QString hash;
    if (userId >= 1) hash = co_await userHashOrEmpty(userId);
    Json request = Json::object();
    request["method"] = "getKodikCatalog";
    if (userId >= 1 && !hash.isEmpty()) {
        request["user_id"] = std::to_string(userId);
        request["user_hash"] = hash.toStdString();
    }
    request["post_id"] = std::to_string(postId);
    const QString link = playerLink.trimmed();
    if (!link.isEmpty()) request["player_link"] = link.toStdString();
    if (episodeCountHint > 0) request["episode_count_hint"] = std::to_string(episodeCountHint);
    if (forceRefresh) request["force_refresh"] = "1";

    const Json reply = co_await ApiClient::request(std::move(request));
    // The transport lets "ok", other capitals and a missing status through;
    // only exactly "success" carries a catalog.
    const Json& status = jsonValueAt(reply, "status");
    if (status.is_null() || jsonTextForm(status) != u"success") {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? kKodikCatalogFailedMessage : jsonTextForm(message));
    }
    const Json& result = jsonValueAt(reply, "result");
    KodikCatalog catalog = KodikCatalog::fromJson(result.is_object() ? result : Json::object());
    if (catalog.isEmpty()) throw MessageException(kKodikCatalogEmptyMessage);
    co_return catalog;
}

}  // namespace quorvinel

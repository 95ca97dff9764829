#pragma once

// The road of every server request: ApiClient::request posts the map to the
// mirror's controller endpoint, ApiClient::requestRest to its REST endpoint.
// Identical reads in flight share one POST; the failover tries the mirrors in
// turn under the method's deadline; a downloaded title's reply is answered
// from the offline cache when the network fails. Failures reach the caller
// as a MessageException carrying the user text.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "core/json.h"
#include "core/net/server_mirrors.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

// The "method" text trimmed and in lower case; tables compare these whole.
QString apiMethodKey(const QString& method);
QString apiMethodKey(const Json& map);

// "get", "search", "check", "fetch", "compare" prefixes of a non-empty key.
bool isReadLikeApiMethod(const QString& method);
// Reads, and the writes that may be sent twice (a title's list status):
// only these go to another mirror after a failure that may have reached
// the server.
bool isSafeToRepeatApiMethod(const QString& method);
// Whether a read may be answered from the offline cache.
bool isOfflineCacheableMethod(const QString& method);
// The server's session-error signal in a reply's error text.
bool isSessionErrorText(const QString& text);
// The mirror has no such route: 405, 410, 501, or a 404 that says so.
bool isRestRouteMissing(int status, const QString& text);

QUrl controllerUrl(const ApiMirror& mirror);
QUrl restUrl(const ApiMirror& mirror);

// The process-wide requests in flight by key. An entry is registered before
// the request starts and removed when it ends, only while it is still the
// same entry.
class InFlightRequests {
public:
    static Task<Json> share(const QString& key, const std::function<Task<Json>()>& start);
    static qsizetype size();
    static void resetForTesting();
};

class ApiClient {
public:
    // The client's product token, one value for every request.
    static inline const QByteArray kUserAgent = QByteArrayLiteral("Quorvinel-Desktop/1.0");

    // Posts `map` (a JSON object; "hash" is never sent) to the controller
    // endpoint and gives the decoded reply object.
    static Task<Json> request(Json map);
    // The same over the REST endpoint ("hash" stays in the body).
    static Task<Json> requestRest(Json map);
    // Who answers a failure reply that carries no text of its own
    // ({"status":"error"}): the request layer with its own failure, or the
    // caller, a method that reads the reply's status itself and has its own
    // text for a failure the server does not explain. Every other failure
    // fails either way.
    enum class BareFailure { Fails, ToCaller };
    static Task<Json> request(Json map, BareFailure bare);
    static Task<Json> requestRest(Json map, BareFailure bare);

    // What one POST needs to know of its request.
    struct PostContext {
        Json prepared;
        QString method;  // unchanged
        bool readLike = false;
        bool offlineAllowed = false;
        QString cacheKey;
        // The body may have left in the latest attempt.
        bool bodySent = false;
    };

    static Json _prepareParams(const Json& map, bool keepHash = false);
    static QString _inFlightKey(const QString& nameSpace, const Json& payload);
    static Task<std::shared_ptr<PostContext>> _preparePost(Json map, bool keepHash);
    static Task<Json> _executeControllerRequest(Json map);
    static Task<Json> _executeRestRequest(Json map);
    static Task<Json> _postController(ApiMirror mirror, std::shared_ptr<PostContext> context);
    static Task<Json> _postRest(ApiMirror mirror, std::shared_ptr<PostContext> context);
    static Task<void> _acceptReply(QString nameSpace, bool offlineAllowed, QString cacheKey, Json reply);
    static Task<Json> _readReplyMap(QString text, QString method, int status);
    static QString _replyErrorText(const QString& text);
    static QString _restHttpErrorText(const QString& text, int status);
    static Task<void> _signOutOnSessionError(QString errorText);

    static std::chrono::milliseconds _controllerTimeoutFor(const QString& method);
    static std::chrono::milliseconds _restTimeoutFor(const QString& method);
    static std::optional<std::chrono::milliseconds> _readDeadlineFor(const QString& method);
    static bool _mayRetryOnOtherMirror(const QString& method);
    // Whether the failover may send the request to another mirror after
    // `failure`: always for safe methods; for other writes only when the
    // body never left.
    static bool _mayResendAfter(const PostContext& context, std::exception_ptr failure);

    static QString _offlineCacheKey(const Json& prepared);
    static Task<bool> _offlineFallbackAllowed(Json prepared);
    static std::optional<qint64> _requestAnimeId(const Json& prepared);
};

}  // namespace quorvinel

#include "core/apiclient/api_client.h"

#include "core/api/json_reply_decoding.h"
#include "core/apiclient/api_exception.h"
#include "core/downloads/offline_download_store.h"
#include "core/apiclient/screen_cache.h"
#include "core/net/connectivity_probe.h"
#include "core/net/mirror_exceptions.h"
#include "core/net/request_deadline.h"
#include "core/net/request_signing.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QString methodText(const Json& map) {
    const Json& value = jsonValueAt(map, "method");
    return value.is_null() ? QString() : jsonTextForm(value);
}

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix))) return true;
    }
    return false;
}

bool isOneOf(const QString& text, std::initializer_list<const char*> items) {
    for (const char* item : items) {
        if (text == QLatin1String(item)) return true;
    }
    return false;
}

// Keys sorted by their text in code-unit order.
std::vector<std::string> sortedKeys(const Json& map) {
    std::vector<std::pair<QString, std::string>> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.emplace_back(QString::fromStdString(it.key()), it.key());
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& key : keys) out.push_back(std::move(key.second));
    return out;
}

Json canonicalForm(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const std::string& key : sortedKeys(value)) out[key] = canonicalForm(value[key]);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) out.push_back(canonicalForm(item));
        return out;
    }
    return value;
}

// The status as the server wrote it, untrimmed: a padded " ok " is no success.
QString statusText(const Json& reply) {
    const Json& status = jsonValueAt(reply, "status");
    return status.is_null() ? QString() : jsonTextForm(status).toLower();
}

Task<HttpResponse> postWithLimit(QUrl url, QString body, HttpHeaders headers, std::chrono::milliseconds limit,
                                 QString timeoutMessage) {
    FreshHttpClientOptions<HttpResponse> options;
    options.onTimeout = [timeoutMessage] {
        return Task<HttpResponse>::fromError(std::make_exception_ptr(TimeoutException(timeoutMessage)));
    };
    co_return co_await runWithFreshHttpClient(
        [url, body, headers](HttpClient& client) { return httpPost(client, url, body, headers); }, limit,
        std::move(options));
}

Json emptySuccessReply() { return Json{{"status", "success"}, {"result", Json::array()}}; }

struct InFlightEntry {
    quint64 serial = 0;
    Task<Json> task;
};

QHash<QString, InFlightEntry>& inFlight() {
    static QHash<QString, InFlightEntry> map;
    return map;
}
quint64 inFlightSerial = 0;

const ServiceReset inFlightReset(&InFlightRequests::resetForTesting);

Task<void> settleShared(Completer<Json> completer, Task<Json> work) {
    try {
        completer.complete(co_await std::move(work));
    } catch (...) {
        completer.completeError(std::current_exception());
    }
}

Task<void> removeWhenDone(QString key, quint64 serial, Task<Json> task) {
    try {
        co_await task;
    } catch (...) {
    }
    auto& map = inFlight();
    const auto it = map.constFind(key);
    if (it != map.cend() && it->serial == serial) map.remove(key);
}

}  // namespace

QString apiMethodKey(const QString& method) { return method.trimmed().toLower(); }
QString apiMethodKey(const Json& map) { return apiMethodKey(methodText(map)); }

bool isReadLikeApiMethod(const QString& method) {
    const QString key = apiMethodKey(method);
    return !key.isEmpty() && startsWithAny(key, {"get", "search", "check", "fetch", "compare"});
}

bool isSafeToRepeatApiMethod(const QString& method) {
    return isReadLikeApiMethod(method) || apiMethodKey(method) == QLatin1String("setlistelement");
}

bool isOfflineCacheableMethod(const QString& method) {
    const QString key = apiMethodKey(method);
    if (key.isEmpty()) return false;
    if (startsWithAny(key, {"set", "update", "change", "register", "externalauth", "externalregister",
                            "resetpassword", "request", "mark", "leave", "create", "upload", "toggle", "delete",
                            "clear"})) {
        return false;
    }
    if (isOneOf(key, {"getuserslistbyid", "getuserslistbyname", "getuserslistbyemail", "searchusersbylogin",
                      "getuserxfields", "getanimestats", "getanimetournamentcandidates",
                      "getanimetournamentnotificationsubscription", "touchanimewatchpresence",
                      "recordanimematerialview", "updatenewsreadscount", "getdevicesyncstate",
                      "setdevicesyncpreferences", "syncdeviceprogress", "getanimerecommendationquota",
                      "geteveningchatmedia", "getanimefavoritecharactersstate", "getuserprofilefavorites",
                      "getuserpinnedfavorites", "getpinnedfavoriteids",
                      // A stored reply must never stand in for a spin or a claim.
                      "spindailywheel", "claimdailywheelbonus", "claimdailywheeladbonus",
                      // Nor for a comment write.
                      "addcomments", "rateanimecomment", "reportanimecomment",
                      // Nor for a tournament vote, skip, comment or round advance.
                      "voteanimetournamentmatch", "skipanimetournamentmatch", "addanimetournamentcomment",
                      "advanceanimetournamentround"})) {
        return false;
    }
    if (startsWithAny(key, {"getpm", "sendpm", "editpm", "deletepm", "clearpm", "getgroupchat", "creategroupchat",
                            "joingroupchat", "leavegroupchat", "sendgroupchat", "editgroupchat", "deletegroupchat",
                            "searchgroupchat", "pingroupchat", "unpingroupchat", "addgroupchat", "removegroupchat",
                            "setgroupchat", "registerfcmtoken", "unregisterfcmtoken", "setpmpushmute",
                            "setgroupchatpushmute", "getappnotifications", "markappnotification", "getwatchroom",
                            "joinwatchroom", "sendwatchroom", "controlwatchroom", "invitewatchroom",
                             "leavewatchroom", "moderatewatchroom", "reportwatchroomadhold", "getfriend",
                             "sendfriend", "acceptfriend", "rejectfriend", "cancelfriend", "removefriend",
                             "getmutualfriends", "removepm"})) {
        return false;
    }
    return true;
}

bool isSessionErrorText(const QString& text) {
    const QString lower = text.trimmed().toLower();
    if (lower.isEmpty()) return false;
    return lower.contains(QLatin1String("session error")) || lower.contains(QLatin1String("sess_error")) ||
           (lower.contains(QStringLiteral("ошибк")) && lower.contains(QStringLiteral("сесс")));
}

bool isRestRouteMissing(int status, const QString& text) {
    if (status == 405 || status == 410 || status == 501) return true;
    if (status != 404) return false;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('<'))) return true;
    const QString lower = trimmed.toLower();
    return lower.contains(QLatin1String("route_not_found")) || lower.contains(QLatin1String("endpoint_not_found")) ||
           lower.contains(QLatin1String("rest_endpoint_not_found")) ||
           lower.contains(QLatin1String("cannot post /rest"));
}

QUrl controllerUrl(const ApiMirror& mirror) { return QUrl(mirror.base + QStringLiteral("/engine/apiController.php")); }
QUrl restUrl(const ApiMirror& mirror) { return QUrl(mirror.base + QStringLiteral("/rest")); }

Task<Json> InFlightRequests::share(const QString& key, const std::function<Task<Json>()>& start) {
    auto& map = inFlight();
    const auto found = map.constFind(key);
    if (found != map.cend()) return found->task;
    // Registered before the request runs, so a request made while it
    // starts joins it too.
    Completer<Json> completer;
    const quint64 serial = ++inFlightSerial;
    Task<Json> shared = completer.task();
    map.insert(key, InFlightEntry{serial, shared});
    Task<Json> work;
    try {
        work = start();
    } catch (...) {
        work = Task<Json>::fromError(std::current_exception());
    }
    settleShared(completer, std::move(work));
    removeWhenDone(key, serial, shared);
    return shared;
}

qsizetype InFlightRequests::size() { return inFlight().size(); }
void InFlightRequests::resetForTesting() { inFlight().clear(); }

Json ApiClient::_prepareParams(const Json& map, bool keepHash) {
    Json copy = map.is_object() ? map : Json::object();
    if (!keepHash) copy.erase("hash");
    return copy;
}

QString ApiClient::_inFlightKey(const QString& nameSpace, const Json& payload) {
    const UserSession& session = UserSession::instance();
    const std::optional<UserAccount>& account = session.current();
    const QString sessionText = QStringLiteral("%1:%2:%3")
                                    .arg(session.revision())
                                    .arg(account ? account->id : 0)
                                    .arg(account ? account->userHash.value_or(QString()) : QString());
    Json key = Json::object();
    key["namespace"] = nameSpace.toStdString();
    key["source"] = ServerMirrors::instance().currentApiBase().toStdString();
    key["session"] = sessionText.toStdString();
    key["payload"] = canonicalForm(payload);
    return dumpJsonText(key);
}

Task<Json> ApiClient::request(Json map) {
    Json prepared = _prepareParams(map);
    if (isReadLikeApiMethod(methodText(prepared))) {
        return InFlightRequests::share(_inFlightKey(QStringLiteral("controller"), prepared),
                                       [prepared] { return _executeControllerRequest(prepared); });
    }
    return _executeControllerRequest(std::move(prepared));
}

Task<Json> ApiClient::requestRest(Json map) {
    Json copy = _prepareParams(map, true);
    if (isReadLikeApiMethod(methodText(copy))) {
        return InFlightRequests::share(_inFlightKey(QStringLiteral("rest"), copy),
                                       [copy] { return _executeRestRequest(copy); });
    }
    return _executeRestRequest(std::move(copy));
}

namespace {

Task<Json> bareFailureToCaller(Task<Json> request) {
    try {
        co_return co_await std::move(request);
    } catch (const BareFailureReply& e) {
        co_return parseJson(e.replyText().toUtf8());
    }
}

// A failure reply with nothing to tell: no message, error, code or result.
bool saysNothingOfItsOwn(const Json& reply) {
    for (const char* key : {"message", "error", "code", "result"}) {
        const Json& value = jsonValueAt(reply, key);
        if (value.is_null()) continue;
        if (!value.is_string() || !trimmedText(jsonToQString(value)).isEmpty()) return false;
    }
    return true;
}

}  // namespace

Task<Json> ApiClient::request(Json map, BareFailure bare) {
    Task<Json> work = request(std::move(map));
    return bare == BareFailure::ToCaller ? bareFailureToCaller(std::move(work)) : work;
}

Task<Json> ApiClient::requestRest(Json map, BareFailure bare) {
    Task<Json> work = requestRest(std::move(map));
    return bare == BareFailure::ToCaller ? bareFailureToCaller(std::move(work)) : work;
}

namespace {

// The failover's outcome, or the offline copy (fresh, then stale) when the
// request qualifies; else the first failure.
Task<Json> withOfflineFallback(Task<Json> network, QString nameSpace, std::shared_ptr<ApiClient::PostContext> context) {
    std::exception_ptr failure;
    try {
        co_return co_await std::move(network);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context->offlineAllowed) std::rethrow_exception(failure);
    for (const bool stale : {false, true}) {
        std::optional<Json> copy = co_await ScreenCache::readReply(nameSpace, context->cacheKey, stale);
        if (copy) co_return std::move(*copy);
    }
    std::rethrow_exception(failure);
}

}  // namespace

// What both transports know of a request before its first attempt.
Task<std::shared_ptr<ApiClient::PostContext>> ApiClient::_preparePost(Json map, bool keepHash) {
    auto context = std::make_shared<PostContext>();
    context->prepared = _prepareParams(map, keepHash);
    context->method = methodText(context->prepared);
    context->offlineAllowed = co_await _offlineFallbackAllowed(context->prepared);
    context->cacheKey = _offlineCacheKey(context->prepared);
    context->readLike = _readDeadlineFor(context->method).has_value();
    co_return context;
}

Task<Json> ApiClient::_executeControllerRequest(Json map) {
    std::shared_ptr<PostContext> context = co_await _preparePost(std::move(map), false);
    const std::optional<std::chrono::milliseconds> deadline = _readDeadlineFor(context->method);

    MirrorRequestOptions options;
    options.retryOnOtherMirror = _mayRetryOnOtherMirror(context->method);
    options.deadline = deadline;
    if (deadline) options.capability = QStringLiteral("api-controller");
    options.mayRetryAfter = [context](std::exception_ptr failure) { return _mayResendAfter(*context, failure); };
    Task<Json> network = ServerMirrors::instance().requestWithOptions(
        [context](ApiMirror mirror) { return _postController(std::move(mirror), context); }, std::move(options));
    co_return co_await withOfflineFallback(std::move(network), QStringLiteral("controller"), context);
}

Task<Json> ApiClient::_executeRestRequest(Json map) {
    std::shared_ptr<PostContext> context = co_await _preparePost(std::move(map), true);
    const std::optional<std::chrono::milliseconds> deadline = _readDeadlineFor(context->method);

    MirrorRequestOptions options;
    options.retryOnOtherMirror = true;
    options.deadline = deadline;
    if (deadline) options.capability = QStringLiteral("rest");
    options.mayRetryAfter = [context](std::exception_ptr failure) { return _mayResendAfter(*context, failure); };
    Task<Json> network = ServerMirrors::instance().requestWithOptions(
        [context](ApiMirror mirror) { return _postRest(std::move(mirror), context); }, std::move(options));
    co_return co_await withOfflineFallback(std::move(network), QStringLiteral("rest"), context);
}

bool ApiClient::_mayResendAfter(const PostContext& context, std::exception_ptr failure) {
    if (isSafeToRepeatApiMethod(context.method) || !context.bodySent) return true;
    // Failures that prove nothing reached the server.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpClientException& e) {
        return e.networkError() == QNetworkReply::ConnectionRefusedError ||
               e.networkError() == QNetworkReply::HostNotFoundError;
    } catch (...) {
    }
    return false;
}

Task<Json> ApiClient::_postController(ApiMirror mirror, std::shared_ptr<PostContext> context) {
    context->bodySent = false;
    const QUrl url = controllerUrl(mirror);
    const QString body = dumpJsonText(context->prepared);
    const HttpHeaders signing =
        co_await withTimeoutNamed(QStringLiteral("apiController request signing"), signRequestHeaders(body, url));
    ensureRequestDeadlineNotPassed();
    HttpHeaders headers{{"Content-Type", "application/json"},
                        {"Accept", "application/json"},
                        {"User-Agent", kUserAgent}};
    headers += signing;
    const std::chrono::milliseconds limit = apiCallTimeout(_controllerTimeoutFor(context->method));
    context->bodySent = true;
    const HttpResponse response =
        co_await postWithLimit(url, body, headers, limit, QStringLiteral("apiController request timed out"));
    ensureRequestDeadlineNotPassed();
    const QString text = response.bodyText();

    if (context->readLike && isRestRouteMissing(response.statusCode, text)) {
        throw ApiMirrorUnsupportedException(QStringLiteral("API controller is unavailable on ") + mirror.label);
    }
    if (response.statusCode == 200) {
        Json reply = co_await _readReplyMap(text, context->method, 200);
        ensureRequestDeadlineNotPassed();
        const QString status = statusText(reply);
        if (!status.isEmpty() && status != QLatin1String("success") && status != QLatin1String("ok")) {
            const QString error = _replyErrorText(dumpJsonText(reply));
            if (saysNothingOfItsOwn(reply)) throw BareFailureApiException(error, dumpJsonText(reply));
            co_await _signOutOnSessionError(error);
            throw ApiException(error);
        }
        co_await _acceptReply(QStringLiteral("controller"), context->offlineAllowed, context->cacheKey, reply);
        co_return reply;
    }
    const QString error = _replyErrorText(text);
    co_await _signOutOnSessionError(error);
    throw ApiException(error, response.statusCode, url.host(), context->method);
}

Task<Json> ApiClient::_postRest(ApiMirror mirror, std::shared_ptr<PostContext> context) {
    context->bodySent = false;
    const QUrl url = restUrl(mirror);
    const QString body = dumpJsonText(context->prepared);
    const HttpHeaders signing =
        co_await withTimeoutNamed(QStringLiteral("REST request signing"), signRequestHeaders(body, url));
    ensureRequestDeadlineNotPassed();
    HttpHeaders headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    headers += signing;
    const std::chrono::milliseconds limit = apiCallTimeout(_restTimeoutFor(context->method));
    context->bodySent = true;
    const HttpResponse response =
        co_await postWithLimit(url, body, headers, limit, QStringLiteral("REST API request timed out"));
    ensureRequestDeadlineNotPassed();
    const QString text = response.bodyText().trimmed();

    if (context->readLike && isRestRouteMissing(response.statusCode, text)) {
        throw ApiMirrorUnsupportedException(QStringLiteral("REST endpoint is unavailable on ") + mirror.label);
    }
    Json reply;
    if (response.statusCode == 200) {
        if (text.isEmpty()) throw MessageException(QStringLiteral("Пустой ответ сервера"));
        if (text.startsWith(QLatin1Char('<'))) {
            throw MessageException(QStringLiteral("Сервер вернул не JSON: ") + text.left(240));
        }
        reply = co_await decodeJsonMapInBackground(text);
        ensureRequestDeadlineNotPassed();
        const QString status = statusText(reply);
        if (status == QLatin1String("ok")) {
            reply["status"] = "success";
        } else if (status != QLatin1String("success")) {
            QString message = readJsonString(firstNonNullValue(reply, {"message"}));
            if (message.isEmpty()) message = readJsonString(jsonValueAt(reply, "error"));
            if (message.isEmpty() && saysNothingOfItsOwn(reply)) {
                throw BareFailureReplyException(QStringLiteral("Неизвестная ошибка API"), dumpJsonText(reply));
            }
            if (message.isEmpty()) message = QStringLiteral("Неизвестная ошибка API");
            if (message.contains(QStringLiteral("Ничего не найдено"))) {
                reply = emptySuccessReply();
            } else {
                co_await _signOutOnSessionError(message);
                QString code = readJsonString(jsonValueAt(reply, "code"));
                if (code.isEmpty()) code = readJsonString(jsonValueAt(reply, "error"));
                if (!code.isEmpty() &&
                    isOneOf(apiMethodKey(context->method),
                            {"getdevicesyncstate", "setdevicesyncpreferences", "syncdeviceprogress"})) {
                    message = code + QStringLiteral(": ") + message;
                }
                throw MessageException(message);
            }
        }
    } else {
        const QString error = _restHttpErrorText(text, response.statusCode);
        if (!error.toLower().contains(QStringLiteral("ничего не найдено"))) {
            co_await _signOutOnSessionError(error);
            throw HttpStatusException(error, response.statusCode);
        }
        reply = emptySuccessReply();
    }
    co_await _acceptReply(QStringLiteral("rest"), context->offlineAllowed, context->cacheKey, reply);
    co_return reply;
}

// A good reply: still within the deadline, the service is reachable, and an
// offline-capable reply is kept for later (a failed write is no failure).
Task<void> ApiClient::_acceptReply(QString nameSpace, bool offlineAllowed, QString cacheKey, Json reply) {
    ensureRequestDeadlineNotPassed();
    ConnectivityProbe::instance().markOnline();
    if (!offlineAllowed) co_return;
    try {
        co_await ScreenCache::writeReply(nameSpace, cacheKey, dumpJsonText(reply),
                                         ScreenCache::freshLifetimeFor(nameSpace));
    } catch (...) {
    }
}

Task<Json> ApiClient::_readReplyMap(QString text, QString method, int status) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('<'))) {
        throw MessageException(QStringLiteral("apiController НЕ JSON (POST_JSON, HTTP %1), method=%2: %3")
                                   .arg(status)
                                   .arg(method, trimmed.left(240)));
    }
    std::exception_ptr failure;
    try {
        co_return co_await decodeJsonMapInBackground(trimmed);
    } catch (...) {
        failure = std::current_exception();
    }
    throw MessageException(QStringLiteral("apiController JSON parse error (POST_JSON), method=") + method +
                           QStringLiteral(": ") + errorTextForm(failure) + QStringLiteral("; body=") +
                           trimmed.left(240));
}

QString ApiClient::_replyErrorText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('<'))) return QStringLiteral("Ошибка сервера");
    Json reply;
    try {
        reply = parseJson(trimmed);
    } catch (...) {
    }
    if (reply.is_object()) {
        const Json& result = jsonValueAt(reply, "result");
        if (result.is_object()) {
            const QString code = readJsonString(jsonValueAt(result, "code"));
            QString message = readJsonString(jsonValueAt(result, "message"));
            if (message.isEmpty()) message = readJsonString(jsonValueAt(result, "error"));
            if (!code.isEmpty()) {
                return !message.isEmpty() && message != code ? code + QStringLiteral(": ") + message : code;
            }
            if (!message.isEmpty()) return message;
        }
        for (const char* key : {"code", "message", "error", "result"}) {
            const QString value = readJsonString(jsonValueAt(reply, key));
            if (!value.isEmpty()) return value;
        }
    }
    return trimmed.left(300);
}

QString ApiClient::_restHttpErrorText(const QString& text, int status) {
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && trimmed.startsWith(QLatin1Char('<'))) {
        return QStringLiteral("Сервер вернул ошибку HTTP %1").arg(status);
    }
    if (!trimmed.isEmpty()) {
        try {
            const Json reply = parseJson(trimmed);
            if (reply.is_object()) {
                for (const char* key : {"message", "error", "result"}) {
                    const QString value = readJsonString(jsonValueAt(reply, key));
                    if (!value.isEmpty()) return value;
                }
            }
        } catch (...) {
        }
    }
    return QStringLiteral("Ошибка HTTP: %1").arg(status);
}

Task<void> ApiClient::_signOutOnSessionError(QString errorText) {
    if (!isSessionErrorText(errorText)) co_return;
    try {
        co_await UserSession::instance().logout();
    } catch (...) {
        // The failure being raised is the server's, not the sign-out's.
    }
}

std::chrono::milliseconds ApiClient::_controllerTimeoutFor(const QString& method) {
    const QString key = apiMethodKey(method);
    if (isOneOf(key, {"sendgroupchatmessage", "sendpm", "sendanimerecommendation", "sendeveninganimerecommendation",
                      "geteveningchatmedia"})) {
        return 20s;
    }
    if (key == QLatin1String("changeuserlogin")) return 25s;
    if (isOneOf(key, {"spindailywheel", "getdailywheel"})) return 15s;
    if (key == QLatin1String("checkloginavailability")) return 12s;
    if (key == QLatin1String("getkodikcatalog")) return 30s;
    if (isOneOf(key, {"getanimetournaments", "getanimetournament", "getanimetournamentcommentspage",
                      "getanimetournamentcandidates", "getanimetournamentdirectors", "getanimetournamentdirector",
                      "getanimetournamentnotificationsubscription", "getanimeposttournamentcards",
                      "createanimetournament", "advanceanimetournamentround",
                      "setanimetournamentnotificationsubscription", "voteanimetournamentmatch",
                      "skipanimetournamentmatch", "addanimetournamentcomment", "getuserprofilegamesummary",
                      "getusertournamentactivity"})) {
        return 20s;
    }
    return 10s;
}

std::chrono::milliseconds ApiClient::_restTimeoutFor(const QString& method) {
    const QString key = apiMethodKey(method);
    if (isOneOf(key, {"searchanimegroupedcatalog", "searchanimecatalog"})) return 8s;
    if (isOneOf(key, {"setlistelement", "checklistelement", "togglepinnedfavorite"})) return 12s;
    return 10s;
}

std::optional<std::chrono::milliseconds> ApiClient::_readDeadlineFor(const QString& method) {
    if (!isReadLikeApiMethod(method)) return std::nullopt;
    const QString key = apiMethodKey(method);
    if (isOneOf(key, {"searchanimegroupedcatalog", "searchanimecatalog"})) return 10s;
    if (key == QLatin1String("getkodikcatalog")) return 14s;
    return 12s;
}

bool ApiClient::_mayRetryOnOtherMirror(const QString& method) {
    // Writes whose repetition the server cannot tell apart; the writes left
    // out may go to another mirror, though only while nothing of theirs can
    // have reached the first one (_mayResendAfter).
    static const QSet<QString> kNever{
        "externalauth", "externalregisterwithcode", "externalrequestregistercode", "externalforgotpasswordsendcode",
        "externalforgotpasswordapplycode", "logoutcurrentsession", "setuseravatar", "setpmpushmute",
        "setpmglobalmuteexceptadmin", "setpmmessagereaction", "setpmmessageretention", "setgroupchatpushmute",
        "setgroupchatmessagereaction", "setgroupchatmessageretention", "markappnotificationread", "sendpm",
        "sendanimerecommendation", "sendeveninganimerecommendation", "clearpmdialog", "deletepmmessage", "markpmread",
        "creategroupchat", "updategroupchat", "joingroupchat", "leavegroupchat", "sendgroupchatmessage",
        "editgroupchatmessage", "deletegroupchatmessage", "pingroupchatmessage", "unpingroupchatmessage",
        "setanimereminder", "rateanimemultiarea", "addcomments", "recordanimematerialview", "updatenewsreadscount",
        "setfriendsettings", "sendfriendrequest", "acceptfriendrequest", "rejectfriendrequest",
        "cancelfriendrequest", "removefriend", "createwatchroom", "sendwatchroommessage", "controlwatchroom",
        "invitewatchroom", "leavewatchroom", "createanimetournament", "advanceanimetournamentround",
        "voteanimetournamentmatch", "skipanimetournamentmatch", "addanimetournamentcomment",
        "setdevicesyncpreferences", "syncdeviceprogress", "togglepinnedfavorite", "togglefavoritecharacter"};
    const QString key = apiMethodKey(method);
    return key.isEmpty() || !kNever.contains(key);
}

QString ApiClient::_offlineCacheKey(const Json& prepared) {
    static const QSet<QString> kSecret{"hash",         "password", "user_hash", "viewer_user_hash",
                                       "auth_user_hash", "old_password", "new_password", "code",
                                       "token",        "avatar_base64", "image",     "avatar"};
    Json key = Json::object();
    if (prepared.is_object()) {
        for (const std::string& name : sortedKeys(prepared)) {
            if (kSecret.contains(QString::fromStdString(name))) continue;
            key[name] = prepared[name];
        }
    }
    return dumpJsonText(key);
}

namespace {

std::optional<qint64> positiveId(const Json& value) {
    std::optional<qint64> id;
    if (value.is_number_integer()) id = value.get<qint64>();
    else if (value.is_number_float()) id = qint64(value.get<double>());
    else if (value.is_string()) id = parseIntegerText(QString::fromStdString(value.get<std::string>()).trimmed());
    if (id && *id >= 1) return id;
    return std::nullopt;
}

std::optional<qint64> firstPresentId(const Json& map) {
    for (const char* key : {"id", "post_id", "news_id"}) {
        if (map.contains(key)) return positiveId(map[key]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> ApiClient::_requestAnimeId(const Json& prepared) {
    if (!prepared.is_object()) return std::nullopt;
    const QString key = apiMethodKey(prepared);
    if (isOneOf(key, {"getpost", "getanime", "getanimebyid"})) return firstPresentId(prepared);
    if (key != QLatin1String("getpostlist")) return std::nullopt;
    if (const auto id = firstPresentId(prepared)) return id;
    if (!prepared.contains("where")) return std::nullopt;
    const Json& where = prepared["where"];
    QStringList texts;
    if (where.is_array()) {
        for (const Json& item : where) texts << jsonTextForm(item);
    } else {
        texts << jsonTextForm(where);
    }
    static const QRegularExpression pattern =
        ecmaRegex(u"(?:^|[^a-z0-9_])(?:id|post_id|news_id)\\s*=\\s*(\\d+)", EcmaRegexFlag::IgnoreCase);
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = pattern.match(text.trimmed());
        if (!match.hasMatch()) continue;
        const std::optional<qint64> id = parseIntegerText(match.captured(1));
        if (id && *id >= 1) return id;
    }
    return std::nullopt;
}

Task<bool> ApiClient::_offlineFallbackAllowed(Json prepared) {
    try {
        if (!AppSettings::instance().offlineContentCacheEnabled()) co_return false;
        if (!isOfflineCacheableMethod(methodText(prepared))) co_return false;
        const std::optional<qint64> id = _requestAnimeId(prepared);
        if (!id) co_return false;
        co_return co_await OfflineDownloadStore::hasDownloadedEpisodes(*id);
    } catch (...) {
    }
    co_return false;
}

}  // namespace quorvinel

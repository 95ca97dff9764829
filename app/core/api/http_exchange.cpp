#include "core/api/http_exchange.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <vector>

namespace quorvinel {
namespace {

constexpr const char* kAbortedByClose = "quorvinelAbortedByClose";

// Addresses in failure texts carry no credentials, query or fragment.
QString safeAddress(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

std::exception_ptr socketFailure(QNetworkReply::NetworkError error, const QUrl& url, const QString& what) {
    return std::make_exception_ptr(HttpClientException(
        QStringLiteral("ClientException with SocketException: %1, uri=%2").arg(what, safeAddress(url)), error));
}

// Errors that come with an HTTP answer: the status decides, not the transfer.
bool isHttpAnswerError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 301 && code <= 399 && error != QNetworkReply::ProtocolUnknownError &&
                                            error != QNetworkReply::ProtocolFailure) ||
           (code >= 401 && code <= 499);
}

// Every manager a client made, until it is destroyed.
std::vector<QNetworkAccessManager*>& openManagers() {
    static auto* managers = new std::vector<QNetworkAccessManager*>;
    return *managers;
}

QNetworkAccessManager* openManager() {
    static const bool endsWithTheApplication = [] {
        qAddPostRoutine(endHttpExchanges);
        return true;
    }();
    (void)endsWithTheApplication;
    auto* manager = new QNetworkAccessManager;
    openManagers().push_back(manager);
    QObject::connect(manager, &QObject::destroyed, [manager] { std::erase(openManagers(), manager); });
    return manager;
}

}  // namespace

void endHttpExchanges() {
    // A manager's destructor deletes its replies and stops its thread.
    for (QNetworkAccessManager* manager : std::exchange(openManagers(), {})) delete manager;
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

QString HttpResponse::bodyText() const { return QString::fromUtf8(body); }

std::exception_ptr networkFailure(QNetworkReply::NetworkError error, const QUrl& url, const QString& detail,
                                  bool answered) {
    using E = QNetworkReply;
    switch (error) {
    case E::TimeoutError:
        // No address here: "uri=" would read as a connection failure.
        return std::make_exception_ptr(TimeoutException(QStringLiteral("Connection timed out")));
    case E::ProxyTimeoutError:
        return std::make_exception_ptr(TimeoutException(QStringLiteral("Proxy connection timed out")));
    case E::HostNotFoundError:
        return socketFailure(error, url,
                             QStringLiteral("Failed host lookup: '%1' (OS Error: No address associated with hostname)")
                                 .arg(url.host()));
    case E::ConnectionRefusedError: return socketFailure(error, url, QStringLiteral("Connection refused"));
    case E::RemoteHostClosedError:
        return socketFailure(error, url,
                             answered ? QStringLiteral("Connection reset by peer while receiving data")
                                      : QStringLiteral("Connection closed before full header was received"));
    case E::SslHandshakeFailedError:
        return std::make_exception_ptr(HttpClientException(
            QStringLiteral("HandshakeException: Handshake error in client (%1), uri=%2").arg(detail, safeAddress(url)),
            error));
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return socketFailure(error, url, QStringLiteral("Network is unreachable"));
    case E::ProxyConnectionRefusedError: return socketFailure(error, url, QStringLiteral("Connection refused by the proxy"));
    case E::ProxyConnectionClosedError:
        return socketFailure(error, url, QStringLiteral("Connection closed before full header was received (proxy)"));
    case E::ProxyNotFoundError: return socketFailure(error, url, QStringLiteral("Failed host lookup of the proxy"));
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
        return socketFailure(error, url, QStringLiteral("Connection failed at the proxy (%1)").arg(detail));
    default: break;
    }
    if (int(error) < 100) return socketFailure(error, url, QStringLiteral("Connection failed (%1)").arg(detail));
    return std::make_exception_ptr(
        HttpClientException(QStringLiteral("ClientException: %1, uri=%2").arg(detail, safeAddress(url)), error));
}

HttpClient::HttpClient()
    : manager_(openManager()), closeFailure_(std::make_shared<std::exception_ptr>()) {}

HttpClient::~HttpClient() {
    close();
    // Deleted later: this may run inside a signal of one of its replies.
    if (manager_) manager_->deleteLater();
}

Task<HttpResponse> HttpClient::send(QByteArray method, QUrl url, HttpHeaders headers, QByteArray body,
                                    HttpBodyLimit limit) {
    // Without a manager the application has ended.
    if (closed_ || !manager_) {
        throw HttpClientException(QStringLiteral("ClientException: HTTP request failed. Client is already closed."),
                                  QNetworkReply::OperationCanceledError);
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    const bool safeMethod = method == "GET" || method == "HEAD";
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         safeMethod ? QNetworkRequest::NoLessSafeRedirectPolicy : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(int(transferTimeout_.count()));
    // HEAD goes through head(): as a custom verb Qt would wait for the body
    // that the Content-Length of the answer announces.
    QNetworkReply* reply = method == "HEAD"                  ? manager_->head(request)
                           : body.isEmpty() && safeMethod ? manager_->sendCustomRequest(request, method)
                                                          : manager_->sendCustomRequest(request, method, body);
    inFlight_.append(reply);
    const std::shared_ptr<std::exception_ptr> closeFailure = closeFailure_;
    // A limited body is taken as it arrives; the transfer is aborted at the
    // limit, so a huge or endless body costs no more than the limit.
    auto limited = std::make_shared<QByteArray>();
    auto cut = std::make_shared<bool>(false);
    if (limit.isSet()) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limited, cut, limit] {
            if (*cut) return;
            const qint64 room = limit.maxBytes < 0 ? reply->bytesAvailable() : limit.maxBytes - limited->size();
            limited->append(reply->read(std::max<qint64>(0, room)));
            if (limit.firstChunkOnly || (limit.maxBytes >= 0 && limited->size() >= limit.maxBytes)) {
                *cut = true;
                // Not from inside Qt's own delivery of the data.
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
    }
    co_await reply;

    // This client may be gone by now (closed and destroyed while we waited):
    // touch only the reply and what the frame holds.
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error == QNetworkReply::OperationCanceledError && reply->property(kAbortedByClose).toBool()) {
        std::rethrow_exception(*closeFailure);
    }
    // Once the limit was reached, what ends the transfer (the abort, or the
    // host closing meanwhile) does not matter: the answer is in.
    if (*cut && error != QNetworkReply::NoError && status.isValid()) {
        HttpResponse response;
        response.statusCode = status.toInt();
        response.body = *limited;
        response.bodyCut = true;
        response.url = reply->url();
        for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.append({name.toLower(), value});
        co_return response;
    }
    if (error == QNetworkReply::OperationCanceledError) {
        // Nothing but the transfer timeout aborts a reply behind our back.
        throw TimeoutException(
            QStringLiteral("HTTP transfer timed out: no data for %1 ms").arg(qint64(request.transferTimeout())));
    }
    if (error != QNetworkReply::NoError && !(status.isValid() && isHttpAnswerError(error))) {
        std::rethrow_exception(networkFailure(error, url, reply->errorString(), status.isValid()));
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    if (limit.isSet()) {
        if (!*cut) {
            const qint64 room = limit.maxBytes < 0 ? reply->bytesAvailable() : limit.maxBytes - limited->size();
            limited->append(reply->read(std::max<qint64>(0, room)));
        }
        response.body = *limited;
        response.bodyCut = *cut;
    } else {
        response.body = reply->readAll();
    }
    response.url = reply->url();
    for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.append({name.toLower(), value});
    co_return response;
}

Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers) {
    return send(QByteArrayLiteral("GET"), std::move(url), std::move(headers));
}

void HttpClient::close() {
    closeWith(std::make_exception_ptr(
        HttpClientException(QStringLiteral("ClientException: Request cancelled: the HTTP client was closed"),
                            QNetworkReply::OperationCanceledError)));
}

void HttpClient::closeForTimeout(const QString& message) {
    closeWith(std::make_exception_ptr(TimeoutException(message)));
}

void HttpClient::closeWith(std::exception_ptr inFlightFailure) {
    if (closed_) return;
    closed_ = true;
    *closeFailure_ = std::move(inFlightFailure);
    // Aborting finishes the reply at once and may resume its waiter here;
    // take the list first.
    const QList<QPointer<QNetworkReply>> replies = std::exchange(inFlight_, {});
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (!reply || reply->isFinished()) continue;
        reply->setProperty(kAbortedByClose, true);
        reply->abort();
    }
}

Task<HttpResponse> httpPost(HttpClient& client, QUrl url, const QString& body, HttpHeaders headers) {
    bool typed = false;
    for (auto& [name, value] : headers) {
        if (name.compare("content-type", Qt::CaseInsensitive) != 0) continue;
        typed = true;
        if (!value.toLower().contains("charset=")) value += "; charset=utf-8";
    }
    if (!typed) headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain; charset=utf-8")});
    return client.send(QByteArrayLiteral("POST"), std::move(url), std::move(headers), body.toUtf8());
}

}  // namespace quorvinel

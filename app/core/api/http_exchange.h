#pragma once

// One HTTP exchange with a client of its own. Every server exchange and file
// or page fetch uses a fresh client that is closed afterwards, so no pooled
// connection goes stale across mirrors.
//
// Failures keep the text forms the failure-text rules recognise:
//   - no HTTP answer (DNS, refused, reset or closed, TLS, network down):
//     HttpClientException, e.g. "ClientException with SocketException:
//     Failed host lookup: 'host', uri=https://host/path";
//   - a connect or transfer timeout, or an exchange cut by a deadline:
//     TimeoutException (never Qt's "Operation canceled");
//   - any HTTP status, 4xx and 5xx included, is a response, not a failure.

#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QNetworkAccessManager;

namespace quorvinel {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    bool bodyCut = false;  // reading stopped at an HttpBodyLimit
    HttpHeaders headers;  // names in lower case, in arrival order
    QUrl url;

    // The first header of that name (any letter case), or empty.
    QByteArray header(QByteArrayView name) const;
    // The body as UTF-8, malformed sequences replaced.
    QString bodyText() const;
};

// A transfer that ended without an HTTP answer.
class HttpClientException : public AppException {
public:
    HttpClientException(QString textForm, QNetworkReply::NetworkError error)
        : AppException(std::move(textForm)), error_(error) {}
    QNetworkReply::NetworkError networkError() const { return error_; }

private:
    QNetworkReply::NetworkError error_;
};

// The failure of a transfer that Qt ended with `error`: TimeoutException for
// the timeouts, else HttpClientException with a text naming the failure.
// `answered`: response headers had arrived. The address is given without
// user info, query or fragment.
std::exception_ptr networkFailure(QNetworkReply::NetworkError error, const QUrl& url, const QString& detail,
                                  bool answered);

// How much of a response body to read; at the limit the transfer is cut and
// the response carries what arrived.
struct HttpBodyLimit {
    qint64 maxBytes = -1;         // negative: the whole body
    bool firstChunkOnly = false;  // stop at the first piece that arrives
    bool isSet() const { return maxBytes >= 0 || firstChunkOnly; }
};

// An HTTP client for one exchange (or a few in a row): a network access
// manager of its own. Closing it aborts whatever is still in flight.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends one request and gives the response of any status. Redirects are
    // followed (at most 5) for GET and HEAD only.
    Task<HttpResponse> send(QByteArray method, QUrl url, HttpHeaders headers = {}, QByteArray body = {},
                            HttpBodyLimit limit = {});
    Task<HttpResponse> get(QUrl url, HttpHeaders headers = {});

    // A transfer that receives nothing for this long fails with
    // TimeoutException; zero (the default) leaves it unlimited.
    void setTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }

    // Aborts the exchanges in flight (they fail as cancelled) and refuses new ones.
    void close();
    // As close, but the exchanges in flight fail with TimeoutException(message).
    void closeForTimeout(const QString& message);
    bool isClosed() const { return closed_; }

private:
    void closeWith(std::exception_ptr inFlightFailure);

    // Gone once the application has ended (endHttpExchanges).
    QPointer<QNetworkAccessManager> manager_;
    QList<QPointer<QNetworkReply>> inFlight_;
    // Shared with the exchanges in flight, which may resume after the client is gone.
    std::shared_ptr<std::exception_ptr> closeFailure_;
    std::chrono::milliseconds transferTimeout_{0};
    bool closed_ = false;
};

// Deletes every client's network manager still alive, each with its replies
// and its network thread; the exchanges in flight never finish. The
// application's end runs it (a post routine): a thread left connecting would
// read Qt's network globals while the exit handlers destroy them.
void endHttpExchanges();

// Posts `body` (UTF-8) with `headers`; a content type without a charset gets
// "; charset=utf-8", no content type gives "text/plain; charset=utf-8". The
// caller limits the wait and closes the client.
Task<HttpResponse> httpPost(HttpClient& client, QUrl url, const QString& body, HttpHeaders headers = {});

template <class T>
struct FreshHttpClientOptions {
    // Decides the result when the time limit passes; none: TimeoutException.
    std::function<Task<T>()> onTimeout;
    // Makes the client; none: a new HttpClient.
    std::function<std::shared_ptr<HttpClient>()> clientFactory;
};


// Runs `operation` (HttpClient& → Task<T>) with a fresh client, limited to
// `timeLimit`, and closes the client afterwards in every case: success,
// failure, time-out. On expiry the exchange in flight is cut; the operation's
// own late outcome is ignored.
template <class Op, class T = typename std::invoke_result_t<Op&, HttpClient&>::value_type>
Task<T> runWithFreshHttpClient(Op operation, std::chrono::milliseconds timeLimit, FreshHttpClientOptions<T> options = {}) {
    std::shared_ptr<HttpClient> client =
        options.clientFactory ? options.clientFactory() : std::make_shared<HttpClient>();
    // The operation may outlive this frame after a time-out: its closure and
    // the client stay with it until it ends.
    auto op = std::make_shared<Op>(std::move(operation));
    Task<T> work;
    try {
        work = (*op)(*client);
    } catch (...) {
        client->close();
        throw;
    }
    Completer<T> completer;
    auto timedOut = std::make_shared<bool>(false);
    const QString timeoutMessage =
        QStringLiteral("HTTP exchange timed out after %1 ms").arg(qint64(timeLimit.count()));
    // Released with deleteLater: the last holder may go inside its own signal.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* t) {
        t->stop();
        t->deleteLater();
    });
    timer->setSingleShot(true);
    auto expire = Zone::bind([completer, timedOut, timeoutMessage, onTimeout = options.onTimeout] {
        if (completer.isCompleted()) return;
        *timedOut = true;
        if (!onTimeout) {
            completer.completeError(TimeoutException(timeoutMessage));
            return;
        }
        launch([completer, onTimeout]() { return completeWhenDone(completer, onTimeout()); });
    });
    QObject::connect(timer.get(), &QTimer::timeout, [expire]() mutable { expire(); });
    timer->start(timeLimit);
    launch([work, completer, timer, op, client]() -> Task<void> {
        co_await completeWhenDone(completer, work);
        timer->stop();
    });

    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await completer.task();
            value = true;
        } else {
            value = co_await completer.task();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    timer->stop();
    if (*timedOut) client->closeForTimeout(timeoutMessage);
    else client->close();
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

}  // namespace quorvinel

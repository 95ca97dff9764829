#pragma once

#include "core/errors.h"

#include <QString>

#include <optional>

namespace quorvinel {

// A failed controller call: the server's error text, the HTTP status when the
// failure was a status other than 200, the host of the mirror that answered
// and the request's method. Callers of ApiClient never see it: the failover
// turns it into a MessageException carrying the user text.
class ApiException : public AppException {
public:
    ApiException(QString message, std::optional<int> statusCode = std::nullopt, QString host = {},
                 QString method = {});

    const QString& message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    const QString& host() const { return host_; }
    const QString& method() const { return method_; }

    // The message alone, or "message (HTTP 500, host, method)" with the parts present.
    static QString textFormOf(const QString& message, std::optional<int> statusCode, const QString& host,
                              const QString& method);

private:
    QString message_;
    std::optional<int> statusCode_;
    QString host_;
    QString method_;
};

// A failure reply without a text of its own (BareFailureReply).
class BareFailureApiException : public ApiException, public BareFailureReply {
public:
    BareFailureApiException(QString message, QString replyText)
        : ApiException(std::move(message)), BareFailureReply(std::move(replyText)) {}
};

}  // namespace quorvinel

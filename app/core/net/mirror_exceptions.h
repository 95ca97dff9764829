#pragma once

// Failures that the mirror failover reads by their type.

#include "core/errors.h"

#include <QString>

#include <chrono>
#include <exception>

namespace quorvinel {

// A mirror, or every mirror, lacks the endpoint a request needs (the REST
// form, for one). Its text form is the message alone.
class ApiMirrorUnsupportedException : public AppException {
public:
    static constexpr std::chrono::seconds kRetryAfter{600};

    explicit ApiMirrorUnsupportedException(QString message)
        : AppException(message), message_(std::move(message)) {}
    const QString& message() const { return message_; }
    std::chrono::seconds retryAfter() const { return kRetryAfter; }

private:
    QString message_;
};

// The media probe found a player mirror or a media source answering with a
// status outside 200..399. Text form "HTTP <status> (<url>)".
class MirrorProbeStatusException : public AppException {
public:
    MirrorProbeStatusException(int statusCode, QString url)
        : AppException(QStringLiteral("HTTP %1 (%2)").arg(statusCode).arg(url)),
          statusCode_(statusCode),
          url_(std::move(url)) {}
    int statusCode() const { return statusCode_; }
    const QString& url() const { return url_; }

private:
    int statusCode_;
    QString url_;
};

// Whether another mirror may answer where this one failed: expired waits,
// unparsable replies, probe statuses, and failures whose text names a
// broken connection, a 5xx status or an empty or non-JSON reply.
bool isRetryableMirrorError(std::exception_ptr error);

}  // namespace quorvinel

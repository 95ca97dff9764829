#pragma once

// The failures of an episode download besides its cancellation
// (download_cancel_token.h).

#include "core/errors.h"

#include <QString>

#include <exception>

namespace quorvinel {

// A download that cannot go on, with a user text in the app's language
// (given in Russian, translated here). `httpStatus` is the status of the
// answer that caused it, 0 when none did.
class DownloadFailure : public MessageException {
public:
    explicit DownloadFailure(const QString& russianText, int httpStatus = 0);
    int httpStatus() const { return httpStatus_; }

private:
    int httpStatus_;
};

// A streamed transfer answered with a status outside 200..299.
class DownloadHttpException : public AppException {
public:
    DownloadHttpException(int status, const QString& url);
    int status() const { return status_; }

private:
    int status_;
};

// A downloaded file could not be written, flushed, closed or moved into place.
class DownloadFileException : public AppException {
public:
    DownloadFileException(const QString& what, const QString& path, const QString& reason);
};

}  // namespace quorvinel

#include "player/downloads/download_failures.h"

#include "core/api/http_exchange.h"
#include "core/texts/translate.h"

namespace quorvinel {

DownloadFailure::DownloadFailure(const QString& russianText, int httpStatus)
    : MessageException(translateText(russianText)), httpStatus_(httpStatus) {}

DownloadHttpException::DownloadHttpException(int status, const QString& url)
    : AppException(QStringLiteral("HttpException: HTTP %1, uri = %2").arg(status).arg(url)), status_(status) {}

DownloadFileException::DownloadFileException(const QString& what, const QString& path, const QString& reason)
    : AppException(QStringLiteral("FileSystemException: %1, path = '%2' (%3)").arg(what, path, reason)) {}

}  // namespace quorvinel

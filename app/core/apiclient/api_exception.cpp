#include "core/apiclient/api_exception.h"

#include <QStringList>

namespace quorvinel {

ApiException::ApiException(QString message, std::optional<int> statusCode, QString host, QString method)
    : AppException(textFormOf(message, statusCode, host, method)),
      message_(std::move(message)),
      statusCode_(statusCode),
      host_(std::move(host)),
      method_(std::move(method)) {}

QString ApiException::textFormOf(const QString& message, std::optional<int> statusCode, const QString& host,
                                 const QString& method) {
    QStringList parts;
    if (statusCode) parts << QStringLiteral("HTTP %1").arg(*statusCode);
    if (!host.trimmed().isEmpty()) parts << host.trimmed();
    if (!method.trimmed().isEmpty()) parts << method.trimmed();
    if (parts.isEmpty()) return message;
    return message + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace quorvinel

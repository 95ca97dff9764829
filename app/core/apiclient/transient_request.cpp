#include "core/apiclient/transient_request.h"

#include "core/api/api_failure_texts.h"

#include <array>

namespace quorvinel {

bool isTransientRequestError(std::exception_ptr failure) {
    const QString text = cleanErrorText(failure).toLower();
    if (text.isEmpty()) return false;
    if (isConnectionErrorText(text)) return true;
    static const std::array<QString, 25> kCauses{
        QStringLiteral("timeout"),
        QStringLiteral("timed out"),
        QStringLiteral("сервер отвечает слишком долго"),
        QStringLiteral("нет соединения с сервером"),
        QStringLiteral("временная ошибка"),
        QStringLiteral("connection closed"),
        QStringLiteral("connection reset"),
        QStringLiteral("connection refused"),
        QStringLiteral("broken pipe"),
        QStringLiteral("software caused connection abort"),
        QStringLiteral("failed host lookup"),
        QStringLiteral("network is unreachable"),
        QStringLiteral("no route to host"),
        QStringLiteral("socketexception"),
        QStringLiteral("clientexception"),
        QStringLiteral("handshake"),
        QStringLiteral("ssl"),
        QStringLiteral("http 5"),
        QStringLiteral(" 500"),
        QStringLiteral(" 502"),
        QStringLiteral(" 503"),
        QStringLiteral(" 504"),
        QStringLiteral("не json"),
        QStringLiteral("empty response"),
        QStringLiteral("пустой ответ"),
    };
    for (const QString& cause : kCauses) {
        if (text.contains(cause)) return true;
    }
    return false;
}

}  // namespace quorvinel

#include "core/messages/message_send_support.h"

#include "core/errors.h"

namespace quorvinel {

QString composeAttachmentMessage(const QList<PmAttachment>& attachments, const QString& caption) {
    if (attachments.isEmpty()) throw PreconditionError(QStringLiteral("Нужно добавить хотя бы одно вложение"));
    Json payload = Json::array();
    for (const PmAttachment& attachment : attachments) {
        if (attachment.kind == PmAttachmentKind::AnimeRecommendation &&
            normalizeRecommendationItems(attachment.items).isEmpty()) {
            throw PreconditionError(QStringLiteral("Рекомендация должна содержать хотя бы одно аниме"));
        }
        payload.push_back(attachment.toJson());
    }
    const Json& block = attachments.size() == 1 ? payload[0] : payload;
    QString text = QStringLiteral("[[[PM_ATTACHMENT]]]") + QString::fromStdString(block.dump()) +
                   QStringLiteral("[[[/PM_ATTACHMENT]]]");
    const QString trimmed = caption.trimmed();
    if (!trimmed.isEmpty()) text += u'\n' + trimmed;
    return text;
}

bool isTransientNetworkError(std::exception_ptr failure) {
    if (!failure) return false;
    // The request layer words a lost connection or time-out for the user and
    // keeps the transport's text beside it.
    if (isTimeoutError(failure) || failureIs<TransportFailureException>(failure)) return true;
    const QString text = errorTextForm(failure).toLower();
    for (const char* needle : {"timed out", "socketexception", "connection reset", "connection aborted",
                               "broken pipe", "failed host lookup", "no route to host"}) {
        if (text.contains(QLatin1String(needle))) return true;
    }
    return false;
}

}  // namespace quorvinel

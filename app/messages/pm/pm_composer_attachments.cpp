#include "messages/pm/pm_composer_attachments.h"

namespace quorvinel {

std::optional<QString> detectAttachmentMime(const QByteArray& bytes, const QString& fileName) {
    if (bytes.startsWith("%PDF")) return QStringLiteral("application/pdf");
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.mid(8, 4) == "WEBP") return QStringLiteral("image/webp");
    const QString name = fileName.toLower();
    if (name.endsWith(u".pdf")) return QStringLiteral("application/pdf");
    if (name.endsWith(u".jpg") || name.endsWith(u".jpeg")) return QStringLiteral("image/jpeg");
    if (name.endsWith(u".png")) return QStringLiteral("image/png");
    if (name.endsWith(u".webp")) return QStringLiteral("image/webp");
    return std::nullopt;
}

}  // namespace quorvinel

#include "core/messages/photo_attachments.h"

#include <QFile>

namespace quorvinel {
namespace {

QByteArray readAtMost(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One byte past the limit is enough to tell that it is too large.
    return file.read(limit + 1);
}

}  // namespace

std::optional<QString> detectImageMimeType(const QByteArray& bytes, const QString& fileName) {
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.mid(8, 4) == "WEBP") return QStringLiteral("image/webp");
    const QString name = fileName.toLower();
    if (name.endsWith(u".jpg") || name.endsWith(u".jpeg")) return QStringLiteral("image/jpeg");
    if (name.endsWith(u".png")) return QStringLiteral("image/png");
    if (name.endsWith(u".webp")) return QStringLiteral("image/webp");
    return std::nullopt;
}

PhotoPickOutcome checkPickedPhotos(const QList<PickedPhotoFile>& files, bool eveningChat) {
    const qint64 limit = eveningChat ? kMaxEveningPhotoBytes : kMaxChatPhotoBytes;
    const QString tooLarge = eveningChat ? QStringLiteral("Фото для «Вечернего чатика» должно быть не больше 6 МБ")
                                         : QStringLiteral("Фото должно быть не больше 15 МБ");
    PhotoPickOutcome outcome;
    outcome.tooMany = files.size() > kMaxPhotosPerMessage;
    for (const PickedPhotoFile& file : files.mid(0, kMaxPhotosPerMessage)) {
        if (file.reportedSize > limit) {
            outcome.failure = tooLarge;
            break;
        }
        const QByteArray bytes = file.bytes.isEmpty() && !file.path.isEmpty() ? readAtMost(file.path, limit) : file.bytes;
        if (bytes.isEmpty()) {
            outcome.failure = QStringLiteral("Не удалось прочитать изображение");
            break;
        }
        if (bytes.size() > limit) {
            outcome.failure = tooLarge;
            break;
        }
        const std::optional<QString> mime = detectImageMimeType(bytes, file.name);
        if (!mime || !mime->startsWith(u"image/")) {
            outcome.failure = QStringLiteral("Разрешены только PNG, JPG, JPEG и WEBP");
            break;
        }
        outcome.photos << PendingPhotoAttachment{bytes, file.name.isEmpty() ? QStringLiteral("image.png") : file.name, *mime};
    }
    if (outcome.failure) outcome.photos.clear();
    return outcome;
}

Json photoAttachmentItem(const PendingPhotoAttachment& photo) {
    Json item = Json::object();
    item["base64"] = photo.bytes.toBase64().toStdString();
    item["filename"] = photo.fileName.toStdString();
    item["mime"] = photo.mimeType.toStdString();
    return item;
}

QString photoAttachmentItemsJson(const QList<PendingPhotoAttachment>& photos) {
    Json items = Json::array();
    for (const PendingPhotoAttachment& photo : photos) items.push_back(photoAttachmentItem(photo));
    return QString::fromStdString(items.dump());
}

}  // namespace quorvinel

#pragma once

// The photos a group chat message carries: their type from the first bytes
// (then the name), the checks of a pick and the item each becomes in the
// send request.

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

inline constexpr int kMaxPhotosPerMessage = 3;
inline constexpr qint64 kMaxEveningPhotoBytes = 6LL * 1024 * 1024;
inline constexpr qint64 kMaxChatPhotoBytes = 15LL * 1024 * 1024;

// "image/jpeg", "image/png" or "image/webp" from the signature, else from
// the lower-cased name's ending; none otherwise.
std::optional<QString> detectImageMimeType(const QByteArray& bytes, const QString& fileName);

struct PendingPhotoAttachment {
    QByteArray bytes;
    QString fileName;
    QString mimeType;
    bool operator==(const PendingPhotoAttachment&) const = default;
};

// One picked file: the size the picker reported, and its bytes when it
// read them (else they are read from `path`).
struct PickedPhotoFile {
    QString name;
    QString path;
    qint64 reportedSize = 0;
    QByteArray bytes;
};

// A pick checked as a whole: the photos to keep, or the text of the first
// failure (then nothing of the pick is kept). `tooMany` when more than 3
// files were picked (the first 3 are the ones checked).
struct PhotoPickOutcome {
    QList<PendingPhotoAttachment> photos;
    std::optional<QString> failure;
    bool tooMany = false;
};

// Reads files without bytes from their path. The type comes from the
// content's signature, else the name: the photo is sent as picked, so no
// image plugin of this machine decides what may be sent.
PhotoPickOutcome checkPickedPhotos(const QList<PickedPhotoFile>& files, bool eveningChat);

// {"base64", "filename", "mime"} of one photo.
Json photoAttachmentItem(const PendingPhotoAttachment& photo);
// The request's "attachment_items_json" text of the photos, in order.
QString photoAttachmentItemsJson(const QList<PendingPhotoAttachment>& photos);

}  // namespace quorvinel

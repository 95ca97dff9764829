#pragma once

// A picture picked as the new avatar: its type from its first bytes (else
// from its name) and its contents in standard base64, read and encoded off
// the UI thread.

#include "core/async/task.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvinel {

// "jpg", "png", "webp" or none.
std::optional<QString> detectAvatarImageType(const QByteArray& bytes, const QString& name);

struct AvatarUpload {
    QString fileName;  // "avatar." + type
    QString base64;
};

// Larger files are refused before they are read whole.
inline constexpr qint64 kMaxAvatarBytes = 10 * 1024 * 1024;
inline const QString kAvatarTypeMessage = QStringLiteral("Для аватара разрешены только JPG, JPEG, PNG и WEBP");
inline const QString kAvatarTooBigMessage = QStringLiteral("Файл аватара больше 10 МБ");

// Reads the file on a worker. Fails with the (translated) type message for
// an unknown type, the size message for a file above kMaxAvatarBytes, and
// with a read error for a file that cannot be read.
Task<AvatarUpload> prepareAvatarUpload(QString path);

// Moves the session's avatar cache-bust counter to the current Unix time in
// milliseconds and stores it under "user_avatar_cache_bust" at once.
Task<void> bumpAvatarCacheBust();

}  // namespace quorvinel

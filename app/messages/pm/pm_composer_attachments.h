#pragma once

// The file rules of the composer's attachments: the type of a picked file
// from its first bytes, then its name, and the size a file may have.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvinel {

// Larger files are refused as unreadable: they would be held in memory and
// sent in one request.
inline constexpr qint64 kMaxAttachmentBytes = 15 * 1024 * 1024;

// "application/pdf", "image/jpeg", "image/png" or "image/webp" from the
// signature, else from the lower-cased name's extension; none otherwise.
std::optional<QString> detectAttachmentMime(const QByteArray& bytes, const QString& fileName);

}  // namespace quorvinel

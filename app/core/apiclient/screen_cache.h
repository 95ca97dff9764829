#pragma once

// The last good server replies about downloaded titles, on disk, answered
// only after the network request failed. One folder per namespace under the
// documents folder's "screen_cache", one "<hash>.json" file per request key.

#include "core/async/task.h"
#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// 32-bit FNV-1a over the key's UTF-16 code units, 8 lower-case hex digits.
QString screenCacheKeyHash(const QString& key);

struct ScreenCacheEntry {
    QString body;
    std::optional<QDateTime> savedAt;
    std::optional<qint64> ttlSeconds;

    // Never without a time of saving or a positive lifetime.
    bool isExpired(const QDateTime& now) const;
};

class ScreenCache {
public:
    static inline const QString kFolder = QStringLiteral("screen_cache");

    static std::chrono::seconds freshLifetimeFor(const QString& nameSpace);
    static std::chrono::seconds staleLifetimeFor(const QString& nameSpace);

    // The decoded reply marked "__from_offline_cache" (and
    // "__from_stale_offline_cache" when stale); none for no usable copy.
    static Task<std::optional<Json>> readReply(QString nameSpace, QString key, bool stale = false);
    // Writes the reply whole, replacing an older one; failures are silent.
    static Task<void> writeReply(QString nameSpace, QString key, QString body, std::chrono::seconds lifetime);
    // Removes the whole "screen_cache" folder.
    static Task<void> clear();

    static std::optional<ScreenCacheEntry> _readEntry(const QString& nameSpace, const QString& key,
                                                      std::chrono::seconds fresh,
                                                      std::optional<std::chrono::seconds> staleLifetime);
    // The namespace's folder, created with its parents; none on failure.
    static std::optional<QString> _directory(const QString& nameSpace);
    static QString _filePath(const QString& folder, const QString& key);
};

}  // namespace quorvinel

#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// One entry of the media cache's metadata.
struct MediaCacheRecord {
    std::optional<qint64> id;  // absent until the repository assigns one
    QString url;
    QString key;           // the url unless the caller gave another key
    QString relativePath;  // inside the cache folder
    qint64 validTillMs = 0;  // milliseconds since the Unix epoch
    std::optional<QString> eTag;
    std::optional<qint64> length;
    qint64 touchedMs = 0;  // 0 when unknown

    // The metadata file's object, keys in the file's order.
    Json toJson() const;
    // Nothing when the object is malformed: wrong field types, or a relative
    // path that could leave the cache folder.
    static std::optional<MediaCacheRecord> fromJson(const Json& object);
};

// A path from the metadata is outside input: it must stay inside the cache
// folder (not empty, not absolute, no ".." segment).
bool isConfinedRelativePath(const QString& path);

}  // namespace quorvinel

#pragma once

// The names of downloaded folders and files: digests of what they hold, so
// the same episode, playlist or segment always gets the same name. The two
// fixed texts below name every file ever downloaded: never change them.

#include <QString>

namespace quorvinel {

// Put before every hashed text (27 characters).
inline constexpr char kOfflineCacheNamePrefix[] = "quorvinel-offline-cache-v1|";
// The salt when the install id cannot be read (29 characters).
inline constexpr char kFallbackCacheNameSalt[] = "quorvinel-offline-fallback-id";

// `prefix` reduced to [a-z0-9_-] ("c" when nothing is left), "_" and the
// first 24 hexadecimal characters of SHA-256(name prefix + text).
QString offlineCacheName(const QString& prefix, const QString& text);
// offlineCacheName followed by `extension` (trimmed, lower-cased) when it
// starts with "." and has at most 10 characters, else by ".bin".
QString offlineCacheFileName(const QString& prefix, const QString& text, const QString& extension);

// The extension of the URL's path (the whole text when it is no URL) from
// its last "." on, when that is "." and 1 to 8 letters or digits (any case);
// otherwise `fallback`. Nothing else passes, so a name never leaves its
// folder ("a.b/c", a decoded "%2F").
QString urlExtension(const QString& url, const QString& fallback);

// The folder of a title and of one episode inside it.
QString titleFolderName(const QString& salt, qint64 animeId, const QString& animeTitle);
QString episodeFolderName(const QString& salt, qint64 animeId, qint64 episodeIndex, const QString& episodeTitle,
                          const QString& episodeLink);

}  // namespace quorvinel

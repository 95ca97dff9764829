#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvinel {

// Turns a path relative to the served folder into the URL that serves it.
using HlsUrlBuilder = std::function<QString(const QString& relativePath)>;

// The lines of a playlist's text: LF, CR and CR LF each end a line, and a
// final line break adds no empty line.
QStringList splitPlaylistLines(const QString& text);

// The playlist text with every local reference (segment lines and URI
// attributes of tags) pointing back at the server; lines joined with "\n",
// no final line break.
QString rewritePlaylistForServer(const QString& text, const QString& root, const QString& playlistRelativePath,
                                 const HlsUrlBuilder& urlFor);

// The playlist's lines with every reference (segment lines and URI
// attributes of tags) replaced by `rewrite`'s answer; quotes in an answer put
// into an attribute are escaped, other lines stay as written.
QStringList rewritePlaylistReferences(QStringList lines, const std::function<QString(const QString&)>& rewrite);

// One reference of a playlist in `folder` (relative to `root`) as the server
// URL of its file; http(s) URLs, other schemes and references that climb out
// of the root stay as written.
QString resolvePlaylistReference(const QString& reference, const QString& root, const QString& folder,
                                 const HlsUrlBuilder& urlFor);

// Segments split on "/" and "\", "." and empty ones dropped, ".." removing the
// segment before it; none when a ".." has nothing left to remove.
std::optional<QString> normaliseRelativePath(const QString& path);

// The segments of `folder` then `reference` collected as normaliseRelativePath
// does, except that a ".." with nothing to remove is dropped.
QString joinPlaylistPath(const QString& folder, const QString& reference);

// The folder part of a relative path: the text before its last "/" (or "\"),
// empty when that is at the start or absent.
QString playlistFolderOf(const QString& relativePath);

// True for a text that starts with a URL scheme and a colon.
bool hasUriScheme(const QString& text);

// True for a Latin letter, a colon and a slash or backslash at the start.
bool isWindowsDrivePath(const QString& text);

}  // namespace quorvinel

#pragma once

// How a media reference (an address, an asset path or a path below the app
// assets) becomes an address, and which references are clips, decoration
// art and still posters of clips.

#include <QString>
#include <QStringList>

namespace quorvinel {

// Trimmed; http(s) addresses unchanged; otherwise one leading "./", "/" and
// "assets/" go (in that order) and the rest is put below the app-assets base,
// normalised by the mirror registry. A path with a ".." segment (also
// percent-encoded) or a backslash resolves to nothing; "." segments are
// dropped.
QString resolveAppAssetUrl(const QString& reference);
// The lower-case path ends in ".webm", ".mp4", ".m4v" or ".mov".
bool isVideoFilePath(const QString& text);
// The lower-case path lies in one of the decoration art folders.
bool isDecorationArtUrl(const QString& text);
// The text without query and fragment, its clip extension replaced by (or
// else followed by) `suffix`.
QString replaceVideoExtension(const QString& text, const QString& suffix);
// Up to 18 still pictures that may stand for a clip, in a fixed suffix
// order; none for a decoration clip.
QStringList videoPosterCandidates(const QString& address);

}  // namespace quorvinel
